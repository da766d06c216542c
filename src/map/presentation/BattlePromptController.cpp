/*
 * Holds one battle offer while the player decides on it, filling the texts and keeping the chance
 * to win up to date. Open stores the offer and starts the estimate, Tick refreshes it, and each
 * choice passes through Close, which empties the prompt before the offer is accepted or declined.
 * The stored offer, together with the screen's active state, decides whether the prompt counts as
 * shown.
 */
#include "map/presentation/BattlePromptController.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapItem.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {
// The defender as the player knows it: a castle's name, a hero's name, else the squad's.
std::string DefenderName(const MapBattleOffer& offer) {
    MapItem* defender = offer.Defender.Get();
    UniteSquad* squad = offer.DefenderSquad.Get();
    // The castle is tried before the hero, so a named castle defended by a hero is announced by
    // the castle's name. Empty names fall through to the next choice, down to the squad object's
    // name.
    if (auto* castle = dynamic_cast<MapCastle*>(defender); castle && !castle->Name.empty()) return castle->Name;
    if (UniteProperties* hero = squad ? squad->Hero.Get() : nullptr; hero && !hero->Name.empty()) return hero->Name;
    if (defender && !defender->Name.empty()) return defender->Name;
    return squad ? squad->Object().Name : "";
}
// The living units of the garrison by name, in the player's language, as "Troll, Wild orc (2)".
std::string GarrisonUnits(const UniteSquad& garrison) {
    // A vector keeps the order in which names first appear. Names are compared after translation,
    // so units that read the same to the player share one count: a Troll and two Wild orcs give
    // the entries (Troll, 1) and (Wild orc, 2), and only the second gets a number.
    std::vector<std::pair<std::string, int>> counts;
    for (UniteProperties* unit : garrison.GetAllAliveUnites()) {
        std::string name = MainController::LocalString(unit->Name.empty() ? unit->Object().Name : unit->Name);
        auto same = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == name; });
        if (same != counts.end())
            ++same->second;
        else
            counts.emplace_back(name, 1);
    }
    std::string text;
    for (const auto& [name, count] : counts)
        text += (text.empty() ? "" : ", ") + name + (count > 1 ? " (" + std::to_string(count) + ")" : "");
    return text;
}

// Fills the first "{0}" of the translated text; a translation without that placeholder is returned
// unchanged.
std::string WithArgument(const std::string& key, const std::string& argument) {
    std::string text = MainController::LocalString(key);
    std::string::size_type at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, argument);
    return text;
}
}  // namespace

BattlePromptController* BattlePromptController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<BattlePromptController>(true) : nullptr;
}

SceneObject& BattlePromptController::ScreenObject() const {
    SceneObject* screen = Screen.Get();
    return screen ? *screen : Object();
}

void BattlePromptController::Open(const MapBattleOffer& offer) {
    _offer = offer;
    // The estimate starts before the first Update below, so the chance text already belongs to the
    // new offer when the screen appears.
    _chance.Start(offer.AttackerSquad.Get(), offer.DefenderSquad.Get());
    if (Text* enemy = EnemyText.Get())
        enemy->Value = WithArgument(ENEMY_KEY, MainController::LocalString(DefenderName(offer)));
    if (Text* garrison = GarrisonText.Get()) {
        UniteSquad* holders = offer.CastleGarrison.Get();
        garrison->Value = holders ? WithArgument(GARRISON_KEY, GarrisonUnits(*holders)) : "";
        garrison->Object().SetActive(holders != nullptr);
    }
    _chance.Update(ChanceText.Get());
    ScreenObject().SetActive(true);
}

// The active state alone is not enough: the screen may be active without an offer, for instance
// when the component's own object serves as the screen.
bool BattlePromptController::IsShown() const { return _offer.has_value() && ScreenObject().ActiveSelf(); }

void BattlePromptController::Fight() { Choose(false); }
void BattlePromptController::Instant() { Choose(true); }

std::optional<MapBattleOffer> BattlePromptController::Close() {
    std::optional<MapBattleOffer> offer = std::move(_offer);
    // Moving from an optional leaves it holding a moved-from value, so the reset is what makes the
    // prompt count as closed.
    _offer.reset();
    _chance.Stop();
    ScreenObject().SetActive(false);
    return offer;
}

void BattlePromptController::Choose(bool instant) {
    // Closing first means the prompt holds no offer by the time Accept runs, and a second press
    // finds none and does nothing.
    std::optional<MapBattleOffer> offer = Close();
    if (!offer) return;
    Log::Info(std::string("the player chose ") + (instant ? "an instant battle" : "to fight"));
    offer->Accept(instant);
}

void BattlePromptController::Back() {
    std::optional<MapBattleOffer> offer = Close();
    if (!offer) return;
    Log::Info("the player turned back from the battle");
    offer->Decline();
}

void BattlePromptController::Tick(float /*dt*/) {
    if (!_offer) return;
    // A panel shown over the prompt takes Escape for itself.
    if (IsShown() && GetWorld().Input().KeyPressed("Escape") && WidgetSystem::TakesKeys(GetWorld(), ScreenObject())) {
        Back();
        // Back has already stopped the estimate, so this tick must not go on to update it.
        return;
    }
    _chance.Update(ChanceText.Get());
}

// Stops an estimate still running when the component is destroyed with the prompt open.
void BattlePromptController::OnDestroy() { _chance.Stop(); }

void BattlePromptController::DescribeFields(FieldTable<BattlePromptController>& table) {
    table.Field("Screen", &BattlePromptController::Screen)
        .Field("EnemyText", &BattlePromptController::EnemyText)
        .Field("ChanceText", &BattlePromptController::ChanceText)
        .Field("GarrisonText", &BattlePromptController::GarrisonText)
        .Action("Fight", &BattlePromptController::Fight)
        .Action("Instant", &BattlePromptController::Instant)
        .Action("Back", &BattlePromptController::Back);
}
