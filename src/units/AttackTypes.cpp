/*
 * Translates attack types to and from their content names through one table shared by both
 * directions.
 */
#include "units/AttackTypes.h"

#include "platform/FieldTable.h"

#include <array>

namespace {
// The order must follow the enum's values, since positions are cast to AttackTypes: "Fire" sits at
// index 2.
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
    // A negative value becomes a huge index here and also yields "?".
    return index < NAMES.size() ? NAMES[index] : "?";
}

std::vector<AttackTypes> attack_types::ParseList(const std::string& text, std::vector<std::string>& unknown) {
    std::vector<AttackTypes> types;
    for (const std::string& item : content_values::SplitList(text)) {
        std::string name = content_values::Trim(item);
        // Blank items are skipped, not reported as unknown.
        if (name.empty()) continue;
        if (auto type = Parse(name))
            types.push_back(*type);
        else
            unknown.push_back(name);
    }
    return types;
}
