/*
 * Shares one AudioSource between looping steps and a single chime by setting Loop before each
 * Play, which leaves that flag alone for effects.
 */
#include "localization/HeroSounds.h"

#include "platform/AudioSource.h"

void HeroSounds::Start() { IsMusic = false; }

void HeroSounds::PlayRun() {
    if (AudioSource* source = Source(); source && !(source->IsPlaying() && PaingClip() == Run)) source->Loop = true;
    Play(Run);
}

void HeroSounds::PlayGetThing() {
    if (AudioSource* source = Source()) {
        if (source->IsPlaying() && PaingClip() == GetThing) return;
        source->Stop();
        source->Loop = false;
    }
    Play(GetThing);
}

void HeroSounds::StopRun() {
    AudioSource* source = Source();
    // PaingClip keeps the last started name after the sound has ended, so IsPlaying is asked as
    // well.
    if (source && source->IsPlaying() && PaingClip() == Run) Stop();
}

void HeroSounds::DescribeFields(FieldTable<HeroSounds>& table) {
    AudioPlayer::DescribeFields(table);
    table.Field("Run", &HeroSounds::Run).Field("GetThing", &HeroSounds::GetThing);
}
