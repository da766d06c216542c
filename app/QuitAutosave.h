#pragma once

// The autosave that a player who leaves finds when coming back. When the window closes, the game is
// asked to quit (the menu's Quit, SIGTERM, SIGINT) or the window loses the focus or is minimised, the
// running mission is autosaved - at once when the game is calm (the human player's turn, no battle
// fought or waiting for its result), else as soon as it becomes calm. A quit waits for that moment
// for at most WAIT_SECONDS of game time, enough for a computer turn to end; a battle the player is
// fighting is not waited for: the program ends and the last autosave stands.
class QuitAutosave {
public:
    static constexpr double WAIT_SECONDS = 20.0;
    // Time apart that two autosaves of a lost focus keep: flicking between windows writes one.
    static constexpr double FOCUS_SAVE_GAP_SECONDS = 30.0;

    enum class Moment { Calm, Battle, ComputerTurn, NoMission };
    // How the running game stands for a save.
    static Moment Now();

    // The window lost the focus: an autosave when calm and the last one is old enough.
    void FocusLost(double gameTime);
    // A quit was asked; each frame after it, with the frame's game time: true when the program may
    // end now (the autosave written, or none can be written, or the wait is over).
    bool MayEnd(double frameSeconds);

private:
    bool _quitSaved = false;
    double _waited = 0.0;
    double _lastFocusSave = -FOCUS_SAVE_GAP_SECONDS;
};
