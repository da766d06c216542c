#pragma once

#include "platform/FieldTable.h"
#include "platform/Widget.h"

// One line of a unit's stat sheet, "label\t value": the label at the left edge, the value from
// the tab stop on. A line without a tab is drawn as plain text.
class UnitePropertiesLine : public Text {
public:
    static constexpr const char* TYPE_NAME = "UnitePropertiesLine";
    float TabStop = 0.5f;  // where the value starts, as a fraction of the line's width

    void Paint(UiDrawList& list) const override;
    static void DescribeFields(FieldTable<UnitePropertiesLine>& table);
};
