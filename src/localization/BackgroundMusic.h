#pragma once

#include "localization/AudioPlayer.h"

// One background track: the clip of its object's AudioSource, looping. Of the music players shown,
// the one shown last plays (the battle's track over the map's, which comes back when the battle
// screen closes); it starts again by itself as soon as music is switched on.
class BackgroundMusic : public AudioPlayer {
public:
    static constexpr const char* TYPE_NAME = "BackgroundMusic";

    void Start() override;
    void Tick(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays the track when this player is the one shown last, else leaves the track playing.
    void PlayOwnTrack();
    // The music player shown last and still shown, or none.
    static BackgroundMusic* Playing();

    static void DescribeFields(FieldTable<BackgroundMusic>& table);
};
