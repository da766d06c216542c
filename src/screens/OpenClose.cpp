/*
 * Shows and hides an object, with a sound on showing that is looked up once and kept.
 */
#include "screens/OpenClose.h"

#include "localization/UiSounds.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"

void OpenClose::Open() {
    Object().SetActive(true);
    // The flag also remembers a failed lookup, which empty references alone could not tell from no
    // lookup yet.
    if (!_soundsLooked) {
        _uiSounds = GetComponent<UiSounds>();
        _source = GetComponent<AudioSource>();
        _soundsLooked = true;
    }
    if (UiSounds* sounds = _uiSounds.Get())
        sounds->ActionSoundPlay();
    else if (AudioSource* sound = _source.Get(); sound && !sound->Clip.empty())
        sound->Play();
}

void OpenClose::Close() { Object().SetActive(false); }

void OpenClose::DescribeFields(FieldTable<OpenClose>& table) {
    table.Action("Open", &OpenClose::Open).Action("Close", &OpenClose::Close);
}
