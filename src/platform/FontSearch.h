#pragma once

#include <string>
#include <vector>

// Where the screen font's file is found. The screens speak Russian as well as English, so the font
// must hold Cyrillic letters. The files to try, best first:
//   1. the file fontconfig names for "DejaVu Sans" (when that family is really installed);
//   2. DejaVuSans.ttf at the places the common distributions install it;
//   3. the file fontconfig names as the best font for Russian, when it is TrueType or OpenType.
// Files that do not exist are left out, and each file is named once.
class FontSearch {
public:
    // configFile: a fontconfig configuration to read instead of the system's (for tests); empty
    // reads the system's. fixedPlaces: the DejaVu files of step 2 (empty: the usual places).
    static std::vector<std::string> Candidates(const std::string& configFile = "",
                                               const std::vector<std::string>& fixedPlaces = UsualPlaces());
    static std::vector<std::string> UsualPlaces();
};
