#pragma once

#include <optional>
#include <string>
#include <utility>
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
// Every type with its content name, in stored order (for field tables).
const std::vector<std::pair<std::string, AttackTypes>>& Labels();
}  // namespace attack_types
