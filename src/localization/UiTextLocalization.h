#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Text;

// Localises a text placed on a screen at design time: the text it shows when it starts is its key,
// and every reload shows the key's translation in the loaded language.
class UiTextLocalization : public Component {
public:
    static constexpr const char* TYPE_NAME = "UiTextLocalization";

    std::string GlobalText;  // the key

    // Takes the key from the text of its object's Text, then shows the translation.
    void Start() override;
    // Sets the key; does nothing on an object without a Text.
    void Init(const std::string& text);
    // Shows the translation of the key (taken first when the localiser has not started yet, as on a
    // panel never shown); does nothing on an object without a Text.
    void Reload();

    static void DescribeFields(FieldTable<UiTextLocalization>& table);

private:
    // Takes the key from the object's Text the first time it is needed.
    void TakeKey();
    Ref<Text> _text;
    bool _keyTaken = false;
};
