#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class Text;

// The map screen's texts of the human player's gold and of the day.
class ResourcesPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "ResourcesPanelController";
    Ref<Text> MoneyText;
    Ref<Text> DaysText;  // optional

    // Writes the running game's human player's gold and the day, as decimal integers.
    void Reload();

    static void DescribeFields(FieldTable<ResourcesPanelController>& table);
};
