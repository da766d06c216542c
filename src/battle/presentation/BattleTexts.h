#pragma once

#include "battle/BattlePresenter.h"

#include <string>

// Texts of the battle screen, in the player's language.
namespace battle_texts {
// The translation of the key, or the key itself when no language is loaded.
std::string Get(const std::string& key);
// "{0}"-style formatting with one or two arguments.
std::string Format(const std::string& format, const std::string& a0, const std::string& a1 = "");
// The lines under a battle's result for the human player: its losses, the enemy's losses (names in
// the player's language, a repeated name once with its count: "Bandit x2") and, after a victory,
// the experience gained.
std::string ResultDetails(const BattlePresenter::BattleResult& result);
}  // namespace battle_texts
