#pragma once

#include <string>

class Text;

// Shows the language key `key` on a text: through the text's UiTextLocalization when it has one (so
// a change of language reaches it), else as the translation of the moment. No text, nothing.
void ShowTextKey(Text* text, const std::string& key);
