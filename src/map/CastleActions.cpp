/*
 * Carries out what a player can do in a castle: hire a unit or a hero squad, heal, resurrect and
 * dismiss. Each action tests its conditions in a fixed order and returns an Outcome for the first
 * that fails; otherwise it passes the payer's gold to the unit, squad or castle, stores the
 * returned rest with ChangeGoldTo and reports the difference as the amount paid. Templates are
 * read through TemplatePeek before a hire, so name, size and price are known before gold moves. An
 * Outcome carries language keys, which Text turns into the player's language.
 */
#include "map/CastleActions.h"

#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/MapCastle.h"
#include "map/MapEventLog.h"
#include "map/TemplatePeek.h"
#include "platform/Collider.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

namespace {
using Refusals = CastleActions::Refusals;
using Outcome = CastleActions::Outcome;

// What the player reads, as language keys: "{0}" the name, "{1}" the amount.
constexpr const char* HIRED_KEY = "{0} joins the garrison for {1} gold";
constexpr const char* HIRED_TO_HERO_KEY = "{0} joins the hero's squad for {1} gold";
constexpr const char* GARRISON_FULL_KEY = "The garrison has no room for {0}";
constexpr const char* HERO_SQUAD_FULL_KEY = "The hero's squad has no room for {0}";
constexpr const char* NO_CELL_KEY = "No free place in the garrison fits {0}";
constexpr const char* NO_HERO_SQUAD_CELL_KEY = "No free place in the hero's squad fits {0}";
constexpr const char* NO_MONEY_KEY = "Not enough gold: {0} costs {1}";
constexpr const char* NO_OWNER_KEY = "Nobody owns this castle";
constexpr const char* NOTHING_TO_HIRE_KEY = "This castle offers no unit to hire";
constexpr const char* NOT_A_UNITE_KEY = "This unit cannot be hired";
constexpr const char* NO_SQUAD_KEY = "There is no squad to take this unit";
constexpr const char* HERO_HIRED_KEY = "{0} is hired for {1} gold and stands in the garrison";
constexpr const char* HERO_IN_CASTLE_KEY = "A hero already stands in this castle";
constexpr const char* HERO_NO_MONEY_KEY = "Not enough gold to hire {0}: the squad costs {1}";
constexpr const char* NOT_A_HERO_SQUAD_KEY = "This hero cannot be hired";
// Stands in when neither the map hero nor the hero unit of a template has a name.
constexpr const char* UNNAMED_HERO_KEY = "a new hero";
constexpr const char* HEALED_KEY = "{0} is healed for {1} gold";
constexpr const char* HEAL_DEAD_KEY = "{0} has fallen: resurrect it first";
constexpr const char* FULL_HP_KEY = "{0} is already at full health";
constexpr const char* HEAL_NO_MONEY_KEY = "Not enough gold to heal {0}";
constexpr const char* RESURRECTED_KEY = "{0} is resurrected for {1} gold";
constexpr const char* NOT_DEAD_KEY = "{0} is alive and needs no resurrection";
constexpr const char* NO_PAYER_KEY = "Nobody can pay for {0}";
constexpr const char* DISMISSED_KEY = "{0} leaves the squad";
constexpr const char* HERO_STAYS_KEY = "The hero cannot be dismissed";

// Builds an answer without translating anything: name stays a key until Outcome::Text is called.
Outcome Answer(Refusals refusal, const char* key, const std::string& name = "", int amount = 0,
               const char* diagnostic = "") {
    Outcome outcome;
    outcome.DiagnosticText = diagnostic;
    outcome.Refusal = refusal;
    outcome.TextKey = key;
    outcome.Name = name;
    outcome.Amount = amount;
    return outcome;
}

// The unit record of a unit template.
struct UniteTemplate {
    // Stays false for an empty path or a template without the needed components. ReadHero may fill
    // in name and price and still leave this false, so a refusal can name the hero.
    bool Found = false;
    bool IsGiant = false;
    std::string Name;
    int Price = 0;
};

UniteTemplate ReadUnite(World& world, const std::string& path) {
    UniteTemplate read;
    if (path.empty()) return read;
    TemplatePeek peek(world);
    SceneObject* root = peek.Build(path);
    // The record is looked for on the template's root object itself; one on a child does not count
    // as a unit.
    UniteProperties* unite = root ? root->GetComponent<UniteProperties>() : nullptr;
    if (!unite) return read;
    // The values are copied out, so nothing the caller holds points into the object that was built
    // for the peek.
    read.Found = true;
    read.IsGiant = unite->IsGiant;
    read.Name = unite->Name;
    read.Price = unite->MoneyCostToHireUnite;
    return read;
}

// The hero of a hero squad template: found only with a squad, a hero unit and a map hero.
UniteTemplate ReadHero(World& world, const std::string& path) {
    UniteTemplate read;
    if (path.empty()) return read;
    TemplatePeek peek(world);
    SceneObject* root = peek.Build(path);
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(root);
    if (!squad) return read;
    DrawPath* mapHero = squad->GetComponentInParent<DrawPath>();
    for (UniteProperties* unite : squad->Object().GetComponentsInChildren<UniteProperties>(true)) {
        // The first unit marked as hero settles name and price; the soldiers of the squad are
        // passed over and do not add to the price.
        if (!unite->IsHero) continue;
        // A hero unit without a DrawPath above its squad could not stand on the map, so it counts
        // as not found even though its name is known.
        read.Found = mapHero != nullptr;
        read.Name = mapHero && !mapHero->Name.empty() ? mapHero->Name : unite->Name;
        read.Price = unite->MoneyCostToHireUnite;
        break;
    }
    if (read.Name.empty()) read.Name = UNNAMED_HERO_KEY;
    return read;
}

// Cells come from the caller, so both indexes are tested before Fits uses them on the squad's
// grid.
bool OnGrid(const CastleActions::Cell& cell) {
    return cell.Line >= 0 && cell.Line < UniteSquad::COUNT_LINES && cell.Position >= 0 &&
           cell.Position < UniteSquad::MAX_COUNT_UNITES_IN_LINE;
}

// The cell is free for the unit: a giant stands in line 0 with the cell behind it free, and no
// unit stands behind a giant.
bool Fits(const UniteSquad& squad, const CastleActions::Cell& cell, bool giant) {
    // The grid test must stay first, as it guards the indexing after it.
    if (!OnGrid(cell) || squad.Lines[cell.Line][cell.Position]) return false;
    if (giant) return cell.Line == 0 && !squad.Lines[1][cell.Position];
    if (cell.Line == 0) return true;
    // In the back line just the cell directly in front matters: an empty one or an ordinary unit
    // is fine, a giant blocks.
    UniteProperties* front = squad.Lines[0][cell.Position].Get();
    return !(front && front->IsGiant);
}

bool HasFreeCell(const UniteSquad& squad, bool giant) {
    // The cell found is thrown away; the caller needs to know merely that one exists.
    int line = -1, position = -1;
    return squad.TryGetFreePosition(line, position, giant);
}

// The squad follows a hero unit; a castle garrison follows none.
bool LedByHero(UniteSquad& squad) {
    UniteProperties* hero = squad.Hero.Get();
    return hero && hero->IsHero;
}

void Leave(World& world, UniteSquad& squad) {
    // The squad sits somewhere below its template's root, so removing the squad's object alone
    // would leave the objects above it in the world.
    SceneObject* root = &squad.Object();
    while (root->Parent()) root = root->Parent();
    // Hiding comes first, so the tree is inactive from here on, whenever Destroy actually removes
    // it.
    root->SetActive(false);
    world.Destroy(root);
}
}  // namespace

std::string CastleActions::Outcome::Text() const {
    return MapEventLog::Text(TextKey, {MainController::LocalString(Name), std::to_string(Amount)});
}

CastleActions::Outcome CastleActions::Refused(Refusals refusal, const std::string& name) {
    // There is no default label, so a compiler that checks enum switches can point out a new
    // Refusals value without a case. The return after the switch answers for a value outside the
    // enum.
    switch (refusal) {
        case Refusals::None: return Answer(refusal, "", name);
        case Refusals::NoSquad: return Answer(refusal, NO_SQUAD_KEY, name);
        case Refusals::NoOwner: return Answer(refusal, NO_OWNER_KEY, name);
        case Refusals::NothingToHire: return Answer(refusal, NOTHING_TO_HIRE_KEY, name);
        case Refusals::NotAUnit: return Answer(refusal, NOT_A_UNITE_KEY, name);
        case Refusals::SquadFull: return Answer(refusal, GARRISON_FULL_KEY, name, 0, GARRISON_FULL_TEXT);
        case Refusals::NoFreeCell: return Answer(refusal, NO_CELL_KEY, name, 0, NO_FREE_CELL_TEXT);
        case Refusals::NotEnoughGold: return Answer(refusal, NO_MONEY_KEY, name, 0, UNITE_NO_MONEY_TEXT);
        case Refusals::HeroInCastle: return Answer(refusal, HERO_IN_CASTLE_KEY, name, 0, HERO_IN_CASTLE_TEXT);
        case Refusals::NotAHeroSquad: return Answer(refusal, NOT_A_HERO_SQUAD_KEY, name);
        case Refusals::NoPayer: return Answer(refusal, NO_PAYER_KEY, name);
        case Refusals::Fallen: return Answer(refusal, HEAL_DEAD_KEY, name);
        case Refusals::FullHealth: return Answer(refusal, FULL_HP_KEY, name);
        case Refusals::NotFallen: return Answer(refusal, NOT_DEAD_KEY, name);
        case Refusals::HeroStays: return Answer(refusal, HERO_STAYS_KEY, name);
    }
    return Answer(refusal, "", name);
}

CastleActions::Outcome CastleActions::CheckHireUnite(MapCastle& castle, UniteSquad& squad,
                                                     const std::string& unitePrefab, const Cell* cell) {
    // Read first because the later refusals show the unit's name and the place count depends on
    // its size.
    UniteTemplate unite = ReadUnite(castle.GetWorld(), unitePrefab);
    if (!unite.Found) return Answer(Refusals::NotAUnit, NOT_A_UNITE_KEY);
    bool toHero = LedByHero(squad);
    int places = unite.IsGiant ? 2 : 1;
    // With a limit of 6 and 5 places taken, an ordinary unit fits (5 + 1 = 6) and a giant is
    // refused (5 + 2 = 7).
    if (squad.GetCountEmployedPositions() + places > squad.GetMaxCountUnites())
        return toHero
                   ? Answer(Refusals::SquadFull, HERO_SQUAD_FULL_KEY, unite.Name, 0, CastleActions::SQUAD_FULL_TEXT)
                   : Answer(Refusals::SquadFull, GARRISON_FULL_KEY, unite.Name, 0, CastleActions::GARRISON_FULL_TEXT);
    PlayerController* owner = castle.Owner.Get();
    if (!owner) return Answer(Refusals::NoOwner, NO_OWNER_KEY, unite.Name);
    // A given cell is judged alone: if it does not fit, the hire is refused even when another cell
    // is free.
    if (cell ? !Fits(squad, *cell, unite.IsGiant) : !HasFreeCell(squad, unite.IsGiant))
        return Answer(Refusals::NoFreeCell, toHero ? NO_HERO_SQUAD_CELL_KEY : NO_CELL_KEY, unite.Name, 0,
                      NO_FREE_CELL_TEXT);
    // Gold equal to the price is enough.
    if (owner->Gold() < unite.Price)
        return Answer(Refusals::NotEnoughGold, NO_MONEY_KEY, unite.Name, unite.Price, UNITE_NO_MONEY_TEXT);
    return Answer(Refusals::None, toHero ? HIRED_TO_HERO_KEY : HIRED_KEY, unite.Name, unite.Price);
}

CastleActions::Outcome CastleActions::HireUnite(MapCastle& castle, UniteSquad& squad, const std::string& unitePrefab,
                                                const Cell* cell) {
    // A successful check already holds the text key and the name, so its outcome is completed
    // below and returned.
    Outcome outcome = CheckHireUnite(castle, squad, unitePrefab, cell);
    if (!outcome) return outcome;
    // The check refuses a castle without an owner, so this dereference relies on it having run
    // just before.
    PlayerController& owner = *castle.Owner.Get();
    int gold = owner.Gold();
    UniteProperties* unite = nullptr;
    // HireUniteForMoney hands back the gold left and reports the new unit through its last
    // argument; a null there means that nothing was hired.
    owner.ChangeGoldTo(squad.HireUniteForMoney(gold, unitePrefab, unite));
    if (!unite) return Answer(Refusals::NotAUnit, NOT_A_UNITE_KEY, outcome.Name);
    // HireUniteForMoney is given no cell, so a chosen one is written onto the unit afterwards, and
    // Init must follow for the squad to take up the new place.
    if (cell) {
        unite->Line = cell->Line;
        unite->Position = cell->Position;
        squad.Init();
    }
    outcome.Unite = unite;
    outcome.Name = unite->Name;
    // Measured from the ledger and not copied from the template's price: 500 before and 380 after
    // gives 120.
    outcome.Amount = gold - owner.Gold();
    MainController::DebugLog("castle \"" + castle.Name + "\": hired \"" + unitePrefab + "\" into \"" +
                             squad.Object().Name + "\" for " + std::to_string(outcome.Amount) + " gold, " +
                             std::to_string(owner.Gold()) + " left");
    return outcome;
}

CastleActions::Outcome CastleActions::HireHeroSquad(MapCastle& castle, const std::string& uniteSquadPrefab) {
    if (castle.HeroUniteSquad) return Answer(Refusals::HeroInCastle, HERO_IN_CASTLE_KEY, "", 0, HERO_IN_CASTLE_TEXT);
    PlayerController* owner = castle.Owner.Get();
    if (!owner) return Answer(Refusals::NoOwner, NO_OWNER_KEY);
    World& world = castle.GetWorld();
    UniteTemplate hero = ReadHero(world, uniteSquadPrefab);
    if (!hero.Found) return Answer(Refusals::NotAHeroSquad, NOT_A_HERO_SQUAD_KEY, hero.Name);
    // Kept for two uses: the refund below and the amount paid in the outcome.
    int gold = owner->Gold();
    if (gold < hero.Price)
        return Answer(Refusals::NotEnoughGold, HERO_NO_MONEY_KEY, hero.Name, hero.Price, HERO_NO_MONEY_TEXT);

    UniteSquad* squad = nullptr;
    owner->ChangeGoldTo(castle.HireUniteForMoney(gold, uniteSquadPrefab, squad));
    DrawPath* mapHero = squad ? squad->GetComponentInParent<DrawPath>() : nullptr;
    if (!mapHero) {
        // What came of the template cannot stand in the castle: it leaves and the gold comes back.
        if (squad) Leave(world, *squad);
        // Sets the ledger back to the total from before the hire, so the refund is exact whatever
        // the hire took.
        owner->ChangeGoldTo(gold);
        return Answer(Refusals::NotAHeroSquad, NOT_A_HERO_SQUAD_KEY, hero.Name);
    }
    castle.HeroUniteSquad = squad;
    // The owner has to be set before the hero joins MapHeroes, since DrawPath compares owners to
    // tell friend from foe.
    mapHero->PlayerController = owner;
    mapHero->ShowFlag(owner->Color);
    // While the sphere is disabled, DrawPath::OnTriggerEnter returns at once, so the new hero
    // starts no contact battle.
    if (::SphereCollider* sphere = mapHero->SphereCollider.Get()) sphere->SetEnabled(false);
    if (owner->IsMine)
        if (FogOfWar* fog = FogOfWar::Instance.Get())
            if (FogOfWarObject* light = mapHero->GetComponentInChildren<FogOfWarObject>()) fog->AddNewLight(light);
    // Runs after ShowFlag because it switches the hero's meshes off; one switched on later would
    // show while the hero is in the castle.
    mapHero->HeroToGarrison(&castle);
    // DrawPath goes through this list to find heroes to meet and to see whether any hero has steps
    // left.
    owner->MapHeroes.emplace_back(mapHero);

    Outcome outcome = Answer(Refusals::None, HERO_HIRED_KEY, hero.Name, gold - owner->Gold());
    outcome.Squad = squad;
    outcome.Hero = mapHero;
    MainController::DebugLog(owner->Name + ": hires the hero \"" + uniteSquadPrefab + "\" in \"" + castle.Name +
                             "\" for " + std::to_string(outcome.Amount) + " gold, " + std::to_string(owner->Gold()) +
                             " left");
    return outcome;
}

PlayerController* CastleActions::PayingPlayer(UniteProperties& unite) {
    UniteSquad* squad = unite.GetComponentInParent<UniteSquad>();
    if (!squad) return nullptr;
    // A map hero settles the question: if it has no player the answer is null, and the castle
    // around it is not asked.
    if (DrawPath* hero = squad->GetComponentInParent<DrawPath>()) return hero->PlayerController.Get();
    MapCastle* castle = squad->GetComponentInParent<MapCastle>();
    return castle ? castle->Owner.Get() : nullptr;
}

CastleActions::Outcome CastleActions::Heal(UniteProperties& unite) {
    PlayerController* payer = PayingPlayer(unite);
    if (!payer) return Answer(Refusals::NoPayer, NO_PAYER_KEY, unite.Name);
    // Tested before full health, so a dead unit gets the hint to resurrect it.
    if (!unite.IsAlive(true)) return Answer(Refusals::Fallen, HEAL_DEAD_KEY, unite.Name);
    if (unite.Hp >= unite.MaxHp) return Answer(Refusals::FullHealth, FULL_HP_KEY, unite.Name);
    int gold = payer->Gold();
    int hp = unite.Hp;
    payer->ChangeGoldTo(unite.HealForMoney(gold));
    // Success is judged by hit points and not by gold, so a partial healing counts, and so does
    // one that cost nothing.
    if (unite.Hp == hp) return Answer(Refusals::NotEnoughGold, HEAL_NO_MONEY_KEY, unite.Name);
    return Answer(Refusals::None, HEALED_KEY, unite.Name, gold - payer->Gold());
}

CastleActions::Outcome CastleActions::Resurrect(UniteProperties& unite) {
    PlayerController* payer = PayingPlayer(unite);
    if (!payer) return Answer(Refusals::NoPayer, NO_PAYER_KEY, unite.Name);
    if (unite.IsAlive(true)) return Answer(Refusals::NotFallen, NOT_DEAD_KEY, unite.Name);
    int price = unite.GetMoneyCostForResurrection();
    int gold = payer->Gold();
    // Resurrection is all or nothing, so the price is compared first; the refusal can then name
    // it, which the one for healing does not.
    if (gold < price) return Answer(Refusals::NotEnoughGold, NO_MONEY_KEY, unite.Name, price);
    payer->ChangeGoldTo(unite.ResurrectForMoney(gold));
    return Answer(Refusals::None, RESURRECTED_KEY, unite.Name, gold - payer->Gold());
}

CastleActions::Outcome CastleActions::Dismiss(UniteProperties& unite) {
    // Comes before the squad test, so a hero gets this answer even when it stands in no squad.
    if (unite.IsHero) return Answer(Refusals::HeroStays, HERO_STAYS_KEY, unite.Name);
    UniteSquad* squad = unite.GetComponentInParent<UniteSquad>();
    if (!squad) return Answer(Refusals::NoSquad, NO_SQUAD_KEY, unite.Name);
    // Logged before the removal, while the unit's object and its squad still belong together.
    MainController::DebugLog("\"" + unite.Object().Name + "\" dismissed from \"" + squad->Object().Name + "\"");
    squad->RemoveUnite(&unite);
    return Answer(Refusals::None, DISMISSED_KEY, unite.Name);
}
