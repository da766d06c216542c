/*
 * Links a message to its dialog and passes on that the player has read it; the dialog alone
 * decides what follows, and a message without one ignores the call.
 */
#include "missions/DialogMessage.h"

#include "missions/DialogAction.h"

void DialogMessage::SetOwner(DialogAction* owner) { _owner = owner; }

void DialogMessage::NextSequentialAction() {
    if (DialogAction* owner = _owner.Get()) owner->SetNextMessage();
}

void DialogMessage::DescribeFields(FieldTable<DialogMessage>& table) {
    table.Field("Language", &DialogMessage::Language, FieldRange{0, 1})
        .Field("PersonName", &DialogMessage::PersonName)
        .Field("Message", &DialogMessage::Message)
        .Field("PersonIcon", &DialogMessage::PersonIcon);
}
