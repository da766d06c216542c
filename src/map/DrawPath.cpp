/*
 * Drives a hero on the map from a chosen target to the walk, the arrival and the battle. GoTo and
 * ChooseSeenTarget record the target through GetHitPoint and give its point to SetDestination,
 * which asks the agent for a path or starts the walk. Tick then redraws changed paths, charges the
 * distance walked to CurrentStrokeRange and ends the walk on arrival. The agent's Speed doubles as
 * the walking flag: Run raises it and StopMove clears it. Tick works for the hero its player has
 * selected and pauses while InBattle is set.
 */
#include "map/DrawPath.h"

#include "battle/BattleController.h"
#include "items/Inventory.h"
#include "localization/HeroSounds.h"
#include "map/AiHeroController.h"
#include "map/CameraMove1.h"
#include "map/FogOfWar.h"
#include "map/Item.h"
#include "map/MapBattle.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapEventLog.h"
#include "map/MapGoldMine.h"
#include "map/MapPresenter.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "map/PointIndicator.h"
#include "missions/MissionController.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
const glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 WORLD_FORWARD{0.0f, 0.0f, 1.0f};
const glm::vec3 WORLD_RIGHT{1.0f, 0.0f, 0.0f};
const char* const GROUND_TAG = "Map";

PointIndicator* IndicatorOf(SceneObject* marker) {
    // Accepts null because CreateMarker returns null for a marker that cannot be made.
    return marker ? marker->GetComponentInChildren<PointIndicator>(true) : nullptr;
}

// The items lying in the pile's inventory (none without one).
std::vector<Ref<ItemInventory>> LyingItems(const Item& item) {
    // Returns a copy on purpose: PickUpTarget compares the pile from before the pickup with the
    // pile after it.
    const Inventory* pile = item.GetComponent<Inventory>();
    return pile ? pile->Items : std::vector<Ref<ItemInventory>>{};
}
}  // namespace

// References already set are kept; the searches fill in just the ones that are empty.
void DrawPath::Awake() {
    Id = Guid::NewGuid();
    if (!Agent) Agent = GetComponent<NavAgent>();
    if (!HeroSounds) HeroSounds = GetComponentInChildren<AudioSource>(true);
    _heroSounds = GetComponentInChildren<::HeroSounds>(true);
    if (!SphereCollider) SphereCollider = GetComponent<::SphereCollider>();
    _animator = GetComponentInChildren<Animator>(true);
    _aiHeroController = GetComponentInChildren<::AiHeroController>(true);
    if (NavAgent* agent = Agent.Get()) agent->Speed = 0.0f;
    // Run doubles this value, so a hero walks at speed 10.
    _lastSpeed = 5.0f;
    _lastAgentPosition = GetTransform().Position();
    // The full allowance is the base one raised by the hero unit's Speed effects, which the
    // squad's index recomputes (only while the hero unit lives).
    ResetMaxStrokeRange();
    // The squad below wakes after the hero; its index is needed for the allowance now.
    if (UniteSquad* squad = CurrentUniteSquad()) squad->Init();
    // Must follow Init: the effects raise MaxStrokeRange there, and GetMaxStrokeRange looks at the
    // squad's hero unit.
    CurrentStrokeRange = GetMaxStrokeRange();
    UpdatePath(false);
}

bool DrawPath::IsRunnig() const {
    NavAgent* agent = Agent.Get();
    // A speed above zero means walking, even while the agent is still waiting for its path or has
    // reached the end of it.
    return agent && agent->Speed > 0.0f;
}

UniteSquad* DrawPath::CurrentUniteSquad() {
    // Searched again for as long as the reference is empty, so a squad that appears later is still
    // found.
    if (!_currentUniteSquad) _currentUniteSquad = UniteSquad::GetCurrentUniteSquad(&Object());
    return _currentUniteSquad.Get();
}

bool DrawPath::IsHumanOwned() const {
    ::PlayerController* owner = PlayerController.Get();
    return owner && owner->IsMine;
}

std::optional<int> DrawPath::PlayerGold() const {
    ::PlayerController* owner = PlayerController.Get();
    return owner ? std::optional<int>(owner->Gold()) : std::nullopt;
}

void DrawPath::SetPlayerGold(int gold) {
    if (::PlayerController* owner = PlayerController.Get()) owner->ChangeGoldTo(gold);
}

RaceOfUnites* DrawPath::Race() const {
    ::PlayerController* owner = PlayerController.Get();
    return owner ? owner->RaceOfUnites() : nullptr;
}

void DrawPath::HeroLevelledUp(UniteSquad& squad) {
    MainController* main = MainController::CurrentMainController.Get();
    if (main && IsHumanOwned()) main->TryOpenAvailableEffectsUiController(squad);
}

void DrawPath::UniteProgressed(UniteProperties& unit, UniteProperties* replacement) {
    if (IsHumanOwned()) MainController::LogUniteProgress(unit, replacement);
}

void DrawPath::ResetMaxStrokeRange() { MaxStrokeRange = DefaultMaxStrokeRange; }

// Percentages are taken from the default and not from the raised value, so effects add up in any
// order: with a default of 100, effects of 10 and 20 give 130, not 132.
void DrawPath::AddMaxStrokeRangePercent(float percent) { MaxStrokeRange += DefaultMaxStrokeRange / 100.0f * percent; }

// Null for heroes of other players, so the panels and labels reached through it react to the human
// player's heroes alone.
MapPresenter* DrawPath::HumanPresenter() const { return IsHumanOwned() ? MainController::CurrentPresenter() : nullptr; }

void DrawPath::Tick(float /*dt*/) {
    ::PlayerController* owner = PlayerController.Get();
    if (!owner || owner->TargetMapHero.Get() != this || InBattle) return;
    // A player who is the local one but played by the computer does not count as human here, so
    // its heroes use their vision too.
    bool human = owner->IsMine && !owner->IsComputerPlayed();
    ::AiHeroController* vision = _aiHeroController.Get();
    // An active vision object is the cue to look for a target. A standing hero with steps left
    // tries again each tick until it finds one and walks.
    if (!human && vision && vision->Object().ActiveInHierarchy() && !IsRunnig() && CurrentStrokeRange > 0.0f)
        ChooseSeenTarget();
    CheckPathChange();
    NavAgent* agent = Agent.Get();
    // The drawn path still has several corners but the agent's has run out, so the old markers are
    // cleared.
    if (agent && agent->Corners().size() <= 1 && _cornersPositions.size() > 1 && human) UpdatePath(false);
    SpendAllowance();
    // SpendAllowance can end the walk and call the player's Execute, which may select another
    // hero. The rest of the tick applies just while this hero is still the selected one.
    if (PlayerController.Get() != owner || owner->TargetMapHero.Get() != this) return;
    PickUpTarget(owner);
    bool noPath = !agent || (!agent->HasPath() && !agent->PathPending());
    // A hero with a target object arrives through ReachTo. The end of the path counts as arrival
    // for a human player; a computer player's hero goes to the branch below instead.
    if (ReachTo() || (human && noPath)) {
        // A walk to a spot on the ground that ends beside another of the player's heroes is a meeting.
        const bool walkedToSpot = human && noPath && IsRunnig() && !_lastDestinationTarget;
        // walkedToSpot has to be worked out before this call, which zeroes the speed and forgets
        // the target.
        StopMove(false);
        if (walkedToSpot) MeetHeroNearby();
    } else if (noPath && IsRunnig()) {
        // A computer hero at the end of a path that did not reach its target (an unreachable
        // point, a plain spot): it stops and its player decides again.
        StopMove(false);
        MainController* main = MainController::CurrentMainController.Get();
        // The player decides again just while it is the one whose turn is running.
        if (main && main->TargetPlayerController.Get() == owner && owner->IsComputerPlayed()) owner->WaitAndExecute();
    }
}

void DrawPath::PickUpTarget(::PlayerController* owner) {
    Item* item = _curentTarget.Get();
    Inventory* inventory = item ? GetComponent<Inventory>() : nullptr;
    if (!inventory) return;
    // Taken before TryGetItem, which may empty the pile.
    const std::vector<Ref<ItemInventory>> lying = LyingItems(*item);
    // False leaves everything as it is: the hero walks on and the next tick tries again.
    if (!inventory->TryGetItem(item)) return;
    if (MissionController* mission = MissionController::Current(); mission && owner->IsMine)
        mission->ItemPickedUp(item->Object());
    const std::vector<Ref<ItemInventory>> left = LyingItems(*item);
    std::vector<std::string> taken;
    // What lay there before and is gone now was taken: from A, B, C with B left, the message names
    // A and C.
    for (const Ref<ItemInventory>& entry : lying)
        if (entry && std::find(left.begin(), left.end(), entry) == left.end()) taken.push_back(entry->Name);
    MapEventLog::ItemsFound(*this, taken, std::any_of(left.begin(), left.end(), [](const auto& e) { return bool(e); }));
    // The walk and the item target are cleared before Execute, since a computer player may choose
    // its next target inside that call.
    StopMove(false);
    _curentTarget.Reset();
    if (owner->IsComputerPlayed()) owner->Execute(true);
}

void DrawPath::SetCurentTarget(Item* item) { _curentTarget = item; }

bool DrawPath::ChooseSeenTarget() {
    ::AiHeroController* vision = _aiHeroController.Get();
    if (!vision) return false;
    auto active = [](const auto& entry) { return entry && entry->Object().ActiveInHierarchy(); };
    SceneObject* target = nullptr;
    Item* item = nullptr;
    // The roll decides just whether a visible hero is chased. If it fails, squads, items and
    // guarded catacombs are tried in that order; if they offer nothing either, Tick rolls again on
    // its next run.
    int r = Random::Range(0, 100);
    auto hero = std::find_if(vision->Heroes.begin(), vision->Heroes.end(), active);
    auto squad = std::find_if(vision->MapUnites.begin(), vision->MapUnites.end(), active);
    auto found = std::find_if(vision->Items.begin(), vision->Items.end(), active);
    if (r < CHASE_HERO_PERCENT && hero != vision->Heroes.end()) {
        target = &(*hero)->Object();
    } else if (squad != vision->MapUnites.end()) {
        // Squads are not subject to the roll, so an active one in view goes before items and
        // catacombs.
        target = &(*squad)->Object();
    } else if (!_curentTarget && found != vision->Items.end()) {
        // An item is taken just when the hero is not already after another one.
        item = found->Get();
        target = &item->Object();
    } else {
        for (const Ref<::MapCatacombs>& catacombs : vision->MapCatacombs)
            if (catacombs && catacombs->IsGuarded()) {
                target = &catacombs->Object();
                break;
            }
    }
    if (!target) return false;
    glm::vec3 destination = GetHitPoint(target);
    // Null for anything but an item, which also drops an earlier item target.
    _curentTarget = item;
    SetDestination(destination, true);
    return true;
}

void DrawPath::GoTo(SceneObject& hit, const glm::vec3& point) {
    if (MapPresenter* presenter = HumanPresenter()) {
        // The labels of the previous target are hidden before GetHitPoint, which may show those of
        // the new one.
        presenter->SquadTargeted(nullptr, false);
        presenter->CatacombsTargeted(nullptr);
    }
    if (hit.Tag == GROUND_TAG) {
        GoToGround(point);
        return;
    }
    glm::vec3 destination = GetHitPoint(&hit);
    // Null when something other than an item was hit, so an earlier item is no longer picked up on
    // the way.
    _curentTarget = hit.GetComponentInParent<Item>();
    SetDestination(destination, false);
}

void DrawPath::GoToGround(const glm::vec3& point) {
    // Remembered because a spot on the ground has no object: UpdatePath falls back to this point
    // when it asks for the path again.
    LastHitPoint = point;
    // With both targets gone ReachTo answers false, and the walk ends where the path ends.
    _lastDestinationTarget.Reset();
    _lastDestinationTarget2.Reset();
    _curentTarget.Reset();
    SetDestination(point, false);
}

std::optional<glm::vec3> DrawPath::PathEnd() const {
    const NavAgent* agent = Agent.Get();
    // Markers must exist too, so there is no path end during a walk, when Run has cleared them.
    if (_points.empty() || !agent || agent->Corners().empty()) return std::nullopt;
    return agent->Corners().back();
}

void DrawPath::ConfirmPath() {
    if (PathEnd() && CurrentStrokeRange > 0.0f) Run();
}

DrawPath* DrawPath::HeroToMeet() {
    ::PlayerController* owner = PlayerController.Get();
    if (!owner) return nullptr;
    // Takes the first hero within reach in list order, not the nearest.
    for (const Ref<DrawPath>& entry : owner->MapHeroes) {
        DrawPath* other = entry.Get();
        if (!other || other == this || !other->Object().ActiveInHierarchy() || other->InBattle) continue;
        // A hero standing in a castle is met at its gate (MapCastle).
        if (other->StationedCastle()) continue;
        if (glm::distance(GetTransform().Position(), other->GetTransform().Position()) < REACH_HERO_DISTANCE)
            return other;
    }
    return nullptr;
}

void DrawPath::MeetHeroNearby() {
    DrawPath* other = HeroToMeet();
    MapPresenter* presenter = HumanPresenter();
    if (!other || !presenter) return;
    MainController::UserLog(MapEventLog::Format(
        MainController::LocalString(MEETS_KEY),
        {MainController::LocalString(ShownName()), MainController::LocalString(other->ShownName())}));
    MainController::DebugLog("\"" + Object().Name + "\" meets \"" + other->Object().Name + "\"");
    presenter->OpenTwoHeroes(*this, *other);
}

std::string DrawPath::ShownName() {
    if (!Name.empty()) return Name;
    UniteSquad* squad = CurrentUniteSquad();
    if (!squad) return "";
    // The map hero's own name comes first, then that of the hero unit in its squad; an empty
    // string means neither was found.
    for (UniteProperties* unit : squad->Object().GetComponentsInChildren<UniteProperties>())
        if (unit->IsHero) return unit->Name;
    return "";
}

MapCastle* DrawPath::StationedCastle() {
    MapCastle* castle = LastCastle.Get();
    UniteSquad* squad = CurrentUniteSquad();
    // LastCastle stays set after the hero has left, so the castle must also name this squad as the
    // one standing in it.
    return castle && squad && castle->HeroUniteSquad.Get() == squad ? castle : nullptr;
}

void DrawPath::CheckPathChange() {
    NavAgent* agent = Agent.Get();
    if (!agent) return;
    const std::string& error = agent->LastError();
    // The error is compared with the last one, so a path that keeps failing the same way is logged
    // once and not on every tick.
    if (!error.empty() && error != _lastNavigationError)
        Log::Warning("hero \"" + Object().Name + "\": no path: " + error);
    // An empty error is stored as well, so the same failure after a good path is reported again.
    _lastNavigationError = error;
    const auto& corners = agent->Corners();
    if (corners.empty()) {
        // A path that comes back to the same end is a new path to draw.
        if (!agent->PathPending()) _hasAgentPoint = false;
        return;
    }
    // A path is known by its end point: corners that change along the way while the end stays do
    // not trigger a redraw.
    if (_hasAgentPoint && corners.back() == _agentPoint) return;
    glm::vec3 last = corners.back();
    if (IsHumanOwned()) {
        UpdatePath(false);
        if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->TargetLabelsShown();
    }
    // Remembered for other players' heroes as well, although nothing is drawn for them.
    _agentPoint = last;
    _hasAgentPoint = true;
}

void DrawPath::SpendAllowance() {
    glm::vec3 position = GetTransform().Position();
    if (!IsRunnig()) {
        // The mark follows a standing hero, so a shift made while it stands is not charged to the
        // next walk.
        _lastAgentPosition = position;
        return;
    }
    ::PlayerController* owner = PlayerController.Get();
    if (::HeroSounds* sounds = _heroSounds.Get())
        sounds->PlayRun();
    else if (AudioSource* sound = HeroSounds.Get(); sound && !sound->IsPlaying())
        sound->Play();
    // The camera follows the human player's heroes, and another player's hero only where the
    // human player can see it (outside the fog).
    FogOfWar* fog = FogOfWar::Instance.Get();
    // Tick returns early without an owner, so owner is not null here.
    bool inSight = owner->IsMine || !fog || fog->IsClearAt(position);
    if (CameraMove1* camera = owner->MainCameraMove.Get(); camera && inSight) camera->SetTarget(&Object());
    if (position == _lastAgentPosition) return;
    // Charged by the straight distance since the last tick. The last step can overspend: 0.3 left
    // and 0.4 walked leaves -0.1, which is why the tests ask for more than zero.
    CurrentStrokeRange -= glm::distance(position, _lastAgentPosition);
    _lastAgentPosition = position;
    SetUiSteps();
    if (CurrentStrokeRange > 0.0f) return;
    bool human = owner->IsMine;
    MainController* main = MainController::CurrentMainController.Get();
    if (MapPresenter* presenter = human && main ? main->Presenter() : nullptr) {
        // The end of turn is hinted at when no hero of the player has steps left, not when this
        // one alone has run out.
        bool allSpent = true;
        for (const auto& hero : owner->MapHeroes)
            if (hero && hero->CurrentStrokeRange > 0.0f) allSpent = false;
        if (allSpent) presenter->EndTurnPulse(true);
    }
    // A human player's hero keeps its target and shows the rest of its path for the next turn;
    // another player's hero forgets the target.
    StopMove(human);
    ::PlayerController* acting = main ? main->TargetPlayerController.Get() : nullptr;
    if (acting && acting->IsComputerPlayed()) {
        // Last in its branch, because the computer player may give orders to this or another hero
        // from inside the call.
        owner->Execute(true);
    } else if (!human) {
        CurrentStrokeRange = MaxStrokeRange;
    }
}

void DrawPath::SetDestination(const glm::vec3& point, bool immediatelyRun) {
    NavAgent* agent = Agent.Get();
    if (!agent) {
        if (_reported.insert("agent").second)
            Log::Error("hero \"" + Object().Name + "\" has no NavAgent: it cannot walk");
        return;
    }
    // Measured against the agent's old destination. Choosing nearly the same point again while a
    // path exists confirms it and starts the walk; a different point just shows the new path.
    float d = glm::distance(agent->Destination(), point);
    if (immediatelyRun && CurrentStrokeRange > 0.0f) {
        agent->SetDestination(point);
        // Run checks InBattle when the delay is over, so a battle that begins in between keeps the
        // hero where it is.
        GetWorld().After(*this, RUN_DELAY, [this] { Run(); });
        return;
    }
    // A destination that is no finite point is never the same one: it asks for a path, and fails.
    if (!(d <= SAME_DESTINATION_DISTANCE) || !agent->HasPath()) {
        agent->SetDestination(point);
        // Stopping forgets the target; the one just chosen is the hero's new target.
        Ref<SceneObject> target = _lastDestinationTarget;
        // Choosing a new destination in mid-walk halts the hero, so the human player has to
        // confirm the new path before it moves on.
        StopMove(false);
        _lastDestinationTarget = target;
        return;
    }
    if (CurrentStrokeRange > 0.0f) Run();
}

void DrawPath::Run() {
    NavAgent* agent = Agent.Get();
    if (InBattle || !agent) return;
    agent->Speed = 2.0f * _lastSpeed;
    UniteSquad* squad = CurrentUniteSquad();
    if (squad) squad->InCastle = false;
    // LastCastle is not cleared on leaving, so this block also runs on later walks; the marker is
    // gone by then and the steps have nothing left to undo.
    if (MapCastle* castle = LastCastle.Get()) {
        if (SceneObject* marker = CastleGarrison.Get()) GetWorld().Destroy(marker);
        CastleGarrison.Reset();
        SwitchHeroMeshesEnabled(true);
        // The castle is released just if it still holds this squad, so a hero who moved in later
        // is not pushed out.
        if (squad && castle->HeroUniteSquad.Get() == squad) castle->HeroUniteSquad.Reset();
    }
    if (Animator* animator = _animator.Get()) animator->SetBool("Run", true);
    // The dashes and markers go when the walk starts; StopMove draws what is left of the path if
    // it is asked to.
    ClearMapPath();
    FogOfWar::SetUpdateFlagToInstance(true);
}

void DrawPath::StopMove(bool updatePath) {
    // A standing hero is left entirely alone, so its target and its drawn path survive the call.
    if (!IsRunnig()) return;
    // IsRunnig has just proved that there is an agent, so no null test follows.
    NavAgent* agent = Agent.Get();
    agent->Speed = 0.0f;
    // Clears the motion left in the agent, so the hero stops on the spot.
    agent->SetVelocity(glm::vec3(0.0f));
    if (::HeroSounds* sounds = _heroSounds.Get())
        sounds->StopRun();
    else if (AudioSource* sound = HeroSounds.Get())
        sound->Stop();
    // Stopping without a redraw ends the errand. With updatePath the target is kept, so the walk
    // can go on later.
    if (!updatePath) _lastDestinationTarget.Reset();
    if (Animator* animator = _animator.Get()) animator->SetBool("Run", false);
    if (updatePath && IsHumanOwned()) UpdatePath(false);
    FogOfWar::SetUpdateFlagToInstance(false);
}

glm::vec3 DrawPath::GetHitPoint(SceneObject* object) {
    // Two references are kept: this one is the object that ReachTo walks up to, the second is the
    // map item that decides the finish marker. The branches below narrow both, and the first
    // matching component wins.
    _lastDestinationTarget = object;
    if (!object) {
        _lastDestinationTarget2.Reset();
        return GetTransform().Position();
    }
    if (DrawPath* hero = object->GetComponentInParent<DrawPath>()) {
        _lastDestinationTarget2 = hero;
        // Whatever part of the hero was hit, the target becomes the hero's own object.
        _lastDestinationTarget = &hero->Object();
        return hero->GetTransform().Position();
    }
    if (MapUnite* squad = object->GetComponentInParent<MapUnite>()) {
        _lastDestinationTarget2 = squad;
        if (MapPresenter* presenter = HumanPresenter()) presenter->SquadTargeted(squad, false);
        return object->GetTransform().Position();
    }
    if (Item* item = object->GetComponentInParent<Item>()) {
        _lastDestinationTarget2 = item;
        return object->GetTransform().Position();
    }
    if (MapCastle* castle = object->GetComponentInParent<MapCastle>()) {
        if (SceneObject* garrisonPoint = castle->GarrisonPoint.Get()) {
            // The hero walks to the garrison point, not to the middle of the castle. A castle
            // without one falls through to the checks below.
            _lastDestinationTarget = garrisonPoint;
            _lastDestinationTarget2 = castle;
            return garrisonPoint->GetTransform().Position();
        }
    }
    if (MapCatacombs* catacombs = object->GetComponentInParent<MapCatacombs>()) {
        if (SceneObject* gates = catacombs->GatesPoint.Get()) {
            _lastDestinationTarget = gates;
            _lastDestinationTarget2 = catacombs;
            // Searched catacombs can still be walked to; they merely get another label and a
            // message.
            if (!catacombs->IsGuarded()) {
                Log::Info(MainController::LocalString("Катакомбы уже кто-то обследовал"));
                if (MapPresenter* presenter = HumanPresenter()) presenter->CatacombsTargeted(catacombs);
            } else if (MapPresenter* presenter = HumanPresenter()) {
                presenter->GuardsTargeted(*catacombs, false);
            }
            return gates->GetTransform().Position();
        }
    }
    if (MapShop* shop = object->GetComponentInParent<MapShop>()) {
        _lastDestinationTarget2 = shop;
        return object->GetTransform().Position();
    }
    if (MapGoldMine* mine = object->GetComponentInParent<MapGoldMine>()) {
        _lastDestinationTarget2 = mine;
        return object->GetTransform().Position();
    }
    // Anything else can still be walked to, but it has no map item, so the default finish marker
    // is used.
    _lastDestinationTarget2.Reset();
    return object->GetTransform().Position();
}

float DrawPath::GetMaxStrokeRange() {
    UniteSquad* squad = CurrentUniteSquad();
    UniteProperties* hero = squad ? squad->Hero.Get() : nullptr;
    // A squad whose hero unit has fallen moves half as far: 50 instead of 100. A squad without a
    // hero unit keeps the full range.
    if (hero && !hero->IsAlive(true)) return MaxStrokeRange / 2.0f;
    return MaxStrokeRange;
}

void DrawPath::RestoreHeroSteps(float percents) {
    // The share is taken of the range after that halving: 50 percent of 80 gives 40, and 20 with a
    // fallen hero unit.
    CurrentStrokeRange = percents / 100.0f * GetMaxStrokeRange();
    MainController* main = MainController::CurrentMainController.Get();
    ::PlayerController* acting = main ? main->TargetPlayerController.Get() : nullptr;
    // Path and step display belong to the selected hero of the player whose turn it is; for other
    // heroes just the number changes.
    if (!acting || acting->TargetMapHero.Get() != this) return;
    if (IsHumanOwned()) UpdatePath(false);
    SetUiSteps();
}

void DrawPath::SetUiSteps() {
    ::PlayerController* owner = PlayerController.Get();
    if (owner && owner->IsMine && owner->TargetMapHero.Get() == this) owner->SetUiSteps();
}

void DrawPath::UpdatePath(bool setLastDest) {
    NavAgent* agent = Agent.Get();
    // DrawCorners measures its first corner from here. A corner at the hero's feet therefore
    // counts as far, and gets a place in the lists, just when FIRST_POINT_OFFSET is larger than
    // Distance.
    _lastPoint = GetTransform().Position() + WORLD_FORWARD * FIRST_POINT_OFFSET;
    ClearMapPath();
    // ClearMapPath has just hidden the label, so it is shown again for a squad that is still the
    // target.
    if (auto* squad = dynamic_cast<MapUnite*>(_lastDestinationTarget2.Get()); setLastDest && squad) {
        if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->SquadTargeted(squad, true);
    }
    if (auto* catacombs = dynamic_cast<MapCatacombs*>(_lastDestinationTarget2.Get());
        setLastDest && catacombs && catacombs->IsGuarded()) {
        if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->GuardsTargeted(*catacombs, true);
    }
    if (setLastDest && agent) {
        // The target's present position is used, so a target that has moved is followed. Without
        // one the last ground point serves, and a point of zero counts as none.
        if (SceneObject* target = _lastDestinationTarget.Get())
            agent->SetDestination(target->GetTransform().Position());
        else if (LastHitPoint != glm::vec3(0.0f))
            agent->SetDestination(LastHitPoint);
    }
    Draw();
}

void DrawPath::WaitAndUpdatePath(bool setLastDest) {
    GetWorld().After(*this, UPDATE_PATH_DELAY, [this, setLastDest] { UpdatePath(setLastDest); });
}

void DrawPath::ClearMapPath() {
    if (MapPresenter* presenter = HumanPresenter()) presenter->SquadLabelHidden();
    World& world = GetWorld();
    for (auto& marker : _points)
        if (SceneObject* object = marker.Get()) world.Destroy(object);
    for (auto& dash : _lines)
        if (SceneObject* object = dash.Get()) world.Destroy(object);
    // The three lists are emptied together, because marker and corner with the same index belong
    // to each other.
    _points.clear();
    _lines.clear();
    _cornersPositions.clear();
}

void DrawPath::Draw() {
    NavAgent* agent = Agent.Get();
    if (!agent || !agent->HasPath()) return;
    // Index of the first corner beyond the hero's steps, or -1 when the whole path is within
    // reach; DrawCorners sets it and DrawLines reads it.
    int firstOut = -1;
    DrawCorners(firstOut);
    if (Line.IsSet()) DrawLines(firstOut);
}

void DrawPath::DrawCorners(int& firstOut) {
    const std::vector<glm::vec3> corners = Agent->Corners();
    bool attack = false;
    const TemplateRef finish = GetFinishPointPrefab(attack);
    float sum = 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Corners too close to the one before get no marker, and that holds for the last corner as
        // well.
        if (!IsDistance(corners[i])) continue;
        glm::vec3 p = corners[i] + glm::vec3(0.0f, Height, 0.0f);
        _cornersPositions.push_back(p);
        bool isLast = i + 1 == corners.size();
        SceneObject* marker =
            isLast ? CreateMarker(finish, "finish", p, NO_ROTATION) : CreateMarker(Point, "corner", p, NO_ROTATION);
        // A null marker is stored too, so _points and _cornersPositions keep the same indexes.
        _points.emplace_back(marker);
        int k = static_cast<int>(_points.size()) - 1;
        // The sum is the path length up to this corner. With legs of 4, 3 and 5 and 8 steps left,
        // the corners lie at 4, 7 and 12, so corner 3 is the first out of reach.
        if (k > 0) sum += glm::distance(_cornersPositions[k - 1], p);
        PointIndicator* indicator = IndicatorOf(marker);
        if (isLast && attack && indicator) SetMaterial(marker, indicator->RedMaterial);
        // The first corner's marker is hidden but keeps its place in the list.
        if (k == 0 && marker) marker->SetActive(false);
        if (!indicator) continue;
        indicator->SetOwner(this);
        indicator->PointIndex = k;
        // Corner 0 has a length of zero, so it counts as beyond just when no steps are left at
        // all.
        bool beyond = k == 0 ? CurrentStrokeRange <= 0.0f : CurrentStrokeRange < sum;
        if (!beyond) continue;
        // Set after the red of an attack, so a finish that cannot be reached this turn is white.
        SetMaterial(marker, WhiteMaterial);
        indicator->NoStepsForThis = true;
        if (firstOut == -1) firstOut = k;
    }
}

void DrawPath::DrawLines(int firstOut) {
    // Written as a negation so that a NaN is turned away along with zero and negative values; the
    // division below needs a real distance.
    if (!(MinPointDistance > 0.0f)) {
        if (_reported.insert("MinPointDistance").second)
            Log::Warning("hero \"" + Object().Name + "\": MinPointDistance " + std::to_string(MinPointDistance) +
                         " is not above 0; its path is drawn without dashes");
        return;
    }
    float acc = 0.0f;  // path length up to the current segment
    int lastCount = -1;
    for (std::size_t j = 0; j + 1 < _cornersPositions.size(); ++j) {
        glm::vec3 a = _cornersPositions[j];
        glm::vec3 b = _cornersPositions[j + 1];
        float length = glm::distance(a, b);
        // Halves go to the even neighbour; past MAX_DASHES on the whole path, no more are drawn.
        const double wanted = std::nearbyint(static_cast<double>(length) / MinPointDistance) - 1.0;
        const int room = MAX_DASHES - static_cast<int>(_lines.size());
        if (wanted > room && _reported.insert("MAX_DASHES").second)
            Log::Warning("hero \"" + Object().Name + "\": its path needs more than " + std::to_string(MAX_DASHES) +
                         " dashes (MinPointDistance " + std::to_string(MinPointDistance) + "); the rest are not drawn");
        // Limited while still a double, so a huge value is cut to the room left before the cast
        // could overflow; a NaN ends as 0.
        const int count = wanted > room ? room : wanted > 0.0 ? static_cast<int>(wanted) : 0;
        // The segment leading to the first corner out of reach still passes; its dashes are judged
        // one by one below.
        bool reachable = firstOut == -1 || static_cast<int>(j) < firstOut;
        if (count > 0) {
            // A count above zero means that the segment has a length, so normalize does not divide
            // by zero. The dash's x axis is turned along the segment.
            glm::quat rotation = glm::rotation(WORLD_RIGHT, glm::normalize(a - b));
            for (int t = 1; t <= count; ++t) {
                glm::vec3 position = a + (b - a) * (static_cast<float>(t) / static_cast<float>(count + 1));
                SceneObject* dash = CreateMarker(Line, "dash", position, rotation);
                // The template failed, and the next dashes would use the same one, so drawing ends
                // here.
                if (!dash) return;
                _lines.emplace_back(dash);
                PointIndicator* indicator = IndicatorOf(dash);
                if (!indicator) continue;
                indicator->SetOwner(this);
                indicator->PointIndex = static_cast<int>(j) + 1;
                indicator->LineIndex = static_cast<int>(_lines.size()) - 1;
                // One past the dash just added. The corner that ends the segment gets this number,
                // so it points at the first dash behind it: after dashes 0 to 3 the corner holds
                // 4.
                lastCount = static_cast<int>(_lines.size());
                // Compares the steps left with the path length up to this dash: with 8 steps and 7
                // walked before the segment, dashes up to 1 unit into it keep their colour.
                if (!reachable || CurrentStrokeRange < acc + glm::distance(a, position)) {
                    SetMaterial(dash, WhiteMaterial);
                    indicator->NoStepsForThis = true;
                }
            }
        }
        if (lastCount >= 0)
            if (PointIndicator* corner = IndicatorOf(_points[j + 1].Get())) corner->LineIndex = lastCount;
        acc += length;
    }
}

bool DrawPath::IsUsable(const TemplateRef& marker) {
    if (!marker.IsSet() || _missingTemplates.count(marker.Path)) return false;
    if (GetWorld().GetContent().Template(marker.Path)) return true;
    // Remembered by path, so a missing template is reported once and markers of it are skipped
    // from then on.
    _missingTemplates.insert(marker.Path);
    Log::Error("hero \"" + Object().Name + "\": path marker template \"" + marker.Path +
               "\" is missing; markers of it are not drawn");
    return false;
}

const TemplateRef& DrawPath::OrDefaultFinishPoint(const TemplateRef& marker) {
    return IsUsable(marker) ? marker : DefaultFinishPoint;
}

SceneObject* DrawPath::CreateMarker(const TemplateRef& marker, const std::string& role, const glm::vec3& position,
                                    const glm::quat& rotation) {
    if (!marker.IsSet()) {
        // The role is the key, so each kind of marker is complained about once for a hero, however
        // often its path is drawn.
        if (_reported.insert(role).second)
            Log::Warning("hero \"" + Object().Name + "\" has no " + role + " marker template; its path shows none");
        return nullptr;
    }
    if (!IsUsable(marker)) return nullptr;
    auto created = GetWorld().Instantiate(marker.Path, position, rotation);
    if (!created) {
        // A template that exists but cannot be created is treated as missing afterwards and is not
        // tried again.
        _missingTemplates.insert(marker.Path);
        Log::Error("hero \"" + Object().Name + "\": path marker: " + created.Error() + "; markers of it are not drawn");
        return nullptr;
    }
    return *created;
}

// Picks the marker by the kind of map item targeted. attack tells DrawCorners to paint it red, and
// a special marker that is unset or missing is replaced by the default one.
const TemplateRef& DrawPath::GetFinishPointPrefab(bool& attack) {
    attack = false;
    MapItem* target = _lastDestinationTarget2.Get();
    if (!target) return DefaultFinishPoint;
    if (auto* hero = dynamic_cast<DrawPath*>(target)) {
        // Heroes of the same player and hidden heroes are no enemies to mark.
        if (hero->PlayerController.Get() == PlayerController.Get() || !hero->Object().ActiveInHierarchy())
            return DefaultFinishPoint;
        attack = true;
        return OrDefaultFinishPoint(MapUniteFinishPoint);
    }
    if (auto* squad = dynamic_cast<MapUnite*>(target)) {
        if (!squad->Object().ActiveInHierarchy()) return DefaultFinishPoint;
        attack = true;
        return OrDefaultFinishPoint(MapUniteFinishPoint);
    }
    if (auto* item = dynamic_cast<Item*>(target))
        return item->Object().ActiveInHierarchy() ? OrDefaultFinishPoint(ItemFinishPoint) : DefaultFinishPoint;
    if (auto* castle = dynamic_cast<MapCastle*>(target)) {
        if (castle->IsMine()) return OrDefaultFinishPoint(MyCastleFinishPoint);
        attack = true;
        return OrDefaultFinishPoint(ForeignCastleFinishPoint);
    }
    if (dynamic_cast<MapCatacombs*>(target)) {
        attack = true;
        return OrDefaultFinishPoint(CatacombsFinishPoint);
    }
    if (dynamic_cast<MapShop*>(target)) return OrDefaultFinishPoint(ShopFinishPoint);
    if (auto* mine = dynamic_cast<MapGoldMine*>(target)) {
        if (mine->IsMine()) return DefaultFinishPoint;
        attack = true;
        return OrDefaultFinishPoint(GoldMinePoint);
    }
    return DefaultFinishPoint;
}

bool DrawPath::IsDistance(const glm::vec3& point) {
    bool far = glm::distance(_lastPoint, point) > Distance;
    // Moves on even when the point was too close, so each corner is compared with its direct
    // predecessor. The call has this side effect and belongs once to each corner, in path order.
    _lastPoint = point;
    return far;
}

void DrawPath::SetAttackMaterialForPath(PointIndicator* indicator) {
    if (!indicator || indicator->PointIndex < 0) return;
    for (auto& marker : _points) {
        PointIndicator* corner = IndicatorOf(marker.Get());
        // Paints from the touched marker to the end of the path and leaves out what the hero
        // cannot reach this turn, which stays white.
        if (corner && !corner->NoStepsForThis && corner->PointIndex >= indicator->PointIndex)
            SetMaterial(marker.Get(), indicator->RedMaterial);
    }
    if (indicator->LineIndex < 0) return;
    for (auto& dash : _lines) {
        PointIndicator* line = IndicatorOf(dash.Get());
        if (line && !line->NoStepsForThis && line->LineIndex >= indicator->LineIndex)
            SetMaterial(dash.Get(), indicator->RedMaterial);
    }
}

void DrawPath::SetMaterial(SceneObject* object, const Material& material) {
    if (!object) return;
    for (MeshRenderer* mesh : object->GetComponentsInChildren<MeshRenderer>(true)) mesh->SetMaterial(material);
}

bool DrawPath::ReachTo() {
    SceneObject* target = _lastDestinationTarget.Get();
    if (!target) return false;
    // The target's map item decides whether the hero has arrived and what happens then; an object
    // without one counts as reached by distance alone.
    if (MapItem* item = target->GetComponentInParent<MapItem>()) return item->ReachTo(this, target);
    return ReachToPosition(target->GetTransform().Position());
}

bool DrawPath::ReachToPosition(const glm::vec3& point) const {
    return glm::distance(GetTransform().Position(), point) < REACH_POSITION_DISTANCE;
}

bool DrawPath::ReachTo(DrawPath* drawPath, SceneObject* target) {
    // This hero is the one being reached and drawPath is the one walking.
    if (!drawPath || DistanceTo(drawPath, &Object()) >= REACH_HERO_DISTANCE) return false;
    if (target == &drawPath->Object()) {
        drawPath->ResetTarget();
        return true;
    }
    // Two heroes without a player compare equal here as well and do not fight.
    if (PlayerController.Get() == drawPath->PlayerController.Get()) {
        Log::Info(MainController::LocalString("Дошли до союзного героя."));
        drawPath->ResetTarget();
        // The exchange panel opens just if the walker was heading for this hero, not for something
        // else near it.
        if (target && target->GetComponentInParent<DrawPath>() == this)
            if (MapPresenter* presenter = drawPath->HumanPresenter()) presenter->OpenTwoHeroes(*drawPath, *this);
        return true;
    }
    UniteSquad* walking = drawPath->CurrentUniteSquad();
    if (!walking) return false;
    return DefendAgainst(walking, MapBattle::WithCamera(this, drawPath));
}

bool DrawPath::DefendAgainst(UniteSquad* attacker, bool withCamera) {
    UniteSquad* own = CurrentUniteSquad();
    if (!own || !own->InCastle) return CreateBattle(attacker, withCamera);
    // A garrisoned hero is defended by its castle. The answer is false even if the castle begins a
    // battle, so it tells merely whether this hero created one.
    if (MapCastle* castle = LastCastle.Get()) castle->CreateBattle(attacker, withCamera);
    return false;
}

DrawPath* DrawPath::CarrierOf(const Collider& collider) { return collider.Object().GetComponent<DrawPath>(); }

void DrawPath::OnTriggerEnter(Collider& other) {
    // Only what enters the contact sphere counts, not what touches the hero's other colliders.
    ::SphereCollider* sphere = SphereCollider.Get();
    if (!sphere || !sphere->IsActiveAndEnabled() || !sphere->Overlaps(other)) return;
    // A path marker of another player's hero has come within this hero's sphere: its owner's path
    // turns red from that marker on, a warning that the way leads into a fight.
    if (PointIndicator* marker = other.GetComponent<PointIndicator>()) {
        DrawPath* owner = marker->Owner();
        _otherDrawPath = owner;
        if (!owner || owner == this || owner->PlayerController.Get() == PlayerController.Get()) return;
        // A path whose hero has no steps left keeps its colours.
        if (owner->CurrentStrokeRange > 0.0f) owner->SetAttackMaterialForPath(marker);
        return;
    }
    DrawPath* hero = CarrierOf(other);
    _otherDrawPath = hero;
    if (!hero || hero == this || hero->PlayerController.Get() == PlayerController.Get()) return;
    CheckDistanceForOtherHeroes();
}

void DrawPath::CheckDistanceForOtherHeroes() {
    DrawPath* other = _otherDrawPath.Get();
    // Contact alone starts nothing; the other hero must be walking, and it becomes the attacker.
    if (!other || !other->IsRunnig()) return;
    if (glm::distance(GetTransform().Position(), other->GetTransform().Position()) >= CONTACT_BATTLE_DISTANCE) return;
    UniteSquad* runner = other->CurrentUniteSquad();
    if (!runner) return;
    // Both heroes halt before the battle is created, and with true they keep their targets.
    StopMove(true);
    other->StopMove(true);
    DefendAgainst(runner, MapBattle::WithCamera(this, other));
}

void DrawPath::ProcessBattleStart(SceneObject* target) {
    InBattle = true;
    // The price of a battle stops at zero, so a hero with few steps left can still fight.
    CurrentStrokeRange = std::max(0.0f, CurrentStrokeRange - MapBattle::STROKE_COST);
    SetUiSteps();
    // Along one axis: a step away from a target farther than STEP_BACK_MIN_GAP, none otherwise.
    auto away = [](float gap) {
        if (gap > MapBattle::STEP_BACK_MIN_GAP) return -MapBattle::STEP_BACK;
        if (gap < -MapBattle::STEP_BACK_MIN_GAP) return MapBattle::STEP_BACK;
        return 0.0f;
    };
    // Without a target the step goes along negative x.
    glm::vec3 step{-MapBattle::STEP_BACK, 0.0f, 0.0f};
    if (target) {
        glm::vec3 d = target->GetTransform().Position() - GetTransform().Position();
        // Each axis is judged alone: a target far off in x but level in z pushes the hero back
        // along x and leaves z as it is.
        step = glm::vec3(away(d.x), 0.0f, away(d.z));
    }
    // The step stays on the walkable ground: by a forest, a rock or the river bank it stops where
    // the ground ends instead of putting the hero where it can never walk from.
    glm::vec3 from = GetTransform().Position();
    const NavMesh* mesh = GetWorld().GetNavigation().Mesh();
    GetTransform().SetPosition(mesh ? mesh->MoveAlongSurface(from, from + step) : from + step);
    // Moved along with the hero, so the step back is not charged as walking.
    _lastAgentPosition = GetTransform().Position();
}

// Undoes ProcessBattleStart. Nothing here remembers the earlier state, so the caller has to pass
// in the position and steps from before it.
void DrawPath::CancelBattleStart(const glm::vec3& stoppedAt, float strokeRange) {
    InBattle = false;
    CurrentStrokeRange = strokeRange;
    SetUiSteps();
    GetTransform().SetPosition(stoppedAt);
    _lastAgentPosition = stoppedAt;
}

bool DrawPath::CreateBattle(UniteSquad* uniteSquad, bool withCamera) {
    UniteSquad* own = CurrentUniteSquad();
    BattleController* battle = MapBattle::FindBattleController(*this, _battleController);
    // Refuses while a battle is already running and when either squad is missing, before any state
    // changes.
    if (!battle || battle->BattleState == BattleController::BattleStates::Battle || !own || !uniteSquad) return false;
    // The defender's battle scene, else the attacking hero's, else the road.
    DrawPath* attacker = MapBattle::HeroOf(uniteSquad);
    std::string scenePath = BattleController::DefaultBattleScenePrefabPath;
    if (!BattleScenePath.empty())
        scenePath = BattleScenePath;
    else if (attacker && !attacker->BattleScenePath.empty())
        scenePath = attacker->BattleScenePath;
    // Set before Create, so Run and Tick already hold still while the battle is set up, and taken
    // back if it fails.
    InBattle = true;
    if (MapBattle::Create(*this, _battleController, {uniteSquad, own, scenePath, withCamera, &Object()})) return true;
    InBattle = false;
    return false;
}

void DrawPath::DeleteBattle() {
    MapBattle::Return(_battleController.Get());
    if (MissionController* mission = MissionController::Current()) mission->OnActionIsDone();
}

void DrawPath::HeroToGarrison(MapCastle* castle) {
    if (!castle) return;
    // Has to be set for Run to undo the stay later and for StationedCastle to find the castle.
    LastCastle = castle;
    glm::vec3 at = castle->GarrisonPlace().GetTransform().Position() + GARRISON_MARKER_OFFSET;
    // A marker that is already there is kept, so entering twice does not leave a second one
    // behind.
    if (!CastleGarrison && CastleGarrisonPrefab.IsSet()) {
        auto marker = GetWorld().Instantiate(CastleGarrisonPrefab.Path, at, NO_ROTATION);
        if (marker)
            CastleGarrison = *marker;
        else if (_reported.insert("garrison").second)
            Log::Warning("hero \"" + Object().Name + "\": garrison marker: " + marker.Error());
    }
    if (UniteSquad* squad = CurrentUniteSquad()) {
        // The stay is recorded on both sides, at the castle and in the squad; Run clears both, and
        // DefendAgainst reads the squad's flag.
        castle->HeroUniteSquad = squad;
        squad->InCastle = true;
    }
    SwitchHeroMeshesEnabled(false);
}

void DrawPath::SwitchHeroMeshesEnabled(bool enabled) {
    // The vision volume's own meshes stay as they are.
    const SceneObject* vision = _aiHeroController ? &_aiHeroController->Object() : nullptr;
    for (MeshRenderer* mesh : Object().GetComponentsInChildren<MeshRenderer>(true)) {
        bool inVision = false;
        // Climbs from the mesh to the root and stops as soon as the vision object turns up;
        // without a vision volume no mesh is left out.
        for (const SceneObject* at = &mesh->Object(); at && vision && !inVision; at = at->Parent())
            inVision = at == vision;
        if (!inVision) mesh->SetEnabled(enabled);
    }
}

void DrawPath::DescribeFields(FieldTable<DrawPath>& table) {
    // The base class's fields go into the table first, followed by those of the hero.
    MapItem::DescribeFields(table);
    table.Field("PrefabPath", &DrawPath::PrefabPath)
        .Field("Agent", &DrawPath::Agent)
        .Field("Point", &DrawPath::Point)
        .Field("Line", &DrawPath::Line)
        .Field("DefaultFinishPoint", &DrawPath::DefaultFinishPoint)
        .Field("MapUniteFinishPoint", &DrawPath::MapUniteFinishPoint)
        .Field("ItemFinishPoint", &DrawPath::ItemFinishPoint)
        .Field("MyCastleFinishPoint", &DrawPath::MyCastleFinishPoint)
        .Field("ForeignCastleFinishPoint", &DrawPath::ForeignCastleFinishPoint)
        .Field("CatacombsFinishPoint", &DrawPath::CatacombsFinishPoint)
        .Field("EmptyCatacombsFinishPoint", &DrawPath::EmptyCatacombsFinishPoint)
        .Field("ShopFinishPoint", &DrawPath::ShopFinishPoint)
        .Field("GoldMinePoint", &DrawPath::GoldMinePoint)
        .Field("MinPointDistance", &DrawPath::MinPointDistance, field_ranges::WORLD_LENGTH)
        .Field("Distance", &DrawPath::Distance, field_ranges::WORLD_LENGTH)
        .Field("Height", &DrawPath::Height, {-1e4, 1e4})
        .Field("CurrentStrokeRange", &DrawPath::CurrentStrokeRange, {-1e6, 1e6})  // negative once overspent
        .Field("MaxStrokeRange", &DrawPath::MaxStrokeRange, field_ranges::WORLD_LENGTH)
        .Field("DefaultMaxStrokeRange", &DrawPath::DefaultMaxStrokeRange, field_ranges::WORLD_LENGTH)
        .Field("WhiteMaterial", &DrawPath::WhiteMaterial, field_ranges::COLOUR)
        .Field("HeroSounds", &DrawPath::HeroSounds)
        .Field("CastleGarrisonPrefab", &DrawPath::CastleGarrisonPrefab)
        .Field("LayerMask", &DrawPath::LayerMask, field_ranges::ANY_INT)
        .Field("SphereCollider", &DrawPath::SphereCollider)
        .Field("Deactiveted", &DrawPath::Deactiveted)
        .Field("BattleScenePath", &DrawPath::BattleScenePath)
        .Field("PointToGo", &DrawPath::PointToGo, field_ranges::WORLD_POSITION);
}
