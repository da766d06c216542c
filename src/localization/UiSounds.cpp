/*
 * Plays either of two clips as effects through one source, so asking for one cuts off the other if
 * they differ; both are offered as named actions.
 */
#include "localization/UiSounds.h"

void UiSounds::Start() { IsMusic = false; }

void UiSounds::ActionSoundPlay() {
    if (!AudioClip.empty()) Play(AudioClip);
}

void UiSounds::ActionSoundPlay2() {
    if (!AudioClip2.empty()) Play(AudioClip2);
}

void UiSounds::DescribeFields(FieldTable<UiSounds>& table) {
    AudioPlayer::DescribeFields(table);
    table.Field("AudioClip", &UiSounds::AudioClip)
        .Field("AudioClip2", &UiSounds::AudioClip2)
        .Action("ActionSoundPlay", &UiSounds::ActionSoundPlay)
        .Action("ActionSoundPlay2", &UiSounds::ActionSoundPlay2);
}
