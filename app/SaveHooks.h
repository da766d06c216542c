#pragma once

class GameSession;

// The save files of a run: the manual save (the save list's Save and the L key) and the day's
// autosave write the running game into the data folder's SAVES; the save list's Load hands the
// chosen save to the session, which restores it between two frames. Installed for the life of the
// session (headless runs write their autosaves too); RemoveSaveHooks takes them out again.
void InstallSaveHooks(GameSession& session, bool hasScreen);
void RemoveSaveHooks();

class MainController;
// The running game written as an autosave (the newest three kept); a failure is said on the message
// line and in the log, and the game plays on.
void WriteAutoSaveOf(MainController& game);
