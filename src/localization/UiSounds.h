#pragma once

#include "localization/AudioPlayer.h"

#include <string>

// The two action sounds of a screen control or a map object, on the AudioSource of its object.
// An effect player: it follows the sound setting.
class UiSounds : public AudioPlayer {
public:
    static constexpr const char* TYPE_NAME = "UiSounds";

    std::string AudioClip;  // resource paths of the clips; empty: none
    std::string AudioClip2;

    void Start() override;
    // Play AudioClip / AudioClip2 when set.
    void ActionSoundPlay();
    void ActionSoundPlay2();

    static void DescribeFields(FieldTable<UiSounds>& table);
};
