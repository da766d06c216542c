/*
 * Turns attack types into their content names and back through one table whose index is the enum's
 * stored integer.
 */
#include "units/AttackTypes.h"

#include <array>

namespace {
// The order must follow the enum's integers: Fire is 2, so "Fire" stands at index 2. A name out of
// place would shift Parse, Name and Labels together.
constexpr std::array<const char*, 9> NAMES = {"Weapon", "Wind", "Fire", "Earth", "Water",
                                              "Death",  "Life", "Mind", "Blood"};
}  // namespace

std::optional<AttackTypes> attack_types::Parse(const std::string& name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (name == NAMES[i]) return static_cast<AttackTypes>(i);
    return std::nullopt;
}

const char* attack_types::Name(AttackTypes type) {
    auto index = static_cast<std::size_t>(type);
    return index < NAMES.size() ? NAMES[index] : "?";
}

const std::vector<std::pair<std::string, AttackTypes>>& attack_types::Labels() {
    static const std::vector<std::pair<std::string, AttackTypes>> labels = [] {
        std::vector<std::pair<std::string, AttackTypes>> all;
        for (std::size_t i = 0; i < NAMES.size(); ++i) all.emplace_back(NAMES[i], static_cast<AttackTypes>(i));
        return all;
    }();
    return labels;
}
