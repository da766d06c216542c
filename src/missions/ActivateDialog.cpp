/*
 * Runs a dialog as one step of a trigger, passing it the owning trigger so the two stay linked.
 */
#include "missions/ActivateDialog.h"

#include "missions/TriggerForAction.h"

#include "map/DrawPath.h"

#include "missions/DialogAction.h"

void ActivateDialog::Activate() {
    Begin();
    ::DialogAction* dialog = DialogAction.Get();
    if (!dialog) return;
    // Set before Init, so the dialog already knows its trigger when it starts.
    dialog->TriggerForAction = _owner.Get();
    dialog->Init(nullptr);
}

void ActivateDialog::DescribeFields(FieldTable<ActivateDialog>& table) {
    TriggeredAction::DescribeFields(table);
    table.Field("DialogAction", &ActivateDialog::DialogAction);
}
