#pragma once

#include "turns/GameInvariants.h"

#include <vector>

// The day-change check of the game invariants switched on while it lives, recording what it
// finds (in Found, for the test to judge) instead of stopping the run; off again after it.
class DayChangeCheckRecorder {
public:
    DayChangeCheckRecorder() {
        GameInvariants::SetDayChangeCheck([this](const std::vector<GameInvariants::Broken>& broken) {
            Found.insert(Found.end(), broken.begin(), broken.end());
        });
    }
    ~DayChangeCheckRecorder() { GameInvariants::SetDayChangeCheck(nullptr); }
    DayChangeCheckRecorder(const DayChangeCheckRecorder&) = delete;
    DayChangeCheckRecorder& operator=(const DayChangeCheckRecorder&) = delete;

    std::vector<GameInvariants::Broken> Found;
};
