/*
 * Builds the battle screen's texts in layers: Get translates a key, Format fills a translated
 * pattern, and ResultDetails joins the finished lines. Nothing is cached, so a change of language
 * shows the next time a text is built.
 */
#include "battle/presentation/BattleTexts.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace battle_texts {

std::string Get(const std::string& key) {
    if (auto* languages = Singleton<LanguagesController>::Instance()) return languages->GetLocalString(key);
    return key;
}

// Works in one pass, so a "{0}" inside an inserted argument is not replaced again. Other braces,
// such as "{2}", are copied as they stand.
std::string Format(const std::string& format, const std::string& a0, const std::string& a1) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? a0 : a1;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

namespace {
// Counts untranslated names in order of first appearance: Bandit, Wolf, Bandit gives "Bandit x2,
// Wolf".
std::string LossList(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, int>> counted;
    for (const std::string& name : names) {
        auto same = [&](const auto& entry) { return entry.first == name; };
        if (auto at = std::find_if(counted.begin(), counted.end(), same); at != counted.end())
            ++at->second;
        else
            counted.emplace_back(name, 1);
    }
    if (counted.empty()) return Get("no losses");
    std::string list;
    for (const auto& [name, count] : counted) {
        if (!list.empty()) list += ", ";
        list += Get(name);
        if (count > 1) list += " x" + std::to_string(count);
    }
    return list;
}
}  // namespace

// IsWin is the human player's outcome, so it decides which of the two loss lists is the player's
// own.
std::string ResultDetails(const BattlePresenter::BattleResult& result) {
    const auto& mine = result.IsWin ? result.WinnerLosses : result.LooserLosses;
    const auto& theirs = result.IsWin ? result.LooserLosses : result.WinnerLosses;
    std::string text =
        Format(Get("Your losses: {0}"), LossList(mine)) + "\n" + Format(Get("Enemy losses: {0}"), LossList(theirs));
    if (result.IsWin && result.Experience > 0)
        text += "\n" + Format(Get("Experience gained: {0}"), std::to_string(result.Experience));
    return text;
}

}  // namespace battle_texts
