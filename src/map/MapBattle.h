#pragma once

#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <string>

class BattleController;
class DrawPath;
class MapCastle;
class MapItem;
class SceneObject;
class UniteSquad;

// A battle started from the map and its consequences on the map. The battle scene is built in
// the same world as the map, far enough away that neither camera sees the other place.
class MapBattle {
public:
    // Where a battle scene is built: off the map, beyond the battle camera's far plane from it.
    static constexpr glm::vec3 BATTLE_SCENE_POSITION{0.0f, 50.0f, -1000.0f};
    static constexpr float STROKE_COST = 25.0f;       // allowance a battle start costs the attacker
    static constexpr float STEP_BACK = 2.0f;          // world units the attacker steps back
    static constexpr float STEP_BACK_MIN_GAP = 1.0f;  // no step on an axis closer than this to the target
    static constexpr double REMOVE_DELAY = 2.0;       // seconds before a beaten hero's object goes

    // What a battle start needs from the defending map object.
    struct Setup {
        UniteSquad* Attacker = nullptr;
        UniteSquad* Defender = nullptr;
        std::string ScenePath;                  // battle scene template
        bool WithCamera = false;                // the view switches to the battle scene
        SceneObject* StepBackTarget = nullptr;  // the attacking hero steps back from it; none: in -x
    };

    // The map hero above the squad, or none.
    static DrawPath* HeroOf(const UniteSquad* squad);
    // The cached battle controller, or the scene's first at first use; none when there is none.
    static BattleController* FindBattleController(MapItem& item, Ref<BattleController>& cache);
    // Starts the battle in which setup.Attacker attacks `defender`, with a MapBattleSide that tells
    // `defender` when the battle is cleared. False, with nothing changed, without a battle
    // controller, while a battle runs, or without either squad.
    // A battle the human player's hero starts against a hero or a castle is first offered to the
    // map presenter (MapBattleOffer; true while the player chooses), unless the game plays itself.
    static bool Create(MapItem& defender, Ref<BattleController>& cache, const Setup& setup);
    // Create without the offer, for an attacker that already paid its start (DrawPath::
    // ProcessBattleStart); instant: fought unseen at once, only the result and loot shown.
    static bool Start(MapItem& defender, Ref<BattleController>& cache, const Setup& setup, bool instant);
    // Back to the map: battle camera off, map camera on, battle scene destroyed.
    static void Return(BattleController* battle);
    // A human player's hero takes part on either side.
    static bool WithCamera(const DrawPath* a, const DrawPath* b);
    // The map side of a battle's end: a beaten hero or neutral squad leaves the map with a dead
    // body in its place, and a castle whose defence is beaten goes to the winning hero's player.
    // Returns the castle of a beaten hero who stood in it when its own garrison still holds it
    // (the winner has a second battle ahead there), else none.
    static MapCastle* ApplyBattleEnd(UniteSquad* winner, UniteSquad* looser);
};
