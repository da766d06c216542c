#pragma once

// The way the mission result panel asks the running program to play the mission again from its
// first day: a fresh load of the mission scene. The program that shows the game in a window
// installs one and loads the scene between two frames; without one (headless runs, most tests) the
// panel's OK only closes it.
class MissionRestarter {
public:
    // Asks for the restart; the load happens later, never inside the frame that asked.
    virtual void RestartMission() = 0;

    // The installed restarter, or none. The installer takes itself out before it goes.
    static MissionRestarter* Current();
    static void SetCurrent(MissionRestarter* restarter);

protected:
    ~MissionRestarter() = default;
};
