/*
 * Schedules a delayed clip and the removal of its object; both delays count from Start, so Delay
 * 0.5 with DelayToDestroy 2 leaves the clip 1.5 seconds.
 */
#include "localization/EffectSounds.h"

#include "platform/World.h"

void EffectSounds::Start() {
    IsMusic = false;
    if (!EffectSound.empty()) Play(EffectSound, Delay);
    GetWorld().Destroy(&Object(), DelayToDestroy);
}

void EffectSounds::DescribeFields(FieldTable<EffectSounds>& table) {
    AudioPlayer::DescribeFields(table);
    table.Field("EffectSound", &EffectSounds::EffectSound)
        .Field("Delay", &EffectSounds::Delay, {0, 3600})
        .Field("DelayToDestroy", &EffectSounds::DelayToDestroy, {0, 3600});
}
