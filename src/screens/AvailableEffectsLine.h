#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class AvailableEffectsUiController;
class Image;
class Text;

// One skill on the skill screen: its name and the highlight shown while it is selected. A tap
// selects it on its screen. The line is this component's object, a button.
class AvailableEffectsLine : public Component {
public:
    static constexpr const char* TYPE_NAME = "AvailableEffectsLine";

    Ref<::Text> Text;    // the skill's name
    Ref<::Image> Image;  // the highlight
    Ref<::AvailableEffectsUiController> AvailableEffectsUiController;
    int Index = 0;  // the skill's index in the hero's skill list

    // Tap: the screen selects this line (or deselects it when it is the selected one).
    void Select();
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const;

    void Awake() override;
    static void DescribeFields(FieldTable<AvailableEffectsLine>& table);
};
