#pragma once

#include "localization/AudioPlayer.h"

#include <string>

// A map hero's sounds on the AudioSource of its object: the steps while it runs (looping) and the
// chime of a pick-up. An effect player: it follows the sound setting.
class HeroSounds : public AudioPlayer {
public:
    static constexpr const char* TYPE_NAME = "HeroSounds";

    std::string Run = "Sounds/Run";  // resource paths of the clips; empty: none
    std::string GetThing = "Sounds/GetThing";

    void Start() override;
    // The steps, looping; asked again while they sound, they go on rather than start over.
    void PlayRun();
    void PlayGetThing();
    // Stops the source only while it plays the steps (a pick-up's chime rings out).
    void StopRun();

    static void DescribeFields(FieldTable<HeroSounds>& table);
};
