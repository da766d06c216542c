#include "CommandLine.h"
#include "GameSession.h"
#include "HeadlessRunner.h"

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "battle/BattleController.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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
};

// Mission1 played by the computer rule on both sides for `days` days with the seed.
AutoplayResult PlayMission1(std::uint64_t seed, int days) {
    ScratchFolder scratch{"banneret-autoplay"};
    TestDataFolder data{scratch.PathOf("data")};
    AutoplayResult result;
    auto options = CommandLine::Parse({"--headless", "--scene", "Mission1", "--autoplay", "--seed",
                                       std::to_string(seed), "--data-dir", scratch.PathOf("data")});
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
    if (game) game->StartAutoplay();
    result.Finished = game != nullptr;
    for (int day = 0; day < days && result.Finished; ++day)
        result.Finished = HeadlessRunner::PlayOneDay(world, true, result.Error);
    Log::SetMuted(wasMuted);
    if ((game = MainController::CurrentMainController.Get())) result.Day = game->Day;
    for (BattleController* battle : world.FindAll<BattleController>(true))
        result.Battles += battle->BattleRecords.size();
    for (const auto& [site, owner] : Owners(world)) result.OwnerChanges += before[site] != owner ? 1 : 0;
    return result;
}
}  // namespace

// Both sides play by the computer rule: thirty days always come to an end, battles are fought
// and castles or mines change hands. Counts, not times, are checked.
TEST(Autoplay, Mission1PlaysThirtyDaysWithBattlesAndCapturesForEverySeed) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AutoplayResult result = PlayMission1(seed, 30);
        ASSERT_TRUE(result.Finished) << result.Error;
        EXPECT_EQ(result.Day, 31);
        EXPECT_GT(result.Battles, 0u);
        EXPECT_GT(result.OwnerChanges, 0);
    }
}
