#pragma once

#include <string>

// Texts of the battle screen, in the player's language.
namespace battle_texts {
// The translation of the key, or the key itself when no language is loaded.
std::string Get(const std::string& key);
// "{0}"-style formatting with one or two arguments.
std::string Format(const std::string& format, const std::string& a0, const std::string& a1 = "");
}  // namespace battle_texts
