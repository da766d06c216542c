#pragma once

#include "skirmish/GeneratedMap.h"

#include <functional>
#include <string>
#include <vector>

// How good each start of a generated map is: the ways from the capital's gate to the nearest
// mines and castles it can take (worth more the nearer they are) against the neutral squads on
// the way (the worse the nearer and the less likely the seat's first hero beats them, by the
// win-chance engine). The map's score is the gap between its best and its worst start: 0 is a
// perfectly fair map.
class StartScorer {
public:
    // The chance in 0..1 that a race's first hero squad beats the guards of a strength step.
    using Odds = std::function<float(const std::string& race, int tier)>;

    struct Start {
        float NearestMine = 0.0f;  // world units, by the way over the river's crossings
        float NearestCastle = 0.0f;
        float NearestGuard = 0.0f;
        float GuardOdds = 1.0f;  // the first hero's chance against the nearest guards
        float Value = 0.0f;
    };
    struct Score {
        std::vector<Start> Starts;  // by seat
        float Spread = 0.0f;        // best start's value minus the worst's
    };
    static Score Rate(const GeneratedMap& map, const Odds& odds);
    // The way between two points: straight, or over the nearest crossing when the river is between.
    static float Way(const GeneratedMap& map, glm::vec2 from, glm::vec2 to);
};
