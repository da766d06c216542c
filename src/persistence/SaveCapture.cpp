/*
 * Turns the running game into the plain records of a save. SaveCapture::Game goes through the
 * scene from the players to the triggers; the players and the map sites use Hero, Squad and
 * Inventory for what they carry, and these rely on Init for identity and placement and on
 * MirrorFrom for fields stored as text. Records point to one another by Id, index or scene path,
 * so the order inside Game matters: items get missing Ids and players get their indexes before the
 * records that hold them are built. Hero and Squad also serve an export, which keeps only hero
 * units.
 */
#include "persistence/SaveCapture.h"

#include "battle/BattleController.h"
#include "items/AvailableEffectsLevelOfHero.h"
#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/AiHeroController.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/Item.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapGoldMine.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "missions/BaseAction.h"
#include "missions/MissionController.h"
#include "missions/SimpleGetArtifactAction.h"
#include "missions/TriggerForAction.h"
#include "missions/TriggeredAction.h"
#include "persistence/SaveMirror.h"
#include "persistence/SaveRestore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {
// The saved order is x, y, z, w, while the glm constructor takes w first, so code that builds a
// glm::quat from the record has to reorder the parts.
SavedQuaternion Saved(const glm::quat& rotation) { return {rotation.x, rotation.y, rotation.z, rotation.w}; }

// Each of the first three columns is one axis of the object in world space, and its length is the
// total scale along that axis: a child scaled by 3 under a parent scaled by 2 gives 6.
glm::vec3 LossyScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// The base fields: world values with an empty parent, else values local to the object's parent.
void Init(SaveObject& record, const Guid& id, std::optional<std::string> prefabPath, const SceneObject& object,
          const Guid& parentId) {
    record.Id = id;
    record.PrefabPath = std::move(prefabPath);
    const Transform& transform = object.GetTransform();
    // The empty parentId is the switch for world values. A caller that wants local values must
    // therefore pass an Id that is set; with an empty one the record gets world values and no
    // parent.
    if (parentId.IsEmpty()) {
        record.Position = transform.Position();
        record.Rotation = Saved(transform.Rotation());
        record.Scale = LossyScale(transform.LocalToWorldMatrix());
    } else {
        record.ParentId = parentId;
        record.Position = transform.LocalPosition;
        record.Rotation = Saved(transform.LocalRotation);
        record.Scale = transform.LocalScale;
    }
}

bool InsideUnit(const BonusEffect& effect) {
    return effect.Object().GetComponentInParent<UniteProperties>() != nullptr;
}

UnitePropertiesSave Unit(const UniteProperties& unit, const Guid& parentId) {
    UnitePropertiesSave record;
    Init(record, unit.Id, unit.MainUnitePrefabPath, unit.Object(), parentId);
    MirrorFrom(unit, UNITE_MIRRORS, record.Mirrored);
    for (const BonusEffect* effect : unit.Object().GetComponentsInChildren<BonusEffect>(false)) {
        // Only effects that target one unit and last one day are recorded with the unit. Other
        // effects below it are passed over here, and Inventory leaves them out too, since
        // InsideUnit holds for them.
        if (effect->BonusEffectTargetType != BonusEffect::BonusEffectTargetTypes::ForOneUnite ||
            effect->BonusEffectTimeType != BonusEffect::BonusEffectTimeTypes::OneDay)
            continue;
        BonusEffectSave saved;
        Init(saved, effect->Id, effect->PrefabPath, effect->Object(), unit.Id);
        record.BonusEffects.push_back(std::move(saved));
    }
    return record;
}

template <class T>
std::vector<T*> SortedByIndex(World& world) {
    std::vector<T*> found = world.FindAll<T>();
    // The sort is stable, so sites that share a number stay in the order the search found them.
    // Sites numbered 7, 3, 7 come out as 3, 7, 7, and a renumbering afterwards makes them 0, 1, 2.
    std::stable_sort(found.begin(), found.end(),
                     [](const T* a, const T* b) { return a->MainControllerIndex < b->MainControllerIndex; });
    return found;
}

// No player gives -1, because 0 is already the index of the first player.
int IndexOf(const PlayerController* player) { return player ? player->MainControllerIndex : -1; }

// The empty optional keeps a site without an inventory apart from one whose inventory holds
// nothing.
std::optional<InventorySave> InventoryOf(const Inventory* inventory) {
    if (!inventory) return std::nullopt;
    return SaveCapture::Inventory(*inventory);
}

// Reads MainControllerIndex as it stands, so Game has to set it from the player's slot first. The
// record gets an empty Id; castles, mines and the mission refer to a player by that index.
PlayerControllerSave Player(PlayerController& player) {
    PlayerControllerSave record;
    Init(record, Guid(), std::nullopt, player.Object(), Guid());
    record.MainControllerIndex = player.MainControllerIndex;
    record.Gold = player.Gold();
    record.IsMine = player.IsMine;
    if (DrawPath* target = player.TargetMapHero.Get()) record.TargetMapHeroId = target->Id;
    for (const Ref<DrawPath>& hero : player.MapHeroes)
        if (hero) record.MapHeroesSaves.push_back(SaveCapture::Hero(*hero, false));
    for (const Ref<SceneObject>& target : player.PriorityTargets) {
        SceneObject* object = target.Get();
        if (!object) continue;
        // The paths get an entry for each target still present, the Guids only one for each hero,
        // and an empty path marks the place of a hero. Targets hero A, a castle, hero B give the
        // paths empty, castle, empty and the Guids A, B, so the second empty path belongs to the
        // second Guid.
        if (const DrawPath* hero = object->GetComponent<DrawPath>()) {
            record.PriorityTargetsGuids.push_back(hero->Id);
            record.PriorityTargetsPaths.emplace_back();
        } else {
            record.PriorityTargetsPaths.push_back(SaveRestore::ScenePath(*object));
        }
    }
    if (MainController* game = MainController::CurrentMainController.Get()) {
        // Stores each owned site as its position in the game's full list; a site not in that list
        // is left out. The test on site is needed because an empty reference could match an empty
        // slot of the list.
        auto places = [](const auto& owned, const auto& all, std::vector<int>& into) {
            for (const auto& site : owned) {
                auto found = std::find(all.begin(), all.end(), site);
                if (site && found != all.end()) into.push_back(static_cast<int>(found - all.begin()));
            }
        };
        places(player.MapCastles, game->AllMapCastles(), record.MapCastlesIndexes);
        places(player.PlayerGoldMines, game->AllMapGoldMines(), record.PlayerGoldMinesIndexes);
    }
    if (RaceOfUnites* race = player.RaceOfUnites())
        for (const auto& [key, stage] : race->AllCareerUniteStages()) {
            if (!stage) continue;
            CareerUniteStageSave saved;
            MirrorFrom(*stage, CAREER_MIRRORS, saved.Mirrored);
            record.CareerUniteStageSaves.push_back(std::move(saved));
        }
    return record;
}

MissionControllerSave Mission(MissionController& mission) {
    MissionControllerSave record;
    Init(record, mission.Id, std::nullopt, mission.Object(), Guid());
    record.SequentialActionsIndex = mission.SequentialActionsIndex;
    record.PlayerControllerId = IndexOf(mission.PlayerController.Get());
    // Both lists go into one flat row of counters, sequential actions first, so a counter is known
    // by its position alone. With 3 sequential and 2 parallel actions the first parallel one is at
    // index 3; an empty slot adds a 0 to keep the later positions right.
    for (const auto* list : {&mission.SequentialActions, &mission.ParallelActions})
        for (const Ref<BaseAction>& action : *list)
            record.ActionsDaysCounters.push_back(action ? action->DaysCounter() : 0);
    return record;
}

TriggerForActionSave Trigger(const TriggerForAction& trigger) {
    TriggerForActionSave record;
    record.Id = trigger.Id;
    record.IsTriggered = trigger.IsTriggered;
    // This is the search TriggerForAction::Start makes, not a walk through the queue, which events
    // leave as they are activated. Flag and hero index are pushed together, so entry i of both
    // lists belongs to the i-th event found.
    for (const TriggeredAction* action : trigger.Object().GetComponentsInChildren<TriggeredAction>(false)) {
        record.ActivatedTriggeredActionsFlags.push_back(action->IsActivated);
        const DrawPath* hero = action->DrawPath.Get();
        record.MapHeroesIds.push_back(hero ? hero->MainControllerIndex : 0);
    }
    return record;
}
}  // namespace

// The leading :: picks the component type, because inside SaveCapture the bare name means this
// method.
InventorySave SaveCapture::Inventory(const ::Inventory& inventory) {
    InventorySave record;
    Init(record, Guid(), std::nullopt, inventory.Object(), Guid());
    const Guid& owner = record.Id;  // the empty identity: items and effects take world values
    for (const BonusEffect* effect : inventory.GetSquadBonusEffects()) {
        // A unit's effects come with the unit; one without a template path is part of the
        // object's own template and comes back with it.
        if (InsideUnit(*effect) || effect->PrefabPath.empty()) continue;
        BonusEffectSave saved;
        Init(saved, effect->Id, effect->PrefabPath, effect->Object(), owner);
        record.AllBonusEffects.push_back(std::move(saved));
    }
    auto items = [&owner](const std::vector<Ref<ItemInventory>>& from, std::vector<ItemInventorySave>& into) {
        for (const Ref<ItemInventory>& item : from) {
            if (!item) continue;
            ItemInventorySave saved;
            Init(saved, item->Id, item->PrefabPath, item->Object(), owner);
            into.push_back(std::move(saved));
        }
    };
    items(inventory.EquipedItems, record.EquipedItems);
    items(inventory.Items, record.Items);
    // The special slots store just the Id of the item they hold; an empty slot gives the empty
    // Guid.
    auto idOf = [](const Ref<ItemInventory>& item) { return item ? item->Id : Guid(); };
    record.FlagId = idOf(inventory.Flag);
    record.Artifact1Id = idOf(inventory.Artifact1);
    record.Artifact2Id = idOf(inventory.Artifact2);
    record.BootsId = idOf(inventory.Boots);
    return record;
}

UniteSquadSave SaveCapture::Squad(UniteSquad& squad, const Guid& parentId, bool forExport) {
    UniteSquadSave record;
    // The path is an empty string and not nullopt, so the record has a path that names no
    // template, unlike the records of players and missions.
    Init(record, squad.Id, std::string(), squad.Object(), parentId);
    MirrorFrom(squad, SQUAD_MIRRORS, record.Mirrored);
    // Has to follow MirrorFrom, which would otherwise write the squad's present value over it.
    // Mirrored values are text, hence the string. An exported squad is thus never marked as in a
    // castle, wherever its hero stands.
    if (forExport) record.Mirrored["InCastle"] = "false";
    for (const Ref<UniteProperties>& unit : squad.Unites) {
        if (!unit) {
            Log::Warning("squad \"" + squad.Object().Name + "\": an empty unit slot is left out of the save");
            continue;
        }
        // In an export a squad of one hero unit and five others is reduced to the hero unit; an
        // ordinary save keeps all six.
        if (forExport && !unit->IsHero) continue;
        record.UniteSaves.push_back(Unit(*unit, squad.Id));
    }
    return record;
}

MapHeroesSave SaveCapture::Hero(DrawPath& hero, bool forExport) {
    MapHeroesSave record;
    Init(record.DrawPathSave, hero.Id, hero.PrefabPath, hero.Object(), Guid());
    MirrorFrom(hero, DRAW_PATH_MIRRORS, record.DrawPathSave.Mirrored);
    record.DrawPathSave.PointToGo = hero.PointToGo;
    // The castle is stored as its position in the game's list. Without a running game, without a
    // last castle, or with one missing from the list, LastCastleIndex keeps the default of a new
    // record.
    if (MainController* game = MainController::CurrentMainController.Get(); game && hero.LastCastle) {
        const auto& castles = game->AllMapCastles();
        auto found = std::find(castles.begin(), castles.end(), hero.LastCastle);
        if (found != castles.end()) record.DrawPathSave.LastCastleIndex = static_cast<int>(found - castles.begin());
    }
    if (const AiHeroController* vision = hero.AiHeroController()) {
        // Only what the hero can still go for: the sight passes over inactive objects.
        auto seen = [](const auto& list, std::vector<int>& into) {
            for (const auto& entry : list)
                if (entry && entry->Object().ActiveInHierarchy()) into.push_back(entry->MainControllerIndex);
        };
        seen(vision->Heroes, record.DrawPathSave.SeenHeroes);
        seen(vision->MapUnites, record.DrawPathSave.SeenSquads);
        seen(vision->Items, record.DrawPathSave.SeenItems);
        seen(vision->MapCatacombs, record.DrawPathSave.SeenCatacombs);
        record.DrawPathSave.SightShown = vision->Object().ActiveSelf();
    }
    // An inactive target is left out like the inactive entries of the sight above, and
    // CurentTargetIndex then keeps its default.
    if (const Item* target = hero.CurentTarget(); target && target->Object().ActiveInHierarchy())
        record.DrawPathSave.CurentTargetIndex = target->MainControllerIndex;
    if (const ::Inventory* inventory = hero.GetComponent<::Inventory>()) record.InventorySave = Inventory(*inventory);
    if (UniteSquad* squad = hero.Object().GetComponentInChildren<UniteSquad>(true))
        record.UniteSquadSave = Squad(*squad, hero.Id, forExport);
    if (const auto* skills = hero.GetComponent<AvailableEffectsLevelOfHero>()) {
        Init(record.AvailableEffectsLevelOfHeroSave, Guid(), std::nullopt, hero.Object(), Guid());
        record.AvailableEffectsLevelOfHeroSave.CheckedEffects = skills->CheckedEffects;
    }
    return record;
}

MainControllerSave SaveCapture::Game(MainController& game) {
    World& world = game.GetWorld();
    MainControllerSave record;
    Init(record, game.Id, std::nullopt, game.Object(), Guid());
    record.RandomState = Random::SaveState();
    record.SceneName = world.ActiveSceneName();
    // A map item the scene gave no identity gets one: the artefact objectives name their items by it.
    for (Item* item : world.FindAll<Item>(true))
        if (item->Id.IsEmpty()) item->Id = NewRecordGuid();
    record.Day = game.Day;
    // The index is the slot in PlayerControllers, so an empty slot leaves a gap: with slot 1
    // empty, the players in slots 0 and 2 get 0 and 2. It is set in this loop because Player reads
    // it at once, and IndexOf reads it later for the owners of castles and mines and for the
    // mission.
    for (std::size_t i = 0; i < game.PlayerControllers.size(); ++i) {
        PlayerController* player = game.PlayerControllers[i].Get();
        if (!player) continue;
        player->MainControllerIndex = static_cast<int>(i);
        for (const Ref<DrawPath>& hero : player->MapHeroes)
            if (hero) hero->ClearMapPath();
        record.PlayerControllerSaves.push_back(Player(*player));
    }
    // Each entry is dereferenced, so the list must hold no null pointers; the castle and mine
    // loops below filter empty slots out first. The new number is the place in the filtered list,
    // without gaps.
    auto renumber = [](auto& sites) {
        for (std::size_t i = 0; i < sites.size(); ++i) sites[i]->MainControllerIndex = static_cast<int>(i);
    };
    std::vector<MapCastle*> castles;
    for (const Ref<MapCastle>& castle : game.AllMapCastles())
        if (castle) castles.push_back(castle.Get());
    renumber(castles);
    for (MapCastle* castle : castles) {
        MapCastleSave saved;
        Init(saved, castle->Id, castle->MapPrefab, castle->Object(), Guid());
        saved.MainControllerIndex = castle->MainControllerIndex;
        saved.InventorySave = InventoryOf(castle->Inventory.Get());
        if (UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get())
            saved.UniteSquadSave = Squad(*garrison, castle->Id, false);
        saved.PlayerControllerOwnerId = IndexOf(castle->Owner.Get());
        // The squad of a hero in the castle is not captured here. The castle stores only the Id of
        // the hero above that squad, and Hero captures the squad as part of that hero.
        if (UniteSquad* heroSquad = castle->HeroUniteSquad.Get())
            if (auto* hero = heroSquad->Object().GetComponentInParent<DrawPath>()) saved.HeroUniteSquadId = hero->Id;
        record.AllMapCastleSaves.push_back(std::move(saved));
    }
    std::vector<MapGoldMine*> mines;
    for (const Ref<MapGoldMine>& mine : game.AllMapGoldMines())
        if (mine) mines.push_back(mine.Get());
    renumber(mines);
    for (MapGoldMine* mine : mines) {
        MapGoldMineSave saved;
        Init(saved, mine->Id, mine->MapPrefab, mine->Object(), Guid());
        saved.MainControllerIndex = mine->MainControllerIndex;
        saved.PlayerControllerOwnerId = IndexOf(mine->GetOwner());
        record.AllMapGoldMineSaves.push_back(std::move(saved));
    }
    // Catacombs and shops come from a search of the world, so they are sorted by their old numbers
    // before they get new ones. Without the sort the new numbers would follow the order of the
    // search, and sites could swap numbers between two saves.
    std::vector<MapCatacombs*> catacombs = SortedByIndex<MapCatacombs>(world);
    renumber(catacombs);
    for (MapCatacombs* site : catacombs) {
        MapCatacombsSave saved;
        Init(saved, site->Id, site->MapPrefab, site->Object(), Guid());
        saved.MainControllerIndex = site->MainControllerIndex;
        saved.InventorySave = InventoryOf(site->Inventory.Get());
        if (UniteSquad* guards = site->Squad.Get()) saved.UniteSquadSave = Squad(*guards, site->Id, false);
        record.AllMapCatacombsSaves.push_back(std::move(saved));
    }
    std::vector<MapShop*> shops = SortedByIndex<MapShop>(world);
    renumber(shops);
    for (MapShop* shop : shops) {
        MapShopSave saved;
        Init(saved, shop->Id, shop->MapPrefab, shop->Object(), Guid());
        saved.MainControllerIndex = shop->MainControllerIndex;
        saved.InventorySave = InventoryOf(shop->Inventory.Get());
        record.AllMapShopSaves.push_back(std::move(saved));
    }
    // Items are sorted but keep the numbers they have, the same ones the heroes' SeenItems and
    // CurentTargetIndex were given above.
    for (Item* item : SortedByIndex<Item>(world)) {
        ItemSave saved;
        Init(saved, item->Id, item->MapPrefab, item->Object(), Guid());
        saved.MainControllerIndex = item->MainControllerIndex;
        saved.InventorySave = InventoryOf(item->Inventory.Get());
        record.AllItemsSaves.push_back(std::move(saved));
    }
    // Written in the order of the search and with their present numbers, which are also the ones
    // in the heroes' SeenSquads.
    for (MapUnite* site : world.FindAll<MapUnite>()) {
        MapUniteSave saved;
        Init(saved, site->Id, site->MapPrefab, site->Object(), Guid());
        saved.MainControllerIndex = site->MainControllerIndex;
        saved.InventorySave = InventoryOf(site->Inventory());
        if (UniteSquad* squad = site->CurrentUniteSquad()) saved.UniteSquadSave = Squad(*squad, site->Id, false);
        saved.BattleScenePathSave = site->BattleScenePath;
        record.AllMapUniteSaves.push_back(std::move(saved));
    }
    if (MissionController* mission = game.GetComponent<MissionController>())
        record.MissionControllerSave = Mission(*mission);
    record.DeadBodiesSaves = game.DeadBodies;
    for (SimpleGetArtifactAction* action : world.FindAll<SimpleGetArtifactAction>()) {
        SimpleGetArtifactActionSave saved;
        Init(saved, action->Id, std::nullopt, action->Object(), Guid());
        saved.MainControllerIndex = action->MainControllerIndex;
        // Needed and found items are named by Id, so the Ids handed out near the top of Game must
        // be in place by now. Empty references are left out of both lists.
        for (const Ref<Item>& item : action->NeedItems)
            if (item) saved.NeedItemsIds.push_back(item->Id);
        for (const Ref<Item>& item : action->GettedItems)
            if (item) saved.GettedItemsIds.push_back(item->Id);
        record.AllSimpleGetArtifactActionSaves.push_back(std::move(saved));
    }
    // Without fog in the scene, FogOfWarSave stays as a new record has it.
    if (FogOfWar* fog = FogOfWar::Instance.Get()) {
        Init(record.FogOfWarSave, Guid(), std::nullopt, fog->Object(), Guid());
        record.FogOfWarSave.ColorsAlpha = fog->ColorsAlpha();
    }
    if (const BattleController* battle = world.FindFirst<BattleController>(true))
        for (const BattleController::BattleRecord& fought : battle->BattleRecords)
            record.BattleRecords.push_back(BattleRecordSave{fought});
    std::vector<TriggerForAction*> triggers = world.FindAll<TriggerForAction>();
    // Puts the triggers in the order of their own Ids, which stay unchanged, so the saved order
    // does not depend on the search; triggers with equal Ids keep the order they were found in.
    std::stable_sort(triggers.begin(), triggers.end(),
                     [](const TriggerForAction* a, const TriggerForAction* b) { return a->Id < b->Id; });
    for (const TriggerForAction* trigger : triggers) record.TriggerForActionsSaves.push_back(Trigger(*trigger));
    return record;
}
