/*
 * Reads the stored speed for the label at start; a tap advances and stores it through BattleSpeed,
 * then updates the label and the view's clock.
 */
#include "battle/presentation/BattleSpeedButton.h"

#include "battle/presentation/BattleSpeed.h"
#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/BattleView.h"
#include "platform/Widget.h"

#include <string>

void BattleSpeedButton::Start() { ShowSpeed(BattleSpeed::Stored()); }

void BattleSpeedButton::Cycle() {
    const int speed = BattleSpeed::Cycle();
    ShowSpeed(speed);
    // Without a battle view to be found, or with no battle shown, only the label and the stored
    // choice change.
    if (BattleView* view = GetComponentInParent<BattleView>()) view->ApplySpeed(speed);
}

void BattleSpeedButton::ShowSpeed(int speed) {
    if (Text* label = Label.Get())
        label->Value = battle_texts::Format(battle_texts::Get("Speed {0}x"), std::to_string(speed));
}

void BattleSpeedButton::DescribeFields(FieldTable<BattleSpeedButton>& table) {
    table.Field("Label", &BattleSpeedButton::Label).Action("Cycle", &BattleSpeedButton::Cycle);
}
