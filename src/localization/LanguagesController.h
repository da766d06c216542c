#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UiTextLocalization;

// The texts of the selected language. Every text the player reads is looked up by its key (mostly
// the English wording); a key the language file lacks is shown as it stands. One instance for the
// whole program (Singleton<LanguagesController>).
//
// A language file is XML: every element `l`, at any depth, is one entry, its attribute `id` the key
// and its inner text the translation. Keys are compared exactly.
class LanguagesController : public Component {
public:
    static constexpr const char* TYPE_NAME = "LanguagesController";
    enum class Languages { Russian = 0, English = 1 };

    // Subfolder of the shipped raw data (the content folder) that holds the language files.
    static constexpr const char* PATH_PART = "/Languages/";

    // Key -> translation of the loaded file; none until a file has been loaded.
    std::optional<std::map<std::string, std::string>> LanguagesDictionary;
    Languages SelectedLanguage = Languages::Russian;
    // Every localiser found at the last ReloadAll, shown or hidden.
    std::vector<Ref<UiTextLocalization>> TextLocalizations;

    // Language names in the order of the language list shown to the player: "ENG", "РУС".
    static const std::vector<std::pair<Languages, std::string>>& LanguagesNames();
    static const std::map<Languages, std::string>& LanguagesFiles();

    // The translation of id, or id itself when no file is loaded or the key is missing.
    // Reads the settings first when nothing has read them yet.
    std::string GetLocalString(const std::string& id);
    // GetLocalString of the program's controller; the key itself when there is none (the program
    // is closing).
    static std::string LocalText(const std::string& id);
    // Loads the file of SelectedLanguage from the shipped raw data, replacing the dictionary.
    void ReloadLanguages();
    // Loads a language file from a path. A missing file changes nothing. A file that cannot be read
    // as XML keeps the previous dictionary. Otherwise the file's entries replace the dictionary:
    // the first entry of a key wins (each further one is logged), and an `l` without `id` ends the
    // reading, keeping the entries read before it.
    void Init(const std::string& languageFileName);
    // File name of SelectedLanguage; "english.xml" when it has none.
    std::string GetLanguageFile() const;

    // The language named name in LanguagesNames; English when no name matches.
    static Languages GetLanguageByName(const std::string& name);
    // The name of language in LanguagesNames; "ENG" when it has none.
    static std::string GetLanguageName(Languages language);

    // Puts every localised screen text, shown or hidden, into the loaded language.
    static void ReloadAll();
    // ReloadAll after the given seconds (a delayed step of this manager).
    void WaitAndReloadAll(double seconds);

    // Counts the language files loaded so far, so that screens which place texts themselves can
    // place them again, in the new language, once the count moves.
    static unsigned Loads();

    static void DescribeFields(FieldTable<LanguagesController>& table);

private:
    static unsigned& LoadCount();
};
