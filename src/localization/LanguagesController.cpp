/*
 * Loads a language file into a map from key to translation and answers lookups from it, falling
 * back to the key itself. ReloadLanguages turns SelectedLanguage into a path and passes it to
 * Init, which parses the XML and replaces the dictionary. ReloadAll reads no file itself: it makes
 * the localised screen texts look up their keys again, so a new language shows only once its file
 * has been loaded. Fixed tables tie each language to its name and file, with English as the
 * fallback.
 */
#include "localization/LanguagesController.h"

#include "localization/AudioManager.h"
#include "localization/Singleton.h"
#include "localization/UiTextLocalization.h"
#include "platform/ContentNode.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "turns/MainController.h"

namespace {
constexpr const char* ENTRY_ELEMENT = "l";
constexpr const char* KEY_ATTRIBUTE = "id";
constexpr const char* FALLBACK_FILE = "english.xml";
constexpr const char* FALLBACK_NAME = "ENG";
// The diagnostic line of a key found twice in a language file, {0} the key.
constexpr const char* DUPLICATE_KEY = "Дублированный ключ {0}";
}  // namespace

const std::vector<std::pair<LanguagesController::Languages, std::string>>& LanguagesController::LanguagesNames() {
    // This order is also the order of the dropdown's options, so ENG comes first although Russian
    // has the lower enum value.
    static const std::vector<std::pair<Languages, std::string>> names = {{Languages::English, "ENG"},
                                                                         {Languages::Russian, "РУС"}};
    return names;
}

const std::map<LanguagesController::Languages, std::string>& LanguagesController::LanguagesFiles() {
    static const std::map<Languages, std::string> files = {{Languages::Russian, "russian.xml"},
                                                           {Languages::English, "english.xml"}};
    return files;
}

std::string LanguagesController::GetLocalString(const std::string& id) {
    AudioManager* audio = Singleton<AudioManager>::Instance();
    if (audio && !audio->Initialized) audio->InitializeManager();
    if (!LanguagesDictionary) return id;
    auto found = LanguagesDictionary->find(id);
    return found == LanguagesDictionary->end() ? id : found->second;
}

void LanguagesController::ReloadLanguages() {
    // Drops the leading slash of PATH_PART: "/Languages/" becomes "Languages/", which gives
    // "Languages/russian.xml" for Russian.
    std::string folder = std::string(PATH_PART).substr(1);
    Init(GetWorld().GetContent().RawDataPath(folder + GetLanguageFile()));
}

unsigned& LanguagesController::LoadCount() {
    static unsigned loads = 0;
    return loads;
}

unsigned LanguagesController::Loads() { return LoadCount(); }

void LanguagesController::Init(const std::string& languageFileName) {
    if (languageFileName.empty() || !Files::Exists(languageFileName)) return;
    Result<ContentNode> document = XmlDocument::ParseFile(languageFileName, Files::LANGUAGE_FILE);
    if (!document) {
        Log::Warning("language file not loaded: " + document.Error());
        return;
    }
    // The old entries go only here, past both early returns, and the load count moves with them,
    // so a failed load does not announce a new language.
    LanguagesDictionary.emplace();
    ++LoadCount();
    std::map<std::string, std::string>& dictionary = *LanguagesDictionary;
    // Depth first in document order, without recursion: a file may nest elements arbitrarily deep.
    std::vector<const ContentNode*> pending = {&*document};
    std::vector<std::string> duplicates;
    while (!pending.empty()) {
        const ContentNode* element = pending.back();
        pending.pop_back();
        if (element->Name == ENTRY_ELEMENT) {
            const std::string* key = element->Attribute(KEY_ATTRIBUTE);
            if (!key) {
                Log::Error(element->Where() +
                           ": id: a language entry without \"id\"; the rest of the file is not read");
                break;
            }
            // emplace leaves an existing key alone and reports false, so the first translation
            // stays. A key found three times is listed twice.
            if (!dictionary.emplace(*key, element->InnerText()).second) duplicates.push_back(*key);
        }
        // Pushed last to first because the stack is popped from its end: children a, b go on as b,
        // a and come off as a, b. Document order matters, as it decides which duplicate wins and
        // which entries precede one without an id.
        for (auto child = element->Children.rbegin(); child != element->Children.rend(); ++child)
            pending.push_back(&*child);
    }
    // Told once the entries are read, in the language just loaded.
    auto found = dictionary.find(DUPLICATE_KEY);
    // The file just read may translate this message too; the built-in wording serves when it has
    // no such entry.
    const std::string format = found == dictionary.end() ? DUPLICATE_KEY : found->second;
    for (const std::string& key : duplicates) {
        std::string line = format;
        // Replaces the first marker only, 3 being the length of "{0}"; a format without the marker
        // is logged unchanged.
        if (std::size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, key);
        Log::Warning(line);
    }
}

std::string LanguagesController::LocalText(const std::string& id) {
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    return languages ? languages->GetLocalString(id) : id;
}

std::string LanguagesController::GetLanguageFile() const {
    auto found = LanguagesFiles().find(SelectedLanguage);
    return found == LanguagesFiles().end() ? FALLBACK_FILE : found->second;
}

LanguagesController::Languages LanguagesController::GetLanguageByName(const std::string& name) {
    for (const auto& [language, languageName] : LanguagesNames())
        if (languageName == name) return language;
    return Languages::English;
}

std::string LanguagesController::GetLanguageName(Languages language) {
    for (const auto& [listed, name] : LanguagesNames())
        if (listed == language) return name;
    return FALLBACK_NAME;
}

void LanguagesController::ReloadAll() {
    MainController::DebugLog("ReloadAll()");
    World* world = World::Current();
    if (!world) return;
    // Held as Ref and asked again before each Reload, so a localiser destroyed during the loop is
    // skipped. The loop walks this local list, not the member copy.
    std::vector<Ref<UiTextLocalization>> found;
    for (UiTextLocalization* localization : world->FindAll<UiTextLocalization>(true)) found.emplace_back(localization);
    if (LanguagesController* instance = Singleton<LanguagesController>::Instance()) instance->TextLocalizations = found;
    for (const auto& localization : found)
        if (UiTextLocalization* live = localization.Get()) live->Reload();
}

void LanguagesController::WaitAndReloadAll(double seconds) {
    GetWorld().After(*this, seconds, [] { ReloadAll(); });
}

// No authored fields: the language comes from the settings store.
void LanguagesController::DescribeFields(FieldTable<LanguagesController>&) {}
