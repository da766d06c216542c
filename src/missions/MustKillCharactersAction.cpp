/*
 * Marks the carriers of the listed squads when the objective starts, then answers from the squads'
 * own state whenever it is asked, keeping no tally of kills.
 */
#include "missions/MustKillCharactersAction.h"

#include "map/Item.h"

#include "map/MapCastle.h"

#include "missions/TriggerForAction.h"

#include "map/DrawPath.h"
#include "map/MapUnite.h"
#include "units/UniteSquad.h"

void MustKillCharactersAction::Init(MissionController* owner) {
    BaseAction::Init(owner);
    for (const Ref<UniteSquad>& squad : MustKillCharacters)
        if (squad)
            if (MapUnite* mapSquad = squad->GetComponentInParent<MapUnite>()) MarkTarget(*mapSquad, true);
    // A squad may hang below a hero instead of a neutral map squad, so the list is searched again
    // for the other carrier.
    for (const Ref<UniteSquad>& squad : MustKillCharacters)
        if (squad)
            if (DrawPath* hero = squad->GetComponentInParent<DrawPath>()) MarkTarget(*hero, true);
}

bool MustKillCharactersAction::IsTriggerToNextSequentialAction() {
    // An empty reference counts as destroyed, and an empty list is therefore done at the first
    // question.
    for (const Ref<UniteSquad>& squad : MustKillCharacters)
        if (squad && squad->IsAlive(true)) return false;
    return true;
}

void MustKillCharactersAction::DescribeFields(FieldTable<MustKillCharactersAction>& table) {
    BaseAction::DescribeFields(table);
    table.Field("MustKillCharacters", &MustKillCharactersAction::MustKillCharacters);
}
