/*
 * Looks battle texts up in the loaded language and fills their placeholders in one pass from left
 * to right.
 */
#include "battle/presentation/BattleTexts.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"

namespace battle_texts {

std::string Get(const std::string& key) {
    if (auto* languages = Singleton<LanguagesController>::Instance()) return languages->GetLocalString(key);
    return key;
}

std::string Format(const std::string& format, const std::string& a0, const std::string& a1) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // With a0 "2", "Speed {0}x" becomes "Speed 2x"; "{2}" or an unclosed brace is copied as it
        // stands, and inserted text is not scanned again.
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

}  // namespace battle_texts
