/*
 * Writes the raw key, then hands it to the text's UiTextLocalization hook, or without one replaces
 * it with the translation.
 */
#include "screens/ShowTextKey.h"

#include "localization/LanguagesController.h"
#include "localization/UiTextLocalization.h"
#include "platform/Widget.h"

void ShowTextKey(Text* text, const std::string& key) {
    if (!text) return;
    text->Value = key;
    if (auto* hook = text->GetComponent<UiTextLocalization>()) {
        hook->Init(key);
        hook->Reload();
        return;
    }
    text->Value = LanguagesController::LocalText(key);
}
