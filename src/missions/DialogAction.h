#pragma once

#include "missions/BaseAction.h"

class TriggerForAction;

// A dialog: a sequence of messages read by the player. As a sequential action the mission waits
// for it; started by a map trigger, the trigger's following events wait for it. It is never done
// by the evaluation pass: it advances the mission itself when it has been read.
class DialogAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "DialogAction";

    std::vector<std::string> Messages;         // lookup keys of the messages, in reading order
    Ref<::TriggerForAction> TriggerForAction;  // the trigger that started the dialog; none otherwise

    // Starts the dialog (owner: the mission, or none when a trigger starts it; a dialog the
    // mission started keeps its mission). Without a screen to show it the dialog counts as read
    // at once.
    void Init(MissionController* owner) override;
    bool IsTriggerToNextSequentialAction() override { return false; }
    // The last message has been passed: the mission (when owned) and the trigger move on.
    void Finish();
    bool IsRunning() const { return _running; }

    void Awake() override;
    static void DescribeFields(FieldTable<DialogAction>& table);

private:
    bool _running = false;
};
