/*
 * Runs a dialog as a chain: Init collects the messages and calls SetNextMessage, which schedules
 * ShowMessage, and the player's reading or skipping calls SetNextMessage again. When the index
 * passes the last message, TryNextSequentialAction ends the dialog and moves on whoever waits for
 * it. The _running flag guards the chain, so late calls after the end do nothing.
 */
#include "missions/DialogAction.h"

#include "map/Item.h"

#include "map/MapCastle.h"

#include "units/UniteSquad.h"

#include "missions/DialogMessage.h"
#include "missions/DialogPresenter.h"
#include "missions/MissionController.h"
#include "missions/TriggerForAction.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"

#include <algorithm>

void DialogAction::Awake() { Id = Guid::NewGuid(); }

void DialogAction::Init(MissionController* owner) {
    if (owner) BaseAction::Init(owner);
    if (_running) return;
    _messages.clear();
    for (DialogMessage* message : Object().GetComponentsInChildren<DialogMessage>(false)) {
        message->SetOwner(this);
        _messages.emplace_back(message);
    }
    _running = true;
    SetNextMessage();
}

void DialogAction::SetNextMessage() {
    if (!_running) return;
    MessageIndex = std::max(MessageIndex, 0);
    while (!TryNextSequentialAction()) {
        // The index is in range here: it was raised to at least 0, and the loop test returned
        // false only because it is below MessagesCount.
        Ref<DialogMessage> message = _messages[static_cast<std::size_t>(MessageIndex)];
        bool left = MessageIndex % 2 == 0;
        // Moves on before the display, so the next call takes the following message; the side is
        // worked out first. Index 2 gives the left panel and leaves 3.
        ++MessageIndex;
        if (message && MainController::CurrentDialogPresenter()) {
            GetWorld().After(*this, MESSAGE_DELAY, [this, message, left] { ShowMessage(message, left); });
            return;
        }
        // Nothing shows it (or it is gone): it counts as read.
    }
}

void DialogAction::ShowMessage(const Ref<DialogMessage>& message, bool left) {
    DialogPresenter* presenter = MainController::CurrentDialogPresenter();
    if (presenter && message) {
        presenter->SetMessage(*message.Get(), left);
        return;
    }
    // The display or the message went away during the delay, so this one counts as read.
    SetNextMessage();
}

bool DialogAction::TryNextSequentialAction() {
    if (MessageIndex < MessagesCount()) return false;
    if (!_running) return true;
    // Cleared before the calls below, so that one leading back into SetNextMessage returns instead
    // of ending the dialog twice.
    _running = false;
    if (MissionController* owner = _owner.Get();
        owner && owner->GetCurrentSequentialAction() == this && !owner->IsWon())
        owner->NextSequentialAction();
    if (::TriggerForAction* trigger = TriggerForAction.Get()) {
        // Emptied before Next, so a later end of this dialog cannot move the same trigger on
        // again.
        TriggerForAction.Reset();
        trigger->Next();
    }
    return true;
}

void DialogAction::DescribeFields(FieldTable<DialogAction>& table) {
    BaseAction::DescribeFields(table);
    table.Field("MessageIndex", &DialogAction::MessageIndex, field_ranges::NON_NEGATIVE_INT)
        .Field("TriggerForAction", &DialogAction::TriggerForAction);
}
