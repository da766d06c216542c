/*
 * Checks the path of a localised text from the language file to the screen. Init parses a file
 * into LanguagesDictionary, and GetLocalString answers from it or hands the key back when there is
 * no entry. ReloadLanguages does the same with the file of SelectedLanguage, and ReloadAll then
 * makes the localisers rewrite their texts. A switch therefore has to select, reload and refresh
 * in that order. The tests use small files written on the spot for the reading rules and the
 * shipped files for content and screen texts.
 */
#include "localization/LocalizationFixture.h"
#include "support/ShippedLanguageFile.h"

#include "localization/UiTextLocalization.h"
#include "platform/ContentNode.h"
#include "platform/Log.h"
#include "platform/Widget.h"

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
using Language = LanguagesController::Languages;

// The three empty fixtures add no state; they just sort the tests into reading rules, shipped
// files and screen texts.
class LanguageFile : public LocalizationFixture {};
class ShippedLanguages : public LocalizationFixture {};
class ScreenTexts : public LocalizationFixture {};

// A screen text with its localiser, on a shown panel and on one hidden before the first refresh.
const char* MAP_SCREEN = R"(<Scene name="map">
  <Object name="hud"><Widget/>
    <Object name="end turn"><Text Value="End turn"/><UiTextLocalization/></Object>
    <Object name="castles panel"><Widget/>
      <Object name="castles"><Text Value="Castles"/><UiTextLocalization/></Object>
    </Object>
    <Object name="unknown"><Text Value="Not a key"/><UiTextLocalization/></Object>
    <Object name="plain"><Text Value="Gold"/></Object>
  </Object>
</Scene>)";

// Finds objects on hidden panels too. A missing object gives a text naming it, so the comparison
// fails with a readable message; an object that is found must carry a Text.
std::string TextOf(World& world, const std::string& name) {
    SceneObject* object = world.Find(name, true);
    return object ? object->GetComponent<Text>()->Value : "(no object " + name + ")";
}
}  // namespace

TEST_F(LanguageFile, WithoutALanguageFileEveryKeyComesBackUnchanged) {
    WorldOptions options;
    // The leading colons are needed because the fixture has a member called World, which hides the
    // type's name.
    options.ContentRoots = {PathOf("content without languages")};
    ::World bare(options);
    EXPECT_EQ(Texts().GetLocalString("End turn"), "End turn");
    EXPECT_EQ(Texts().GetLocalString("Victory!"), "Victory!");
    EXPECT_EQ(Texts().GetLocalString(""), "");
    // With no file read the dictionary stays absent rather than empty, and the lookups above have
    // to cope with that.
    EXPECT_FALSE(Texts().LanguagesDictionary.has_value());
}

TEST_F(LanguageFile, EntriesAreReadAtAnyDepthWithTheirWholeInnerText) {
    Texts().Init(WriteFile("lang.xml", R"(<root lang="x">
      <l id="Victory!">Победа!</l>
      <section><group><l id="Deep">Глубоко</l></group></section>
      <l id="Empty"></l>
      <l id="Mixed">one <b>two</b> three</l>
      <l id="Spaced key ">with a blank</l>
      <note id="Ignored">not an entry</note>
      <l id="Outer">outer<l id="Inner">inner</l></l>
    </root>)"));
    ASSERT_TRUE(Texts().LanguagesDictionary.has_value());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Victory!", "Победа!"},         {"Deep", "Глубоко"},     {"Empty", ""},     {"Mixed", "one two three"},
        {"Spaced key ", "with a blank"}, {"Outer", "outerinner"}, {"Inner", "inner"}};
    // The text of an entry is joined across its child elements: "one " + "two" + " three" for
    // Mixed. An entry inside another counts twice, as part of Outer's "outerinner" and as Inner on
    // its own. Empty gives "", not its key, since the entry exists.
    for (const auto& [key, text] : expected) EXPECT_EQ(Texts().GetLocalString(key), text) << key;
    // Seven entries; the note element is not among them although it has an id.
    EXPECT_EQ(Texts().LanguagesDictionary->size(), expected.size());
    // Exact keys: no case folding, no trimming.
    EXPECT_EQ(Texts().GetLocalString("victory!"), "victory!");
    // The entry's key ends in a blank, so this lookup misses and returns its own argument.
    EXPECT_EQ(Texts().GetLocalString("Spaced key"), "Spaced key");
    EXPECT_EQ(Texts().GetLocalString("Ignored"), "Ignored");
}

TEST_F(LanguageFile, FirstEntryOfAKeyWinsAndEachExtraOneIsLogged) {
    LogRecorder log;
    Texts().Init(WriteFile("lang.xml", R"(<root>
      <l id="Gold">Золото</l><l id="Gold">Деньги</l><l id="Mines">Шахты</l><l id="Gold">Монеты</l>
    </root>)"));
    EXPECT_EQ(Texts().GetLocalString("Gold"), "Золото");
    EXPECT_EQ(Texts().GetLocalString("Mines"), "Шахты");
    // Gold stands three times, so two extras are logged. The line is in Russian because its
    // pattern is itself a key, and this file has no entry for it.
    EXPECT_EQ(log.Count("Дублированный ключ Gold"), 2);
    // The same count without a key name shows that Mines was not reported as well.
    EXPECT_EQ(log.Count("Дублированный ключ"), 2);
}

// The line about a duplicate is itself a text of the file just read, wherever its entry stands,
// also when an entry without id ends the reading early.
TEST_F(LanguageFile, TheDuplicateLineIsWrittenInTheLanguageJustRead) {
    // The duplicate key takes the place of {0}, so a second Gold gives "Duplicate key Gold".
    const char* ENGLISH_LINE = R"(<l id="Дублированный ключ {0}">Duplicate key {0}</l>)";
    const struct {
        const char* Name;
        std::string File;
        std::vector<std::string> Lines;
    } cases[] = {
        {"its entry after the duplicates",
         std::string("<root><l id=\"Gold\">Gold</l><l id=\"Gold\">Coins</l>") + ENGLISH_LINE + "</root>",
         {"Duplicate key Gold"}},
        {"its entry before them",
         std::string("<root>") + ENGLISH_LINE + "<l id=\"a\">1</l><l id=\"a\">2</l></root>",
         {"Duplicate key a"}},
        {"the reading ended by an entry without id",
         std::string("<root>") + ENGLISH_LINE + "<l id=\"a\">1</l><l id=\"a\">2</l><l>lost</l><l id=\"a\">3</l></root>",
         {"Duplicate key a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LogRecorder log;
        // In the last case the third "a" stands behind the entry without id and is not reached,
        // which leaves one duplicate instead of two.
        Texts().Init(WriteFile("lang.xml", c.File));
        std::vector<std::string> duplicates;
        // Lines starting in either language are collected, so an untranslated line would also end
        // up in the list and fail the comparison.
        for (const std::string& line : log.Lines())
            if (line.rfind("Duplicate", 0) == 0 || line.rfind("Дублированный", 0) == 0) duplicates.push_back(line);
        EXPECT_EQ(duplicates, c.Lines);
    }
}

TEST_F(LanguageFile, UnreadableFilesKeepThePreviousDictionary) {
    Texts().Init(WriteFile("good.xml", R"(<root><l id="Gold">Золото</l></root>)"));
    // The malformed file holds another text for Gold, so taking over a half-read file would show.
    // The zero byte of the last one is built separately because it would end a plain literal.
    const std::vector<std::pair<std::string, std::string>> unreadable = {
        {"missing", PathOf("no-such-file.xml")},
        {"empty path", ""},
        {"folder", PathOf("")},
        {"malformed", WriteFile("broken.xml", R"(<root><l id="Gold">Деньги</root>)")},
        {"empty file", WriteFile("empty.xml", "")},
        {"not XML", WriteFile("binary.xml", std::string(1, '\0') + "\xff\xfe<l id=\"Gold\">x</l>")},
    };
    for (const auto& [label, path] : unreadable) {
        Texts().Init(path);
        EXPECT_EQ(Texts().GetLocalString("Gold"), "Золото") << label;
        // The size is checked too: a failed read must neither add to the old dictionary nor empty
        // it.
        EXPECT_EQ(Texts().LanguagesDictionary->size(), 1u) << label;
    }
}

TEST_F(LanguageFile, EntryWithoutIdEndsTheReadingButKeepsWhatWasReadBefore) {
    Texts().Init(WriteFile("old.xml", R"(<root><l id="Old">старое</l></root>)"));
    LogRecorder log;
    // Gold is read, the entry without id stops the reading, and Mines behind it is not reached, so
    // its lookup returns the key.
    Texts().Init(WriteFile("lang.xml", R"(<root>
      <l id="Gold">Золото</l>
      <l>no key</l>
      <l id="Mines">Шахты</l>
    </root>)"));
    EXPECT_EQ(Texts().GetLocalString("Gold"), "Золото");
    EXPECT_EQ(Texts().GetLocalString("Mines"), "Mines");
    EXPECT_EQ(Texts().GetLocalString("Old"), "Old");  // the new dictionary replaced the old one
    EXPECT_TRUE(log.Contains("without \"id\""));
}

// The nesting limit counts levels of elements, the root's included; the text of the deepest entry is
// no level of its own.
TEST_F(LanguageFile, ElementsNestUpToTwoHundredLevelsWithTheirText) {
    // levels of elements, text in the deepest, read
    const std::vector<std::tuple<int, bool, bool>> cases = {
        {199, true, true}, {200, true, true}, {200, false, true}, {201, false, false}, {201, true, false}};
    for (const auto& [levels, withText, read] : cases) {
        SCOPED_TRACE(std::to_string(levels) + (withText ? " with text" : " without text"));
        std::string file;
        // Counting from 1 writes one wrapper less than the number of levels, as the entry is the
        // last level: for 200 there are 199 wrappers and the entry.
        for (int level = 1; level < levels; ++level) file += "<a>";
        file += withText ? "<l id=\"Deep\">глубоко</l>" : "<l id=\"Deep\"/>";
        for (int level = 1; level < levels; ++level) file += "</a>";
        // The parser is asked directly first, to see its error text; the same file then goes
        // through Init.
        auto parsed = XmlDocument::ParseText(file, "deep.xml");
        EXPECT_EQ(static_cast<bool>(parsed), read) << parsed.Error();
        if (!read) {
            EXPECT_EQ(parsed.Error(), "deep.xml: elements nest deeper than 200 levels");
        }
        // An unreadable file keeps the previous dictionary, so without this reset a rejected file
        // would be answered from the case before.
        Texts().LanguagesDictionary.reset();
        Texts().Init(WriteFile("deep.xml", file));
        // Three outcomes are told apart: the text, "" for an accepted entry without text, and the
        // key itself for a rejected file.
        EXPECT_EQ(Texts().GetLocalString("Deep"), read ? (withText ? "глубоко" : "") : "Deep");
    }
}

TEST_F(LanguageFile, NamesAndFilesOfTheLanguages) {
    const std::vector<std::pair<std::string, Language>> byName = {
        {"ENG", Language::English}, {"РУС", Language::Russian}, {"eng", Language::English},
        {"RUS", Language::English}, {"", Language::English},    {"РУС ", Language::English}};
    // Unknown names fall back to English. Names must match exactly to give Russian: "РУС " with a
    // blank at the end does not.
    for (const auto& [name, language] : byName)
        EXPECT_EQ(LanguagesController::GetLanguageByName(name), language) << "\"" << name << "\"";
    EXPECT_EQ(LanguagesController::GetLanguageName(Language::English), "ENG");
    EXPECT_EQ(LanguagesController::GetLanguageName(Language::Russian), "РУС");
    // A value outside the enumeration is treated as English, both for the name here and for the
    // file below.
    EXPECT_EQ(LanguagesController::GetLanguageName(static_cast<Language>(7)), "ENG");

    ASSERT_EQ(LanguagesController::LanguagesNames().size(), 2u);
    EXPECT_EQ(LanguagesController::LanguagesNames()[0].second, "ENG");  // the order the player sees
    EXPECT_EQ(LanguagesController::LanguagesNames()[1].second, "РУС");

    LanguagesController& languages = Texts();
    languages.SelectedLanguage = Language::Russian;
    EXPECT_EQ(languages.GetLanguageFile(), "russian.xml");
    languages.SelectedLanguage = Language::English;
    EXPECT_EQ(languages.GetLanguageFile(), "english.xml");
    languages.SelectedLanguage = static_cast<Language>(7);
    EXPECT_EQ(languages.GetLanguageFile(), "english.xml");
}

TEST_F(ShippedLanguages, ReloadReadsTheSelectedLanguagesFile) {
    LanguagesController& languages = Texts();
    languages.SelectedLanguage = Language::Russian;
    languages.ReloadLanguages();
    EXPECT_EQ(languages.GetLocalString("End turn"), "Конец хода");
    languages.SelectedLanguage = Language::English;
    languages.ReloadLanguages();
    // The English text equals its key, so it is the Russian lookup before that shows a file being
    // read; this one shows that its entries are gone.
    EXPECT_EQ(languages.GetLocalString("End turn"), "End turn");
    EXPECT_EQ(languages.GetLocalString("Day "), "Day ");
}

TEST_F(ShippedLanguages, BothFilesHoldTheSameKeysEveryGameKeyAndRealRussian) {
    // Entries come as a list of pairs, not a map, so that a key written twice is still visible to
    // keysOf.
    auto read = [&](const std::string& file) { return ShippedLanguageEntries(*World, file); };
    auto keysOf = [](const std::vector<std::pair<std::string, std::string>>& entries) {
        std::set<std::string> keys;
        // insert reports false for a key already in the set, which names the repeated key in the
        // failure.
        for (const auto& entry : entries) EXPECT_TRUE(keys.insert(entry.first).second) << "twice: " << entry.first;
        return keys;
    };
    auto english = read("english.xml");
    auto russian = read("russian.xml");
    std::set<std::string> englishKeys = keysOf(english);
    // Comparing whole sets finds a key missing from either file.
    EXPECT_EQ(englishKeys, keysOf(russian));
    for (const char* key : {"Skipping day",
                            "Autosaving current game",
                            "Day ",
                            "You can make actions",
                            "Cannot be saved during enemy action",
                            "Saving current game",
                            "Enemy players are taking their turns",
                            "End turn",
                            "Run",
                            "Gold",
                            "Day",
                            "Castles",
                            "Mines",
                            "Income",
                            "Heroes",
                            "Next hero",
                            "Previous hero",
                            "Next castle",
                            "Previous castle",
                            "OK"})
        EXPECT_TRUE(englishKeys.count(key)) << "missing key \"" << key << "\"";
    for (const auto& [key, text] : russian) {
        // In UTF-8 the basic Cyrillic letters start with the byte D0 or D1, so one such byte is
        // enough to count a text as Russian. The same test, turned round, is used for the English
        // file.
        bool cyrillic = text.find("\xD0") != std::string::npos || text.find("\xD1") != std::string::npos;
        EXPECT_TRUE(cyrillic) << "not Russian: \"" << key << "\" -> \"" << text << "\"";
    }
    for (const auto& [key, text] : english) {
        EXPECT_FALSE(text.empty()) << key;
        // An English player reads no Russian, also where the key is Russian (a diagnostic line).
        bool cyrillic = text.find("\xD0") != std::string::npos || text.find("\xD1") != std::string::npos;
        EXPECT_FALSE(cyrillic) << "not English: \"" << key << "\" -> \"" << text << "\"";
    }
}

TEST_F(ScreenTexts, ShownAndHiddenTextsFollowEveryLanguageSwitch) {
    ASSERT_TRUE(World->LoadSceneFromText(MAP_SCREEN));
    World.Frames(1);  // the localisers start: no file yet, so they show their keys
    EXPECT_EQ(TextOf(*World, "end turn"), "End turn");
    // The panel is hidden after its localiser has started, so the localiser is already known to
    // the controller and must still be refreshed.
    World->Find("castles panel")->SetActive(false);

    LanguagesController& languages = Texts();
    // Going back and forth shows that a localiser translates from its original key, not from the
    // text on screen: "Конец хода" is no key and could not lead back to "End turn".
    for (int round = 0; round < 2; ++round) {
        languages.SelectedLanguage = Language::Russian;
        languages.ReloadLanguages();
        // Reloading just replaces the dictionary; the texts on screen change with this call.
        LanguagesController::ReloadAll();
        EXPECT_EQ(TextOf(*World, "end turn"), "Конец хода");
        EXPECT_EQ(TextOf(*World, "castles"), "Замки");
        EXPECT_EQ(TextOf(*World, "unknown"), "Not a key");
        // Gold has a Russian entry, but this object has no localiser, so its text stays as
        // written.
        EXPECT_EQ(TextOf(*World, "plain"), "Gold");

        languages.SelectedLanguage = Language::English;
        languages.ReloadLanguages();
        LanguagesController::ReloadAll();
        EXPECT_EQ(TextOf(*World, "end turn"), "End turn");
        EXPECT_EQ(TextOf(*World, "castles"), "Castles");
    }
    // End turn, castles and unknown have a localiser; four refreshes have not registered any of
    // them twice.
    EXPECT_EQ(languages.TextLocalizations.size(), 3u);
}

TEST_F(ScreenTexts, AGameStartedStraightOnTheMapShowsTheStoredLanguage) {
    Settings::SetString("Lang", "РУС");
    ASSERT_TRUE(World->LoadSceneFromText(MAP_SCREEN));
    // Nothing here calls InitializeManager: the first lookup by a starting localiser reads the
    // settings and loads the stored language.
    World.Frames(1);
    EXPECT_EQ(TextOf(*World, "end turn"), "Конец хода");
    EXPECT_EQ(Texts().GetLocalString("Gold"), "Золото");
}

TEST_F(ScreenTexts, ALocaliserStartingAfterTheLoadTranslatesAtOnce) {
    Settings::SetString("Lang", "РУС");
    Audio().InitializeManager();
    // Saving loads the Russian file before the scene exists. One frame is too short for the
    // delayed refresh, so the translation below must come from the localiser's own start.
    Audio().SaveSettings();
    ASSERT_TRUE(World->LoadSceneFromText(MAP_SCREEN));
    World.Frames(1);
    EXPECT_EQ(TextOf(*World, "end turn"), "Конец хода");
    UiTextLocalization* localiser = World->Find("end turn")->GetComponent<UiTextLocalization>();
    // The localiser keeps the text it found as its key, even though the screen already shows the
    // translation.
    EXPECT_EQ(localiser->GlobalText, "End turn");
}

TEST_F(ScreenTexts, ALocaliserWithoutATextDoesNothing) {
    ASSERT_TRUE(
        World->LoadSceneFromText(R"(<Scene name="bare"><Object name="bare"><UiTextLocalization/></Object></Scene>)"));
    World.Frames(1);
    UiTextLocalization* localiser = World->Find("bare")->GetComponent<UiTextLocalization>();
    // Both calls must return quietly with no Text beside the localiser, and the key given here is
    // not kept.
    localiser->Init("End turn");
    localiser->Reload();
    EXPECT_EQ(localiser->GlobalText, "");
}
