#pragma once

#include "battle/BattlePresenter.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class BattleCanvasController;
class BattleController;
class SceneObject;
class UiUniteIndication;
class VisualUniteController;
struct Ray;

// Shows a battle to the human player: the figures in the battle scene with their animations and
// markers, the grid squares, and the battle screen (indications, frames, hit texts, icons,
// commands and the result). It sits on the battle screen and attaches itself to the scene's
// battle when the world has a screen; a world without one never shows a battle.
// Taps on a figure (or its cell) in the battle scene choose that unit as the target; keys D, R,
// P, A, G, I and S stand for the Defence, Retreat, Pass, automatic-combat, grid, information and
// speed buttons. While it shows a battle the world's clock runs at the stored battle speed
// (BattleSpeed), so every wait, animation and hit text of the battle plays that much faster;
// once the battle is cleared the clock runs as before.
class BattleView : public Component, public BattlePresenter {
public:
    static constexpr const char* TYPE_NAME = "BattleView";
    // Under the acting unit when it has no turn marker of its own (units the human player does not steer).
    static constexpr const char* ACTING_EFFECT_PATH = "Prefabs/Effects/TargetEffect1/ActingEffect";
    static constexpr float MARKER_HEIGHT = 0.15f;        // world units above the cell
    static constexpr double LEVEL_UP_EFFECT_TIME = 3.0;  // seconds the level-up column shows
    static constexpr float GIANT_SETBACK = 1.5f;         // world units a giant stands behind its front cell
    static constexpr float GIANT_MARKER_SCALE = 1.7f;    // a giant's rings are this much wider

    Ref<BattleCanvasController> Canvas;
    Ref<SceneObject> MapScreen;    // hidden while a battle is shown; none outside a mission
    bool QuitWhenCleared = false;  // a battle started from the command line ends the program

    // Attaches to a battle (the first in the scene when none is given) even without a screen;
    // tests use it to watch a headless battle.
    void Attach(BattleController* battle);
    BattleController* Battle() const { return _battle.Get(); }
    // The battle speed was changed: a shown battle plays at it from now on.
    void ApplySpeed(int speed);

    ~BattleView() override;
    void Start() override;
    void Tick(float dt) override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<BattleView>& table);

    void BattleStarted(BattleController& battle, bool gridOn) override;
    void UnitMoved(UniteProperties& unit, BattlePosition* from, BattlePosition& to) override;
    void UnitTurnStarted(UniteProperties& unit) override;
    void TargetsShown(UniteProperties& unit, const std::vector<UniteProperties*>& targets) override;
    void TargetMarkersCleared(UniteProperties* unit, const std::vector<UniteProperties*>& targets) override;
    void WaitingForPlayer(UniteProperties& unit) override;
    void CommandsHidden() override;
    double AttackPlayed(UniteProperties& attacker, UniteProperties& target,
                        const std::vector<UniteProperties*>& targets, AttackAnimations kind) override;
    void HitReaction(UniteProperties& unit) override;
    void HitText(UniteProperties& unit, HitTexts kind, int value) override;
    void HpChanged(UniteProperties& unit) override;
    void EffectsChanged(UniteProperties& unit, double delay) override;
    void StatusIconChanged(UniteProperties& unit, StatusIcons icon, bool shown) override;
    void UnitDied(UniteProperties& unit) override;
    void UnitResurrected(UniteProperties& unit) override;
    void UnitTurnedBack(UniteProperties& unit) override;
    void UnitLeftBattle(UniteProperties& unit) override;
    void AutoBattleChanged(bool on) override;
    void GridChanged(bool on) override;
    void UnitRedrawn(UniteProperties& unit, bool iconReverse) override;
    void UnitReplaced(UniteProperties& unit, UniteProperties& replacement, bool iconReverse) override;
    void ResultShown(BattleController& battle, const BattleResult& result) override;
    void BattleCleared(BattleController& battle) override;

private:
    SceneObject* MakeVisual(const std::string& path, const glm::vec3& position, const glm::quat& rotation);
    SceneObject* CellObject(UniteProperties& unit) const;
    void ShowSquares(bool on);
    void ShowLevelUp(UniteProperties& unit);
    // The silver ring under an acting unit without a turn marker; none hides it.
    void ShowActingRing(UniteProperties* unit);
    void TapInScene();
    // The unit whose figure the ray meets first, else the unit of the first cell it meets; none.
    UniteProperties* UnitUnderPointer(const BattleController& battle, const Ray& ray) const;
    void KeyCommands();
    void UpdateTurnText(UniteProperties* unit);

    Ref<BattleController> _battle;
    std::vector<Ref<SceneObject>> _squares;
    Ref<SceneObject> _actingRing;
    bool _speedApplied = false;  // the world's clock runs at the battle speed for a shown battle
};
