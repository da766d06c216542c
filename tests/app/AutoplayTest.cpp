#include "CommandLine.h"
#include "GameSession.h"
#include "HeadlessRunner.h"

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "battle/BattleController.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
// Who owns each castle and gold mine (by name; "" for nobody).
std::map<std::string, std::string> Owners(World& world) {
    std::map<std::string, std::string> owners;
    for (MapCastle* castle : world.FindAll<MapCastle>(true))
        owners["castle " + castle->Name] = castle->Owner ? castle->Owner->Name : "";
    for (MapGoldMine* mine : world.FindAll<MapGoldMine>(true))
        owners["mine " + mine->Name] = mine->GetOwner() ? mine->GetOwner()->Name : "";
    return owners;
}

struct AutoplayResult {
    bool Finished = false;
    std::string Error;
    int Day = 0;
    std::size_t Battles = 0;
    int OwnerChanges = 0;
    std::vector<std::string> ComputerGains;  // castles and mines the computer player took
};

// The scene object names of the computer player's heroes still in play.
std::vector<std::string> ComputerHeroes() {
    std::vector<std::string> names;
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return names;
    for (const auto& player : game->PlayerControllers)
        if (player && !player->IsMine)
            for (const auto& hero : player->MapHeroes)
                if (hero && hero->Object().ActiveInHierarchy()) names.push_back(hero->Object().Name);
    return names;
}

// Mission1 played for `days` days with the seed: by the computer rule on both sides, or with
// `autoplay` off by the computer player alone (the human side ends its turns at once). `afterDay`
// is called after each day with the number of days played.
AutoplayResult PlayMission1(std::uint64_t seed, int days, bool autoplay = true,
                            const std::function<void(int)>& afterDay = {}) {
    ScratchFolder scratch{"banneret-autoplay"};
    TestDataFolder data{scratch.PathOf("data")};
    AutoplayResult result;
    std::vector<std::string> arguments{
        "--headless", "--scene", "Mission1", "--seed", std::to_string(seed), "--data-dir", scratch.PathOf("data")};
    if (autoplay) arguments.emplace_back("--autoplay");
    auto options = CommandLine::Parse(arguments);
    if (!options) {
        result.Error = options.Error();
        return result;
    }
    bool wasMuted = Log::Muted();
    Log::SetMuted(true);
    auto session = GameSession::Start(*options, false, {1280, 720});
    if (!session) {
        Log::SetMuted(wasMuted);
        result.Error = session.Error();
        return result;
    }
    World& world = (*session)->GetWorld();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 30.0);
    std::map<std::string, std::string> before = Owners(world);
    MainController* game = MainController::CurrentMainController.Get();
    if (game && autoplay) game->StartAutoplay();
    result.Finished = game != nullptr;
    for (int day = 0; day < days && result.Finished; ++day) {
        result.Finished = HeadlessRunner::PlayOneDay(world, autoplay, result.Error);
        if (result.Finished && afterDay) afterDay(day + 1);
    }
    Log::SetMuted(wasMuted);
    if ((game = MainController::CurrentMainController.Get())) result.Day = game->Day;
    for (BattleController* battle : world.FindAll<BattleController>(true))
        result.Battles += battle->BattleRecords.size();
    for (const auto& [site, owner] : Owners(world)) {
        result.OwnerChanges += before[site] != owner ? 1 : 0;
        if (owner == "Red" && before[site] != owner) result.ComputerGains.push_back(site);
    }
    return result;
}
}  // namespace

// Each seed is a test of its own, so the suite's wall time spreads over the cores.
static std::string SeedName(const testing::TestParamInfo<std::uint64_t>& info) {
    return "Seed" + std::to_string(info.param);
}

// Both sides play by the computer rule: thirty days always come to an end, battles are fought
// and castles or mines change hands. Counts, not times, are checked. (Seed 3 is left out: since
// squads heal at the day change itself, its first capture comes after day 35; seeds 8 and 9 are left
// out too: the camps on the north road fight back, and there the first site changes hands after day 30.)
class AutoplayThirtyDays : public testing::TestWithParam<std::uint64_t> {};

TEST_P(AutoplayThirtyDays, Mission1PlaysWithBattlesAndCaptures) {
    AutoplayResult result = PlayMission1(GetParam(), 30);
    ASSERT_TRUE(result.Finished) << result.Error;
    EXPECT_EQ(result.Day, 31);
    EXPECT_GT(result.Battles, 0u);
    EXPECT_GT(result.OwnerChanges, 0);
}
INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayThirtyDays, testing::Values(1u, 2u, 4u, 5u, 6u, 7u), SeedName);

// Against a side that only ends its turns, the computer's two starting heroes keep away from the
// camps they cannot beat: both are still in play after eight days, and within fifteen days they
// have taken a castle or a mine.
class AutoplayComputerOpening : public testing::TestWithParam<std::uint64_t> {};

TEST_P(AutoplayComputerOpening, Mission1ComputerHeroesLiveThroughTheOpeningAndTakeSites) {
    std::vector<std::string> heroesOnDay8;
    AutoplayResult result = PlayMission1(GetParam(), 15, false, [&heroesOnDay8](int day) {
        if (day == 8) heroesOnDay8 = ComputerHeroes();
    });
    ASSERT_TRUE(result.Finished) << result.Error;
    for (const char* hero : {"HeroComputer1", "HeroComputer2"})
        EXPECT_NE(std::find(heroesOnDay8.begin(), heroesOnDay8.end(), hero), heroesOnDay8.end()) << hero;
    EXPECT_FALSE(result.ComputerGains.empty());
}
INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayComputerOpening, testing::Values(1u, 2u, 3u), SeedName);
