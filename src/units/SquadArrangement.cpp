/*
 * Decides whether a unit may move to a cell of a squad's grid and, when no rule refuses, carries
 * out the move or the exchange. Check reads the grids as they stand and hands back the first
 * refusal. Move runs it first, and so may rely on both squads and both cells being there.
 * PlaceUnite then changes the units one at a time, while the squads' Lines keep the old layout
 * until Init is called near the end.
 */
#include "units/SquadArrangement.h"

#include "battle/BattlePosition.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TextLookup.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

namespace {
// Has no bounds check of its own: line and position must have passed IsOnGrid. Null means an empty
// cell.
UniteProperties* At(UniteSquad& squad, int line, int position) { return squad.Lines[line][position].Get(); }
}  // namespace

const char* SquadArrangement::RussianText(Refusals refusal) {
    switch (refusal) {
        case Refusals::None: return "";
        case Refusals::HeroToOtherSquad:
        case Refusals::HeroInOtherSquad:
        case Refusals::GiantPushesHero: return "Невозможно перенести героя в другой отряд.";
        case Refusals::TargetSquadFull:
        case Refusals::ExchangeOverLimit:
            return "Невозможно перенести юнита в другой отряд. Выбранный отряд имеет ограничения по количеству "
                   "юнитов";
        case Refusals::GiantToSecondLine:
        case Refusals::GiantGoesToSecondLine: return "Невозможно поставить гиганта во вторую линию.";
        case Refusals::GiantWithUniteBehind: return "Невозможно поставить гиганта, если за ним будет стоять юнит.";
        case Refusals::BehindGiant: return "Невозможно поставить юнита позади гиганта.";
    }
    // Reached only for a value outside the enumerators; the switch has no default.
    return "";
}

const char* SquadArrangement::TextKey(Refusals refusal) {
    switch (refusal) {
        case Refusals::None: return "";
        case Refusals::HeroToOtherSquad:
        case Refusals::HeroInOtherSquad:
        case Refusals::GiantPushesHero: return "A hero cannot move to another squad";
        case Refusals::TargetSquadFull:
        case Refusals::ExchangeOverLimit: return "That squad has no room for this unit";
        case Refusals::GiantToSecondLine:
        case Refusals::GiantGoesToSecondLine: return "A giant cannot stand in the back line";
        case Refusals::GiantWithUniteBehind: return "A giant cannot stand with a unit behind it";
        case Refusals::BehindGiant: return "No unit can stand behind a giant";
    }
    return "";
}

bool SquadArrangement::IsOnGrid(int line, int position) {
    return line >= 0 && line < UniteSquad::COUNT_LINES && position >= 0 &&
           position < UniteSquad::MAX_COUNT_UNITES_IN_LINE;
}

SquadArrangement::Refusals SquadArrangement::Check(UniteProperties& unite, UniteSquad* target, int line, int position) {
    UniteProperties& m = unite;
    UniteSquad* s = m.CurrentUniteSquad();
    UniteSquad* d = target;
    if (m.IsHero && d != s) return Refusals::HeroToOtherSquad;
    // A cell outside the grid is no cell: it is refused like a missing squad.
    if (!d || !s || !IsOnGrid(line, position) || !IsOnGrid(m.Line, m.Position)) return Refusals::HeroInOtherSquad;
    UniteProperties* o = At(*d, line, position);
    // Asked before the limits and giant rules, so putting a unit back on its own cell is not
    // refused by them.
    if (o == &m) return Refusals::None;
    if (o && o->IsHero && d != s) return Refusals::HeroInOtherSquad;
    UniteProperties* f = line == 1 ? At(*d, 0, position) : nullptr;
    UniteProperties* b = line == 0 ? At(*d, 1, position) : nullptr;
    UniteProperties* r = line == 0 ? At(*s, 1, m.Position) : nullptr;
    if (r == &m) r = nullptr;  // M itself stands in line 1: nobody is behind it
    // Within one squad an exchange changes no count, so the limits matter only between two squads.
    if (d != s) {
        // A giant needs two positions. With 4 of 5 employed, an ordinary unit makes 5 and fits,
        // while a giant makes 6 and is refused.
        if (!o && d->GetCountEmployedPositions() + (m.IsGiant ? 2 : 1) > d->GetMaxCountUnites())
            return Refusals::TargetSquadFull;
        // Two ordinary units changing places leave both counts alone. A giant coming in adds one
        // to D, and a B it pushes out gives one back: at 5 of 5 the giant is refused without B (6
        // > 5) and passes this test with B (6 > 6 is false).
        if (o &&
            (d->GetCountEmployedPositions() + (m.IsGiant ? 1 : 0) > d->GetMaxCountUnites() + (m.IsGiant && b ? 1 : 0) ||
             s->GetCountEmployedPositions() + (o->IsGiant ? 1 : 0) > s->GetMaxCountUnites()))
            return Refusals::ExchangeOverLimit;
    }
    if (m.IsGiant) {
        if (line == 1) return Refusals::GiantToSecondLine;
        if (b && b->IsHero && b->CurrentUniteSquad() != s) return Refusals::GiantPushesHero;
    } else if (o && o->IsGiant) {
        if (m.Line == 1 || b) return Refusals::GiantGoesToSecondLine;
        if (r) return Refusals::GiantWithUniteBehind;
    }
    if (f && f->IsGiant && f != &m) return Refusals::BehindGiant;
    return Refusals::None;
}

// Changes the unit alone and leaves the squad's Lines as they are. The remembered squad must be
// set along with the parent, because CurrentUniteSquad would otherwise go on returning the old
// one.
void SquadArrangement::PlaceUnite(UniteProperties& unite, UniteSquad& squad, int line, int position) {
    unite.Line = line;
    unite.Position = position;
    if (unite.Object().Parent() != &squad.Object()) unite.Object().SetParent(&squad.Object(), false);
    unite.SetCurrentUniteSquad(&squad);
}

SquadArrangement::Refusals SquadArrangement::Move(UniteProperties& unite, UniteSquad* target, int line, int position) {
    Refusals refusal = Check(unite, target, line, position);
    if (refusal != Refusals::None) {
        Log::Info(TextLookup::Text(RussianText(refusal)));
        return refusal;
    }
    UniteSquad& s = *unite.CurrentUniteSquad();
    UniteSquad& d = *target;
    UniteProperties* o = At(d, line, position);
    if (o == &unite) return Refusals::None;
    // Kept before the first PlaceUnite, which overwrites the unit's own Line and Position.
    const int fromLine = unite.Line, fromPosition = unite.Position;
    // Example: a giant goes from S (0, 2) to D (0, 0), where O stands with B behind it at (1, 0).
    // B goes to S (1, 2), O to S (0, 2) and the giant to D (0, 0).
    if (unite.IsGiant && line == 0)
        if (UniteProperties* b = At(d, 1, position); b && b != &unite) PlaceUnite(*b, s, 1, fromPosition);
    if (o) PlaceUnite(*o, s, fromLine, fromPosition);
    PlaceUnite(unite, d, line, position);
    // Must follow all the placing, since the lookups above read the old Lines. Within one squad a
    // single Init is enough.
    s.Init();
    if (&d != &s) d.Init();
    for (UniteProperties* moved : {o, &unite}) {
        // O is null when the target cell was empty.
        if (!moved) continue;
        if (BattlePosition* last = moved->LastBattlePosition.Get()) {
            last->Line = moved->Line;
            last->Position = moved->Position;
        }
    }
    return Refusals::None;
}
