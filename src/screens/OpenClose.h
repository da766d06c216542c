#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class AudioSource;

// A panel that is simply shown and hidden: Open shows its object and plays the interface sound of
// that object (its AudioSource, when it has one with a clip); Close hides it.
class OpenClose : public Component {
public:
    static constexpr const char* TYPE_NAME = "OpenClose";

    void Open();
    void Close();

    static void DescribeFields(FieldTable<OpenClose>& table);

private:
    Ref<AudioSource> _uiSounds;  // found on first use
    bool _soundsLooked = false;
};
