#pragma once

#include <string>

// What the player is shown of a mission: the task panel and the mission result panel (dialogs
// have a display of their own, DialogPresenter). The map screen implements it; a world without
// one (headless runs, most tests) shows nothing.
class MissionPresenter {
public:
    // The task panel shows the text of the lookup key `key` (the current task or a fail reason).
    virtual void TaskChanged(const std::string& key) = 0;
    // The mission result panel opens with the text of `key` ("Mission Win").
    virtual void MissionWon(const std::string& key) = 0;
    // The mission result panel opens as a loss with the text of `key` ("Mission Fiasco").
    virtual void MissionFailed(const std::string& key) = 0;

protected:
    ~MissionPresenter() = default;
};
