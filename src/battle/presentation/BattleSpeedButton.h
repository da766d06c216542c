#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class Text;

// The battle screen's speed button: shows the speed the shown battles play at ("2x") and, when
// tapped (or the key S pressed on the battle screen), goes on to the next speed (BattleSpeed),
// stores it and lets the battle on the screen play at it at once.
class BattleSpeedButton : public Component {
public:
    static constexpr const char* TYPE_NAME = "BattleSpeedButton";

    Ref<Text> Label;  // the speed, as the key "Speed {0}x" gives it in the player's language

    // The button's action.
    void Cycle();
    void ShowSpeed(int speed);
    void Start() override;

    static void DescribeFields(FieldTable<BattleSpeedButton>& table);
};
