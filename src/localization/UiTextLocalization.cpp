#include "localization/UiTextLocalization.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Widget.h"

void UiTextLocalization::Start() { Reload(); }

// A localiser on a panel that has never shown has not started yet: a language switch takes its
// key then, before the text shows a translation.
void UiTextLocalization::TakeKey() {
    if (_keyTaken) return;
    _keyTaken = true;
    _text.Reset(GetComponent<Text>());
    if (Text* text = _text.Get()) GlobalText = text->Value;
}

void UiTextLocalization::Init(const std::string& text) {
    TakeKey();
    if (_text) GlobalText = text;
}

void UiTextLocalization::Reload() {
    TakeKey();
    Text* text = _text.Get();
    if (!text) return;
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    text->Value = languages ? languages->GetLocalString(GlobalText) : GlobalText;
}

// No authored fields: the key is the design-time text of the object's Text.
void UiTextLocalization::DescribeFields(FieldTable<UiTextLocalization>&) {}
