#include "localization/BackgroundMusic.h"

#include "platform/AudioSource.h"

#include <algorithm>
#include <vector>

namespace {
// The music players shown, in the order they were shown.
std::vector<Ref<BackgroundMusic>>& Shown() {
    static std::vector<Ref<BackgroundMusic>> shown;
    return shown;
}

void Forget(const BackgroundMusic* player) {
    auto& shown = Shown();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [player](const Ref<BackgroundMusic>& music) { return !music || music.Get() == player; }),
                shown.end());
}
}  // namespace

void BackgroundMusic::OnEnable() {
    Forget(this);
    Shown().emplace_back(this);
}

// A hidden screen's track ends with it; the track shown before comes back at its next tick.
void BackgroundMusic::OnDisable() {
    Forget(this);
    Stop();
}

BackgroundMusic* BackgroundMusic::Playing() {
    auto& shown = Shown();
    for (auto music = shown.rbegin(); music != shown.rend(); ++music)
        if (BackgroundMusic* live = music->Get(); live && live->IsActiveAndEnabled()) return live;
    return nullptr;
}

void BackgroundMusic::Start() {
    IsMusic = true;
    PlayOwnTrack();
}

void BackgroundMusic::PlayOwnTrack() {
    if (Playing() == this) Play(std::string());
}

void BackgroundMusic::Tick(float /*dt*/) {
    AudioSource* source = Source();
    if (!source || source->IsPlaying()) return;
    _isPlaying = false;
    PlayOwnTrack();
}

void BackgroundMusic::DescribeFields(FieldTable<BackgroundMusic>& table) { AudioPlayer::DescribeFields(table); }
