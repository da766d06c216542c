/*
 * Shows a battle on the screen and feeds the player's taps and keys back to it. Attach makes the
 * view the battle's presenter; from then on the battle's calls drive figures, rings, frames and
 * texts. BattleStarted creates the figures and rings and stores them on the units themselves,
 * where the later calls look them up, and BattleCleared destroys them and empties those
 * references. In the other direction, Tick turns input into commands, mostly through the canvas.
 * The world's clock runs at the chosen battle speed from BattleStarted until BattleCleared or the
 * end of the view.
 */
#include "battle/presentation/BattleView.h"

#include "battle/BattleController.h"
#include "battle/BattlePosition.h"
#include "battle/presentation/BattleCanvasController.h"
#include "battle/presentation/BattleSpeed.h"
#include "battle/presentation/BattleSpeedButton.h"
#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "battle/presentation/VisualUniteController.h"
#include "items/ItemInventory.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {
const glm::vec3 UP{0.0f, 1.0f, 0.0f};

// Cells come out grid by grid, first BattlePositionTeam1 and then BattlePositionTeam2, without the
// empty references.
std::vector<BattlePosition*> AllCells(const BattleController& battle) {
    std::vector<BattlePosition*> cells;
    for (const auto* grid : {&battle.BattlePositionTeam1, &battle.BattlePositionTeam2})
        for (const auto& line : *grid)
            for (const auto& cell : line)
                if (cell) cells.push_back(cell.Get());
    return cells;
}
}  // namespace

// Attaches by itself only where there is a screen, and leaves a battle alone that was attached
// before Start.
void BattleView::Start() {
    if (GetWorld().HasScreen() && !_battle) Attach(nullptr);
}

// Null means the first battle found in the world; if there is none, nothing changes. A Canvas that
// is already set is kept, otherwise one is looked for among the children.
void BattleView::Attach(BattleController* battle) {
    if (!battle) battle = GetWorld().FindFirst<BattleController>(true);
    if (!battle) return;
    _battle = battle;
    battle->SetPresenter(this);
    if (!Canvas) Canvas = GetComponentInChildren<BattleCanvasController>(true);
}

// The battle keeps a plain pointer to its presenter: let go of it however the view goes (a view
// that never woke gets no OnDestroy).
BattleView::~BattleView() { OnDestroy(); }

// Can run twice, once as the event and once from the destructor. The flag and the battle reference
// are cleared so that the second run does nothing. The clock belongs to the world, which goes on
// without this view, so its scale has to be put back.
void BattleView::OnDestroy() {
    if (_speedApplied) GetWorld().SetTimeScale(1.0);
    _speedApplied = false;
    // Another view may have become the presenter since; only this view's own registration is
    // withdrawn.
    if (auto* battle = _battle.Get())
        if (battle->Presenter() == this) battle->SetPresenter(nullptr);
    _battle.Reset();
}

// Every object made for the battle comes through here, so that it is placed under the battle's
// scene and entered in BattleVisualObjects. A failure is logged and gives null, which callers have
// to test. Without a battle the object is still made, but neither parented nor entered.
SceneObject* BattleView::MakeVisual(const std::string& path, const glm::vec3& position, const glm::quat& rotation) {
    BattleController* battle = _battle.Get();
    SceneObject* parent = battle ? battle->LastBattleScene.Get() : nullptr;
    auto made = GetWorld().Instantiate(path, position, rotation);
    if (!made) {
        Log::Warning("battle: " + path + ": " + made.Error());
        return nullptr;
    }
    if (parent) (*made)->SetParent(parent, true);
    if (battle) battle->BattleVisualObjects.push_back(*made);
    return *made;
}

// Null for a unit that has no LastBattlePosition, so callers check before they place anything
// there.
SceneObject* BattleView::CellObject(UniteProperties& unit) const {
    BattlePosition* cell = unit.LastBattlePosition.Get();
    return cell ? &cell->Object() : nullptr;
}

// Has an effect only while a battle is shown; outside one the clock keeps its normal scale
// whatever speed is chosen.
void BattleView::ApplySpeed(int speed) {
    if (_speedApplied) GetWorld().SetTimeScale(speed);
}

void BattleView::BattleStarted(BattleController& battle, bool gridOn) {
    _battle = &battle;
    const int speed = BattleSpeed::Stored();
    // Must be set before ApplySpeed, which does nothing while the flag is false.
    _speedApplied = true;
    ApplySpeed(speed);
    BattleCanvasController* canvas = Canvas.Get();
    if (canvas) {
        for (BattleSpeedButton* button : canvas->Object().GetComponentsInChildren<BattleSpeedButton>(true))
            button->ShowSpeed(speed);
        canvas->Object().SetActive(true);
        canvas->SetInfoOnOff(false);
        canvas->SetGridImage(gridOn);
        canvas->ShowCommands(false);
        canvas->DestroyAllBorders();
        canvas->ShowMessage("");
        if (canvas->AutoBattleButton) canvas->AutoBattleButton->SetActive(false);
        if (canvas->OkPanel) canvas->OkPanel->SetActive(false);
        if (canvas->LootPanel) canvas->LootPanel->SetActive(false);
        // The loop over the cells fills only indications whose cell has a unit, so all are emptied
        // first; otherwise units of the last battle would remain in the others.
        for (UiUniteIndication* indication : canvas->Indications()) indication->Clear();
    }
    if (auto* map = MapScreen.Get()) map->SetActive(false);
    UniteSquad* mine = battle.OldMyTeam.Get();
    for (BattlePosition* cell : AllCells(battle)) {
        UniteProperties* unit = cell->CurrentUnite.Get();
        // A giant can be found in two cells. It is drawn only from the one it holds as
        // LastBattlePosition, which gives it one figure and one set of rings.
        if (!unit || unit->LastBattlePosition.Get() != cell) continue;
        Transform& place = cell->Object().GetTransform();
        // A giant fills its cell and the one behind it: it stands between the two, its markers too.
        glm::vec3 stand = place.Position() - place.Forward() * (unit->IsGiant ? GIANT_SETBACK : 0.0f);
        // A unit without a prefab path gets no figure and no indication, but its rings are still
        // made below.
        if (!unit->UnitePrefabPath.empty()) {
            if (SceneObject* figure = MakeVisual(unit->UnitePrefabPath, stand, place.Rotation())) {
                auto* visual = figure->GetComponent<VisualUniteController>();
                if (!visual) visual = figure->AddComponent<VisualUniteController>();
                unit->VisualUniteController = visual;
                // A unit that is dead at the start still gets a figure, only hidden, so
                // UnitResurrected has something to show.
                figure->SetActive(unit->IsAlive(false));
            }
            if (canvas)
                if (UiUniteIndication* indication = canvas->FindIndication(cell->Line, cell->Position, cell->Team))
                    indication->InitUnite(unit, cell->Team == Teams::Team2);
        }
        glm::vec3 marker = stand + UP * MARKER_HEIGHT;
        // Made hidden for every unit, since either side can be aimed at; TargetsShown switches it
        // on.
        if (SceneObject* aim = MakeVisual(UniteProperties::TargetEffectPrefabPath2, marker, place.Rotation())) {
            aim->SetActive(false);
            unit->TargetEffect2 = aim;
        }
        // Only units of the player's squad get a turn ring of their own. The others share the
        // single ring of ShowActingRing, which UnitTurnStarted picks when TargetEffect1 is empty.
        if (mine && unit->CurrentUniteSquad() == mine) {
            if (SceneObject* turn = MakeVisual(UniteProperties::TargetEffectPrefabPath1, marker, place.Rotation())) {
                turn->SetActive(false);
                unit->TargetEffect1 = turn;
            }
        }
        // Scaled once, after both rings exist, and relative to the size the prefab gives them.
        if (unit->IsGiant)
            for (auto* ring : {unit->TargetEffect1.Get(), unit->TargetEffect2.Get()})
                if (ring) ring->GetTransform().LocalScale *= GIANT_MARKER_SCALE;
    }
    ShowSquares(gridOn);
    UpdateTurnText(nullptr);
}

// The squares are made the first time the grid is switched on and afterwards only shown or hidden.
// Switching it off before that has nothing to do.
void BattleView::ShowSquares(bool on) {
    BattleController* battle = _battle.Get();
    if (!battle) return;
    if (on && _squares.empty()) {
        for (BattlePosition* cell : AllCells(*battle)) {
            Transform& place = cell->Object().GetTransform();
            // Half the height of the rings, so that square and ring do not lie in the same plane.
            if (SceneObject* square =
                    MakeVisual(cell->SquarePrefab, place.Position() + UP * MARKER_HEIGHT * 0.5f, place.Rotation()))
                _squares.push_back(square);
        }
    }
    for (auto& square : _squares)
        if (auto* object = square.Get()) object->SetActive(on);
}

// The rings jump to the new cell at once while the figure runs there. The figure is switched on
// first in case it was hidden.
void BattleView::UnitMoved(UniteProperties& unit, BattlePosition* /*from*/, BattlePosition& to) {
    glm::vec3 marker = to.Object().GetTransform().Position() + UP * MARKER_HEIGHT;
    for (auto* effect : {unit.TargetEffect1.Get(), unit.TargetEffect2.Get()})
        if (effect) effect->GetTransform().SetPosition(marker);
    if (auto* visual = unit.VisualUniteController.Get()) {
        visual->Object().SetActive(true);
        visual->RunTo(&to.Object());
    }
}

void BattleView::UnitTurnStarted(UniteProperties& unit) {
    BattleCanvasController* canvas = Canvas.Get();
    if (canvas) {
        // Frames of the previous turn go first. TargetsShown only adds frames, so it has to follow
        // this call, or its frames would be removed here.
        canvas->DestroyAllBorders();
        if (auto* indication = unit.UiUniteIndication.Get()) canvas->SetAvailableTargetImageBorder(*indication, false);
    }
    // Only one ring of the squad may be lit. Visiting the living is enough, because UnitDied has
    // already switched off the rings of the fallen.
    if (UniteSquad* squad = unit.CurrentUniteSquad())
        for (UniteProperties* mate : squad->GetAllAliveUnites())
            if (auto* marker = mate->TargetEffect1.Get()) marker->SetActive(false);
    if (auto* marker = unit.TargetEffect1.Get()) marker->SetActive(true);
    // A unit with its own ring passes null, which hides the shared ring left from an enemy's turn.
    ShowActingRing(unit.TargetEffect1 ? nullptr : &unit);
    UpdateTurnText(&unit);
}

// Null, or a unit without a figure, hides the ring. Otherwise the ring is moved to where the
// figure stands now; it does not follow the figure afterwards.
void BattleView::ShowActingRing(UniteProperties* unit) {
    SceneObject* figure = unit && unit->VisualUniteController ? &unit->VisualUniteController->Object() : nullptr;
    if (!figure) {
        if (auto* ring = _actingRing.Get()) ring->SetActive(false);
        return;
    }
    // Made on first use and then reused for every unit without its own ring, so the start position
    // does not matter: it is set below each time.
    if (!_actingRing) _actingRing = MakeVisual(ACTING_EFFECT_PATH, glm::vec3(0), glm::quat(1, 0, 0, 0));
    SceneObject* ring = _actingRing.Get();
    if (!ring) return;
    ring->GetTransform().SetPosition(figure->GetTransform().Position() + UP * MARKER_HEIGHT);
    // Assigned and not multiplied: the same ring serves one unit after another, and factors would
    // add up from turn to turn.
    ring->GetTransform().LocalScale = glm::vec3(unit->IsGiant ? GIANT_MARKER_SCALE : 1.0f);
    ring->SetActive(true);
}

// Null empties the text and hides the line's parent, as at the start of a battle and when the
// result is shown. Rounds() is raised by one for display, so 0 reads as "Round 1".
void BattleView::UpdateTurnText(UniteProperties* unit) {
    BattleCanvasController* canvas = Canvas.Get();
    if (!canvas || !canvas->TurnText) return;
    BattleController* battle = _battle.Get();
    std::string text;
    if (unit) {
        text = battle_texts::Format(battle_texts::Get("Turn of {0}"), battle_texts::Get(unit->Name));
        if (battle)
            text += "   " + battle_texts::Format(battle_texts::Get("Round {0}"), std::to_string(battle->Rounds() + 1));
    }
    canvas->TurnText->Value = text;
    if (SceneObject* line = canvas->TurnText->Object().Parent()) line->SetActive(!text.empty());
}

void BattleView::TargetsShown(UniteProperties& /*unit*/, const std::vector<UniteProperties*>& targets) {
    BattleCanvasController* canvas = Canvas.Get();
    for (UniteProperties* target : targets) {
        if (!target) continue;
        if (canvas)
            if (auto* indication = target->UiUniteIndication.Get())
                canvas->SetAvailableTargetImageBorder(*indication, true);
        if (auto* marker = target->TargetEffect2.Get()) marker->SetActive(true);
    }
}

// Switches off the rings in the scene only. The frames on the canvas stay until the next
// DestroyAllBorders, for example at the next unit's turn.
void BattleView::TargetMarkersCleared(UniteProperties* unit, const std::vector<UniteProperties*>& targets) {
    ShowActingRing(nullptr);
    if (unit)
        if (auto* marker = unit->TargetEffect1.Get()) marker->SetActive(false);
    for (UniteProperties* target : targets)
        if (target)
            if (auto* marker = target->TargetEffect2.Get()) marker->SetActive(false);
}

void BattleView::WaitingForPlayer(UniteProperties& /*unit*/) {
    BattleCanvasController* canvas = Canvas.Get();
    if (!canvas) return;
    canvas->ShowCommands(true);
    if (canvas->AutoBattleButton) canvas->AutoBattleButton->SetActive(true);
    BattleController* battle = _battle.Get();
    canvas->SetAutoBattleImage(battle && battle->GetAutoBattleState());
}

void BattleView::CommandsHidden() {
    if (auto* canvas = Canvas.Get()) canvas->ShowCommands(false);
}

// Sets up where the attack's effects go and where the figure looks, then starts the animation.
// Returns two thirds of AllAttackTime, so 3.0 gives 2.0, or zero if the attacker has no figure.
double BattleView::AttackPlayed(UniteProperties& attacker, UniteProperties& target,
                                const std::vector<UniteProperties*>& targets, AttackAnimations /*kind*/) {
    VisualUniteController* visual = attacker.VisualUniteController.Get();
    if (!visual) return 0.0;
    SceneObject* cell = CellObject(target);
    visual->MageEffectTarget = cell;
    visual->MageEffectTargets.clear();
    // Effects go to the cells of targets that still have health. If none is left, for instance
    // when the target is a fallen unit, the main target's cell is used so that the effect has a
    // place to go.
    for (UniteProperties* each : targets)
        if (each && each->Hp > 0)
            if (SceneObject* place = CellObject(*each)) visual->MageEffectTargets.push_back(place);
    if (visual->MageEffectTargets.empty() && cell) visual->MageEffectTargets.push_back(cell);
    // With several targets the figure is not tied to one of them; it is only turned once towards
    // the main target below.
    if (attacker.TargetCount == UniteProperties::TargetCountTypes::One || targets.size() <= 1) {
        visual->SetTargetToLookAt(cell);
    } else {
        visual->SetTargetToLookAt(nullptr);
    }
    // A unit acting on itself is not turned, since its own place gives no direction.
    if (cell && &target != &attacker) visual->FacePoint(cell->GetTransform().Position());
    bool closeFight = attacker.IsCloseFighter() && attacker.TargetType == UniteProperties::TargetTypes::Foreign;
    // Only a close fighter acting on foes lunges, and not while it is still running to a cell.
    if (closeFight && cell && !visual->IsRunning()) {
        glm::vec3 aim = cell->GetTransform().Position();
        // The figure's place is preferred to the cell's, because a giant's figure is set back from
        // its cell.
        if (auto* targetFigure = target.VisualUniteController.Get()) aim = targetFigure->GetTransform().Position();
        visual->LungeTo(aim);
    }
    visual->Attack();
    return visual->AllAttackTime + visual->AllAttackTime / -3.0;
}

void BattleView::HitReaction(UniteProperties& unit) {
    if (auto* visual = unit.VisualUniteController.Get()) visual->GetDamage();
}

// Numbers and words share the unit's indication; without one nothing is shown, not even the
// level-up effect.
void BattleView::HitText(UniteProperties& unit, HitTexts kind, int value) {
    UiUniteIndication* indication = unit.UiUniteIndication.Get();
    if (!indication) return;
    switch (kind) {
        case HitTexts::Damage: indication->SetDamage(value, false); break;
        case HitTexts::BlockedDamage: indication->SetDamage(value, true); break;
        case HitTexts::Healing: indication->SetHealing(value); break;
        case HitTexts::Missing: indication->SetMiss("Missing"); break;
        case HitTexts::Fail: indication->SetMiss("Fail"); break;
        case HitTexts::Shield: indication->SetMiss("Shield"); break;
        case HitTexts::Immunity: indication->SetMiss("Immunity"); break;
        // A resurrection without a positive value is shown as 1, so that the text never reads as
        // zero or less.
        case HitTexts::Resurrection: indication->SetHealing(value > 0 ? value : 1); break;
        case HitTexts::EffectApplied: break;  // the effect icon tells it
        case HitTexts::Experience: indication->SetExperiance(value); break;
        case HitTexts::LevelUp:
            indication->SetExperiance(0);
            ShowLevelUp(unit);
            break;
        case HitTexts::StepsForward: indication->SetMiss("Steps forward"); break;
    }
}

// Placed at the unit's cell, not attached to its figure, and destroyed by itself after
// LEVEL_UP_EFFECT_TIME.
void BattleView::ShowLevelUp(UniteProperties& unit) {
    SceneObject* cell = CellObject(unit);
    if (!cell) return;
    Transform& place = cell->GetTransform();
    if (SceneObject* effect = MakeVisual(UniteProperties::NewLevelEffectPath, place.Position(), place.Rotation()))
        GetWorld().Destroy(effect, LEVEL_UP_EFFECT_TIME);
}

void BattleView::HpChanged(UniteProperties& unit) {
    if (auto* indication = unit.UiUniteIndication.Get()) indication->SetHpText(unit.Hp, unit.MaxHp);
}

// A delay of zero or less redraws the icons at once; a positive one is handed on to the
// indication.
void BattleView::EffectsChanged(UniteProperties& unit, double delay) {
    UiUniteIndication* indication = unit.UiUniteIndication.Get();
    if (!indication) return;
    if (delay <= 0.0)
        indication->InitEffects();
    else
        indication->InitEffects(delay);
}

void BattleView::StatusIconChanged(UniteProperties& unit, StatusIcons icon, bool shown) {
    UiUniteIndication* indication = unit.UiUniteIndication.Get();
    UiUniteBattlePanel* panel = indication ? indication->Panel() : nullptr;
    if (!panel) return;
    // New icons follow the direction of the indication they join; BattleStarted asks for the
    // reversed one on Team2's side.
    bool reverse = indication->IsReverse();
    switch (icon) {
        case StatusIcons::Pass:
            if (shown)
                panel->AddUniteStatusesPanelImage(panel->PassIconPrefab, reverse);
            else
                panel->RemovePass();
            break;
        case StatusIcons::Block:
            if (shown)
                panel->AddUniteStatusesPanelImage(panel->BlockIconPrefab, reverse);
            else
                panel->RemoveBlock();
            break;
        case StatusIcons::Flag:
            if (shown) panel->AddUniteStatusesPanelImage(panel->FlagIconPrefab, reverse);
            break;
    }
}

// The figure is neither hidden nor destroyed after its death animation starts, so UnitResurrected
// can use it again.
void BattleView::UnitDied(UniteProperties& unit) {
    if (auto* visual = unit.VisualUniteController.Get()) visual->Death();
    for (auto* marker : {unit.TargetEffect1.Get(), unit.TargetEffect2.Get()})
        if (marker) marker->SetActive(false);
    if (auto* indication = unit.UiUniteIndication.Get()) {
        indication->SetHpText(unit.Hp, unit.MaxHp);
        if (auto* panel = indication->Panel()) panel->RemovePass();
    }
}

void BattleView::UnitResurrected(UniteProperties& unit) {
    if (auto* visual = unit.VisualUniteController.Get()) {
        // BattleStarted hides the figures of units that begin the battle dead, so the figure is
        // switched on before it goes to Idle and back to its cell.
        visual->Object().SetActive(true);
        visual->Idle();
        if (SceneObject* cell = CellObject(unit)) {
            visual->GetTransform().SetPosition(cell->GetTransform().Position());
            visual->GetTransform().SetRotation(cell->GetTransform().Rotation());
        }
    }
    HpChanged(unit);
}

void BattleView::UnitTurnedBack(UniteProperties& unit) {
    if (auto* visual = unit.VisualUniteController.Get()) {
        // The look target is dropped first; a figure still tied to one could be turned back
        // towards it after the half turn.
        visual->SetTargetToLookAt(nullptr);
        visual->GetTransform().Rotate(glm::vec3(0, 180, 0));
    }
}

// Hidden, not destroyed: the unit keeps its references until BattleCleared removes the objects.
void BattleView::UnitLeftBattle(UniteProperties& unit) {
    if (auto* visual = unit.VisualUniteController.Get()) visual->Object().SetActive(false);
    for (auto* marker : {unit.TargetEffect1.Get(), unit.TargetEffect2.Get()})
        if (marker) marker->SetActive(false);
}

void BattleView::AutoBattleChanged(bool on) {
    BattleCanvasController* canvas = Canvas.Get();
    if (!canvas) return;
    canvas->SetAutoBattleImage(on);
    // Switching automatic combat off does not bring the commands back here; WaitingForPlayer does
    // that when the player is to act. The automatic combat button stays visible in both states, so
    // the mode can be ended.
    if (on) canvas->ShowCommands(false);
    if (canvas->AutoBattleButton) canvas->AutoBattleButton->SetActive(true);
}

void BattleView::GridChanged(bool on) {
    ShowSquares(on);
    if (auto* canvas = Canvas.Get()) canvas->SetGridImage(on);
}

void BattleView::UnitRedrawn(UniteProperties& unit, bool iconReverse) {
    UiUniteIndication* indication = unit.UiUniteIndication.Get();
    if (!indication) return;
    indication->InitUnite(&unit, iconReverse);
}

// The replacement needs its LastBattlePosition and its indication before this call: without a cell
// it gets no figure, and without an indication it is not drawn on the canvas. The old figure is
// only hidden.
void BattleView::UnitReplaced(UniteProperties& unit, UniteProperties& replacement, bool iconReverse) {
    if (auto* figure = unit.VisualUniteController.Get()) figure->Object().SetActive(false);
    SceneObject* cell = CellObject(replacement);
    if (cell && !replacement.UnitePrefabPath.empty()) {
        Transform& place = cell->GetTransform();
        glm::vec3 stand = place.Position() - place.Forward() * (replacement.IsGiant ? GIANT_SETBACK : 0.0f);
        if (SceneObject* figure = MakeVisual(replacement.UnitePrefabPath, stand, place.Rotation())) {
            auto* visual = figure->GetComponent<VisualUniteController>();
            if (!visual) visual = figure->AddComponent<VisualUniteController>();
            replacement.VisualUniteController = visual;
        }
    }
    if (UiUniteIndication* indication = replacement.UiUniteIndication.Get())
        indication->InitUnite(&replacement, iconReverse);
}

void BattleView::ResultShown(BattleController& battle, const BattleResult& result) {
    BattleCanvasController* canvas = Canvas.Get();
    if (!canvas) return;
    // Fought unseen: the result and loot panels over the map.
    if (battle.IsFoughtUnseen()) canvas->ShowResultOnly(true);
    canvas->DestroyAllBorders();
    std::vector<Ref<ItemInventory>> loot;
    // Loot objects that are gone or carry no ItemInventory are left out, so a battle can end
    // without a loot panel even though Loot has entries.
    for (const auto& object : result.Loot)
        if (object)
            if (auto* item = object->GetComponent<ItemInventory>()) loot.emplace_back(item);
    // The result, the stalemate line and the note each take a line of their own; the losses and
    // experience go into the separate details text.
    std::string text = battle_texts::Get(result.TextKey);
    if (result.Stalemate) text += "\n" + battle_texts::Get("Nobody could harm the other side");
    if (!result.Note.empty()) text += "\n" + result.Note;
    canvas->ShowResult(text, result.IsWin, loot, battle_texts::ResultDetails(result));
    UpdateTurnText(nullptr);
    // The battle's effects are gone from the survivors: so are their icons.
    for (UiUniteIndication* indication : canvas->Indications()) indication->InitEffects();
}

// Undoes what BattleStarted set up, then hides the canvas and brings the map back. Squads or
// members that are already gone are skipped.
void BattleView::BattleCleared(BattleController& battle) {
    if (_speedApplied) GetWorld().SetTimeScale(1.0);
    _speedApplied = false;
    for (auto* squad : {battle.Team1.Get(), battle.Team2.Get()}) {
        if (!squad) continue;
        for (const auto& member : squad->Unites) {
            UniteProperties* unit = member.Get();
            if (!unit) continue;
            if (auto* visual = unit->VisualUniteController.Get()) GetWorld().Destroy(&visual->Object());
            for (auto* marker : {unit->TargetEffect1.Get(), unit->TargetEffect2.Get()})
                if (marker) GetWorld().Destroy(marker);
            // The references are emptied along with the objects, because later calls choose by
            // them: a leftover TargetEffect1 would count as the unit's own turn ring.
            unit->VisualUniteController.Reset();
            unit->TargetEffect1.Reset();
            unit->TargetEffect2.Reset();
        }
    }
    for (auto& square : _squares)
        if (auto* object = square.Get()) GetWorld().Destroy(object);
    // An empty list makes ShowSquares build new squares for the next battle.
    _squares.clear();
    if (auto* ring = _actingRing.Get()) GetWorld().Destroy(ring);
    _actingRing.Reset();
    if (BattleCanvasController* canvas = Canvas.Get()) {
        // Gives back the parts hidden for an unseen battle and the backdrop's colour, so that the
        // next battle finds the canvas in its normal state.
        canvas->ShowResultOnly(false);
        canvas->DestroyAllBorders();
        for (UiUniteIndication* indication : canvas->Indications()) indication->Clear();
        canvas->Object().SetActive(false);
    }
    if (auto* map = MapScreen.Get()) map->SetActive(true);
    if (QuitWhenCleared) GetWorld().Quit();
}

void BattleView::Tick(float /*dt*/) {
    TapInScene();
    KeyCommands();
}

// Keys for the desktop: D Defence, R Retreat, P Pass, A automatic combat, G grid, I information,
// S battle speed.
void BattleView::KeyCommands() {
    BattleCanvasController* canvas = Canvas.Get();
    BattleController* battle = _battle.Get();
    if (!canvas || !battle || battle->BattleState != BattleController::BattleStates::Battle) return;
    const InputState& input = GetWorld().Input();
    if (input.KeysPressed.empty()) return;
    // One command per tick: with D and R pressed together, only Defence runs. The keys call the
    // same canvas methods as the buttons.
    if (input.KeyPressed("D"))
        canvas->Defence();
    else if (input.KeyPressed("R"))
        canvas->Retreat();
    else if (input.KeyPressed("P"))
        canvas->Pass();
    else if (input.KeyPressed("A"))
        canvas->AutoBattle();
    else if (input.KeyPressed("G"))
        canvas->ActivateGrid();
    else if (input.KeyPressed("I"))
        canvas->InfoOnOff();
    else if (input.KeyPressed("S"))
        if (auto* button = canvas->Object().GetComponentInChildren<BattleSpeedButton>(true)) button->Cycle();
}

// Goes through the hits twice, first for figures and then for cells, so a cell counts only when
// the ray meets no unit's figure. The second pass makes a tap on the ground of an occupied cell
// work too.
UniteProperties* BattleView::UnitUnderPointer(const BattleController& battle, const Ray& ray) const {
    // Climbs from the hit object to its figure and then looks for the squad member that owns this
    // figure. A figure that no current member refers to gives null.
    auto figureOf = [&](SceneObject* object) -> UniteProperties* {
        auto* visual = object ? object->GetComponentInParent<VisualUniteController>() : nullptr;
        if (!visual) return nullptr;
        for (auto* squad : {battle.Team1.Get(), battle.Team2.Get()})
            if (squad)
                for (const auto& member : squad->Unites)
                    if (member && member->VisualUniteController.Get() == visual) return member.Get();
        return nullptr;
    };
    // A cell's box reaches up around the figures beside and in front of it: the nearest figure the
    // ray meets is the one under the pointer, whatever cell boxes it passes on the way.
    std::vector<RaycastHit> hits = GetWorld().GetPhysics().RaycastAll(ray);
    // Relies on the hits being ordered from near to far, since the first match is taken.
    for (const RaycastHit& hit : hits)
        if (UniteProperties* unit = figureOf(hit.Object)) return unit;
    for (const RaycastHit& hit : hits)
        if (auto* cell = hit.Object ? hit.Object->GetComponentInParent<BattlePosition>() : nullptr)
            if (UniteProperties* unit = cell->CurrentUnite.Get()) return unit;
    return nullptr;
}

// A tap on a figure (or its cell): in information mode it opens the unit's sheet; otherwise,
// while the battle waits for the human player, it chooses the unit.
void BattleView::TapInScene() {
    BattleController* battle = _battle.Get();
    BattleCanvasController* canvas = Canvas.Get();
    if (!battle || battle->BattleState != BattleController::BattleStates::Battle) return;
    bool info = canvas && canvas->GetInfoState();
    // Information mode works at any time in the battle, even during enemy turns and automatic
    // combat; choosing a target needs a waiting player.
    if (!info && (!battle->IsWaitingForPlayer() || battle->GetAutoBattleState())) return;
    InputState& input = GetWorld().Input();
    // A tap on a button or panel must not also choose the unit behind it.
    if (input.PointerOverWidget) return;
    std::optional<glm::vec2> point;
    // Only touches that began in this tick count, so holding or dragging a finger chooses nothing
    // more. The mouse is asked only if there is no such touch.
    for (const Touch& touch : input.Touches)
        if (touch.Phase == Touch::Phases::Began) point = touch.Position;
    if (!point && input.MousePressed) point = input.MousePosition;
    if (!point) return;
    Camera* camera = GetWorld().MainCamera();
    if (!camera) return;
    UniteProperties* chosen = UnitUnderPointer(*battle, camera->ScreenPointToRay(*point));
    if (!chosen) return;
    // Information mode can only be on if there is a canvas, so no test is needed here. Without a
    // canvas the choice goes straight to the battle, and no "out of reach" notice can be shown.
    if (info)
        canvas->ShowUnitePanel(*chosen);
    else if (canvas)
        canvas->ChooseUnit(*chosen);
    else
        battle->SetBattlePositionForAction(chosen);
}

// An unset MapScreen is allowed: the map is then neither hidden at the start nor shown at the end.
// QuitWhenCleared ends the program after the first battle has been cleared away.
void BattleView::DescribeFields(FieldTable<BattleView>& table) {
    table.Field("Canvas", &BattleView::Canvas)
        .Field("MapScreen", &BattleView::MapScreen)
        .Field("QuitWhenCleared", &BattleView::QuitWhenCleared);
}
