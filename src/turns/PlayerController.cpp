/*
 * Keeps one player's side of the turn-based map, meaning its heroes, castles, mines and gold, and
 * plays the turn when the computer is in charge. Start and Init tell the owned objects who owns
 * them, and the selection set by SetTargetMapHero and SetTargetMapCastle drives both the user's
 * screen and the computer's choice of hero. A computer turn is a chain of single decisions:
 * Execute leads to ExecuteComputerTurn, which heals, hires and sends one hero, and a later
 * Execute(true) takes the next decision. The chain ends in EndComputerTurn once no hero can move,
 * and Tick restarts it when a hero stands idle.
 */
#include "turns/PlayerController.h"

#include "platform/Input.h"

#include "battle/BattleController.h"
#include "items/AvailableEffectsLevelOfHero.h"
#include "map/AiHeroController.h"
#include "map/CameraMove1.h"
#include "map/CastleActions.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/MapCastle.h"
#include "map/MapEventLog.h"
#include "map/MapGoldMine.h"
#include "map/MapInput.h"
#include "map/MapPresenter.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/Random.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/DailyBonusEffects.h"
#include "turns/MainController.h"
#include "units/RaceOfUnites.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The candidate after (forward) or before the current one, wrapping around; the first (forward)
// or the last candidate when the current one is not among them. None without candidates.
template <class T>
T* Neighbour(const std::vector<T*>& candidates, const T* current, bool forward) {
    if (candidates.empty()) return nullptr;
    auto it = std::find(candidates.begin(), candidates.end(), current);
    if (it == candidates.end()) return forward ? candidates.front() : candidates.back();
    // The iterator moves on before it is compared, so with {A, B, C} and C as the current one it
    // reaches the end and A is returned; going back from A gives C.
    if (forward) return ++it == candidates.end() ? candidates.front() : *it;
    return it == candidates.begin() ? candidates.back() : *(it - 1);
}

// Compares by address. A null item would match an entry whose Get() gives null, so the callers
// rule out null first.
template <class T>
bool Contains(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& entry) { return entry.Get() == item; });
}

// The entries whose targets still exist, in list order.
template <class T>
std::vector<T*> LiveEntries(const std::vector<Ref<T>>& list) {
    std::vector<T*> live;
    for (const auto& entry : list)
        if (entry) live.push_back(entry.Get());
    return live;
}

template <class T>
int CountLive(const std::vector<Ref<T>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Ref<T>& entry) { return bool(entry); }));
}

bool SquadIsAlive(DrawPath* hero) {
    UniteSquad* squad = hero ? hero->CurrentUniteSquad() : nullptr;
    return squad && squad->IsAlive(true);
}

// Truncation toward zero, kept inside the int range.
int TruncateToInt(float value) {
    // NaN passes through std::clamp unchanged, and casting it to int is undefined, so it is turned
    // into 0 beforehand.
    if (std::isnan(value)) return 0;
    constexpr float LIMIT = 2147483520.0f;  // the largest float below 2^31
    // The clamp comes before the cast because casting a float outside the int range is undefined.
    // For values in range the cast drops the fraction: 12.9 becomes 12 and -0.5 becomes 0.
    return static_cast<int>(std::clamp(value, -LIMIT, LIMIT));
}
}  // namespace

void PlayerController::Awake() {
    if (!GetComponent<MapInput>()) Object().AddComponent<MapInput>();
}

// The ledger starts from the gold the player holds at this moment. The four exception lists are
// merged into one without repeats, so that IsAIException has a single list to search.
void PlayerController::Start() {
    ResetGoldLedger();
    _aiExceptions.clear();
    for (const auto* list : {&AIExceptions, &AICatacombsExceptions, &AICastlesExceptions, &AIHeroesExceptions})
        for (const auto& object : *list)
            if (object && !Contains(_aiExceptions, object.Get())) _aiExceptions.push_back(object);
    Init();
}

// Selection comes last because it relies on the steps before it: both SetTarget calls read
// MainCameraMove, and SetTargetMapHero falls back to TargetMapCastle when no hero is selected.
void PlayerController::Init() {
    MainController* main = MainController::CurrentMainController.Get();
    PlayerController* acting = main ? main->TargetPlayerController.Get() : nullptr;
    for (const auto& hero : MapHeroes) {
        if (!hero) continue;
        hero->PlayerController = this;
        hero->ShowFlag(Color);
        // The spheres are on for heroes of players who are not acting and off for those of the
        // acting player. With no acting player they keep the state they have.
        if (SphereCollider* sphere = hero->SphereCollider.Get(); sphere && acting) sphere->SetEnabled(acting != this);
    }
    // The loop walks a copy of the list, so a change to MapCastles while SetNewOwner runs cannot
    // invalidate the iteration. The mines below are handled the same way.
    for (const auto& castle : std::vector<Ref<MapCastle>>(MapCastles))
        if (castle) castle->SetNewOwner(this);
    // A mine the scene gives this player learns its owner too, so that no other player can take
    // it as an ownerless mine while it stays in this list.
    for (const auto& mine : std::vector<Ref<MapGoldMine>>(PlayerGoldMines))
        if (mine && mine->GetOwner() != this) mine->SetNewOwner(this);
    Camera* camera = GetWorld().MainCamera();
    MainCameraMove = camera ? camera->GetComponentInParent<CameraMove1>() : nullptr;
    SetTargetMapCastle(TargetMapCastle.Get());
    SetTargetMapHero(TargetMapHero.Get());
    if (!IsMine) return;
    FogOfWar* fog = FogOfWar::Instance.Get();
    if (!fog) fog = GetWorld().FindFirst<FogOfWar>();
    if (fog) fog->Init();
}

// Has two separate jobs: while this player's computer turn runs it watches for a hero that got
// stuck, and otherwise it lets Space end the human player's turn.
void PlayerController::Tick(float dt) {
    MainController* main = MainController::CurrentMainController.Get();
    bool acting = main && main->TargetPlayerController.Get() == this;
    // L saves at once, through the same guarded save as the save button.
    if (main && IsMine && IsUserPlayer() && GetWorld().Input().KeyPressed("L") && !GetWorld().Input().ModalOpen)
        main->Save();
    if (acting && _computerTurn) {
        // A computer turn goes on through arrivals, stops and battle ends. A hero that stands
        // without one of them (at a shop, short of an unreachable point) is decided on again,
        // so that the turn always comes to an end.
        DrawPath* hero = TargetMapHero.Get();
        // A running hero that does not get anywhere counts as standing.
        bool moving = hero && hero->IsRunnig() && hero->GetTransform().Position() != _lastHeroPosition;
        // Stored after the comparison above, so each tick compares with the position of the tick
        // before.
        _lastHeroPosition = hero ? hero->GetTransform().Position() : glm::vec3(0.0f);
        // A scheduled decision, a hero on the move or a battle will each continue the turn by
        // itself, so the idle clock is held at zero during them.
        bool waiting = _pendingExecutes > 0 || moving || BattleInProgress();
        _idleSeconds = waiting ? 0.0 : _idleSeconds + dt;
        if (_idleSeconds >= IDLE_DECISION_SECONDS) {
            _idleSeconds = 0.0;
            MainController::DebugLog(Name + ": a hero stands without a way on; the turn goes on");
            // The hero is marked done before Execute(true) runs. Otherwise the new decision could
            // choose the same stuck hero again while it still has allowance left.
            if (hero) {
                hero->StopMove(false);
                MarkDoneForTurn(hero);
            }
            Execute(true);
        }
        // Leaves before the Space check, so the key cannot cut a running computer turn short.
        return;
    }
    // A modal screen (shop, hero) keeps Space from ending the turn behind it.
    const InputState& input = GetWorld().Input();
    if (!IsMine || IsComputerPlayed() || !input.KeyPressed("Space") || input.ModalOpen) return;
    if (acting) NextPlayerController();
}

bool PlayerController::IsUserPlayer() const {
    MainController* main = MainController::CurrentMainController.Get();
    return main && main->UserPlayerController.Get() == this;
}

// Gives null for a player who is not the user, so callers can update the screen with one null
// check and computer players stay off it.
MapPresenter* PlayerController::UserPresenter() const {
    return IsUserPlayer() ? MainController::CurrentPresenter() : nullptr;
}

// Changes the balance and refreshes the screen but books nothing in the ledger. AddIncome and
// Spend are the ways to change gold that keep the ledger in step.
void PlayerController::SetGold(int gold) {
    _gold = gold;
    if (MapPresenter* presenter = UserPresenter()) presenter->ResourcesChanged();
}

// With 2 living castles and 3 living mines this is 2 * CASTLE_GOLD_PER_DAY + 3 * MINE_GOLD_PER_DAY
// + BASE_GOLD_PER_DAY. Entries whose object is gone do not count, and a player without property
// still gets the base amount.
int PlayerController::GoldPerDay() const {
    int castles = saturating::Mul(CASTLE_GOLD_PER_DAY, CountLive(MapCastles));
    int mines = saturating::Mul(MINE_GOLD_PER_DAY, CountLive(PlayerGoldMines));
    return saturating::Add(saturating::Add(castles, mines), BASE_GOLD_PER_DAY);
}

// Capital cities are left out whoever holds them, so the computer does not pick them as targets
// from this list.
std::vector<MapCastle*> PlayerController::ForeignCastles() const {
    std::vector<MapCastle*> foreign;
    for (MapCastle* castle : GetWorld().FindAll<MapCastle>())
        if (!castle->IsCapitalCity && !Owns(castle)) foreign.push_back(castle);
    return foreign;
}

std::vector<MapGoldMine*> PlayerController::ForeignMapGoldMines() const {
    std::vector<MapGoldMine*> foreign;
    for (MapGoldMine* mine : GetWorld().FindAll<MapGoldMine>())
        if (!Owns(mine)) foreign.push_back(mine);
    return foreign;
}

MapCastle* PlayerController::CapitalCityCastle() const {
    for (const auto& castle : MapCastles)
        if (castle && castle->IsCapitalCity) return castle.Get();
    return nullptr;
}

::RaceOfUnites* PlayerController::RaceOfUnites() {
    // The child is looked up on first use and remembered; the search is repeated whenever the
    // stored reference is empty.
    if (!_raceOfUnites) _raceOfUnites = GetComponentInChildren<::RaceOfUnites>();
    return _raceOfUnites.Get();
}

// A negative amount counts as 0. The ledger books the real change of the balance, not the amount
// asked for, so when the sum is capped only the part that fitted is counted as income.
void PlayerController::AddIncome(int amount) {
    int before = Gold();
    SetGold(saturating::Add(before, std::max(amount, 0)));
    _goldIncome += static_cast<long long>(Gold()) - before;
}

// Mirrors AddIncome and books what really left the balance. It does not check that the gold covers
// the amount; TryGetGold makes that check before paying.
void PlayerController::Spend(int amount) {
    int before = Gold();
    SetGold(saturating::Sub(before, std::max(amount, 0)));
    _goldSpending += static_cast<long long>(before) - Gold();
}

void PlayerController::ChangeGoldTo(int gold) {
    // The difference is taken in long long because two ints can lie further apart than an int can
    // hold. Going from 500 to 300 gives -200 and ends in Spend(200).
    long long change = static_cast<long long>(gold) - Gold();
    if (change >= 0)
        AddIncome(saturating::Clamp(change));
    else
        Spend(saturating::Clamp(-change));
}

// The static rule works on a local copy of the gold. Only when something was learned is the copy's
// value taken over through ChangeGoldTo, so the cost lands in the ledger and a refusal leaves the
// balance alone.
CareerUniteStage::Learned PlayerController::LearnProfession(CareerUniteStage& stage, CareerUniteStage* parent) {
    int gold = Gold();
    const CareerUniteStage::Learned learned = CareerUniteStage::LearnProfession(stage, parent, gold);
    if (learned) ChangeGoldTo(gold);
    return learned;
}

CareerUniteStage::LearnRefusals PlayerController::CheckLearnProfession(const CareerUniteStage& stage,
                                                                       const CareerUniteStage* parent) const {
    return CareerUniteStage::CheckLearnProfession(stage, parent, Gold());
}

// From here on, start gold plus income minus spending equals the balance, as long as changes go
// through AddIncome and Spend.
void PlayerController::ResetGoldLedger() {
    _startGold = _gold;
    _goldIncome = 0;
    _goldSpending = 0;
}

// Pays in full or not at all. A cost equal to the balance is accepted: with 500 gold and a cost of
// 500 the player is left with 0.
bool PlayerController::TryGetGold(int cost) {
    if (Gold() < cost) return false;
    ChangeGoldTo(saturating::Sub(Gold(), cost));
    return true;
}

// Returns the computed daily income, which can be more than what was added if the balance hit its
// cap.
int PlayerController::GetDayGold() {
    int income = GoldPerDay();
    AddIncome(income);
    return income;
}

bool PlayerController::Owns(const MapCastle* castle) const { return castle && Contains(MapCastles, castle); }

bool PlayerController::Owns(const MapGoldMine* mine) const { return mine && Contains(PlayerGoldMines, mine); }

bool PlayerController::GetNewMine(MapGoldMine* mine) {
    // The order of the tests matters: TryGetGold takes the money, so it comes last and a null or
    // already owned mine costs nothing.
    if (!mine || Owns(mine) || !TryGetGold(MINE_GOLD_COST)) return false;
    mine->SetNewOwner(this);
    PlayerGoldMines.emplace_back(mine);
    return true;
}

// Only drops the mine from this player's list; the mine's own owner and the gold are left as they
// are.
void PlayerController::RemoveMine(MapGoldMine* mine) {
    std::erase_if(PlayerGoldMines, [mine](const Ref<MapGoldMine>& entry) { return entry.Get() == mine; });
}

void PlayerController::AddNewMapCastle(MapCastle* castle) {
    // A castle that is already listed is ignored, so it is neither counted twice in GoldPerDay nor
    // added twice to the fog's lights.
    if (!castle || Owns(castle)) return;
    MapCastles.emplace_back(castle);
    if (!IsMine) return;
    if (SceneObject* effect = castle->TargetEffect.Get()) effect->SetActive(false);
    if (FogOfWar* fog = FogOfWar::Instance.Get())
        if (FogOfWarObject* light = castle->GetComponentInChildren<FogOfWarObject>()) fog->AddNewLight(light);
}

// Undoes AddNewMapCastle: the entry goes, and for an IsMine player so does the castle's light in
// the fog. The target effect comes back only while the castle is still marked ForAction.
void PlayerController::RemoveCastle(MapCastle* castle) {
    if (!castle) return;
    std::erase_if(MapCastles, [castle](const Ref<MapCastle>& entry) { return entry.Get() == castle; });
    if (!IsMine) return;
    if (SceneObject* effect = castle->TargetEffect.Get(); effect && castle->ForAction) effect->SetActive(true);
    if (FogOfWar* fog = FogOfWar::Instance.Get())
        if (FogOfWarObject* light = castle->GetComponentInChildren<FogOfWarObject>()) fog->RemoveLight(light);
}

bool PlayerController::IsAIException(const SceneObject* object) const {
    return object && Contains(_aiExceptions, object);
}

// A missing hero, squad, leader or skill set makes the condition false, which hides the button
// instead of leaving the previous hero's state on screen. It does not check whose hero it is, so
// callers first make sure this is the user's player.
void PlayerController::ShowPlusButton(DrawPath* hero) {
    MapPresenter* presenter = MainController::CurrentPresenter();
    if (!presenter) return;
    UniteSquad* squad = hero ? hero->CurrentUniteSquad() : nullptr;
    UniteProperties* unit = squad ? squad->Hero.Get() : nullptr;
    AvailableEffectsLevelOfHero* skills = squad ? AvailableEffectsLevelOfHero::Of(*squad) : nullptr;
    presenter->PlusButtonShown(unit && unit->IsHero && skills && skills->HasPoints(unit->Level));
}

void PlayerController::SetTargetMapHero(DrawPath* hero) {
    // The old selection is fully switched off first. Selecting the same hero again therefore
    // clears its path and switches its agent off and back on.
    if (DrawPath* previous = TargetMapHero.Get()) {
        if (NavAgent* agent = previous->Agent.Get()) agent->SetEnabled(false);
        previous->ClearMapPath();
        if (SceneObject* effect = previous->TargetEffect.Get()) effect->SetActive(false);
    }
    TargetMapHero = hero;
    // Clearing the selection with null does not touch the remembered hero, so NextTargetMapHero
    // can come back to it later.
    if (hero && SquadIsAlive(hero)) _lastTargetMapHero = hero;
    // Only the human player's selection is on the map screen, and only with a presenter.
    bool shown = IsUserPlayer();
    MapPresenter* presenter = shown ? MainController::CurrentPresenter() : nullptr;
    CameraMove1* camera = MainCameraMove.Get();
    if (hero) {
        if (NavAgent* agent = hero->Agent.Get()) agent->SetEnabled(true);
        hero->InBattle = false;
        if (IsMine) {
            if (SceneObject* effect = hero->TargetEffect.Get()) effect->SetActive(true);
            hero->WaitAndUpdatePath(true);
        }
        UniteSquad* squad = hero->CurrentUniteSquad();
        UniteProperties* unit = squad ? squad->Hero.Get() : nullptr;
        // A hero that has just come into play may not have counted its squad yet.
        if (!unit && squad)
            for (UniteProperties* member : squad->Object().GetComponentsInChildren<UniteProperties>())
                if (member->IsHero && !unit) unit = member;
        if (shown && presenter) presenter->HeroNameShown(MainController::LocalString(hero->ShownName()));
        // Without a portrait path the plus button, the step display and the camera are left alone
        // too, not just the portrait. SetUiSteps reads TargetMapHero, which was already set above.
        if (shown && unit && !unit->UniteSpritePath.empty()) {
            if (presenter) presenter->HeroPortraitShown(unit->UniteSpritePath);
            ShowPlusButton(hero);
            SetUiSteps();
            if (camera) camera->SetTarget(&hero->Object());
        }
    } else if (MapCastle* castle = TargetMapCastle.Get()) {
        if (!IsMine) return;
        if (presenter) presenter->HeroPortraitShown(DEFAULT_ICON_PATH);
        if (presenter) presenter->HeroNameShown("");
        if (camera) camera->SetTarget(&castle->GarrisonPlace());
    } else if (IsMine && presenter) {
        presenter->HeroPortraitShown(DEFAULT_ICON_PATH);
        presenter->HeroNameShown("");
        presenter->CastlePictureShown(DEFAULT_ICON_PATH);
    }
}

// The selection is stored for every player, since the computer's players have one as well; only
// the user's selection goes on to the camera and the screen. With followCamera false the picture
// changes but the view stays put.
void PlayerController::SetTargetMapCastle(MapCastle* castle, bool followCamera) {
    TargetMapCastle = castle;
    // The map screen shows only the human player's selection.
    if (!castle || !IsUserPlayer()) return;
    if (CameraMove1* camera = followCamera ? MainCameraMove.Get() : nullptr)
        camera->SetTarget(&castle->GarrisonPlace());
    if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->CastlePictureShown(castle->SpritePath);
}

void PlayerController::NextTargetMapHero() {
    DrawPath* current = TargetMapHero.Get();
    // The selection stays while the current hero is running, because SetTargetMapHero would
    // disable its agent and clear its path in mid-walk.
    if (current && current->IsRunnig()) return;
    std::vector<DrawPath*> candidates;
    for (const auto& hero : MapHeroes)
        if (hero && !hero->Deactiveted) candidates.push_back(hero.Get());
    DrawPath* next = nullptr;
    if (current) {
        next = Neighbour(candidates, current, true);
    } else {
        // The remembered hero only while it is still one of this player's heroes to cycle through.
        DrawPath* last = _lastTargetMapHero.Get();
        bool usable =
            last && SquadIsAlive(last) && std::find(candidates.begin(), candidates.end(), last) != candidates.end();
        // With nothing to return to, Neighbour gives the first candidate, or null when there is
        // none, and null then clears the selection.
        next = usable ? last : Neighbour(candidates, static_cast<DrawPath*>(nullptr), true);
    }
    SetTargetMapHero(next);
}

// Steps backwards and wraps around; with no hero selected it starts at the last living entry of
// MapHeroes.
void PlayerController::LastTargetMapHero() {
    DrawPath* current = TargetMapHero.Get();
    if (current && current->IsRunnig()) return;
    SetTargetMapHero(Neighbour(LiveEntries(MapHeroes), current, false));
}

void PlayerController::NextTargetMapCastle() {
    SetTargetMapCastle(Neighbour(LiveEntries(MapCastles), TargetMapCastle.Get(), true));
}

void PlayerController::LastTargetMapCastle() {
    SetTargetMapCastle(Neighbour(LiveEntries(MapCastles), TargetMapCastle.Get(), false));
}

void PlayerController::SetUiSteps() {
    MapPresenter* presenter = UserPresenter();
    DrawPath* hero = TargetMapHero.Get();
    if (!presenter || !hero) return;
    // Fractions are cut off and an overdrawn allowance shows as zero: 7.8 left is shown as 7, and
    // -1.5 as 0.
    int left = std::max(0, TruncateToInt(hero->CurrentStrokeRange));
    int full = TruncateToInt(hero->GetMaxStrokeRange());
    presenter->AllowanceShown(left, full);
}

void PlayerController::WaitAndTryGetPlus() {
    // The conditions are tested when the second is over, not when it starts, because the selection
    // or the user's player may have changed by then.
    GetWorld().After(*this, 1.0, [this] {
        if (IsUserPlayer() && TargetMapHero) ShowPlusButton(TargetMapHero.Get());
    });
}

void PlayerController::RestoreAllHeroSteps() {
    for (const auto& hero : std::vector<Ref<DrawPath>>(MapHeroes)) {
        if (!hero) continue;
        // The hero is stopped before its steps are refilled, so a walk from before does not go on
        // with the new allowance.
        hero->StopMove(false);
        hero->RestoreHeroSteps(100.0f);
    }
}

void PlayerController::ReloadAllEffects(bool nextDay) {
    for (const Ref<DrawPath>& entry : std::vector<Ref<DrawPath>>(MapHeroes)) {
        DrawPath* hero = entry.Get();
        UniteSquad* squad = hero ? UniteSquad::GetCurrentUniteSquad(&hero->Object()) : nullptr;
        if (!squad) continue;
        UniteProperties* leader = squad->Hero.Get();
        // The name passed along is the leader's, or the map hero's own name when there is no
        // leader or its name is empty.
        std::string who = leader && !leader->Name.empty() ? leader->Name : hero->Name;
        DailyBonusEffects::Renew(*squad, nextDay, who, false);
    }
}

// Counterpart of the loop in ExecuteComputerTurn that switches these same objects on for heroes
// that are not Deactiveted.
void PlayerController::DeactivateAllHeroVisor() {
    for (const Ref<DrawPath>& hero : MapHeroes)
        if (AiHeroController* vision = hero ? hero->AiHeroController() : nullptr) vision->Object().SetActive(false);
}

// True in two cases: the player is not IsMine, or it is the user's player while Autoplay is on.
bool PlayerController::IsComputerPlayed() const {
    if (!IsMine) return true;
    MainController* main = MainController::CurrentMainController.Get();
    return main && main->Autoplay && main->UserPlayerController.Get() == this;
}

void PlayerController::Execute(bool resetTargetHero) {
    if (!IsMine) {
        ExecuteComputerTurn(resetTargetHero);
        return;
    }
    // The human player's turn starts (Execute(false) from the end of the previous turn); while
    // the game plays itself, the computer rule then plays it and every later call continues it.
    bool autoplay = IsComputerPlayed();
    // Under autoplay, Execute(false) runs both parts, while each later Execute(true) runs only the
    // computer part. This keeps the day from moving on with every decision, because
    // ExecuteHumanTurn calls NextDay.
    if (!autoplay || !resetTargetHero) ExecuteHumanTurn(resetTargetHero);
    if (autoplay) ExecuteComputerTurn(true);
}

void PlayerController::ExecuteHumanTurn(bool resetTargetHero) {
    // Cleared first, so that Tick stops treating the turn as a computer turn. When autoplay is on,
    // ExecuteComputerTurn sets it again right after.
    _computerTurn = false;
    if (resetTargetHero) SetTargetMapHero(nullptr);
    if (MainController* main = MainController::CurrentMainController.Get()) {
        main->NextDay();
        MainController::UserLog(MainController::LocalString("Day ") + std::to_string(main->Day) + ". " +
                                MainController::LocalString("You can make actions") + ".");
    }
    NextTargetMapHero();
}

// Spends the skill points of every hero of this player, not just the one about to move, each time
// taking the skill with the highest priority.
void PlayerController::LearnSkillsForAi() {
    for (const Ref<DrawPath>& entry : std::vector<Ref<DrawPath>>(MapHeroes)) {
        DrawPath* hero = entry.Get();
        UniteSquad* squad = hero ? hero->CurrentUniteSquad() : nullptr;
        UniteProperties* leader = squad ? squad->Hero.Get() : nullptr;
        AvailableEffectsLevelOfHero* skills = squad ? AvailableEffectsLevelOfHero::Of(*squad) : nullptr;
        if (!leader || !skills) continue;
        int points = skills->GetAvailablePoints(leader->Level);
        while (points > 0) {
            std::optional<int> choice = skills->GetAvailableWithMaxPriority(leader->Level);
            if (!choice) break;
            skills->InstantiateBonusEffect(*choice, squad);
            int left = skills->GetAvailablePoints(leader->Level);
            // The points must fall with each round or the loop would never end. Going from 3 to 2
            // carries on, while staying at 3 gives up on this hero.
            if (left >= points) break;  // the skill could not be learned (its template is reported)
            MainController::DebugLog(Name + ": " + leader->Name + " learns skill " + std::to_string(*choice));
            points = left;
        }
    }
}

namespace {
// Counts dead members as well as those below full Hp. Empty positions do not make a squad wounded;
// NeedsRest looks at those separately.
bool IsWounded(UniteSquad& squad) {
    for (const Ref<UniteProperties>& unit : squad.Unites)
        if (unit && (!unit->IsAlive(true) || unit->Hp < unit->MaxHp)) return true;
    return false;
}

bool HasActiveObject(const DrawPath* hero) { return hero && hero->Object().ActiveInHierarchy(); }
}  // namespace

void PlayerController::ProcessHealSquads(const std::vector<UniteSquad*>& squads) {
    for (UniteSquad* squad : squads) {
        if (!squad) continue;
        std::vector<Ref<UniteProperties>> units = squad->Unites;
        // The dead are raised before anyone is healed, so a unit that comes back with less than
        // full Hp is picked up by the second loop.
        for (const Ref<UniteProperties>& unit : units)
            if (unit && !unit->IsAlive(true)) CastleActions::Resurrect(*unit);
        for (const Ref<UniteProperties>& unit : units)
            if (unit && unit->Hp < unit->MaxHp) CastleActions::Heal(*unit);
    }
}

void PlayerController::ProcessHireUnitsToSquads(const std::vector<UniteSquad*>& squads) {
    for (UniteSquad* squad : squads) {
        // Hiring needs a squad standing in a castle with a free position, and the castle is found
        // through the hero's LastCastle. Each call tries one unit per squad, so a squad short of
        // several fills up over several decisions.
        if (!squad || !squad->InCastle) continue;
        if (squad->GetCountEmployedPositions() >= squad->GetMaxCountUnites()) continue;
        DrawPath* hero = squad->GetComponentInParent<DrawPath>();
        MapCastle* castle = hero ? hero->LastCastle.Get() : nullptr;
        if (castle) castle->HireRandomUnit(squad);
    }
}

// A squad with every unit at full Hp still needs rest while a position is empty, for example 4
// filled out of 5.
bool PlayerController::NeedsRest(UniteSquad& squad) {
    return IsWounded(squad) || squad.GetCountEmployedPositions() < squad.GetMaxCountUnites();
}

// Distances are measured from the capital while the player has one, so targets near home come
// first wherever the hero stands. Without a capital the hero's own position is used.
glm::vec3 PlayerController::ReferencePoint(DrawPath& hero) const {
    if (MapCastle* capital = CapitalCityCastle()) return capital->GetTransform().Position();
    return hero.GetTransform().Position();
}

// Free here means that no hero's squad is in the castle. The sort is stable, so castles at equal
// distance keep their order in MapCastles.
std::vector<MapCastle*> PlayerController::FreeCastlesByDistance(const glm::vec3& reference) const {
    std::vector<MapCastle*> free;
    for (const Ref<MapCastle>& castle : MapCastles)
        if (castle && !castle->HeroUniteSquad) free.push_back(castle.Get());
    std::stable_sort(free.begin(), free.end(), [&reference](MapCastle* a, MapCastle* b) {
        return glm::distance(a->GetTransform().Position(), reference) <
               glm::distance(b->GetTransform().Position(), reference);
    });
    return free;
}

std::vector<SceneObject*> PlayerController::AiDestinations() const {
    std::vector<SceneObject*> destinations;
    for (const Ref<SceneObject>& target : PriorityTargets)
        if (target) destinations.push_back(target.Get());
    // A single living priority target is enough to leave out all castles and mines. Once the
    // priority targets are gone, the normal choice takes over.
    if (!destinations.empty()) return destinations;
    for (MapCastle* castle : ForeignCastles())
        if (!IsAIException(&castle->Object())) destinations.push_back(&castle->Object());
    // Mines become targets only above MINE_TARGET_GOLD, since GetNewMine has to pay for one.
    // NeedsExceptAllMines rules them out as a group.
    if (Gold() > MINE_TARGET_GOLD && !NeedsExceptAllMines)
        for (MapGoldMine* mine : ForeignMapGoldMines()) destinations.push_back(&mine->Object());
    return destinations;
}

// Picks at random among the targets about as near as the nearest one. If the distances were 10, 12
// and 30 and the tolerance 5, the limit would be 15 and the draw would be between the first two.
SceneObject* PlayerController::ChooseDestination(const std::vector<SceneObject*>& destinations,
                                                 const glm::vec3& reference) {
    if (destinations.empty()) return nullptr;
    std::size_t nearest = 0;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        float d = glm::distance(destinations[i]->GetTransform().Position(), reference);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = i;
        }
    }
    std::vector<SceneObject*> candidates;
    for (SceneObject* destination : destinations)
        if (glm::distance(destination->GetTransform().Position(), reference) < nearestDistance + TARGET_TOLERANCE)
            candidates.push_back(destination);
    // The list can be empty, for example when a distance is NaN and fails both comparisons. The
    // index found above still names a valid entry, because the empty input was handled at the
    // start.
    if (candidates.size() <= 1) return destinations[nearest];
    // Relies on Range leaving out its upper bound; an index equal to the size would lie past the
    // end.
    return candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

// With a hero selected it moves to the next candidate whatever that one's allowance is, so the
// caller has to check again. With none selected it takes the first hero with allowance left, or
// null. When there are no candidates or the current hero is running, the selection is unchanged.
void PlayerController::NextTargetMapHeroForAi() {
    DrawPath* current = TargetMapHero.Get();
    if (current && current->IsRunnig()) return;
    std::vector<DrawPath*> candidates;
    for (const Ref<DrawPath>& entry : MapHeroes) {
        DrawPath* hero = entry.Get();
        if (!hero || hero->Deactiveted || !HasActiveObject(hero)) continue;
        UniteSquad* squad = hero->CurrentUniteSquad();
        // A garrisoned hero stays in its castle until it is healed.
        if (squad && squad->InCastle && IsWounded(*squad)) continue;
        candidates.push_back(hero);
    }
    if (candidates.empty()) return;
    if (current) {
        if (NavAgent* agent = current->Agent.Get()) agent->SetEnabled(false);
        SetTargetMapHero(Neighbour(candidates, current, true));
        return;
    }
    DrawPath* first = nullptr;
    for (DrawPath* hero : candidates)
        if (hero->CurrentStrokeRange > 0.0f) {
            first = hero;
            break;
        }
    SetTargetMapHero(first);
}

bool PlayerController::TryHireHeroForAi() {
    // At most one hero is hired per turn: the flag is set after a successful hire and cleared in
    // EndComputerTurn. A failed attempt leaves it unset, so the next decision may try again.
    if (NeedsNoHire || _wasHiringHero || Gold() <= HERO_HIRE_GOLD) return false;
    int heroes = static_cast<int>(std::count_if(MapHeroes.begin(), MapHeroes.end(),
                                                [](const Ref<DrawPath>& hero) { return HasActiveObject(hero.Get()); }));
    if (heroes >= HERO_HIRE_COUNT) return false;
    std::vector<MapCastle*> free;
    for (const Ref<MapCastle>& castle : MapCastles)
        if (castle && !castle->HeroUniteSquad) free.push_back(castle.Get());
    if (free.empty()) return false;
    MapCastle* castle = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
    std::vector<std::string> templates = castle->AvailableHeroesSquadsPrefabsToHire();
    if (templates.empty()) return false;
    const std::string& path = templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))];
    CastleActions::Outcome hired = CastleActions::HireHeroSquad(*castle, path);
    if (!hired) return false;
    _wasHiringHero = true;
    // The new squad is filled up in the same castle at once, so the hero does not have to come
    // back for troops.
    castle->HireRandomSquad(hired.Squad);
    return true;
}

bool PlayerController::IsDoneForTurn(const DrawPath* hero) const { return hero && Contains(_doneForTurn, hero); }

// Heroes on this list are passed over for the rest of the turn. Null and repeated marks are
// ignored, and EndComputerTurn empties the list.
void PlayerController::MarkDoneForTurn(DrawPath* hero) {
    if (hero && !IsDoneForTurn(hero)) _doneForTurn.emplace_back(hero);
}

// Counts how often each hero was sent this turn. On the call that reaches MAX_DECISIONS_PER_HERO
// the hero still sets off but is marked done, so two targets cannot keep it going back and forth
// without end.
void PlayerController::SendHero(DrawPath& hero, SceneObject& destination) {
    auto it =
        std::find_if(_decisions.begin(), _decisions.end(), [&hero](const auto& e) { return e.first.Get() == &hero; });
    if (it == _decisions.end()) it = _decisions.insert(_decisions.end(), {Ref<DrawPath>(&hero), 0});
    if (++it->second >= MAX_DECISIONS_PER_HERO) MarkDoneForTurn(&hero);
    // Gives the hero the full idle time to get going before Tick counts it as standing.
    _idleSeconds = 0.0;
    glm::vec3 point = hero.GetHitPoint(&destination);
    hero.SetDestination(point, true);
}

// Clears what was kept for this turn, so the player's next one starts with fresh counts and no
// hero marked done.
void PlayerController::EndComputerTurn() {
    _wasHiringHero = false;
    _computerTurn = false;
    _decisions.clear();
    _doneForTurn.clear();
    _idleSeconds = 0.0;
    // In a delayed step, so that a chain of players passing at once never nests calls.
    GetWorld().After(*this, EXECUTE_DELAY, [this] {
        MainController* main = MainController::CurrentMainController.Get();
        // Asked again after the delay, because the turn may have passed on in the meantime and a
        // second call would skip a player.
        if (main && main->TargetPlayerController.Get() == this) NextPlayerController();
    });
}

// A battle counts as going on while it is fought, after its end until it has returned to the map,
// and while any player's hero is still marked InBattle. The last case also covers moments when no
// battle object reports one of the first two states.
bool PlayerController::BattleInProgress() const {
    for (BattleController* battle : GetWorld().FindAll<BattleController>()) {
        if (battle->BattleState == BattleController::BattleStates::Battle) return true;
        if (battle->BattleState == BattleController::BattleStates::End && !battle->IsReturnedToMap()) return true;
    }
    for (const Ref<PlayerController>& player : MainController::CurrentMainController
                                                   ? MainController::CurrentMainController->PlayerControllers
                                                   : std::vector<Ref<PlayerController>>{})
        if (player)
            for (const Ref<DrawPath>& hero : player->MapHeroes)
                if (hero && hero->InBattle) return true;
    return false;
}

// Makes one decision and returns. First the squads in castles are cared for, then a hero is
// picked, then it is sent out, sent home or marked done. What follows, be it an arrival, the end
// of a battle or WaitAndExecute, calls in again.
void PlayerController::ExecuteComputerTurn(bool resetTargetHero) {
    MainController* main = MainController::CurrentMainController.Get();
    if (!main || main->TargetPlayerController.Get() != this) return;  // a late step of a turn that ended
    // A decision waits for the battle being fought; its end continues the turn.
    if (BattleInProgress()) return;
    // Switches on the idle watch in Tick. It is set only after the battle check, so a call that
    // comes during a battle leaves the state as it was.
    _computerTurn = true;
    _idleSeconds = 0.0;
    if (resetTargetHero) SetTargetMapHero(nullptr);
    MapEventLog::TurnStarted(*this, main->Day);  // every decision of the turn repeats its line
    for (const Ref<DrawPath>& hero : MapHeroes)
        if (hero && !hero->Deactiveted)
            if (AiHeroController* vision = hero->AiHeroController()) vision->Object().SetActive(true);

    std::vector<UniteSquad*> heroSquads;
    std::vector<UniteSquad*> garrisons;
    for (const Ref<MapCastle>& castle : MapCastles) {
        if (!castle) continue;
        if (UniteSquad* squad = castle->HeroUniteSquad.Get()) heroSquads.push_back(squad);
        if (UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get()) garrisons.push_back(garrison);
    }
    std::vector<UniteSquad*> wounded;
    for (UniteSquad* squad : heroSquads)
        if (IsWounded(*squad)) wounded.push_back(squad);
    // Healing the heroes' squads comes before hiring and before the garrisons, so they have first
    // call on the gold.
    ProcessHealSquads(wounded);
    std::vector<UniteSquad*> short_;
    for (UniteSquad* squad : heroSquads)
        if (squad->GetCountEmployedPositions() < squad->GetMaxCountUnites()) short_.push_back(squad);
    ProcessHireUnitsToSquads(short_);
    ProcessHealSquads(garrisons);
    // Gold() is read afresh for each castle, so what one garrison costs counts before the next one
    // hires. The list is copied because hiring runs code outside this class.
    for (const Ref<MapCastle>& castle : std::vector<Ref<MapCastle>>(MapCastles))
        if (castle && castle->CastleGarrisonUniteSquad && Gold() > GARRISON_HIRE_GOLD && !NeedsNoHire)
            castle->HireRandomSquad(castle->CastleGarrisonUniteSquad.Get());
    TryHireHeroForAi();

    // The hero to move: the selected one while it has allowance, else the next one that can
    // still move this turn.
    auto canMove = [this](DrawPath* hero) {
        return hero && HasActiveObject(hero) && !hero->Deactiveted && hero->CurrentStrokeRange > 0.0f &&
               !IsDoneForTurn(hero);
    };
    DrawPath* hero = TargetMapHero.Get();
    if (!canMove(hero)) {
        NextTargetMapHeroForAi();
        DrawPath* first = TargetMapHero.Get();
        // The loop ends after as many tries as there are heroes, or as soon as the selection is
        // back at the first one. Without these limits it would circle forever when nobody can
        // move.
        for (std::size_t tries = 0; tries < MapHeroes.size() && TargetMapHero && !canMove(TargetMapHero.Get());
             ++tries) {
            NextTargetMapHeroForAi();
            if (TargetMapHero.Get() == first) break;
        }
        hero = TargetMapHero.Get();
        if (!canMove(hero)) {
            if (hero && hero->IsRunnig()) return;  // its stop continues the turn
            SetTargetMapHero(nullptr);
            hero = nullptr;
        }
    }
    if (!hero) {
        EndComputerTurn();
        return;
    }

    // The computer learns the skills its heroes have points for.
    LearnSkillsForAi();
    UniteSquad* squad = hero->CurrentUniteSquad();

    // The same reference point serves both the target choice and the order of the castles to rest
    // in.
    glm::vec3 reference = ReferencePoint(*hero);
    std::vector<SceneObject*> destinations = AiDestinations();
    std::vector<MapCastle*> home = FreeCastlesByDistance(reference);
    // A squad in need of rest goes home only if some castle is free; otherwise it still goes for a
    // target. With no targets at all, even a healthy squad heads home.
    bool goHome = destinations.empty() || (squad && NeedsRest(*squad) && !home.empty());
    if (!goHome) {
        // The pointer can be dereferenced because ChooseDestination gives null only for an empty
        // list, and an empty list has already set goHome.
        SendHero(*hero, *ChooseDestination(destinations, reference));
        return;
    }
    if (home.empty()) {
        // Nothing to aim at and no castle to rest in: the hero is done for this turn.
        MarkDoneForTurn(hero);
        WaitAndExecute();
        return;
    }
    auto last = std::find(home.begin(), home.end(), hero->LastCastle.Get());
    // Walks the free castles in turn, starting after the last one visited. With home = {A, B, C},
    // LastCastle A leads to B and C leads back to A; a LastCastle that is not in the list also
    // leads to A.
    MapCastle* castle = (last == home.end() || last + 1 == home.end()) ? home.front() : *(last + 1);
    // Comes up when the only free castle is the one the hero is in: with home = {A} and LastCastle
    // A, the rule above picks A again. Sending the hero there would give it no way to walk.
    if (squad && squad->InCastle && castle == hero->LastCastle.Get()) {
        // Resting already in the castle it would walk to: it stays there for this turn.
        MarkDoneForTurn(hero);
        WaitAndExecute();
        return;
    }
    SendHero(*hero, castle->Object());
}

// The counter tells Tick that a decision is on its way. It goes down before Execute runs, so a new
// wait started inside that call is counted on its own.
void PlayerController::WaitAndExecute(double seconds) {
    ++_pendingExecutes;
    GetWorld().After(*this, seconds, [this] {
        --_pendingExecutes;
        Execute(true);
    });
}

void PlayerController::NextPlayerController() {
    if (MainController* main = MainController::CurrentMainController.Get()) main->NextPlayersExecute();
}

// Ties the field names to the members. Gold is bound directly to _gold, past SetGold and the
// ledger, and Start then takes that value as the starting gold. State of a running turn, such as
// _decisions and _doneForTurn, is not in the table.
void PlayerController::DescribeFields(FieldTable<PlayerController>& table) {
    table.Field("MapHeroes", &PlayerController::MapHeroes)
        .Field("TargetMapHero", &PlayerController::TargetMapHero)
        .Field("MapCastles", &PlayerController::MapCastles)
        .Field("TargetMapCastle", &PlayerController::TargetMapCastle)
        .Field("Gold", &PlayerController::_gold, field_ranges::NON_NEGATIVE_INT)
        .Field("IsMine", &PlayerController::IsMine)
        .Field("PlayerGoldMines", &PlayerController::PlayerGoldMines)
        .Field("PriorityTargets", &PlayerController::PriorityTargets)
        .Field("AIExceptions", &PlayerController::AIExceptions)
        .Field("AICatacombsExceptions", &PlayerController::AICatacombsExceptions)
        .Field("AICastlesExceptions", &PlayerController::AICastlesExceptions)
        .Field("AIHeroesExceptions", &PlayerController::AIHeroesExceptions)
        .Field("NeedsExceptAllMines", &PlayerController::NeedsExceptAllMines)
        .Field("NeedsNoHire", &PlayerController::NeedsNoHire)
        .Field("Name", &PlayerController::Name)
        .Field("Color", &PlayerController::Color, field_ranges::COLOUR);
}
