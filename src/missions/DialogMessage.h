#pragma once

#include "platform/Component.h"
#include "platform/ContentSource.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class DialogAction;

// One message of a dialog, on a scene object inside the dialog's object tree.
class DialogMessage : public Component {
public:
    static constexpr const char* TYPE_NAME = "DialogMessage";

    int Language = 0;        // language the scene wrote it in (English 0, Russian 1); the shown texts are looked up
    std::string PersonName;  // lookup key of the speaker's name
    std::string Message;     // lookup key of the message text
    std::string PersonIcon;  // resource path of the speaker's portrait

    // The dialog the message belongs to; none until a dialog collects it.
    void SetOwner(DialogAction* owner);
    DialogAction* Owner() const { return _owner.Get(); }
    // The player has read the message: its dialog shows the next one or ends. Nothing without a
    // dialog.
    void NextSequentialAction();
    // Where the message was written, for the mission content check.
    const ContentSource& Source() const { return _source; }
    void FieldsLoaded(const ContentNode& element) { _source.Record(element); }

    static void DescribeFields(FieldTable<DialogMessage>& table);

private:
    Ref<DialogAction> _owner;
    ContentSource _source;
};
