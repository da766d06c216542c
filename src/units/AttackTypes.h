#pragma once

#include <optional>
#include <string>
#include <vector>

// The damage source of an attack, and what shields and immunities stop; stored integers.
enum class AttackTypes {
    Weapon = 0,
    Wind = 1,
    Fire = 2,
    Earth = 3,
    Water = 4,
    Death = 5,
    Life = 6,
    Mind = 7,
    Blood = 8
};

namespace attack_types {
// "Fire" -> Fire; none for an unknown name.
std::optional<AttackTypes> Parse(const std::string& name);
const char* Name(AttackTypes type);
// A content list such as "Fire;Death": the known names in order; every unknown one is added to `unknown`.
std::vector<AttackTypes> ParseList(const std::string& text, std::vector<std::string>& unknown);
}  // namespace attack_types
