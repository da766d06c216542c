/*
 * Decides when leaving the game writes an autosave and when a quit may end the program. Both paths
 * ask Now() first and write only at Calm. MayEnd is called again each frame after a quit, and
 * _quitSaved and _waited carry its progress.
 */
#include "QuitAutosave.h"

#include "SaveHooks.h"

#include "platform/Log.h"
#include "turns/MainController.h"

QuitAutosave::Moment QuitAutosave::Now() {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return Moment::NoMission;
    switch (game->CheckSave()) {
        case MainController::SaveRefusals::None: return Moment::Calm;
        case MainController::SaveRefusals::Battle: return Moment::Battle;
        case MainController::SaveRefusals::EnemyAction: return Moment::ComputerTurn;
    }
    return Moment::NoMission;
}

void QuitAutosave::FocusLost(double gameTime) {
    // _lastFocusSave starts at minus the gap, so a focus lost at game time 0 already qualifies: 0
    // - (-30) is not below 30.
    if (gameTime - _lastFocusSave < FOCUS_SAVE_GAP_SECONDS || Now() != Moment::Calm) return;
    if (MainController* game = MainController::CurrentMainController.Get()) {
        _lastFocusSave = gameTime;
        WriteAutoSaveOf(*game);
    }
}

bool QuitAutosave::MayEnd(double frameSeconds) {
    if (_quitSaved) return true;
    const Moment moment = Now();
    if (moment == Moment::Calm) {
        if (MainController* game = MainController::CurrentMainController.Get()) WriteAutoSaveOf(*game);
        // Set whether or not the write succeeded, as WriteAutoSaveOf returns nothing; further
        // calls then write no second autosave.
        _quitSaved = true;
        return true;
    }
    if (moment == Moment::NoMission) return true;
    if (moment == Moment::Battle) {
        Log::Info("quit during a battle: the last autosave stands");
        return true;
    }
    // Only frames in ComputerTurn add up; if Calm comes first, the branch above saves.
    _waited += frameSeconds;
    if (_waited < WAIT_SECONDS) return false;
    Log::Info("quit: the computer players' turn did not end in time; the last autosave stands");
    return true;
}
