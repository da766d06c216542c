/*
 * Judges a skirmish from the castles and heroes the players hold at the moment of the call. IsOut
 * and HasWon work for any player, Winner asks HasWon of each in list order, and the two triggers
 * ask about the human player that Human finds. Entries of the lists may be empty references, so
 * each is tested before it counts.
 */
#include "skirmish/SkirmishAction.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "missions/MissionController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
template <class T>
bool AnyLive(const std::vector<Ref<T>>& list) {
    return std::any_of(list.begin(), list.end(), [](const Ref<T>& entry) { return static_cast<bool>(entry); });
}

bool HoldsCapital(const PlayerController& player) {
    return std::any_of(player.MapCastles.begin(), player.MapCastles.end(),
                       [](const Ref<MapCastle>& castle) { return castle && castle->IsCapitalCity; });
}

// The mission's own player comes first, then the game's user player; null when there is neither,
// and the triggers then answer false.
PlayerController* Human(const BaseAction& action) {
    const MissionController* mission = action.Owner();
    if (mission && mission->PlayerController) return mission->PlayerController.Get();
    MainController* game = MainController::CurrentMainController.Get();
    return game ? game->UserPlayerController.Get() : nullptr;
}
}  // namespace

bool SkirmishAction::IsOut(const PlayerController& player) {
    return !AnyLive(player.MapCastles) && !AnyLive(player.MapHeroes);
}

bool SkirmishAction::HasWon(const MainController& game, const PlayerController& player) {
    if (IsOut(player)) return false;
    // The flags cover all enemies together: if one holds a capital without a hero and another has
    // a hero without a capital, both are set and nobody has won.
    bool enemyCapital = false, enemyHero = false, anyEnemy = false;
    for (const Ref<PlayerController>& entry : game.PlayerControllers) {
        const PlayerController* other = entry.Get();
        if (!other || other == &player) continue;
        anyEnemy = true;
        enemyCapital = enemyCapital || HoldsCapital(*other);
        enemyHero = enemyHero || AnyLive(other->MapHeroes);
    }
    // Without the anyEnemy test a player alone in the game would win at once, as both other flags
    // stay false.
    return anyEnemy && (!enemyCapital || !enemyHero);
}

std::optional<int> SkirmishAction::Winner(const MainController& game) {
    // Several players can meet HasWon at the same time, and the earliest in the list is then
    // returned.
    for (std::size_t i = 0; i < game.PlayerControllers.size(); ++i)
        if (const PlayerController* player = game.PlayerControllers[i].Get(); player && HasWon(game, *player))
            return static_cast<int>(i);
    return std::nullopt;
}

bool SkirmishAction::IsTriggerToNextSequentialAction() {
    const MainController* game = MainController::CurrentMainController.Get();
    const PlayerController* human = Human(*this);
    return game && human && HasWon(*game, *human);
}

bool SkirmishAction::IsTriggerByDay() {
    ++_daysCounter;
    const PlayerController* human = Human(*this);
    return human && IsOut(*human);
}

void SkirmishAction::DescribeFields(FieldTable<SkirmishAction>& table) { BaseAction::DescribeFields(table); }
