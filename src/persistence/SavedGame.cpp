/*
 * Turns a running game into an XML document, puts such a document back into a world, and brings a
 * hero over from the previous campaign mission. A restore runs in a fixed order: check the
 * document, load the scene and let it start, apply the records, run the delayed steps, and set the
 * random source last. Refused values gather in one list and do not stop the restore, while a
 * missing scene or mission game does.
 */
#include "persistence/SavedGame.h"

#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "persistence/SaveCapture.h"
#include "persistence/SaveRestore.h"
#include "persistence/SaveXml.h"
#include "persistence/SavesController.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "turns/MainController.h"

namespace {
constexpr double FRAME = 1.0 / 30.0;    // simulated seconds per frame of the restore
constexpr int START_FRAMES = 2;         // frames for the scene's components to start
// At 1/30 s a frame this allows about 90 frames; the loop in Restore ends sooner once no step is
// due within this time.
constexpr double FINISH_SECONDS = 3.0;  // the delayed steps of a restore are done by then

// Clears the pending flag however the restore ends.
struct PendingRestore {
    PendingRestore() { MainController::RestorePending = true; }
    ~PendingRestore() { MainController::RestorePending = false; }
    // A copy's destructor would clear the shared flag while the first object still needs it.
    PendingRestore(const PendingRestore&) = delete;
    PendingRestore& operator=(const PendingRestore&) = delete;
};
}  // namespace

ContentNode SavedGame::Capture(MainController& game) { return save_xml::Write(SaveCapture::Game(game)); }

Result<SavedGame::Restored> SavedGame::Restore(World& world, const ContentNode& document,
                                               const std::function<void(World&)>& sceneLoaded) {
    Restored restored;
    // The root, the scene name and its path are checked before LoadScene, so a document refused
    // here has not touched the world.
    if (document.Name != MainControllerSave::NAME)
        return Result<Restored>::Fail("the document is no saved game (its root is " + document.Name + ")");
    MainControllerSave save = save_xml::Read<MainControllerSave>(document, restored.Refusals);
    for (const std::string& refusal : restored.Refusals) Log::Warning("saved game: " + refusal);
    std::string scene = save.SceneName.value_or("");
    if (scene.empty()) return Result<Restored>::Fail("the saved game names no mission scene");
    if (std::string why = SaveRestore::CheckTemplatePath(scene); !why.empty())
        return Result<Restored>::Fail("the saved mission scene: " + why);
    std::optional<std::string> randomState = save.RandomState;
    {
        // The flag covers loading and the first frames only; the block closes before
        // SaveRestore::Load, which runs with it down.
        PendingRestore pending;
        auto loaded = world.LoadScene(scene);
        if (!loaded) return Result<Restored>::Fail("the saved mission \"" + scene + "\": " + loaded.Error());
        if (sceneLoaded) sceneLoaded(world);
        for (int i = 0; i < START_FRAMES; ++i) world.Frame(FRAME);
    }
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return Result<Restored>::Fail("the mission \"" + scene + "\" has no mission game to restore");
    SaveRestore::Load(*game, save, restored.Refusals);
    // The restore's delayed steps all run here (the longest waits a second), so that none is left
    // to fall between the frames of the game that goes on.
    for (double passed = 0.0; passed < FINISH_SECONDS && world.TimeToNextStep(FINISH_SECONDS) < FINISH_SECONDS;
         passed += FRAME)
        world.Frame(FRAME);
    // Set after the frames above, because a random draw made in them would move the source away
    // from its saved position.
    if (randomState && !Random::LoadState(*randomState)) {
        restored.Refusals.emplace_back("the random source's state cannot be read; it goes on from where it is");
        Log::Warning("saved game: " + restored.Refusals.back());
    }
    return Result<Restored>::Ok(std::move(restored));
}

SavedGame::Imports SavedGame::ImportPreviousMissionHero(MainController& game) {
    World& world = game.GetWorld();
    const Campaign* campaign = CampaignsController::RunningCampaign(world);
    // An index of -1 (no running campaign) and 0 (the first mission) both end below; from 1 on,
    // index - 1 is a valid place in MissionScenes.
    const int index = campaign ? campaign->IndexOfScene(world.ActiveSceneName()) : -1;
    if (index < 1) return Imports::None;
    const std::string folder = SavesController::GetExportsPath();
    if (folder.empty()) return Imports::None;
    const std::string previous = campaign->MissionScenes[static_cast<std::size_t>(index - 1)];
    // The name comes from the same function that names an export by its scene, so both sides must
    // keep using it to find the same file.
    const std::string path = Files::Join(folder, SavesController::CreateNewExportName(previous));
    auto refuse = [](const std::string& why) {
        Log::Error("the exported hero is not brought along: " + why);
        MainController::UserLog(MainController::LocalString(IMPORT_REFUSED_KEY));
        return Imports::Refused;
    };
    // Three outcomes: a failure means the file exists but cannot be used, an empty optional means
    // there is no file, and otherwise a record is there. Only the first is told to the player.
    Result<std::optional<MapHeroesSave>> read = SavesController::LoadExportedHero(path);
    if (!read) return refuse(read.Error());
    if (!*read) {
        Log::Info("no hero was exported from \"" + previous + "\"; the mission starts with its own hero");
        return Imports::None;
    }
    std::vector<std::string> refusals;
    DrawPath* hero = SaveRestore::ImportHero(game, **read, refusals);
    if (!hero)
        return refuse(path + ": " + (refusals.empty() ? std::string("the hero cannot be made") : refusals.front()));
    Log::Info("the hero exported from \"" + previous + "\" is brought along");
    return Imports::Imported;
}
