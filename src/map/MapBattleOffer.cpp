/*
 * Carries out the player's answer to a battle held as an offer. Accept hands the held references
 * to MapBattle::Start, while Decline frees the heroes and gives the attacker back its place and
 * allowance.
 */
#include "map/MapBattleOffer.h"

#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapItem.h"
#include "platform/Log.h"
#include "units/UniteSquad.h"

bool MapBattleOffer::Accept(bool instant) const {
    MapItem* defender = Defender.Get();
    UniteSquad* attacker = AttackerSquad.Get();
    UniteSquad* defending = DefenderSquad.Get();
    if (defender && Cache && attacker && defending &&
        MapBattle::Start(*defender, *Cache, {attacker, defending, ScenePath, WithCamera, StepBackTarget.Get()},
                         instant))
        return true;
    Log::Warning("the battle offered to the player can no longer start");
    // Both heroes count as in battle since the offer, so a failed start must release them; a
    // defending castle fails the cast and is passed over.
    if (DrawPath* hero = AttackerHero.Get()) hero->InBattle = false;
    if (auto* hero = dynamic_cast<DrawPath*>(defender)) hero->InBattle = false;
    return false;
}

void MapBattleOffer::Decline() const {
    if (DrawPath* hero = AttackerHero.Get()) hero->CancelBattleStart(StoppedAt, StrokeRangeBefore);
    if (auto* hero = dynamic_cast<DrawPath*>(Defender.Get())) hero->InBattle = false;
}
