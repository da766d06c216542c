#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class AudioSource;

// The base of the game's sound players: plays clips on the AudioSource of its scene object,
// honouring the player's music setting (a music player) or sound setting (an effect player) at the
// moment it is asked. A player without a source does nothing.
class AudioPlayer : public Component {
public:
    bool IsMusic = false;  // a music player rather than an effect player
    float Volume = 1.0f;   // 0..1; the source's own volume once the object wakes up

    // Finds the source, takes its volume and whether it already plays.
    void Awake() override;

    // The same clip asked again while it plays is not restarted; another clip cuts the first off.
    // A music player plays its source's own clip (the argument is ignored), looping, while music is
    // on; an effect player plays the clip once at Volume while sounds are on.
    void Play(const std::string& audioClip);
    // Play after the delay (a delayed step of this player).
    void Play(const std::string& audioClip, double delaySeconds);
    void Stop();

    AudioSource* Source() const { return _audioSource.Get(); }
    bool IsPlaying() const { return _isPlaying; }
    const std::string& PaingClip() const { return _paingClip; }

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("Volume", &T::Volume, field_ranges::UNIT_INTERVAL);
    }

protected:
    Ref<AudioSource> _audioSource;
    std::string _paingClip;  // the clip last started
    bool _isPlaying = false;
};
