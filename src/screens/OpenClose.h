#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class AudioSource;
class UiSounds;

// A panel that is simply shown and hidden: Open shows its object and plays the interface sound of
// that object (the first clip of its UiSounds; without one, its AudioSource when that has a clip);
// Close hides it.
class OpenClose : public Component {
public:
    static constexpr const char* TYPE_NAME = "OpenClose";

    void Open();
    void Close();

    static void DescribeFields(FieldTable<OpenClose>& table);

private:
    Ref<UiSounds> _uiSounds;  // found on first use
    Ref<AudioSource> _source;
    bool _soundsLooked = false;
};
