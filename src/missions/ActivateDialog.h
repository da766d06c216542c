#pragma once

#include "missions/TriggeredAction.h"

class DialogAction;

// Starts a dialog; the trigger's next event waits until it has been read.
class ActivateDialog : public TriggeredAction {
public:
    static constexpr const char* TYPE_NAME = "ActivateDialog";

    Ref<::DialogAction> DialogAction;

    // Without a dialog the trigger's queue stops here.
    void Activate() override;
    static void DescribeFields(FieldTable<ActivateDialog>& table);
};
