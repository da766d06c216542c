#pragma once

#include "localization/AudioPlayer.h"

#include <string>

// A one-shot effect object (a spell's flash, a blow): it sounds EffectSound once, Delay seconds
// after it starts, and removes its own object DelayToDestroy seconds after it starts. An effect
// player: it follows the sound setting.
class EffectSounds : public AudioPlayer {
public:
    static constexpr const char* TYPE_NAME = "EffectSounds";

    std::string EffectSound;      // resource path of the clip; empty: silent
    float Delay = 0.0f;           // seconds
    float DelayToDestroy = 1.0f;  // seconds

    void Start() override;

    static void DescribeFields(FieldTable<EffectSounds>& table);
};
