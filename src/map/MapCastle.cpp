#include "map/MapCastle.h"

#include "battle/BattleController.h"
#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapEventLog.h"
#include "map/MapPresenter.h"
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
// Builds templates under an inactive holder, so that their records can be read without waking
// them; the holder and everything under it go at the end of the frame.
class TemplatePeek {
public:
    explicit TemplatePeek(World& world) : _world(world), _holder(world.CreateObject("Template peek")) {
        _holder->SetActive(false);
    }
    ~TemplatePeek() { _world.Destroy(_holder); }
    TemplatePeek(const TemplatePeek&) = delete;
    TemplatePeek& operator=(const TemplatePeek&) = delete;

    // The template's root object, or none (reported) when it cannot be built.
    SceneObject* Build(const std::string& path) {
        auto built = _world.Instantiate(path, _holder);
        if (built) return *built;
        Log::Warning("cannot read template \"" + path + "\": " + built.Error());
        return nullptr;
    }

private:
    World& _world;
    SceneObject* _holder;
};

int DrawFrom(std::vector<int>& free) {
    int index = Random::Range(0, static_cast<int>(free.size()));
    int position = free[index];
    free.erase(free.begin() + index);
    return position;
}
}  // namespace

void MapCastle::Awake() {
    Id = Guid::NewGuid();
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
    if ((hero && hero->IsAlive(true)) || (garrison && garrison->IsAlive(true))) return false;
    PlayerController* former = Owner.Get();
    player->AddNewMapCastle(this);
    SetNewOwner(player);
    MapEventLog::CastleTaken(*player, *this, former == player ? nullptr : former);
    if (hero) hero->Clear();
    if (garrison) garrison->Clear();
    return true;
}

bool MapCastle::ReachTo(DrawPath* drawPath, SceneObject* target) {
    SceneObject* point = target ? target : GarrisonPoint.Get();
    if (DistanceTo(drawPath, point) >= REACH_DISTANCE) return false;
    PlayerController* player = drawPath->PlayerController.Get();
    if (!player) return true;
    // One arrival is one visit, also for a hero that stays standing at the gate.
    drawPath->ResetTarget();
    if (Owner.Get() == player) {
        if (!HeroUniteSquad) drawPath->HeroToGarrison(this);
        if (player->IsMine && !player->IsComputerPlayed()) ShowToHuman(*drawPath);
        if (player->IsComputerPlayed()) player->WaitAndExecute(OWN_CASTLE_EXECUTE_DELAY);
        return true;
    }
    if (TrySetCastleToWinner(player)) {
        if (AudioSource* click = GetComponent<AudioSource>()) click->Play();
        drawPath->HeroToGarrison(this);
        if (player->IsComputerPlayed()) player->WaitAndExecute(PlayerController::EXECUTE_DELAY);
        return true;
    }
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
    std::string::size_type at = result.find("{0}");
    if (at != std::string::npos) result.replace(at, 3, name);
    return result;
}

bool MapCastle::StartAttack(DrawPath* attacker) {
    Log::Info("\"" + attacker->Object().Name + "\" attacks the defended castle \"" + Name + "\"");
    attacker->StopMove(false);
    PlayerController* owner = Owner.Get();
    bool withCamera = MapBattle::WithCamera(attacker, nullptr) || (owner && owner->IsMine);
    return CreateBattle(attacker->CurrentUniteSquad(), withCamera);
}

bool MapCastle::CreateBattle(UniteSquad* uniteSquad, bool withCamera) {
    UniteSquad* hero = HeroUniteSquad.Get();
    if (hero && !hero->IsAlive(true)) hero = nullptr;
    UniteSquad* garrison = CastleGarrisonUniteSquad.Get();
    UniteSquad* defender = hero ? hero : garrison;
    if (!defender) return false;
    std::string scenePath = BattleController::DefaultBattleScenePrefabPath;
    if (hero && GatesBattleScenePrefab.IsSet())
        scenePath = GatesBattleScenePrefab.Path;
    else if (garrison && CastleBattleScenePrefab.IsSet())
        scenePath = CastleBattleScenePrefab.Path;
    return MapBattle::Create(*this, _battleController, {uniteSquad, defender, scenePath, withCamera, nullptr});
}

void MapCastle::DeleteBattle() { MapBattle::Return(_battleController.Get()); }

int MapCastle::HireUniteForMoney(int money, const std::string& uniteSquadPrefab, UniteSquad*& newUniteSquad) {
    newUniteSquad = nullptr;
    int price = 0;
    {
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

bool MapCastle::HireInto(UniteSquad& squad, const std::string& unitPrefab, int line, std::vector<int>& free) {
    PlayerController* owner = Owner.Get();
    if (!owner || free.empty()) return false;
    UniteProperties* unit = nullptr;
    owner->ChangeGoldTo(squad.HireUniteForMoney(owner->Gold(), unitPrefab, unit));
    if (!unit) return false;
    unit->Line = line;
    unit->Position = DrawFrom(free);
    squad.Init();
    return true;
}

bool MapCastle::HireRandomUnit(UniteSquad* uniteSquad) {
    if (!uniteSquad || !Owner) return false;
    HireKinds kinds = SortHireList();
    if (kinds.All.empty()) return false;
    // A giant heading the list needs a front position with the one behind it free.
    std::vector<int> front = uniteSquad->GetFreePositionsInLine(0, kinds.FirstIsGiant);
    if (!front.empty()) return HireInto(*uniteSquad, kinds.All.front(), 0, front);
    std::vector<int> back = uniteSquad->GetFreePositionsInLine(1, false);
    if (back.empty() || kinds.NonGiants.size() < 2) return false;
    return HireInto(*uniteSquad, kinds.NonGiants[1], 1, back);
}

void MapCastle::HireRandomSquad(UniteSquad* uniteSquad) {
    if (!uniteSquad || !Owner) return;
    if (uniteSquad->GetMaxCountUnites() < uniteSquad->GetCountEmployedPositions() + MIN_FREE_PLACES_TO_FILL) return;
    HireKinds kinds = SortHireList();
    if (static_cast<int>(kinds.All.size()) < MIN_HIRE_LIST_TO_FILL) return;
    std::vector<int> giantFront = uniteSquad->GetFreePositionsInLine(0, true);
    if (!kinds.Giants.empty() && !giantFront.empty() && Random::Range(0, 2) == 0) {
        HireInto(*uniteSquad, kinds.Giants.front(), 0, giantFront);
    } else if (!kinds.NonGiants.empty()) {
        // Two of the first soldier of the list: a giant heading the list never takes a soldier's
        // place, where the cell behind it may be taken.
        std::vector<int> front = uniteSquad->GetFreePositionsInLine(0, false);
        for (int i = 0; i < 2; ++i) HireInto(*uniteSquad, kinds.NonGiants.front(), 0, front);
    }
    if (kinds.NonGiants.size() < 2) return;
    std::vector<int> back = uniteSquad->GetFreePositionsInLine(1, false);
    int index = Random::Range(1, static_cast<int>(kinds.NonGiants.size()));
    HireInto(*uniteSquad, kinds.NonGiants[index], 1, back);
}

void MapCastle::DescribeFields(FieldTable<MapCastle>& table) {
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
