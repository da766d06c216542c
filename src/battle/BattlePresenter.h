#pragma once

#include "platform/Ref.h"

#include <string>
#include <vector>

class BattleController;
class BattlePosition;
class SceneObject;
class UniteProperties;
class UniteSquad;

// What a battle shows while the human player watches it. The battle rules call these only when
// the battle is shown (BattleController::HasPlayer() and a presenter is attached); a battle
// without a presenter runs the same rules with nothing shown and no waits. Every call has an
// empty default, so a presenter overrides what it shows.
//
// The presenter never changes the battle's state; the human player's choices go back through
// BattleController's commands: SetBattlePositionForAction(unit) for a tap on a unit's cell or
// indication, Pass(), Defence(), Retreat(), AutoBattle(), ActivateGrid(), and CloseResult() for
// the result panel's OK button. Commands are accepted only while IsWaitingForPlayer().
class BattlePresenter {
public:
    // Short texts over a unit's indication.
    enum class HitTexts {
        Damage,         // "-{0}" red; value = hit points lost (never 0)
        BlockedDamage,  // "-{0} Block" red; value = hit points lost
        Healing,        // "+{0}" blue; value = hit points regained (never 0)
        Missing,        // the target evaded: key "Missing", yellow
        Fail,           // the attacker missed: key "Fail" on the attacker, yellow
        Shield,         // a shield absorbed the attack: key "Shield"
        Immunity,       // the target is immune: key "Immunity"
        Resurrection,   // the target came back with 1 hit point
        EffectApplied,  // a lasting effect (paralysis, periodic damage, buff, debuff) now sits on it
        Experience,     // "+{0}" yellow for 3 seconds; value = experience gained
        LevelUp,        // key "Level" yellow for 3 seconds
        StepsForward    // key "Steps forward", yellow: the unit crossed into the other side's emptied
                        // front cell, so the lines now mix on purpose
    };
    // Status icons of an indication.
    enum class StatusIcons { Pass, Block, Flag };
    // Animations a figure plays when it attacks, chosen from its main attack's fighting style.
    enum class AttackAnimations { Melee, Arrow, Spell, Heal };

    struct BattleResult {
        UniteSquad* Winner = nullptr;
        UniteSquad* Looser = nullptr;
        bool IsWin = true;                   // the human player won (text key "Victory!") or lost ("Fiasco!")
        std::string TextKey;                 // "Victory!" or "Fiasco!"
        std::vector<Ref<SceneObject>> Loot;  // items taken from the loser, in order
        bool Stalemate = false;              // the attacker withdrew because nobody could be harmed
        std::string Note;                    // what it left on the map, in the player's language; may be empty
        // The names of the units each side lost (dead at the end, squad order; the departed are
        // not lost), and the experience points the winner shared.
        std::vector<std::string> WinnerLosses;
        std::vector<std::string> LooserLosses;
        int Experience = 0;
    };

    virtual ~BattlePresenter() = default;

    // The battle screen opens: both squads are set, every cell holds its unit (BattlePosition::
    // CurrentUnite, unit->LastBattlePosition) or is hidden; create figures, markers and indications
    // (mirrored for Team2), hide the map screen, information mode off, grid picture per gridOn,
    // automatic-combat button hidden.
    virtual void BattleStarted(BattleController& /*battle*/, bool /*gridOn*/) {}
    // A unit stepped into another cell (the front-line advance): its figure runs there, its
    // markers move. `from` is none when it had no cell.
    virtual void UnitMoved(UniteProperties& /*unit*/, BattlePosition* /*from*/, BattlePosition& /*to*/) {}
    // A death hid a cell, or a resurrector's choice showed a dead unit's cell again. Cells also
    // show and hide through their objects' active state (BattlePosition::IsShown) at the start
    // and in the advance.
    virtual void CellShown(BattlePosition& /*cell*/, bool /*shown*/) {}
    // A unit's turn began: remove every frame, frame the acting unit, show its turn marker and
    // hide those of its squad-mates.
    virtual void UnitTurnStarted(UniteProperties& /*unit*/) {}
    // The acting unit's possible targets are known: target frames and aim markers on each.
    virtual void TargetsShown(UniteProperties& /*unit*/, const std::vector<UniteProperties*>& /*targets*/) {}
    // Hide the acting unit's turn marker and the aim markers of its targets.
    virtual void TargetMarkersCleared(UniteProperties* /*unit*/, const std::vector<UniteProperties*>& /*targets*/) {}
    // The battle waits for the human player: show the commands (Defence, Retreat, Pass) and the
    // automatic-combat button with its start picture.
    virtual void WaitingForPlayer(UniteProperties& /*unit*/) {}
    // The player chose: hide the command panel.
    virtual void CommandsHidden() {}
    // The attacker's figure faces the target (for a mass attack `targets` lists every target) and
    // plays its attack. Returns the seconds the rules wait before the hits land (two thirds of
    // the figure's whole attack time).
    virtual double AttackPlayed(UniteProperties& /*attacker*/, UniteProperties& /*target*/,
                                const std::vector<UniteProperties*>& /*targets*/, AttackAnimations /*kind*/) {
        return 0.0;
    }
    // The target's figure flinches ("GetDamage").
    virtual void HitReaction(UniteProperties& /*unit*/) {}
    // A short text over a unit's indication; value per HitTexts.
    virtual void HitText(UniteProperties& /*unit*/, HitTexts /*kind*/, int /*value*/) {}
    // Hit points changed: update "{0} / {1}" and the bar.
    virtual void HpChanged(UniteProperties& /*unit*/) {}
    // The effects a unit carries changed: rebuild its effect icons after `delay` seconds.
    virtual void EffectsChanged(UniteProperties& /*unit*/, double /*delay*/) {}
    // A status icon appears or goes.
    virtual void StatusIconChanged(UniteProperties& /*unit*/, StatusIcons /*icon*/, bool /*shown*/) {}
    // The unit died: death animation, markers hidden, pass icon removed.
    virtual void UnitDied(UniteProperties& /*unit*/) {}
    // A dead unit came back: figure shown in its idle pose, cell shown.
    virtual void UnitResurrected(UniteProperties& /*unit*/) {}
    // A unit that retreated turns its back (the Retreat command).
    virtual void UnitTurnedBack(UniteProperties& /*unit*/) {}
    // A retreating unit left the battle: its figure is hidden.
    virtual void UnitLeftBattle(UniteProperties& /*unit*/) {}
    // Automatic combat was switched: on shows the stop picture and hides the commands.
    virtual void AutoBattleChanged(bool /*on*/) {}
    // The grid setting changed: every cell shows or hides its square; the grid button's picture.
    virtual void GridChanged(bool /*on*/) {}
    // A unit gained a level at the battle's end: rebuild its indication (mirrored per iconReverse).
    virtual void UnitRedrawn(UniteProperties& /*unit*/, bool /*iconReverse*/) {}
    // A unit changed its profession at the battle's end: `replacement` took its place, cell display
    // included (replacement.UiUniteIndication). Hide the old figure, give the replacement its own
    // at the cell (LastBattlePosition) and rebuild the indication (mirrored per iconReverse).
    virtual void UnitReplaced(UniteProperties& /*unit*/, UniteProperties& /*replacement*/, bool /*iconReverse*/) {}
    // The battle ended and the human player's hero took part: the result panel, then the loot list.
    virtual void ResultShown(BattleController& /*battle*/, const BattleResult& /*result*/) {}
    // The battle was cleared: destroy figures and markers, clear the indications, hide the battle
    // screen and show the map screen.
    virtual void BattleCleared(BattleController& /*battle*/) {}
};
