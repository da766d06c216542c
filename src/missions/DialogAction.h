#pragma once

#include "missions/BaseAction.h"

#include <vector>

class DialogMessage;
class TriggerForAction;

// A dialog: messages read one after another, the even ones (0, 2, ...) in the left speaker panel,
// the odd ones in the right one. As a sequential action the mission waits for it; started by a
// map trigger, the trigger's following events wait for it. It is never done by the evaluation
// pass: it advances the mission itself when its last message has been read.
class DialogAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "DialogAction";
    static constexpr double MESSAGE_DELAY = 0.01;  // seconds between a message's turn and its display

    int MessageIndex = 0;                      // position of the next message to show
    Ref<::TriggerForAction> TriggerForAction;  // the trigger that started the dialog; none otherwise

    // Starts the dialog: the messages are the DialogMessage components of the action's object tree
    // on active objects (its own object first, then the children depth first), then the next one
    // shows. A trigger passes no owner; a dialog the mission started keeps its mission. A dialog
    // under way only takes note of its new starter: the message on display stays.
    void Init(MissionController* owner) override;
    // Shows the next message (after MESSAGE_DELAY) or, when none is left, ends the dialog. Without
    // a dialog display every message counts as read at once. Nothing when the dialog is not under
    // way.
    void SetNextMessage();
    // False while messages remain. Otherwise true, and a dialog under way ends: the mission moves
    // on when the dialog is its current sequential action, the trigger that started it moves on
    // (once).
    bool TryNextSequentialAction();
    // The player skips the message: the next one follows.
    void Skip() { SetNextMessage(); }
    bool IsTriggerToNextSequentialAction() override { return false; }

    // Whether the dialog has started and not ended yet.
    bool IsRunning() const { return _running; }
    int MessagesCount() const { return static_cast<int>(_messages.size()); }

    void Awake() override;
    static void DescribeFields(FieldTable<DialogAction>& table);

private:
    void ShowMessage(const Ref<DialogMessage>& message, bool left);

    std::vector<Ref<DialogMessage>> _messages;
    bool _running = false;
};
