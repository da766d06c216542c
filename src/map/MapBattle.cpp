/*
 * Carries a battle between two map squads from the meeting on the map to its aftermath. Create
 * checks the pair and either hands the presenter an offer or goes straight to Start, which loads a
 * battle scene, switches cameras and sets the BattleController going. The controller also holds
 * the scene and both cameras, which is how Return can later undo the switch. ApplyBattleEnd takes
 * beaten squads and heroes off the map and passes an undefended castle to the winning hero's
 * player.
 */
#include "map/MapBattle.h"

#include "battle/BattleController.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/MapBattleOffer.h"
#include "map/MapBattleSide.h"
#include "map/MapCastle.h"
#include "map/MapItem.h"
#include "map/MapPresenter.h"
#include "map/MapUnite.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {
// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

// No hero, or a hero without a player, counts as not human.
bool IsHumans(const DrawPath* hero) {
    const PlayerController* owner = hero ? hero->PlayerController.Get() : nullptr;
    return owner && owner->IsMine;
}

// A beaten hero leaves the map: no light, no path, out of its player's heroes, hidden, a dead body
// where it stood; its player selects its first remaining hero. Returns the castle it defended when
// that castle is left without a living defender.
MapCastle* RemoveBeatenHero(DrawPath& hero, UniteSquad& squad) {
    World& world = hero.GetWorld();
    PlayerController* player = hero.PlayerController.Get();
    // Done while the light is still attached to a live hero: the fog keeps its own list of lights
    // and would otherwise go on holding this one.
    if (FogOfWar* fog = FogOfWar::Instance.Get(); fog && player && player->IsMine)
        if (FogOfWarObject* light = hero.GetComponentInChildren<FogOfWarObject>(true)) fog->RemoveLight(light);
    hero.ClearMapPath();
    if (player) {
        auto& heroes = player->MapHeroes;
        // Must come before the next hero is chosen below, or the beaten hero could be selected
        // again.
        heroes.erase(
            std::remove_if(heroes.begin(), heroes.end(), [&](const Ref<DrawPath>& h) { return h.Get() == &hero; }),
            heroes.end());
    }
    // Hides the hero at once; the object itself goes only after REMOVE_DELAY, and its position is
    // still read below.
    hero.Object().SetActive(false);
    if (SceneObject* figure = hero.CastleGarrison.Get(); figure && squad.InCastle) {
        figure->SetActive(false);
        world.Destroy(figure, MapBattle::REMOVE_DELAY);
    }
    MapCastle* castle = nullptr;
    if (MapCastle* last = hero.LastCastle.Get(); last && squad.InCastle) {
        UniteSquad* garrison = last->CastleGarrisonUniteSquad.Get();
        // A castle whose garrison still lives is not reported, so the caller can tell "still
        // defended" from "free to take".
        if (!garrison || !garrison->IsAlive(true)) castle = last;
    }
    world.Destroy(&hero.Object(), MapBattle::REMOVE_DELAY);
    MainController::SetNewDeadBody(hero.GetTransform().Position());
    if (player) {
        DrawPath* next = nullptr;
        // Skips references that no longer lead to a hero; with none left, next stays null and the
        // player's target is set to none.
        for (const auto& other : player->MapHeroes)
            if ((next = other.Get())) break;
        player->SetTargetMapHero(next);
    }
    return castle;
}
}  // namespace

DrawPath* MapBattle::HeroOf(const UniteSquad* squad) {
    // Null for a squad that does not stand under a hero, such as a neutral one.
    return squad ? squad->GetComponentInParent<DrawPath>() : nullptr;
}

BattleController* MapBattle::FindBattleController(MapItem& item, Ref<BattleController>& cache) {
    // Searches the world only while the caller's reference is empty, so later calls reuse the
    // controller found first.
    if (!cache) cache = item.GetWorld().FindFirst<BattleController>(true);
    return cache.Get();
}

// True means the battle was started or the presenter took the offer, so a battle need not be
// running yet. False means no controller, a battle already going on, or a missing or identical
// pair of squads.
bool MapBattle::Create(MapItem& defender, Ref<BattleController>& cache, const Setup& setup) {
    BattleController* battle = FindBattleController(defender, cache);
    if (!battle || battle->BattleState == BattleController::BattleStates::Battle) return false;
    if (!setup.Attacker || !setup.Defender || setup.Attacker == setup.Defender) return false;
    DrawPath* attacker = HeroOf(setup.Attacker);
    // Position and stroke range are read before ProcessBattleStart so that the offer carries the
    // hero's state from before that call.
    const glm::vec3 stoppedAt = attacker ? attacker->GetTransform().Position() : glm::vec3(0.0f);
    const float strokeRange = attacker ? attacker->CurrentStrokeRange : 0.0f;
    if (attacker) attacker->ProcessBattleStart(setup.StepBackTarget);
    MainController* main = MainController::CurrentMainController.Get();
    MapPresenter* presenter = MainController::CurrentPresenter();
    bool heroOrCastle = dynamic_cast<DrawPath*>(&defender) || dynamic_cast<MapCastle*>(&defender);
    // Only a human's hero attacking a hero or castle without autoplay gets an offer; every other
    // meeting, such as one with a neutral squad, starts at once.
    if (presenter && main && !main->Autoplay && heroOrCastle && IsHumans(attacker)) {
        MapBattleOffer offer;
        offer.Defender = &defender;
        offer.AttackerSquad = setup.Attacker;
        offer.AttackerHero = attacker;
        offer.DefenderSquad = setup.Defender;
        if (auto* castle = dynamic_cast<MapCastle*>(&defender))
            if (UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get();
                garrison && garrison != setup.Defender && garrison->IsAlive(true))
                offer.CastleGarrison = garrison;
        offer.ScenePath = setup.ScenePath;
        offer.WithCamera = setup.WithCamera;
        offer.StepBackTarget = setup.StepBackTarget;
        // Points at the caller's own reference, which must therefore outlive any use of the offer.
        offer.Cache = &cache;
        offer.StoppedAt = stoppedAt;
        offer.StrokeRangeBefore = strokeRange;
        if (presenter->BattleOffered(offer)) return true;
    }
    return Start(defender, cache, setup, false);
}

// Repeats Create's checks, so it can be called without Create. An instant battle is fought unseen
// and never takes the camera, whatever the setup asks.
bool MapBattle::Start(MapItem& defender, Ref<BattleController>& cache, const Setup& setup, bool instant) {
    BattleController* battle = FindBattleController(defender, cache);
    if (!battle || battle->BattleState == BattleController::BattleStates::Battle) return false;
    if (!setup.Attacker || !setup.Defender || setup.Attacker == setup.Defender) return false;
    World& world = defender.GetWorld();
    battle->ClearOldBattleObjects();
    const bool withCamera = setup.WithCamera && !instant;

    Camera* mapCamera = world.MainCamera();  // before the battle scene brings its own
    auto scene = world.Instantiate(setup.ScenePath, BATTLE_SCENE_POSITION, NO_ROTATION);
    // Falls back once, and not when the default scene itself failed; if the fallback fails too,
    // the battle goes on without a scene.
    if (!scene && setup.ScenePath != BattleController::DefaultBattleScenePrefabPath) {
        Log::Warning("battle scene \"" + setup.ScenePath + "\": " + scene.Error() + "; the road scene is used");
        scene = world.Instantiate(BattleController::DefaultBattleScenePrefabPath, BATTLE_SCENE_POSITION, NO_ROTATION);
    }
    // Emptied first so that Return cannot act on the previous battle's objects when this one gets
    // no scene or camera.
    battle->LastBattleScene.Reset();
    battle->LastBattleCamera.Reset();
    battle->LastMainCamera.Reset();
    if (scene) {
        battle->LastBattleScene = *scene;
        Camera* sceneCamera = (*scene)->GetComponentInChildren<Camera>(true);
        if (withCamera && sceneCamera) {
            battle->LastBattleCamera = sceneCamera;
            // The map camera is switched off only when the scene has a camera to replace it, and
            // is remembered so Return can switch it on again.
            if (mapCamera) {
                battle->LastMainCamera = mapCamera;
                mapCamera->SetEnabled(false);
            }
            sceneCamera->SetEnabled(true);
        } else if (sceneCamera) {
            sceneCamera->SetEnabled(false);  // an unwatched battle leaves the view on the map
        }
    } else {
        Log::Warning("battle scene: " + scene.Error() + "; the battle is fought without one");
    }
    // Teams and the unseen flag are set before StartBattle; the attacker is always Team1.
    battle->Team1 = setup.Attacker;
    battle->Team2 = setup.Defender;
    battle->FightUnseen = instant;
    battle->StartBattle(std::make_unique<MapBattleSide>(&defender));
    return true;
}

// After an unwatched battle both camera references are empty, so just the scene is destroyed. The
// references are emptied at the end, which makes a second call harmless.
void MapBattle::Return(BattleController* battle) {
    if (!battle) return;
    if (Camera* camera = battle->LastBattleCamera.Get()) camera->SetEnabled(false);
    if (Camera* camera = battle->LastMainCamera.Get()) camera->SetEnabled(true);
    if (SceneObject* scene = battle->LastBattleScene.Get()) battle->GetWorld().Destroy(scene);
    battle->LastBattleCamera.Reset();
    battle->LastMainCamera.Reset();
    battle->LastBattleScene.Reset();
}

bool MapBattle::WithCamera(const DrawPath* a, const DrawPath* b) { return IsHumans(a) || IsHumans(b); }

// Returns the castle a beaten hero stood in when its garrison still lives, otherwise null. For
// example, a hero falls inside a castle: with a living garrison that castle is returned and keeps
// its owner; with none, it is offered to the winner and null is returned.
MapCastle* MapBattle::ApplyBattleEnd(UniteSquad* winner, UniteSquad* looser) {
    if (!looser) return nullptr;
    MapItem* owner = looser->GetComponentInParent<MapItem>();
    MapCastle* castle = dynamic_cast<MapCastle*>(owner);
    MapCastle* held = nullptr;
    if (!looser->IsAlive(true) && !castle) {
        if (auto* squad = dynamic_cast<MapUnite*>(owner)) {
            if (FogOfWar* fog = FogOfWar::Instance.Get())
                if (FogOfWarObject* light = squad->GetComponentInChildren<FogOfWarObject>(true))
                    fog->RemoveLight(light);
            squad->Object().SetActive(false);
            MainController::SetNewDeadBody(squad->GetTransform().Position());
        } else if (auto* hero = dynamic_cast<DrawPath*>(owner)) {
            // Read before the hero is removed; RemoveBeatenHero returns null both for a hero
            // outside a castle and for a castle still defended, and this tells the two apart.
            MapCastle* stoodIn = looser->InCastle ? hero->LastCastle.Get() : nullptr;
            castle = RemoveBeatenHero(*hero, *looser);
            if (stoodIn && !castle) held = stoodIn;
        }
    }
    DrawPath* winnerHero = HeroOf(winner);
    PlayerController* player = winnerHero ? winnerHero->PlayerController.Get() : nullptr;
    // A winner without a hero or player cannot take a castle. The hero moves into the garrison
    // only once the castle has changed hands.
    if (!castle || !player || !castle->TrySetCastleToWinner(player)) return held;
    winnerHero->HeroToGarrison(castle);
    if (AudioSource* sound = castle->GetComponent<AudioSource>()) sound->Play();
    return held;
}
