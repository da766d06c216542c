#pragma once

#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <string>

class BattleController;
class DrawPath;
class MapItem;
class SceneObject;
class UniteSquad;

// A battle the human player's hero is about to start against a hero or a castle, held while the
// player chooses between fighting it and having it fought unseen (MapBattle::Create offers it to
// the map presenter). The hero already stands in its battle (DrawPath::InBattle) until Accept or
// Decline, its start paid (DrawPath::ProcessBattleStart).
class MapBattleOffer {
public:
    Ref<MapItem> Defender;          // the map object attacked: its DeleteBattle ends the battle
    Ref<UniteSquad> AttackerSquad;  // the human player's hero's squad (the battle's Team1)
    Ref<DrawPath> AttackerHero;     // its map hero
    Ref<UniteSquad> DefenderSquad;
    // A castle's own garrison with units alive behind the hero who defends it: it still holds the
    // castle once that hero is beaten. None when the garrison itself defends or nobody is left in it.
    Ref<UniteSquad> CastleGarrison;
    std::string ScenePath;
    bool WithCamera = false;
    Ref<SceneObject> StepBackTarget;
    // The defender's cached battle controller, which its DeleteBattle returns to the map; valid
    // while Defender exists.
    Ref<BattleController>* Cache = nullptr;
    // Where the attacking hero stopped and the allowance it had then, before its battle start
    // stepped it back and took MapBattle::STROKE_COST.
    glm::vec3 StoppedAt{0.0f};
    float StrokeRangeBefore = 0.0f;

    // Starts the battle: watched as usual, or, instant, fought unseen at once with only its result
    // and loot shown. False, with the heroes released from the battle, when the defender, either
    // squad or the battle controller is gone or a battle runs.
    bool Accept(bool instant) const;
    // The player turns back: no battle, the attacking hero stands where it stopped with the
    // allowance it had then, and neither hero is held in a battle any longer.
    void Decline() const;
};
