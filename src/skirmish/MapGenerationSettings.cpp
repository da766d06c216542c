/*
 * Turns the words a map is ordered with into settings, and derives the map's side and each
 * player's race from them. The parsers look at one text each and return a reason on failure; Check
 * looks at the finished settings as a whole, including limits between fields, such as more races
 * than players.
 */
#include "skirmish/MapGenerationSettings.h"

#include <algorithm>

float MapGenerationSettings::Side() const {
    switch (Size) {
        case Sizes::Small: return 320.0f;
        case Sizes::Medium: return 452.0f;  // 320 times the root of two
        case Sizes::Large: return 640.0f;
    }
    return 320.0f;
}

const std::vector<std::string>& MapGenerationSettings::KnownRaces() {
    static const std::vector<std::string> races{"Human", "Horde", "Unholy"};
    return races;
}

// With Races holding Horde and Unholy, player 2 gets index 2 % 2 = 0, Horde again. An empty list
// falls back to the known races, which also keeps the divisor above zero. The index must not be
// negative.
std::string MapGenerationSettings::RaceOf(int player) const {
    const std::vector<std::string>& from = Races.empty() ? KnownRaces() : Races;
    return from[static_cast<std::size_t>(player) % from.size()];
}

Result<MapGenerationSettings::Sizes> MapGenerationSettings::ParseSize(const std::string& text) {
    if (text == "small") return Result<Sizes>::Ok(Sizes::Small);
    if (text == "medium") return Result<Sizes>::Ok(Sizes::Medium);
    if (text == "large") return Result<Sizes>::Ok(Sizes::Large);
    return Result<Sizes>::Fail("\"" + text + "\" is no map size; use small, medium or large");
}

// Gives the same words ParseSize accepts, so a name can be parsed back.
const char* MapGenerationSettings::SizeName(Sizes size) {
    switch (size) {
        case Sizes::Small: return "small";
        case Sizes::Medium: return "medium";
        case Sizes::Large: return "large";
    }
    return "small";
}

Result<MapGenerationSettings::Strengths> MapGenerationSettings::ParseStrength(const std::string& text) {
    if (text == "weak") return Result<Strengths>::Ok(Strengths::Weak);
    if (text == "normal") return Result<Strengths>::Ok(Strengths::Normal);
    if (text == "strong") return Result<Strengths>::Ok(Strengths::Strong);
    return Result<Strengths>::Fail("\"" + text + "\" is no neutral strength; use weak, normal or strong");
}

// Stops at the first unknown name and returns no partial list. Names are not trimmed, so "Human,
// Horde" fails on " Horde"; a race named twice is kept twice.
Result<std::vector<std::string>> MapGenerationSettings::ParseRaces(const std::string& text) {
    using R = Result<std::vector<std::string>>;
    std::vector<std::string> races;
    std::size_t start = 0;
    // The bound includes the end of the text, so an empty text or a trailing comma yields an empty
    // name and is refused.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        // The end counts as a last comma: in "Human,Horde" start goes 0, 6, 12, and 12 exceeds the
        // length of 11.
        if (comma == std::string::npos) comma = text.size();
        std::string name = text.substr(start, comma - start);
        const auto& known = KnownRaces();
        if (std::find(known.begin(), known.end(), name) == known.end())
            return R::Fail("\"" + name + "\" is no race; use Human, Horde or Unholy, separated by commas");
        races.push_back(name);
        start = comma + 1;
    }
    return R::Ok(std::move(races));
}

Result<void> MapGenerationSettings::Check() const {
    if (Players < MIN_PLAYERS || Players > MAX_PLAYERS)
        return Result<void>::Fail("a map is for 2 to 8 players, not " + std::to_string(Players));
    // Fewer races than players is fine, as RaceOf repeats the list.
    if (static_cast<int>(Races.size()) > Players)
        return Result<void>::Fail(std::to_string(Races.size()) + " races are named for " + std::to_string(Players) +
                                  " players");
    // Races is a public field that can be filled without ParseRaces, so the names are tested here
    // as well.
    for (const std::string& race : Races) {
        const auto& known = KnownRaces();
        if (std::find(known.begin(), known.end(), race) == known.end())
            return Result<void>::Fail("\"" + race + "\" is no race; use Human, Horde or Unholy");
    }
    if (Rolls < 1) return Result<void>::Fail("at least one roll is needed");
    return Result<void>::Ok();
}
