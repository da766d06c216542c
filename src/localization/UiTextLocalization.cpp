/*
 * Start takes the design-time text as the key before Reload overwrites that same text, so later
 * reloads translate from GlobalText and not from an already translated string.
 */
#include "localization/UiTextLocalization.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Widget.h"

void UiTextLocalization::Start() {
    _text.Reset(GetComponent<Text>());
    if (Text* text = _text.Get()) Init(text->Value);
    Reload();
}

void UiTextLocalization::Init(const std::string& text) {
    if (_text) GlobalText = text;
}

void UiTextLocalization::Reload() {
    Text* text = _text.Get();
    if (!text) return;
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    // Without a manager instance the key itself is shown.
    text->Value = languages ? languages->GetLocalString(GlobalText) : GlobalText;
}

// No authored fields: the key is the design-time text of the object's Text.
void UiTextLocalization::DescribeFields(FieldTable<UiTextLocalization>&) {}
