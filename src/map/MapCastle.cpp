/*
 * Runs a castle on the map: who owns it, what happens when a hero arrives, and how units and hero
 * squads are hired in it. An arrival goes through ReachTo, which lets the owner's hero in, hands
 * an undefended castle over through TrySetCastleToWinner, or starts a battle through StartAttack
 * and CreateBattle; DeleteBattle later returns the view to the map. Two squads defend the castle,
 * the stationed hero's and its own garrison, and it can change hands only when neither is alive.
 * Hiring builds previews of the templates to learn prices and kinds, then places units in free
 * cells of the squad's two lines.
 */
#include "map/MapCastle.h"

#include "battle/BattleController.h"
#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapEventLog.h"
#include "map/MapPresenter.h"
#include "map/TemplatePeek.h"
#include "missions/MissionController.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/RaceOfUnites.h"
#include "units/UniteSquad.h"

namespace {
// Takes a random entry out of the list, so a second draw from the same list cannot give the same
// cell. The list must not be empty; HireInto draws only after its check has passed.
int DrawFrom(std::vector<int>& free) {
    int index = Random::Range(0, static_cast<int>(free.size()));
    int position = free[index];
    free.erase(free.begin() + index);
    return position;
}
}  // namespace

void MapCastle::Awake() {
    Id = Guid::NewGuid();
    // The garrison and the inventory are looked up only when the castle's fields have not already
    // set them.
    if (!CastleGarrisonUniteSquad) CastleGarrisonUniteSquad = UniteSquad::GetCurrentUniteSquad(&Object());
    if (!Inventory) Inventory = GetComponent<::Inventory>();
}

bool MapCastle::IsMine() const {
    PlayerController* user = MainController::CurrentUserPlayer();
    return user && user->Owns(this);
}

RaceOfUnites* MapCastle::Race() const {
    PlayerController* owner = Owner.Get();
    return owner ? owner->RaceOfUnites() : nullptr;
}

void MapCastle::UniteProgressed(UniteProperties& unit, UniteProperties* replacement) {
    if (IsMine()) MainController::LogUniteProgress(unit, replacement);
}

SceneObject& MapCastle::GarrisonPlace() const {
    SceneObject* point = GarrisonPoint.Get();
    return point ? *point : Object();
}

// A castle without an owner, or whose owner has no race, offers an empty list, which the hiring
// methods treat as nothing to hire.
std::vector<std::string> MapCastle::AvailableUnitesPrefabsToHire() const {
    PlayerController* owner = Owner.Get();
    RaceOfUnites* race = owner ? owner->RaceOfUnites() : nullptr;
    return race ? race->AvailableUnitesPrefabsToHire() : std::vector<std::string>{};
}

std::vector<std::string> MapCastle::AvailableHeroesSquadsPrefabsToHire() const {
    PlayerController* owner = Owner.Get();
    RaceOfUnites* race = owner ? owner->RaceOfUnites() : nullptr;
    return race ? race->AvailableHeroesSquadsPrefabsToHire() : std::vector<std::string>{};
}

void MapCastle::SetNewOwner(PlayerController* player) {
    // The old owner is removed while Owner still points to him, so this has to come before the
    // assignment. Setting the same player again skips the removal and only places the flag anew.
    if (Owner.Get() != player) RemoveOldOwner();
    Owner = player;
    PlaceFlag(player, FlagPosition);
}

void MapCastle::RemoveOldOwner() {
    if (PlayerController* owner = Owner.Get()) owner->RemoveCastle(this);
    RemoveFlag();
}

bool MapCastle::TrySetCastleToWinner(PlayerController* player) {
    if (!player) return false;
    UniteSquad* hero = HeroUniteSquad.Get();
    UniteSquad* garrison = CastleGarrisonUniteSquad.Get();
    // One living squad, the hero's or the garrison's, is enough to keep the castle. A missing
    // squad counts as beaten, so a castle with neither is free to take.
    if ((hero && hero->IsAlive(true)) || (garrison && garrison->IsAlive(true))) return false;
    // Read before the handover overwrites Owner, as the log entry below names the player who lost
    // the castle, or none if it was already the winner's.
    PlayerController* former = Owner.Get();
    player->AddNewMapCastle(this);
    SetNewOwner(player);
    MapEventLog::CastleTaken(*player, *this, former == player ? nullptr : former);
    if (hero) hero->Clear();
    if (garrison) garrison->Clear();
    return true;
}

// Handles a hero's arrival at the given target, or at the garrison point when there is none. False
// means that the hero is still too far away or that no battle was started; the other outcomes
// count as an arrival dealt with.
bool MapCastle::ReachTo(DrawPath* drawPath, SceneObject* target) {
    SceneObject* point = target ? target : GarrisonPoint.Get();
    if (DistanceTo(drawPath, point) >= REACH_DISTANCE) return false;
    PlayerController* player = drawPath->PlayerController.Get();
    if (!player) return true;
    // One arrival is one visit, also for a hero that stays standing at the gate.
    drawPath->ResetTarget();
    if (Owner.Get() == player) {
        // A hero moves in only while the hero's place is free. ShowToHuman comes afterwards
        // because it compares HeroUniteSquad with this hero's squad to choose its message and
        // screen.
        if (!HeroUniteSquad) drawPath->HeroToGarrison(this);
        if (player->IsMine && !player->IsComputerPlayed()) ShowToHuman(*drawPath);
        if (player->IsComputerPlayed()) player->WaitAndExecute(OWN_CASTLE_EXECUTE_DELAY);
        return true;
    }
    // With no living defender the castle falls without a battle. The hero moves in before the
    // mission is told and before a computer player goes on with its turn.
    if (TrySetCastleToWinner(player)) {
        if (AudioSource* click = GetComponent<AudioSource>()) click->Play();
        drawPath->HeroToGarrison(this);
        // A castle an objective names may just have been taken: the task moves on at once.
        if (MissionController* mission = MissionController::Current()) mission->OnActionIsDone();
        if (player->IsComputerPlayed()) player->WaitAndExecute(PlayerController::EXECUTE_DELAY);
        return true;
    }
    // A hero without a squad has nothing to fight with, so the arrival ends here without a battle.
    if (!drawPath->CurrentUniteSquad()) return true;
    return StartAttack(drawPath);
}

void MapCastle::ShowToHuman(DrawPath& drawPath) {
    MapPresenter* presenter = drawPath.HumanPresenter();
    if (!presenter) return;
    UniteSquad* squad = drawPath.CurrentUniteSquad();
    bool stationed = squad && HeroUniteSquad.Get() == squad;
    // The place is taken by another hero of the player: the two meet at the gate and trade.
    UniteSquad* holder = HeroUniteSquad.Get();
    // A holder with no map hero above it leaves this null; the castle screen then opens with the
    // message for an occupied place.
    DrawPath* other = !stationed && holder ? holder->GetComponentInParent<DrawPath>() : nullptr;
    if (other && other != &drawPath) {
        MainController::UserLog(
            MapEventLog::Format(MainController::LocalString(GARRISON_OCCUPIED_KEY),
                                {MainController::LocalString(Name), MainController::LocalString(other->ShownName())}));
        MainController::DebugLog("\"" + drawPath.Object().Name + "\" meets \"" + other->Object().Name +
                                 "\" at the castle \"" + Name + "\"");
        presenter->OpenTwoHeroes(drawPath, *other);
        return;
    }
    std::string text = MainController::LocalString(stationed ? HERO_IN_GARRISON_KEY : GARRISON_TAKEN_KEY);
    MainController::UserLog(FormatName(text, MainController::LocalString(Name)));
    MainController::DebugLog("\"" + drawPath.Object().Name + "\" " + (stationed ? "moves into" : "stays outside") +
                             " the castle \"" + Name + "\"");
    presenter->OpenCastle(*this);
}

std::string MapCastle::FormatName(const std::string& text, const std::string& name) {
    std::string result = text;
    // Only the first {0} is replaced: "Hero in {0}" with the name "North" becomes "Hero in North".
    // Text without the mark comes back unchanged.
    std::string::size_type at = result.find("{0}");
    if (at != std::string::npos) result.replace(at, 3, name);
    return result;
}

bool MapCastle::StartAttack(DrawPath* attacker) {
    Log::Info("\"" + attacker->Object().Name + "\" attacks the defended castle \"" + Name + "\"");
    attacker->StopMove(false);
    PlayerController* owner = Owner.Get();
    // The owner is asked here as well because a garrison can defend without a map hero, and the
    // human player should still see an attack on his own castle.
    bool withCamera = MapBattle::WithCamera(attacker, nullptr) || (owner && owner->IsMine);
    return CreateBattle(attacker->CurrentUniteSquad(), withCamera);
}

bool MapCastle::CreateBattle(UniteSquad* uniteSquad, bool withCamera) {
    UniteSquad* hero = HeroUniteSquad.Get();
    // A beaten hero still registered here must not defend, so he is treated as absent and the
    // garrison takes over.
    if (hero && !hero->IsAlive(true)) hero = nullptr;
    UniteSquad* garrison = CastleGarrisonUniteSquad.Get();
    UniteSquad* defender = hero ? hero : garrison;
    if (!defender) return false;
    std::string scenePath = BattleController::DefaultBattleScenePrefabPath;
    // The gate scene needs a living hero. If he defends but no gate scene is set, the castle scene
    // is used as long as a garrison squad exists, and the default scene remains when neither case
    // applies.
    if (hero && GatesBattleScenePrefab.IsSet())
        scenePath = GatesBattleScenePrefab.Path;
    else if (garrison && CastleBattleScenePrefab.IsSet())
        scenePath = CastleBattleScenePrefab.Path;
    return MapBattle::Create(*this, _battleController, {uniteSquad, defender, scenePath, withCamera, nullptr});
}

// Like the other sites: the castle may have changed hands, or a hero the mission needs may have
// fallen at its walls.
void MapCastle::DeleteBattle() {
    MapBattle::Return(_battleController.Get());
    if (MissionController* mission = MissionController::Current()) mission->OnActionIsDone();
}

// Returns the money left after the hire. On a refusal or failure the sum comes back unchanged and
// newUniteSquad stays null, so callers can tell a free hire from none by the pointer.
int MapCastle::HireUniteForMoney(int money, const std::string& uniteSquadPrefab, UniteSquad*& newUniteSquad) {
    newUniteSquad = nullptr;
    int price = 0;
    {
        // The preview serves only to read the hero's price. The price is copied out because the
        // hero pointer must not be used once the peek's scope has ended.
        TemplatePeek peek(GetWorld());
        SceneObject* preview = peek.Build(uniteSquadPrefab);
        UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(preview);
        const UniteProperties* hero = nullptr;
        if (squad)
            for (UniteProperties* unit : squad->Object().GetComponentsInChildren<UniteProperties>(true))
                if (unit->IsHero) hero = unit;
        if (!squad || !hero) {
            Log::Warning("castle \"" + Name + "\": \"" + uniteSquadPrefab + "\" is no hero squad; nothing hired");
            return money;
        }
        price = hero->MoneyCostToHireUnite;
    }
    // The exact price is enough: 500 money hires a squad costing 500 and leaves 0, while 499 comes
    // back untouched.
    if (money < price) return money;
    const Transform& at = GarrisonPlace().GetTransform();
    auto created = GetWorld().Instantiate(uniteSquadPrefab, at.Position(), at.Rotation());
    if (!created) {
        Log::Warning("castle \"" + Name + "\": cannot hire \"" + uniteSquadPrefab + "\": " + created.Error());
        return money;
    }
    newUniteSquad = UniteSquad::GetCurrentUniteSquad(*created);
    if (!newUniteSquad) return money;
    newUniteSquad->Init();
    return saturating::Sub(money, price);
}

// Builds a preview of each unit on offer to sort the list by size. An entry that gives no unit
// stays in All but joins neither group, so the groups together can be shorter than All.
MapCastle::HireKinds MapCastle::SortHireList() {
    HireKinds kinds;
    kinds.All = AvailableUnitesPrefabsToHire();
    TemplatePeek peek(GetWorld());
    for (std::size_t i = 0; i < kinds.All.size(); ++i) {
        SceneObject* preview = peek.Build(kinds.All[i]);
        UniteProperties* unit = preview ? preview->GetComponent<UniteProperties>() : nullptr;
        if (!unit) continue;
        if (i == 0) kinds.FirstIsGiant = unit->IsGiant;
        (unit->IsGiant ? kinds.Giants : kinds.NonGiants).push_back(kinds.All[i]);
    }
    return kinds;
}

CastleActions::Outcome MapCastle::HireInto(UniteSquad& squad, const std::string& unitPrefab, int line,
                                           std::vector<int>& free) {
    // The checks come first, so that a position is drawn only for a hire that goes through.
    CastleActions::Cell cell{line, free.empty() ? -1 : free.front()};
    CastleActions::Outcome check = CastleActions::CheckHireUnite(*this, squad, unitPrefab, &cell);
    if (!check) return check;
    cell.Position = DrawFrom(free);
    return CastleActions::HireUnite(*this, squad, unitPrefab, &cell);
}

// Only the cell is random; the unit follows from the line. The front line is filled first with the
// head of the list, and the back line is used once the front has no suitable cell.
CastleActions::Outcome MapCastle::HireRandomUnit(UniteSquad* uniteSquad) {
    if (!uniteSquad) return CastleActions::Refused(CastleActions::Refusals::NoSquad);
    if (!Owner) return CastleActions::Refused(CastleActions::Refusals::NoOwner);
    HireKinds kinds = SortHireList();
    if (kinds.All.empty()) return CastleActions::Refused(CastleActions::Refusals::NothingToHire);
    // A giant heading the list needs a front position with the one behind it free.
    std::vector<int> front = uniteSquad->GetFreePositionsInLine(0, kinds.FirstIsGiant);
    std::vector<int> back = uniteSquad->GetFreePositionsInLine(1, false);
    // With no free cell in either line the first unit of the list hears why it cannot come.
    if (!front.empty() || back.empty()) return HireInto(*uniteSquad, kinds.All.front(), 0, front);
    if (kinds.NonGiants.size() < 2) return CastleActions::Refused(CastleActions::Refusals::NothingToHire);
    // The back line gets the second unit that is no giant. From a list of A, giant G and B, the
    // front gets A and the back gets B.
    return HireInto(*uniteSquad, kinds.NonGiants[1], 1, back);
}

void MapCastle::HireRandomSquad(UniteSquad* uniteSquad) {
    if (!uniteSquad || !Owner) return;
    // The squad needs at least MIN_FREE_PLACES_TO_FILL places left. With 12 places and 9 taken,
    // hiring goes on only if that constant is 3 or less.
    if (uniteSquad->GetMaxCountUnites() < uniteSquad->GetCountEmployedPositions() + MIN_FREE_PLACES_TO_FILL) return;
    HireKinds kinds = SortHireList();
    if (static_cast<int>(kinds.All.size()) < MIN_HIRE_LIST_TO_FILL) return;
    std::vector<int> giantFront = uniteSquad->GetFreePositionsInLine(0, true);
    // Range leaves out its upper end, so this is an even chance of 0 or 1, drawn only when a giant
    // is on offer and a place fits it.
    if (!kinds.Giants.empty() && !giantFront.empty() && Random::Range(0, 2) == 0) {
        HireInto(*uniteSquad, kinds.Giants.front(), 0, giantFront);
    } else {
        // Two of the first unit of the list. A giant heading it (no shipped race's list does) is
        // drawn among the cells a giant fits, and the second one only while the squad has room.
        std::vector<int> front = kinds.FirstIsGiant ? giantFront : uniteSquad->GetFreePositionsInLine(0, false);
        // Both hires draw from the same list, which keeps them on different cells. Their outcomes
        // are not looked at, so a refusal does not stop the hires that follow.
        for (int i = 0; i < 2; ++i) HireInto(*uniteSquad, kinds.All.front(), 0, front);
    }
    if (kinds.NonGiants.size() < 2) return;
    // Asked only after the front hires, since a giant also needs the cell behind it and may have
    // changed what is free here.
    std::vector<int> back = uniteSquad->GetFreePositionsInLine(1, false);
    // Index 0 is left out, so the back line never gets the first non-giant; with three of them the
    // draw is between 1 and 2.
    int index = Random::Range(1, static_cast<int>(kinds.NonGiants.size()));
    HireInto(*uniteSquad, kinds.NonGiants[index], 1, back);
}

void MapCastle::DescribeFields(FieldTable<MapCastle>& table) {
    // The fields shared by map items are registered first, then the castle's own under the given
    // names.
    MapItem::DescribeFields(table);
    table.Field("GarrisonPoint", &MapCastle::GarrisonPoint)
        .Field("GarrisonPrefab", &MapCastle::GarrisonPrefab)
        .Field("SpritePath", &MapCastle::SpritePath)
        .Field("HeroUniteSquad", &MapCastle::HeroUniteSquad)
        .Field("CastleGarrisonUniteSquad", &MapCastle::CastleGarrisonUniteSquad)
        .Field("Inventory", &MapCastle::Inventory)
        .Field("FlagPosition", &MapCastle::FlagPosition, field_ranges::WORLD_POSITION)
        .Field("GatesBattleScenePrefab", &MapCastle::GatesBattleScenePrefab)
        .Field("CastleBattleScenePrefab", &MapCastle::CastleBattleScenePrefab)
        .Field("IsCapitalCity", &MapCastle::IsCapitalCity);
}
