#pragma once

#include <functional>
#include <string>

// The text of a language key in the player's language, for code below the language files (the
// rules write their diagnostic lines through it). The localisation installs the lookup when it
// registers; until then, and in programs without it, a key is its own text.
class TextLookup {
public:
    using Lookup = std::function<std::string(const std::string& key)>;
    static void Install(Lookup lookup);
    static std::string Text(const std::string& key);
};
