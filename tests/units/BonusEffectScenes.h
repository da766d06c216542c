#pragma once

#include <string>

// Scene pieces for bonus effect tests.
namespace bonus_effect_scenes {

// An effect object; put inside a unit with target ForOneUnite it acts on that unit alone (as a
// drunk potion does) until the next day change.
inline std::string Effect(const std::string& type, int value, const std::string& target = "ForOneUnite",
                          const std::string& time = "AllTime", const std::string& name = "effect") {
    return "<Object name=\"" + name + "\"><BonusEffect BonusEffectType=\"" + type + "\" BonusEffectTimeType=\"" + time +
           "\" BonusEffectTargetType=\"" + target + "\" EffectValue=\"" + std::to_string(value) + "\"/></Object>";
}

}  // namespace bonus_effect_scenes
