#include "CommandLine.h"
#include "GameSession.h"
#include "HeadlessRunner.h"

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "map/DrawPath.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "turns/GameInvariants.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Where each hero of each computer player stands (by hero object name).
std::map<std::string, glm::vec3> ComputerHeroPositions(const MainController& game) {
    std::map<std::string, glm::vec3> positions;
    for (const auto& player : game.PlayerControllers)
        if (player && !player->IsMine)
            for (const auto& hero : player->MapHeroes)
                if (hero) positions[player->Name + "/" + hero->Object().Name] = hero->GetTransform().Position();
    return positions;
}
}  // namespace

// The valley for four, played by the computer for every side: each day every turn ends (the
// headless day fails when one player's turn does not end within its limit), nothing breaks at any
// day change, the four players stay in the game and every computer player moves its heroes.
TEST(FourPlayers, TheValleyForFourPlaysItsDaysForEverySeedWithEveryTurnEndingAndNothingBroken) {
    constexpr int DAYS = 8;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScratchFolder scratch{"banneret-fourplayers"};
        TestDataFolder data{scratch.PathOf("data")};
        auto options = CommandLine::Parse({"--headless", "--autoplay", "--scene", "Mission1FourPlayers", "--seed",
                                           std::to_string(seed), "--data-dir", scratch.PathOf("data")});
        ASSERT_TRUE(options) << options.Error();
        bool wasMuted = Log::Muted();
        Log::SetMuted(true);
        auto session = GameSession::Start(*options, false, {1280, 720});
        ASSERT_TRUE(session) << session.Error();
        World& world = (*session)->GetWorld();
        for (int i = 0; i < 10; ++i) world.Frame(1.0 / 30.0);
        MainController* game = MainController::CurrentMainController.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->PlayerControllers.size(), 4u);
        std::map<std::string, glm::vec3> start = ComputerHeroPositions(*game);
        ASSERT_EQ(start.size(), 6u) << "three computer players with two heroes each";
        std::map<std::string, bool> moved;
        game->StartAutoplay();
        for (int day = 1; day <= DAYS; ++day) {
            std::string error;
            ASSERT_TRUE(HeadlessRunner::PlayOneDay(world, true, error)) << "day " << day << ": " << error;
            game = MainController::CurrentMainController.Get();
            ASSERT_NE(game, nullptr);
            for (const GameInvariants::Broken& broken : GameInvariants::Check(*game)) ADD_FAILURE() << broken.Message();
            for (const auto& [hero, at] : ComputerHeroPositions(*game))
                if (start.count(hero) && glm::distance(at, start[hero]) > 1.0f)
                    moved[hero.substr(0, hero.find('/'))] = true;
        }
        Log::SetMuted(wasMuted);
        EXPECT_EQ(game->Day, DAYS + 1);
        EXPECT_EQ(game->PlayerControllers.size(), 4u);
        for (const char* player : {"Red", "Green", "Yellow"}) EXPECT_TRUE(moved[player]) << player << " never moved";
    }
}
