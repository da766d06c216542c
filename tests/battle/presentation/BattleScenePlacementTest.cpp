/*
 * Measures shipped battle scenes along a single axis that runs from one side's cells to the
 * other's. FieldOf derives that axis and its middle from the cells, and Side then turns a world
 * point into a signed distance, negative for Team1. The first test checks the bare scenes, cell by
 * cell. The second opens real battles in each scene and compares the units' figures with the cells
 * they were given.
 */
#include "battle/presentation/BattleScreenFixture.h"

#include "battle/BattlePosition.h"
#include "battle/presentation/VisualUniteController.h"
#include "platform/SceneObject.h"
#include "units/UniteProperties.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <map>
#include <vector>

// Every shipped battle scene keeps each side's cells on its own half of the field, lines in order,
// facing the other side, and every unit of a battle starts on a cell of its own side with its
// figure there too (a giant behind its front cell, towards its own back line).
namespace {
namespace fs = std::filesystem;

// Gives the paths in the form Instantiate and Open take here: relative to the content folder and
// without ".xml". The order is whatever the directory iterator yields, so no test may depend on
// it.
std::vector<std::string> ShippedBattleScenes() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(fs::path(BANNERET_CONTENT_DIR) / "Prefabs" / "BattleScenes"))
        if (entry.path().extension() == ".xml") paths.push_back("Prefabs/BattleScenes/" + entry.path().stem().string());
    return paths;
}

// The field's middle and the direction from Team1's side to Team2's, from the cells' centres.
struct Field {
    // These defaults remain when a side has no cells.
    glm::vec3 Middle{0.0f};
    glm::vec3 Across{1.0f, 0.0f, 0.0f};
    // How far a world point lies on Team2's side of the middle (negative: Team1's).
    float Side(const glm::vec3& point) const { return glm::dot(point - Middle, Across); }
};

// Averages the cell centres of each side. With Team1's centre at x = -4 and Team2's at x = 6,
// Middle is x = 1 and Across points along +x, so a point at x = 3 has Side 2.
Field FieldOf(const std::vector<BattlePosition*>& cells) {
    glm::vec3 sum[2]{glm::vec3(0.0f), glm::vec3(0.0f)};
    int count[2]{0, 0};
    for (BattlePosition* cell : cells) {
        int side = cell->Team == Teams::Team1 ? 0 : 1;
        sum[side] += cell->GetTransform().Position();
        ++count[side];
    }
    Field field;
    // Without this return an empty side would divide by zero and fill the field with NaN.
    if (count[0] == 0 || count[1] == 0) return field;
    glm::vec3 one = sum[0] / static_cast<float>(count[0]);
    glm::vec3 two = sum[1] / static_cast<float>(count[1]);
    field.Middle = (one + two) / 2.0f;
    glm::vec3 across = two - one;
    // Height is dropped so that one side standing higher does not tilt the axis; the length check
    // then avoids normalizing a zero vector.
    across.y = 0.0f;
    if (glm::length(across) > 0.0f) field.Across = glm::normalize(across);
    return field;
}
}  // namespace

TEST(BattleScenePlacement, EachSidesCellsOfEveryShippedSceneLieOnItsOwnHalfInLineOrderFacingTheOther) {
    TestWorld world;
    const std::vector<std::string> scenes = ShippedBattleScenes();
    // An empty list would let the loop below pass without testing a scene.
    ASSERT_GE(scenes.size(), 3u);
    for (const std::string& path : scenes) {
        SCOPED_TRACE(path);
        auto made = world->Instantiate(path, nullptr);
        ASSERT_TRUE(made) << made.Error();
        std::vector<BattlePosition*> cells = (*made)->GetComponentsInChildren<BattlePosition>(true);
        ASSERT_EQ(cells.size(), 12u) << "one cell per side, line and position";
        // Keyed by team, line and position: emplace reports false when a cell is repeated, and the
        // line check below finds the front cell by the same key.
        std::map<std::tuple<int, int, int>, BattlePosition*> grid;
        for (BattlePosition* cell : cells)
            EXPECT_TRUE(grid.emplace(std::tuple{static_cast<int>(cell->Team), cell->Line, cell->Position}, cell).second)
                << cell->Object().Name << " repeats a cell";
        Field field = FieldOf(cells);
        for (BattlePosition* cell : cells) {
            SCOPED_TRACE(cell->Object().Name);
            // Multiplying by this sign makes distances on a side's own half positive, so one
            // comparison serves both teams. Facing the enemy is the opposite direction, hence the
            // -own below.
            const float own = cell->Team == Teams::Team1 ? -1.0f : 1.0f;
            EXPECT_GT(own * field.Side(cell->GetTransform().Position()), 0.5f) << "on its own half";
            EXPECT_GT(-own * glm::dot(cell->GetTransform().Forward(), field.Across), 0.5f) << "facing the other side";
            if (cell->Line != 1) continue;
            auto front = grid.find({static_cast<int>(cell->Team), 0, cell->Position});
            ASSERT_NE(front, grid.end());
            EXPECT_GT(own * (field.Side(cell->GetTransform().Position()) -
                             field.Side(front->second->GetTransform().Position())),
                      0.5f)
                << "the back line stands behind the front line";
        }
        // The world is shared by the scenes, so each is destroyed, and a frame run, before the
        // next is made.
        world->Destroy(*made);
        world.Frames(1);
    }
}

TEST(BattleScenePlacement, EveryUnitStartsOnACellOfItsOwnSideWithItsFigureThereInEveryShippedScene) {
    struct Pair {
        const char* Attacker;
        const char* Defender;
    } pairs[] = {
        {"Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad"},
        {"Prefabs/Squads/HumanGriffinSquad", "Prefabs/Squads/HordeTrollSquad"},  // giants on both sides
    };
    for (const std::string& path : ShippedBattleScenes()) {
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(path + ": " + pair.Attacker + " against " + pair.Defender);
            // Each pair gets a new world, so no battle starts with what an earlier one left
            // behind.
            TestWorld fresh;
            auto opened = BattleLauncher::Open(*fresh, pair.Attacker, pair.Defender, path);
            ASSERT_TRUE(opened) << opened.Error();
            BattleController* battle = *opened;
            // The battle is expected to have left its starting state after these frames.
            fresh.Frames(2);
            ASSERT_EQ(battle->BattleState, BattleController::BattleStates::Battle);
            std::vector<BattlePosition*> cells =
                battle->LastBattleScene.Get()->GetComponentsInChildren<BattlePosition>(true);
            Field field = FieldOf(cells);
            int giants = 0;
            for (Teams team : {Teams::Team1, Teams::Team2}) {
                UniteSquad* squad = battle->GetUniteTeam(team);
                const float own = team == Teams::Team1 ? -1.0f : 1.0f;
                for (const auto& member : squad->Unites) {
                    UniteProperties* unit = member.Get();
                    ASSERT_NE(unit, nullptr);
                    SCOPED_TRACE(unit->Object().Name);
                    BattlePosition* cell = unit->LastBattlePosition.Get();
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->Team, team) << "a cell of its own side";
                    EXPECT_EQ(cell->Line, unit->Line);
                    EXPECT_EQ(cell->Position, unit->Position);
                    EXPECT_EQ(cell->CurrentUnite.Get(), unit);
                    ASSERT_TRUE(unit->VisualUniteController);
                    // Figure and cell are compared by their distance along the axis only, not
                    // sideways or in height.
                    const float figure = field.Side(unit->VisualUniteController->GetTransform().Position());
                    const float front = field.Side(cell->GetTransform().Position());
                    EXPECT_GT(own * figure, 0.5f) << "its figure stands on its own half";
                    if (!unit->IsGiant) {
                        EXPECT_NEAR(figure, front, 0.01f) << "in its cell";
                        continue;
                    }
                    ++giants;
                    BattlePosition* back = battle->GetBattlePosition(team, 1, unit->Position);
                    ASSERT_NE(back, nullptr);
                    const float behind = field.Side(back->GetTransform().Position());
                    // Together the two checks put the figure between the cells. With Team2's front
                    // at 2 and back at 4 it must lie beyond 2.1 and before 4; for Team1 the sign
                    // mirrors this to between -2.1 and -4.
                    EXPECT_GT(own * (figure - front), 0.1f) << "a giant stands behind its front cell";
                    EXPECT_LT(own * (figure - behind), 0.0f) << "and before the cell behind it";
                }
            }
            // Without this count a pair that lost its giants would skip the checks above
            // unnoticed.
            if (std::string(pair.Attacker).find("Griffin") != std::string::npos) {
                EXPECT_GE(giants, 2) << "the pair needs a giant on each side";
            }
        }
    }
}
