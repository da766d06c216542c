/*
 * Turns the stored setting text into a speed and back, stepping it through the cycle.
 */
#include "battle/presentation/BattleSpeed.h"

#include "platform/Settings.h"

#include <string>

int BattleSpeed::Stored() {
    const std::string value = Settings::GetString(SETTING, "");
    if (value == "2") return 2;
    if (value == "4") return 4;
    return SLOWEST;
}

int BattleSpeed::Next(int speed) {
    switch (speed) {
        case 1: return 2;
        case 2: return 4;
        default: return SLOWEST;
    }
}

int BattleSpeed::Cycle() {
    // A stored "3" reads as 1, so the next speed written is "2".
    const int speed = Next(Stored());
    Settings::SetString(SETTING, std::to_string(speed));
    return speed;
}
