/*
 * Puts a saved game's records back into a loaded scene, and moves a hero exported from another
 * mission into the place of a scene hero. Load builds one Pass, and Run takes it through the
 * records: players with their heroes, triggers, castles, mines, catacombs, shops, items, neutral
 * squads, sights, objectives, dead bodies, fog and battles. The order matters because later
 * records name earlier objects by Id or by index, such as a castle naming its owner and the hero
 * inside. A value that fails a check is usually reported through Refuse, and the restore goes on
 * with the rest. Objectives are finished by delayed callbacks, which carry their own copies and
 * Refs because the Pass is gone by then.
 */
#include "persistence/SaveRestore.h"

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
#include "missions/ActivateGoPoint.h"
#include "missions/BaseAction.h"
#include "missions/DialogPresenter.h"
#include "missions/MissionController.h"
#include "missions/MustKillCharactersAction.h"
#include "missions/SimpleGetArtifactAction.h"
#include "missions/TriggerForAction.h"
#include "missions/TriggeredAction.h"
#include "missions/TurnHero.h"
#include "persistence/SaveMirror.h"
#include "persistence/SaveXml.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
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
#include <cctype>
#include <cmath>

namespace {
constexpr double LOAD_DELAY = 0.1;          // seconds from the main pass to the delayed steps
constexpr double MISSION_INIT_DELAY = 0.1;  // seconds from the mission's record to its objective
constexpr float SAME_POSITION = 0.01f;      // world units: a neutral squad that stood still

// Holds what one restore or one import shares between its steps. Hero collects sights that Sights
// applies later, and Items collects the map items that the artefact objectives look through. The
// game, the world and the refusal list are held by reference, so a Pass must not outlive the call
// that made it, and no delayed callback may capture it.
class Pass {
public:
    Pass(MainController& game, std::vector<std::string>& refusals)
        : _game(game), _world(game.GetWorld()), _refusals(refusals) {}

    // Only records the problem, in the log and in the caller's list; it neither throws nor stops
    // anything. Each caller has to skip the value or record itself after calling it.
    void Refuse(const std::string& text) {
        Log::Warning("saved game: " + text);
        _refusals.push_back(text);
    }

    // Where a record is refused for a bad index: false when index is outside 0..count-1.
    bool InRange(int index, std::size_t count, const std::string& what) {
        // The sign is tested before the cast, because -1 cast to size_t would become a huge
        // number. With a count of 3 the indexes 0, 1 and 2 pass, while -1 and 3 are refused.
        if (index >= 0 && static_cast<std::size_t>(index) < count) return true;
        Refuse(what + " " + std::to_string(index) + " names nothing (0 to " + std::to_string(count) +
               " expected, exclusive); the record is skipped");
        return false;
    }

    // Makes an object from a template path of the save; none (refused) when the path is unsafe or
    // names no template.
    SceneObject* Create(const std::optional<std::string>& path, const SaveObject& record, SceneObject* parent,
                        const std::string& what) {
        // A record without a PrefabPath and one with an empty path both become "", which
        // CheckTemplatePath turns down, so neither makes an object.
        std::string text = path.value_or("");
        std::string why = SaveRestore::CheckTemplatePath(text);
        if (!why.empty()) {
            Refuse(what + ": " + why);
            return nullptr;
        }
        auto created = _world.Instantiate(text, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
        if (!created) {
            Refuse(what + ": " + created.Error());
            return nullptr;
        }
        // The object is returned even when Place refuses the saved transform: a bad position costs
        // the record its place, not its existence.
        Place(**created, record);
        return *created;
    }

    // The record's transform: world values without a parent, else local ones.
    void Place(SceneObject& object, const SaveObject& record) {
        // Position and rotation are checked together before either is written, so a bad value in
        // one leaves both as they were. The record's Scale is not applied here.
        glm::vec3 position = record.Position;
        // The constructor takes w first, while the record lists x, y, z, w; passing them in the
        // record's order would give a different rotation.
        glm::quat rotation(record.Rotation.w, record.Rotation.x, record.Rotation.y, record.Rotation.z);
        // This test has to come before the distance test below: a comparison with NaN is false, so
        // NaN > 1e6f would let a NaN position through.
        if (!Finite(position) || !(std::isfinite(rotation.w) && std::isfinite(rotation.x) &&
                                   std::isfinite(rotation.y) && std::isfinite(rotation.z))) {
            Refuse(object.Name + ": the saved place is not a number; it stays where its template puts it");
            return;
        }
        if (std::abs(position.x) > 1e6f || std::abs(position.y) > 1e6f || std::abs(position.z) > 1e6f) {
            Refuse(object.Name + ": the saved place lies outside any map; it stays where its template puts it");
            return;
        }
        // A saved 0, 0, 0, 2 has length 2 and becomes 0, 0, 0, 1. The default SavedQuaternion of
        // four zeros has length 0 and no direction to scale up, so it becomes the unrotated
        // quaternion.
        float length = glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
        // A unit rotation goes back as it was written; others are made one (none: unrotated).
        if (std::abs(length - 1.0f) > 1e-4f)
            rotation = length > 1e-6f ? glm::normalize(rotation) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        Transform& transform = object.GetTransform();
        // ParentId only decides whether the numbers are world or local values. The parent is not
        // looked up by this Id; it is whatever the caller gave to Create, or the one a scene
        // object already has.
        if (record.ParentId.IsEmpty()) {
            transform.SetPosition(position);
            transform.SetRotation(rotation);
        } else {
            transform.LocalPosition = position;
            transform.LocalRotation = rotation;
        }
    }

    static bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // Replaces what the inventory holds: first the bonus effects, then the carried items, then the
    // worn ones with their four slots. It does not call the inventory's Init; Hero does that
    // itself afterwards.
    void Inventory(::Inventory& inventory, const InventorySave& record) {
        inventory.Id = record.Id;
        // Effects below a unit are left alone, since Squad removes and remakes them with their
        // units. Effects without a PrefabPath stay too, because Create refuses an empty path and
        // so no record could bring them back.
        for (BonusEffect* effect : inventory.GetSquadBonusEffects())
            if (!effect->Object().GetComponentInParent<UniteProperties>() && !effect->PrefabPath.empty())
                _world.Destroy(&effect->Object());
        for (const BonusEffectSave& effect : record.AllBonusEffects) Effect(effect, inventory.Object());
        // Shared by both lists. The worn flag is true for EquipedItems only, where the slots are
        // emptied first and then filled again from the new objects, so that no slot keeps pointing
        // at an item destroyed here.
        auto rebuild = [&](std::vector<Ref<ItemInventory>>& list, const std::vector<ItemInventorySave>& saved,
                           bool worn) {
            for (const Ref<ItemInventory>& item : list)
                if (item) _world.Destroy(&item->Object());
            list.clear();
            if (worn) {
                inventory.Flag.Reset();
                inventory.Artifact1.Reset();
                inventory.Artifact2.Reset();
                inventory.Boots.Reset();
            }
            if (saved.size() > static_cast<std::size_t>(::Inventory::MAX_INVENTORY_COUNT)) {
                Refuse(inventory.Object().Name + ": " + std::to_string(saved.size()) + " items are more than " +
                       std::to_string(::Inventory::MAX_INVENTORY_COUNT) + "; the items after them are left out");
            }
            // Items are taken in record order up to the limit, so it is the tail of an overlong
            // list that is dropped.
            std::size_t count = std::min(saved.size(), static_cast<std::size_t>(::Inventory::MAX_INVENTORY_COUNT));
            for (std::size_t i = 0; i < count; ++i) {
                SceneObject* object =
                    Create(saved[i].PrefabPath, saved[i], &inventory.Object(), "an item of " + inventory.Object().Name);
                ItemInventory* item = object ? object->GetComponent<ItemInventory>() : nullptr;
                // There are two ways to have no item. If Create failed, it has already reported
                // the reason; if the template made some other kind of object, that is reported
                // here and the object is destroyed so that it does not stay below the inventory.
                if (!item) {
                    if (object) Refuse("template " + saved[i].PrefabPath.value_or("") + " is no item; it is left out");
                    if (object) _world.Destroy(object);
                    continue;
                }
                if (!saved[i].Id.IsEmpty()) item->Id = saved[i].Id;  // the item stays the one it was
                list.emplace_back(item);
                if (!worn) continue;
                const Guid& id = saved[i].Id;
                // An empty slot is saved as an empty Guid. Without this line an item that has no
                // identity would match the first empty slot Id below and be worn in it.
                if (id == Guid()) continue;
                // Slots are linked by the saved item Id, since the record holds no pointers. The
                // chain stops at the first match, so one item fills at most one slot.
                if (id == _inventoryRecord->FlagId)
                    inventory.Flag = item;
                else if (id == _inventoryRecord->Artifact1Id)
                    inventory.Artifact1 = item;
                else if (id == _inventoryRecord->Artifact2Id)
                    inventory.Artifact2 = item;
                else if (id == _inventoryRecord->BootsId)
                    inventory.Boots = item;
            }
        };
        // The worn pass reads the slot Ids through this pointer, so it must be set before
        // EquipedItems is rebuilt. It is cleared afterwards so that no pointer to the caller's
        // record stays in the Pass.
        _inventoryRecord = &record;
        rebuild(inventory.Items, record.Items, false);
        rebuild(inventory.EquipedItems, record.EquipedItems, true);
        _inventoryRecord = nullptr;
    }

    // Makes one effect below its owner, which is the inventory's object for squad effects and the
    // unit's own object for one-day effects. An effect saved with an empty Id keeps the one it was
    // created with.
    void Effect(const BonusEffectSave& record, SceneObject& owner) {
        SceneObject* object = Create(record.PrefabPath, record, &owner, "a bonus effect of " + owner.Name);
        BonusEffect* effect = object ? object->GetComponent<BonusEffect>() : nullptr;
        if (!effect) {
            if (object) Refuse("template " + record.PrefabPath.value_or("") + " is no bonus effect; it is left out");
            if (object) _world.Destroy(object);
            return;
        }
        if (!record.Id.IsEmpty()) effect->Id = record.Id;
    }

    void Squad(UniteSquad& squad, const UniteSquadSave& record) {
        squad.Id = record.Id;
        // A copy, because the castle case below takes a field out and the record itself must stay
        // as it was loaded.
        MirroredFields fields = record.Mirrored;
        if (squad.Object().GetComponentInParent<MapCastle>()) fields.erase("MaxCountUnites");  // the castle's own
        MirrorInto(squad, SQUAD_MIRRORS, fields, "squad " + squad.Object().Name, _refusals);
        // Walks a copy of the list, so the loop stays valid whatever destroying a unit does to
        // squad.Unites. The second loop takes the units that hang below the squad's object without
        // being listed.
        for (const Ref<UniteProperties>& unit : std::vector<Ref<UniteProperties>>(squad.Unites))
            if (unit) _world.Destroy(&unit->Object());
        for (UniteProperties* unit : squad.Object().GetComponentsInChildren<UniteProperties>(true))
            _world.Destroy(&unit->Object());
        squad.Unites.clear();
        std::size_t count = record.UniteSaves.size();
        if (count > static_cast<std::size_t>(UniteSquad::MAX_COUNT_UNITES)) {
            Refuse("squad " + squad.Object().Name + ": " + std::to_string(count) + " units are more than " +
                   std::to_string(UniteSquad::MAX_COUNT_UNITES) + "; the units after them are left out");
            // Only the first MAX_COUNT_UNITES records are used, so when there are too many, their
            // order in the save decides which units come back.
            count = UniteSquad::MAX_COUNT_UNITES;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const UnitePropertiesSave& saved = record.UniteSaves[i];
            SceneObject* object = Create(saved.PrefabPath, saved, &squad.Object(), "a unit of " + squad.Object().Name);
            UniteProperties* unit = object ? object->GetComponent<UniteProperties>() : nullptr;
            if (!unit) {
                if (object) _world.Destroy(object);
                continue;
            }
            unit->Id = saved.Id;
            // IdStr is the same identity as text and has to change together with Id, or the two
            // would name different units.
            unit->IdStr = saved.Id.ToString();
            // Applied before the one-day effects are added below, so the effects are attached to a
            // unit that already has its saved values.
            MirrorInto(*unit, UNITE_MIRRORS, saved.Mirrored, "unit " + object->Name, _refusals);
            for (const BonusEffectSave& effect : saved.BonusEffects) Effect(effect, *object);
        }
        // The new units were only made as children of the squad's object; this method does not put
        // them into squad.Unites, which it left empty. Init therefore has to come after the last
        // unit is made.
        squad.Init(LOAD_DELAY);
    }

    // Restores one hero, either into the scene object passed as hero or, when that is null, into
    // an object made from the saved template. On success the hero is appended to player.MapHeroes,
    // so callers clear the list or take the old entry out beforehand. When no hero can be made,
    // nothing is appended.
    void Hero(PlayerController& player, const MapHeroesSave& record, DrawPath* hero) {
        const DrawPathSave& path = record.DrawPathSave;
        SceneObject* object =
            hero ? &hero->Object() : Create(path.PrefabPath, path, nullptr, "a hero of " + player.Name);
        if (!object) return;
        // Only a hero that was already in the scene needs placing here; Create has placed a new
        // one.
        if (hero) Place(*object, path);
        DrawPath* drawPath = object->GetComponent<DrawPath>();
        if (!drawPath) {
            Refuse("template " + path.PrefabPath.value_or("") + " is no hero; it is removed");
            _world.Destroy(object);
            return;
        }
        // Stopping comes before the saved fields are written, so whatever it changes on the hero
        // is overwritten by the record and not the other way round.
        drawPath->StopMove(false);
        drawPath->Id = path.Id;
        MirrorInto(*drawPath, DRAW_PATH_MIRRORS, path.Mirrored, "hero " + object->Name, _refusals);
        if (Finite(path.PointToGo))
            drawPath->PointToGo = path.PointToGo;
        else
            Refuse("hero " + object->Name + ": PointToGo is not a number; it keeps its scene value");
        drawPath->LastCastle.Reset();
        // -1 is the normal value for no castle and passes without a report. Other numbers must be
        // a place in AllMapCastles, and one outside it is refused, leaving the hero without a last
        // castle.
        if (path.LastCastleIndex != -1) {
            const auto& castles = _game.AllMapCastles();
            if (InRange(path.LastCastleIndex, castles.size(), "hero " + object->Name + ": last castle"))
                drawPath->LastCastle = castles[static_cast<std::size_t>(path.LastCastleIndex)];
        }
        // The sight is only noted here, because it names heroes, items and squads by number and
        // some of them are not back yet. The values must follow the order of Sight's members: the
        // hero, the four lists, whether it is shown, and the target.
        _sights.push_back({drawPath, path.SeenHeroes, path.SeenSquads, path.SeenItems, path.SeenCatacombs,
                           path.SightShown, path.CurentTargetIndex});
        player.MapHeroes.emplace_back(drawPath);
        if (::Inventory* inventory = object->GetComponent<::Inventory>(); inventory && record.InventorySave) {
            Inventory(*inventory, *record.InventorySave);
            inventory->Init();
        }
        if (UniteSquad* squad = object->GetComponentInChildren<UniteSquad>(true); squad && record.UniteSquadSave)
            Squad(*squad, *record.UniteSquadSave);
        if (auto* skills = object->GetComponent<AvailableEffectsLevelOfHero>())
            if (const auto& checked = record.AvailableEffectsLevelOfHeroSave.CheckedEffects) {
                if (checked->size() > skills->BonusEffectsPrefabs.size() && !skills->BonusEffectsPrefabs.empty())
                    Refuse("hero " + object->Name + ": " + std::to_string(checked->size()) +
                           " learned-skill flags for " + std::to_string(skills->BonusEffectsPrefabs.size()) +
                           " skills; the extra flags are left out");
                // With 12 saved flags for 10 skills the list is cut to 10; with 8 flags for 10
                // skills it stays at 8. When the hero lists no skills there is nothing to measure
                // against, and the flags are kept whole.
                skills->CheckedEffects = *checked;
                if (!skills->BonusEffectsPrefabs.empty() &&
                    skills->CheckedEffects.size() > skills->BonusEffectsPrefabs.size())
                    skills->CheckedEffects.resize(skills->BonusEffectsPrefabs.size());
            }
    }

    // The hero of the previous mission in the place of the human player's first scene hero: at
    // its place, under its name and index (so the scene's story finds it), with full movement, a
    // squad of its hero units only and those healed. A hero of the scene hero's own template is
    // put into the scene hero's object; another is made from its template and given what a scene
    // hero carries besides its model (a squad, an inventory, the skills to learn), then the scene
    // hero goes.
    DrawPath* Import(PlayerController& player, const MapHeroesSave& exported) {
        // The first entry of the human player's list is the hero whose place is taken. The
        // failures from here to the erase below return without touching that list, so the scene
        // hero then stays in play.
        DrawPath* scene = player.MapHeroes.empty() ? nullptr : player.MapHeroes.front().Get();
        if (!scene) {
            Refuse("the human player has no hero whose place the exported hero could take");
            return nullptr;
        }
        // The adapted copy is used from here on, both for choosing the template and for restoring
        // the hero, so that the other map's position and index never reach this scene.
        MapHeroesSave record = ImportRecord(exported, *scene);
        DrawPath* imported = scene;
        // An export without a PrefabPath also counts as different. Create then refuses it, and the
        // import ends with the scene hero still in place.
        if (record.DrawPathSave.PrefabPath != scene->PrefabPath) {
            SceneObject* object =
                Create(record.DrawPathSave.PrefabPath, record.DrawPathSave, nullptr, "the exported hero");
            imported = object ? object->GetComponent<DrawPath>() : nullptr;
            if (!imported) {
                if (object) Refuse("template " + record.DrawPathSave.PrefabPath.value_or("") + " is no hero");
                if (object) _world.Destroy(object);
                return nullptr;
            }
            // Must come before Hero, which restores a squad, an inventory and skills only into
            // components the object already has; without it those records would be passed over.
            Equip(*imported, *scene, record);
        }
        // With heroes A, B, C and the import X, this leaves B, C. Hero appends X, the pop takes it
        // off the end again, and the insert gives X, B, C, so the import stands where A stood.
        player.MapHeroes.erase(player.MapHeroes.begin());
        Hero(player, record, imported);
        // Hero() puts the hero last; it takes the first place, the scene hero's.
        player.MapHeroes.pop_back();
        player.MapHeroes.insert(player.MapHeroes.begin(), Ref<DrawPath>(imported));
        // Set after Hero has run, since the mirrored fields have just brought in the exported
        // hero's own CurrentStrokeRange.
        imported->CurrentStrokeRange = imported->MaxStrokeRange;
        imported->PlayerController = &player;
        if (imported != scene) {
            // The name is copied and the story handed over while the scene hero still exists.
            // ForgetHero comes last because it destroys the object that both steps read from.
            imported->Object().Name = scene->Object().Name;
            TakeOverStory(*scene, *imported);
            if (player.TargetMapHero.Get() == scene) player.TargetMapHero.Reset();
            ForgetHero(*scene);
        }
        player.SetTargetMapHero(imported);
        if (NavAgent* agent = imported->Object().GetComponent<NavAgent>()) agent->SetEnabled(true);
        return imported;
    }

    // The scene's story (its triggers, scripted events and objectives) names the scene hero and
    // his squad; it names the imported hero and his squad instead.
    void TakeOverStory(DrawPath& scene, DrawPath& imported) {
        // Changes a reference only where it names the scene hero, so triggers and events that wait
        // for other heroes are untouched.
        auto hero = [&](Ref<DrawPath>& ref) {
            if (ref.Get() == &scene) ref = &imported;
        };
        for (TriggerForAction* trigger : _world.FindAll<TriggerForAction>(true)) hero(trigger->NeededHero);
        for (TriggeredAction* event : _world.FindAll<TriggeredAction>(true)) hero(event->DrawPath);
        for (TurnHero* turn : _world.FindAll<TurnHero>(true)) {
            hero(turn->OldDrawPath);
            hero(turn->NewDrawPath);
        }
        UniteSquad* from = scene.CurrentUniteSquad();
        UniteSquad* to = imported.CurrentUniteSquad();
        // By now the hero references are already moved. If either hero has no squad there is
        // nothing to exchange, and the objectives keep their lists as they are.
        if (!from || !to) return;
        auto squads = [&](std::vector<Ref<UniteSquad>>& list) {
            for (Ref<UniteSquad>& squad : list)
                if (squad.Get() == from) squad = to;
        };
        for (BaseAction* action : _world.FindAll<BaseAction>(true)) squads(action->AliveMapUnites);
        for (MustKillCharactersAction* action : _world.FindAll<MustKillCharactersAction>(true))
            squads(action->MustKillCharacters);
    }

    // The export record as the import applies it: at the scene hero's place and index, nothing of
    // the other map (castle, sights, a walk's goal), only hero units, healed.
    static MapHeroesSave ImportRecord(const MapHeroesSave& exported, DrawPath& scene) {
        // Works on a copy, so the caller's export record stays unchanged and can be used again.
        MapHeroesSave record = exported;
        DrawPathSave& path = record.DrawPathSave;
        const Transform& place = scene.GetTransform();
        path.Position = place.Position();
        glm::quat rotation = place.Rotation();
        path.Rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
        // Position() and Rotation() above are world values, and Place reads a record as world
        // values only while its ParentId is empty. With the exported parent's Id left in, they
        // would be written as local ones.
        path.ParentId = Guid();
        // Zero is the value that stands for no walk: Player skips heroes whose PointToGo is zero
        // when it looks for scripted walks.
        path.PointToGo = glm::vec3(0.0f);
        path.LastCastleIndex = -1;
        path.SeenHeroes.clear();
        path.SeenSquads.clear();
        path.SeenItems.clear();
        // Mirrored values are text under their element names, so the number is written as a string
        // here and parsed again when MirrorInto applies it.
        path.Mirrored["MainControllerIndex"] = std::to_string(scene.MainControllerIndex);
        path.Mirrored["Deactiveted"] = "false";
        if (record.UniteSquadSave) {
            record.UniteSquadSave->Mirrored["InCastle"] = "false";
            auto& units = record.UniteSquadSave->UniteSaves;
            // A unit stays only if its IsHero text is exactly "true"; one without that field is
            // dropped as well. The healing below then runs over the remaining units only.
            units.erase(std::remove_if(units.begin(), units.end(),
                                       [](const UnitePropertiesSave& unit) {
                                           auto hero = unit.Mirrored.find("IsHero");
                                           return hero == unit.Mirrored.end() || hero->second != "true";
                                       }),
                        units.end());
            // Healing copies the text of MaxHp into Hp: a unit saved with Hp 35 and MaxHp 120
            // comes in with 120. A unit without a MaxHp field keeps the Hp it was saved with.
            for (UnitePropertiesSave& unit : units)
                if (auto max = unit.Mirrored.find("MaxHp"); max != unit.Mirrored.end())
                    unit.Mirrored["Hp"] = max->second;
        }
        return record;
    }

    // A hero model made from its template holds none of what the scene gives its heroes: the
    // squad, the inventory, the skills to learn (the scene hero's list), the garrison marker and
    // the name (its hero unit's).
    void Equip(DrawPath& hero, const DrawPath& scene, const MapHeroesSave& record) {
        // Adds only what is missing, so a template that brings its own squad, inventory or skills
        // keeps them. The added components are still empty apart from the skill list; Hero fills
        // them from the record.
        SceneObject& object = hero.Object();
        if (!object.GetComponentInChildren<UniteSquad>(true)) {
            SceneObject* squad = _world.CreateObject("Squad", &object);
            squad->AddComponent<UniteSquad>();
        }
        if (!object.GetComponent<::Inventory>()) object.AddComponent<::Inventory>();
        if (!object.GetComponent<AvailableEffectsLevelOfHero>())
            if (const auto* skills = scene.GetComponent<AvailableEffectsLevelOfHero>())
                object.AddComponent<AvailableEffectsLevelOfHero>()->BonusEffectsPrefabs = skills->BonusEffectsPrefabs;
        if (hero.CastleGarrisonPrefab.Path.empty()) hero.CastleGarrisonPrefab = scene.CastleGarrisonPrefab;
        if (hero.Name.empty() && record.UniteSquadSave)
            for (const UnitePropertiesSave& unit : record.UniteSquadSave->UniteSaves)
                if (auto name = unit.Mirrored.find("Name"); name != unit.Mirrored.end() && !name->second.empty()) {
                    // The first unit with a non-empty name gives the hero its name. ImportRecord
                    // has already removed the ordinary units, so the name comes from a hero unit.
                    hero.Name = name->second;
                    break;
                }
    }

    // ParseInt returns an error text that is empty on success. A missing field and an unreadable
    // one both give 0, which is why callers treat 0 as no number and never match heroes by it.
    static int IntOf(const MirroredFields& fields, const char* name) {
        auto found = fields.find(name);
        int value = 0;
        if (found != fields.end() && !save_xml::ParseInt(found->second, value).empty()) return 0;
        return value;
    }

    void Player(PlayerController& player, const PlayerControllerSave& record) {
        // A negative amount leaves the scene's gold in place. The ledger is reset after both
        // cases, so it opens from whatever gold the player then has.
        if (record.Gold < 0)
            Refuse("player " + player.Name + ": gold " + std::to_string(record.Gold) + " is below 0; it keeps " +
                   std::to_string(player.Gold()));
        else
            player.SetGold(record.Gold);
        player.ResetGoldLedger();  // the saved gold is where the restored game's ledger opens
        if (record.IsMine != player.IsMine)
            Refuse("player " + player.Name + ": the save makes it " + (record.IsMine ? "the human" : "a computer") +
                   " player; it stays as the scene has it");
        // Holds the hero records no scene hero has claimed yet. A record is removed once matched,
        // so two scene heroes cannot share one, and what remains at the end belongs to heroes the
        // player's scene list does not have.
        std::vector<const MapHeroesSave*> left;
        left.reserve(record.MapHeroesSaves.size());
        for (const MapHeroesSave& hero : record.MapHeroesSaves) left.push_back(&hero);
        std::vector<std::pair<DrawPath*, const MapHeroesSave*>> paired;
        // Walks a copy of the list, because ForgetHero destroys heroes while the loop is running.
        for (const Ref<DrawPath>& ref : std::vector<Ref<DrawPath>>(player.MapHeroes)) {
            DrawPath* hero = ref.Get();
            if (!hero) continue;
            auto match = std::find_if(left.begin(), left.end(), [hero](const MapHeroesSave* saved) {
                int index = IntOf(saved->DrawPathSave.Mirrored, "MainControllerIndex");
                // Compares the position on the MapHeroesSave itself, not the one in its
                // DrawPathSave, and needs it to be exactly equal. The second way to match, the
                // hero's number, counts only when it is not 0.
                bool byPlace = saved->Position == hero->GetTransform().Position() &&
                               saved->DrawPathSave.PrefabPath.value_or("") == hero->PrefabPath;
                return byPlace || (index != 0 && index == hero->MainControllerIndex);
            });
            if (match == left.end()) {
                ForgetHero(*hero);
                continue;
            }
            paired.emplace_back(hero, *match);
            left.erase(match);
        }
        // Hero fills the list again, first with the matched heroes in scene order and then with
        // the remaining records in saved order. With scene heroes A, B, C and records for C, D, A,
        // hero B is forgotten and the list becomes A, C, D.
        player.MapHeroes.clear();
        for (const auto& [hero, saved] : paired) Hero(player, *saved, hero);
        // A hero the scene holds back (brought into play by a scripted event) keeps its scene
        // object, found by its number; the others are made again from their templates.
        for (const MapHeroesSave* saved : left) {
            int index = IntOf(saved->DrawPathSave.Mirrored, "MainControllerIndex");
            DrawPath* hidden = nullptr;
            // A candidate must carry the saved number, must not be on its way out (as a hero just
            // given to ForgetHero is) and must be in no player's list, or one player could take
            // another's hero. With several candidates the last one found is used; with none, Hero
            // makes a new object.
            for (DrawPath* candidate : _world.FindAll<DrawPath>(true))
                if (index != 0 && candidate->MainControllerIndex == index && !candidate->Object().IsDestroying() &&
                    !Listed(*candidate))
                    hidden = candidate;
            if (hidden) hidden->Object().SetActive(true);
            Hero(player, *saved, hidden);
        }
        // An empty TargetMapHeroId means that nobody was selected. It is kept out of the
        // comparison, since it would otherwise select a hero whose own Id is empty.
        DrawPath* target = nullptr;
        for (const Ref<DrawPath>& hero : player.MapHeroes)
            if (hero && hero->Id == record.TargetMapHeroId && !record.TargetMapHeroId.IsEmpty()) target = hero.Get();
        // A saved selection of nobody stays nobody; a selected hero that is gone gives way to the
        // first hero that is not held back.
        if (!target && !record.TargetMapHeroId.IsEmpty())
            for (const Ref<DrawPath>& hero : player.MapHeroes)
                if (hero && !hero->Deactiveted && !target) target = hero.Get();
        player.TargetMapHero = target;
        if (::RaceOfUnites* race = player.RaceOfUnites()) {
            const auto& stages = race->AllCareerUniteStages();
            for (const CareerUniteStageSave& saved : record.CareerUniteStageSaves) {
                auto key = saved.Mirrored.find("UnitePrefabPath");
                // A record without a key and one with an unknown key both end up at stages.end(),
                // so one refusal below serves both.
                auto stage = key == saved.Mirrored.end() ? stages.end() : stages.find(key->second);
                if (stage == stages.end() || !stage->second) {
                    Refuse("player " + player.Name + ": no career stage " +
                           (key == saved.Mirrored.end() ? std::string("(unnamed)") : key->second));
                    continue;
                }
                MirroredFields fields = saved.Mirrored;
                fields.erase("UnitePrefabPath");  // the key, never changed
                MirrorInto(*stage->second, CAREER_MIRRORS, fields, "career " + key->second, _refusals);
            }
        }
        player.Init();
        // Comes after Init because it clears and refills the list: the saved targets are then the
        // last ones written.
        PriorityTargets(player, record);
        // Heroes on a scripted walk head for their point again.
        for (const Ref<DrawPath>& hero : player.MapHeroes) {
            if (!hero || hero->PointToGo == glm::vec3(0.0f)) continue;
            for (const ActivateGoPoint* walk : _world.FindAll<ActivateGoPoint>(true)) {
                // The save holds no link to the scripted walk, only the hero's PointToGo, so the
                // walk is recognised by a point at exactly that position. The point is added once,
                // even when PriorityTargets has already restored it, and the search ends at the
                // first walk that fits.
                SceneObject* point = walk->PointToGo.Get();
                if (!point || point->GetTransform().Position() != hero->PointToGo) continue;
                bool known = std::any_of(player.PriorityTargets.begin(), player.PriorityTargets.end(),
                                         [point](const Ref<SceneObject>& listed) { return listed.Get() == point; });
                if (!known) player.PriorityTargets.emplace_back(point);
                break;
            }
        }
        player.WaitAndTryGetPlus();
    }

    // The human player's heroes named by the saved identities; with the saved paths, in the saved
    // order and with the other scene objects (points of scripted walks) among them.
    void PriorityTargets(PlayerController& player, const PlayerControllerSave& record) {
        player.PriorityTargets.clear();
        PlayerController* human = _game.UserPlayerController.Get();
        auto heroOf = [human](const Guid& id) -> SceneObject* {
            if (human)
                for (const Ref<DrawPath>& hero : human->MapHeroes)
                    if (hero && hero->Id == id) return &hero->Object();
            return nullptr;
        };
        // Saves without the paths hold only hero Ids. The targets then come out in the order of
        // the human player's hero list, not in the order of the saved Ids.
        if (record.PriorityTargetsPaths.empty()) {
            if (human)
                for (const Ref<DrawPath>& hero : human->MapHeroes)
                    if (hero && std::find(record.PriorityTargetsGuids.begin(), record.PriorityTargetsGuids.end(),
                                          hero->Id) != record.PriorityTargetsGuids.end())
                        player.PriorityTargets.emplace_back(&hero->Object());
            return;
        }
        // Each empty path uses up the next hero Id. Paths "", "PointBridgeEast", "" with Ids g1
        // and g2 give the hero g1, the point, then the hero g2. The counter moves on even when a
        // hero is gone, so later Ids stay in step with their paths.
        std::size_t nextHero = 0;
        for (const std::string& path : record.PriorityTargetsPaths) {
            SceneObject* target = nullptr;
            if (path.empty()) {
                if (nextHero < record.PriorityTargetsGuids.size())
                    target = heroOf(record.PriorityTargetsGuids[nextHero++]);
            } else if (!(target = SaveRestore::FindScenePath(_world, path))) {
                Refuse("player " + player.Name + ": no priority target \"" + path + "\" in the scene; it is left out");
            }
            if (target) player.PriorityTargets.emplace_back(target);
        }
    }

    // A player's castles or mines in the saved order (places in `all`); those the order does not
    // name (an older save) follow in the order they came back.
    template <class T>
    static void InSavedOrder(std::vector<Ref<T>>& owned, const std::vector<T*>& all, const std::vector<int>& order) {
        // With sites c0 to c3, owned c0, c2, c3 and the order 3, 0, this takes c3 and c0, then
        // appends c2, giving c3, c0, c2. Taking a site out of owned as it is placed means a
        // repeated index finds nothing the second time. Indexes that are out of range or not owned
        // are skipped without a report.
        std::vector<Ref<T>> sorted;
        for (int index : order) {
            if (index < 0 || static_cast<std::size_t>(index) >= all.size()) continue;
            T* site = all[static_cast<std::size_t>(index)];
            auto found = std::find(owned.begin(), owned.end(), site);
            if (!site || found == owned.end()) continue;
            sorted.push_back(*found);
            owned.erase(found);
        }
        sorted.insert(sorted.end(), owned.begin(), owned.end());
        owned = std::move(sorted);
    }

    // Whether a player's list of heroes holds the hero.
    bool Listed(const DrawPath& hero) const {
        for (const Ref<PlayerController>& player : _game.PlayerControllers)
            if (player)
                for (const Ref<DrawPath>& entry : player->MapHeroes)
                    if (entry.Get() == &hero) return true;
        return false;
    }

    void ForgetHero(DrawPath& hero) {
        // Castles that hold this hero's squad let go of it before the hero is destroyed, since the
        // squad is recognised by the hero found above it.
        for (MapCastle* castle : _world.FindAll<MapCastle>(true))
            if (castle->HeroUniteSquad && castle->HeroUniteSquad->Object().GetComponentInParent<DrawPath>() == &hero)
                castle->HeroUniteSquad.Reset();
        _world.Destroy(&hero.Object());
    }

    PlayerController* PlayerAt(int index) {
        // Null means either an index outside the list or an empty entry inside it; callers treat
        // both as no such player.
        if (index < 0 || static_cast<std::size_t>(index) >= _game.PlayerControllers.size()) return nullptr;
        return _game.PlayerControllers[static_cast<std::size_t>(index)].Get();
    }

    // An owner index from the save: a player, none for -1; refused (none, logged) otherwise.
    bool Owner(int index, const std::string& what, PlayerController*& owner) {
        // There are three outcomes. True with a player is an owned site, true with null is a site
        // saved without an owner, and false is an unusable index where the current owner must
        // stay. Callers have to test the result before they read the pointer.
        owner = nullptr;
        if (index == -1) return true;
        owner = PlayerAt(index);
        if (!owner) Refuse(what + ": owner " + std::to_string(index) + " is no player; the owner stays as it was");
        return owner != nullptr;
    }

    void Castle(MapCastle& castle, const MapCastleSave& record) {
        castle.Id = record.Id;
        castle.MainControllerIndex = record.MainControllerIndex;
        // Goods and garrison come back before the owner is checked, so they are restored even when
        // the owner index is refused.
        if (castle.Inventory && record.InventorySave) Inventory(*castle.Inventory, *record.InventorySave);
        if (UniteSquad* garrison = castle.CastleGarrisonUniteSquad.Get(); garrison && record.UniteSquadSave)
            Squad(*garrison, *record.UniteSquadSave);
        PlayerController* owner = nullptr;
        if (!Owner(record.PlayerControllerOwnerId, "castle " + castle.Name, owner)) return;
        castle.HeroUniteSquad.Reset();
        if (!owner) {
            castle.RemoveOldOwner();
            castle.Owner.Reset();
            return;
        }
        castle.SetNewOwner(owner);
        // Run empties a player's MapCastles after restoring the player, so this list grows from
        // the records and not from the scene's starting owners.
        owner->MapCastles.emplace_back(&castle);
        // The saved Id is compared with the heroes' own Ids, not with their squads'. This works
        // only because the players' heroes were restored, with their saved Ids, before any castle.
        if (record.HeroUniteSquadId.IsEmpty()) return;
        for (const Ref<DrawPath>& hero : owner->MapHeroes)
            if (hero && hero->Id == record.HeroUniteSquadId) hero->HeroToGarrison(&castle);
    }

    void Mine(MapGoldMine& mine, const MapGoldMineSave& record) {
        mine.Id = record.Id;
        mine.MainControllerIndex = record.MainControllerIndex;
        PlayerController* owner = nullptr;
        if (!Owner(record.PlayerControllerOwnerId, "gold mine " + mine.Name, owner)) return;
        if (!owner) {
            mine.RemoveOldOwner();
            return;
        }
        mine.SetNewOwner(owner);
        // Run does not empty the list of mines as it does the list of castles, so the mine may
        // already be in it and must not be entered twice.
        if (std::find(owner->PlayerGoldMines.begin(), owner->PlayerGoldMines.end(), &mine) ==
            owner->PlayerGoldMines.end())
            owner->PlayerGoldMines.emplace_back(&mine);
    }

    void NeutralSquads(const std::vector<MapUniteSave>& records) {
        // Records not yet claimed by a squad in the scene. A squad without a record is removed,
        // and records still here after the loop get new objects from their templates.
        std::vector<const MapUniteSave*> left;
        left.reserve(records.size());
        for (const MapUniteSave& record : records) left.push_back(&record);
        for (MapUnite* site : _world.FindAll<MapUnite>()) {
            glm::vec3 at = site->GetTransform().Position();
            // Squads are recognised by place alone. One saved at x = 10 still matches a site at
            // 10.005, within the 0.01 allowed, while one at 10.02 does not. A matched record is
            // removed afterwards, so each serves one site.
            auto match = std::find_if(left.begin(), left.end(), [&at](const MapUniteSave* saved) {
                return glm::distance(saved->Position, at) <= SAME_POSITION;
            });
            if (match == left.end()) {
                _world.Destroy(&site->Object());
                continue;
            }
            Neutral(*site, **match);
            left.erase(match);
        }
        for (const MapUniteSave* saved : left) {
            SceneObject* object = Create(saved->PrefabPath, *saved, nullptr, "a neutral squad");
            if (!object) continue;
            if (MapUnite* site = object->GetComponent<MapUnite>())
                Neutral(*site, *saved);
            else {
                Refuse("template " + saved->PrefabPath.value_or("") + " is no neutral squad; it is removed");
                _world.Destroy(object);
            }
        }
    }

    void Neutral(MapUnite& site, const MapUniteSave& record) {
        site.Id = record.Id;
        site.MainControllerIndex = record.MainControllerIndex;
        if (::Inventory* inventory = site.Inventory(); inventory && record.InventorySave)
            Inventory(*inventory, *record.InventorySave);
        // No element keeps the scene's battle path. An empty text is a valid value that clears it
        // and has to bypass CheckTemplatePath, which refuses an empty path; other texts are
        // checked.
        if (record.BattleScenePathSave) {
            std::string why = record.BattleScenePathSave->empty()
                                  ? std::string()
                                  : SaveRestore::CheckTemplatePath(*record.BattleScenePathSave);
            if (why.empty())
                site.BattleScenePath = *record.BattleScenePathSave;
            else
                Refuse("neutral squad " + site.Name + ": battle scene: " + why);
        }
        if (UniteSquad* squad = site.CurrentUniteSquad(); squad && record.UniteSquadSave)
            Squad(*squad, *record.UniteSquadSave);
    }

    // Map items the save lacks are gone (picked up). A saved item whose scene object still lies
    // there (the same number and template) keeps that object, and with it its place among the
    // scene's objects, which the computer players' choices among equals depend on; the others are
    // made again from their templates.
    void Items(const std::vector<ItemSave>& records) {
        std::vector<Item*> scene = _world.FindAll<Item>(true);
        // Runs parallel to records: kept[i] is the scene item that answers record i, or null when
        // that item has to be made from its template.
        std::vector<Item*> kept(records.size(), nullptr);
        for (Item* item : scene) {
            auto match = std::find_if(records.begin(), records.end(), [&](const ItemSave& record) {
                // The search hands over a record without its index, so the index is worked out
                // from the record's address in the vector.
                std::size_t i = static_cast<std::size_t>(&record - records.data());
                // The check on kept lets two equal scene items claim two equal records, one each,
                // instead of both claiming the first. An item without a MapPrefab never matches,
                // and so is destroyed and made again if the save has it.
                return !kept[i] && record.MainControllerIndex == item->MainControllerIndex &&
                       record.PrefabPath.value_or("") == item->MapPrefab && !item->MapPrefab.empty();
            });
            if (match == records.end()) {
                _world.Destroy(&item->Object());
                continue;
            }
            kept[static_cast<std::size_t>(match - records.begin())] = item;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ItemSave& record = records[i];
            Item* item = kept[i];
            if (item) {
                // A kept item is moved to its saved place here; a new one was already placed by
                // Create.
                Place(item->Object(), record);
            } else {
                SceneObject* object = Create(record.PrefabPath, record, nullptr, "a map item");
                if (!object) continue;
                item = object->GetComponent<Item>();
                if (!item) {
                    Refuse("template " + record.PrefabPath.value_or("") + " is no map item; it is removed");
                    _world.Destroy(object);
                    continue;
                }
            }
            // The saved identity, so that the artefact objectives find their items again.
            item->Id = record.Id;
            item->MainControllerIndex = record.MainControllerIndex;
            if (item->Inventory && record.InventorySave) Inventory(*item->Inventory, *record.InventorySave);
            // Takes kept and new items alike, in record order, for the artefact objectives to
            // search by Id. Records whose item could not be made leave no entry.
            _items.emplace_back(item);
        }
    }

    // A number that names nothing (a hero, item or squad gone since) is passed over: the sight
    // forgets it, as it would when the object leaves.
    void Sights() {
        // Gives the first object with the number, or null. Objects that are being destroyed are
        // passed over, since those removed earlier in this same restore may still turn up in the
        // lists below.
        auto find = [](const auto& all, int index) {
            auto found = std::find_if(all.begin(), all.end(), [index](const auto* one) {
                return one->MainControllerIndex == index && !one->Object().IsDestroying();
            });
            return found == all.end() ? nullptr : *found;
        };
        std::vector<DrawPath*> heroes = _world.FindAll<DrawPath>();
        std::vector<MapUnite*> squads = _world.FindAll<MapUnite>();
        std::vector<Item*> items = _world.FindAll<Item>();
        std::vector<MapCatacombs*> catacombs = _world.FindAll<MapCatacombs>();
        for (const Sight& sight : _sights) {
            // Set for each restored hero, whether or not it has a computer player's sight, so a
            // saved -1 or an item that is gone clears the target instead of leaving the scene's.
            if (sight.Hero) sight.Hero->SetCurentTarget(sight.Target == -1 ? nullptr : find(items, sight.Target));
            AiHeroController* vision = sight.Hero ? sight.Hero->AiHeroController() : nullptr;
            if (!vision) continue;
            // A save without this element leaves the sight shown or hidden as it is.
            if (sight.Shown) vision->Object().SetActive(*sight.Shown);
            vision->Heroes.clear();
            vision->MapUnites.clear();
            vision->Items.clear();
            vision->MapCatacombs.clear();
            for (int index : sight.Catacombs)
                if (MapCatacombs* site = find(catacombs, index)) vision->MapCatacombs.emplace_back(site);
            // Hero number 0 is skipped because it stands for no number, as it does when Player
            // matches heroes; otherwise an arbitrary hero with 0 would enter the sight.
            for (int index : sight.Heroes)
                if (DrawPath* hero = find(heroes, index); hero && index != 0) vision->Heroes.emplace_back(hero);
            for (int index : sight.Squads)
                if (MapUnite* squad = find(squads, index)) vision->MapUnites.emplace_back(squad);
            for (int index : sight.Items)
                if (Item* item = find(items, index)) vision->Items.emplace_back(item);
        }
    }

    void Trigger(TriggerForAction& trigger, const TriggerForActionSave& record) {
        trigger.IsTriggered = record.IsTriggered;
        // Flags belong to events by position, so this list must come in the same order as when the
        // game was saved.
        std::vector<TriggeredAction*> events = trigger.Object().GetComponentsInChildren<TriggeredAction>(false);
        std::vector<DrawPath*> heroes = _world.FindAll<DrawPath>(true);
        if (record.ActivatedTriggeredActionsFlags.size() != events.size())
            Refuse("trigger " + std::to_string(trigger.Id) + ": " +
                   std::to_string(record.ActivatedTriggeredActionsFlags.size()) + " event flags for " +
                   std::to_string(events.size()) + " events; only those present in both are applied");
        std::size_t count = std::min(record.ActivatedTriggeredActionsFlags.size(), events.size());
        for (std::size_t i = 0; i < count; ++i) {
            events[i]->IsActivated = record.ActivatedTriggeredActionsFlags[i];
            // The hero numbers run parallel to the flags. A 0 or a missing entry keeps the event's
            // present hero, while a number that no hero carries sets the event's hero to null.
            if (i >= record.MapHeroesIds.size() || record.MapHeroesIds[i] == 0) continue;
            int index = record.MapHeroesIds[i];
            auto hero = std::find_if(heroes.begin(), heroes.end(), [index](const DrawPath* candidate) {
                return candidate->MainControllerIndex == index;
            });
            events[i]->DrawPath = hero == heroes.end() ? nullptr : *hero;
        }
        // Only the events that have not run yet are handed to Init, after the flags and heroes
        // above are in place.
        std::vector<TriggeredAction*> waiting;
        for (TriggeredAction* event : events)
            if (!event->IsActivated) waiting.push_back(event);
        trigger.Init(waiting);
    }

    void Run(const MainControllerSave& save) {
        _game.Id = save.Id;
        if (save.Day < 1)
            Refuse("day " + std::to_string(save.Day) + " is before the first day; the day stays " +
                   std::to_string(_game.Day));
        else
            _game.Day = save.Day;
        // Lets the first record for a player win. Restoring a player twice would run the second
        // record against heroes the first had just brought back.
        std::vector<bool> seen(_game.PlayerControllers.size(), false);
        for (const PlayerControllerSave& record : save.PlayerControllerSaves) {
            if (!InRange(record.MainControllerIndex, _game.PlayerControllers.size(), "player")) continue;
            if (seen[static_cast<std::size_t>(record.MainControllerIndex)]) {
                Refuse("player " + std::to_string(record.MainControllerIndex) +
                       " is saved twice; the second is skipped");
                continue;
            }
            seen[static_cast<std::size_t>(record.MainControllerIndex)] = true;
            PlayerController* player = PlayerAt(record.MainControllerIndex);
            if (!player) continue;
            Player(*player, record);
            // Castle appends each owned castle to its owner's list, so the scene's entries are
            // dropped here, once Player is done and before the first castle record.
            player->MapCastles.clear();
        }
        // Triggers follow the players because their events are tied to heroes by
        // MainControllerIndex, which the restored heroes must already carry.
        std::vector<TriggerForAction*> triggers = _world.FindAll<TriggerForAction>();
        std::stable_sort(triggers.begin(), triggers.end(),
                         [](const TriggerForAction* a, const TriggerForAction* b) { return a->Id < b->Id; });
        for (TriggerForAction* trigger : triggers) {
            auto record =
                std::find_if(save.TriggerForActionsSaves.begin(), save.TriggerForActionsSaves.end(),
                             [trigger](const TriggerForActionSave& saved) { return saved.Id == trigger->Id; });
            if (record != save.TriggerForActionsSaves.end()) Trigger(*trigger, *record);
        }
        for (const TriggerForActionSave& record : save.TriggerForActionsSaves)
            if (std::none_of(triggers.begin(), triggers.end(),
                             [&record](const TriggerForAction* trigger) { return trigger->Id == record.Id; }))
                Refuse("trigger " + std::to_string(record.Id) + " is not in the scene; its record is skipped");
        // A castle record's MainControllerIndex is read as a place in this list. The raw pointers
        // are kept because InSavedOrder uses the same places below.
        std::vector<MapCastle*> castles;
        for (const Ref<MapCastle>& castle : _game.AllMapCastles()) castles.push_back(castle.Get());
        for (const MapCastleSave& record : save.AllMapCastleSaves)
            if (InRange(record.MainControllerIndex, castles.size(), "castle") && castles[record.MainControllerIndex])
                Castle(*castles[record.MainControllerIndex], record);
        std::vector<MapGoldMine*> mines;
        for (const Ref<MapGoldMine>& mine : _game.AllMapGoldMines()) mines.push_back(mine.Get());
        for (const MapGoldMineSave& record : save.AllMapGoldMineSaves)
            if (InRange(record.MainControllerIndex, mines.size(), "gold mine") && mines[record.MainControllerIndex])
                Mine(*mines[record.MainControllerIndex], record);
        // Runs after all castle and mine records, because it only rearranges the owners' lists
        // that those records have filled.
        for (const PlayerControllerSave& record : save.PlayerControllerSaves)
            if (PlayerController* player = PlayerAt(record.MainControllerIndex)) {
                InSavedOrder(player->MapCastles, castles, record.MapCastlesIndexes);
                InSavedOrder(player->PlayerGoldMines, mines, record.PlayerGoldMinesIndexes);
            }
        // A record's index is a place in this sorted list, not the number the site carries. Sites
        // numbered 4 and 9 answer to records 0 and 1 and take over those numbers. The list is
        // sorted before the loop, so renumbering does not move the sites still to come.
        std::vector<MapCatacombs*> catacombs = Sorted<MapCatacombs>();
        for (const MapCatacombsSave& record : save.AllMapCatacombsSaves) {
            if (!InRange(record.MainControllerIndex, catacombs.size(), "catacombs")) continue;
            MapCatacombs& site = *catacombs[record.MainControllerIndex];
            site.Id = record.Id;
            site.MainControllerIndex = record.MainControllerIndex;
            if (site.Inventory && record.InventorySave) Inventory(*site.Inventory, *record.InventorySave);
            if (site.Squad && record.UniteSquadSave) Squad(*site.Squad, *record.UniteSquadSave);
        }
        std::vector<MapShop*> shops = Sorted<MapShop>();
        for (const MapShopSave& record : save.AllMapShopSaves) {
            if (!InRange(record.MainControllerIndex, shops.size(), "shop")) continue;
            MapShop& shop = *shops[record.MainControllerIndex];
            shop.Id = record.Id;
            shop.MainControllerIndex = record.MainControllerIndex;
            if (shop.Inventory && record.InventorySave) Inventory(*shop.Inventory, *record.InventorySave);
        }
        Items(save.AllItemsSaves);
        NeutralSquads(save.AllMapUniteSaves);
        // Has to follow the players, items and neutral squads, because the numbers it looks up
        // belong to objects those steps make or remove.
        Sights();
        std::vector<SimpleGetArtifactAction*> actions = _world.FindAll<SimpleGetArtifactAction>(true);
        std::sort(actions.begin(), actions.end(),
                  [](const auto* a, const auto* b) { return a->MainControllerIndex < b->MainControllerIndex; });
        for (const SimpleGetArtifactActionSave& record : save.AllSimpleGetArtifactActionSaves) {
            if (!InRange(record.MainControllerIndex, actions.size(), "artefact objective")) continue;
            Ref<SimpleGetArtifactAction> action(actions[record.MainControllerIndex]);
            // The callback runs after this Pass is gone, so it takes its own copy of the item list
            // and of the record, and a Ref that it tests before use.
            std::vector<Ref<Item>> items = _items;
            SimpleGetArtifactActionSave copy = record;
            _world.After(*action, LOAD_DELAY, [action, items, copy] {
                SimpleGetArtifactAction* target = action.Get();
                if (!target) return;
                target->Id = copy.Id;
                // Returns the items whose Id is named, in the order of the item list rather than
                // the order of the Ids.
                auto pick = [&items](const std::vector<Guid>& ids) {
                    std::vector<Ref<Item>> found;
                    for (const Ref<Item>& item : items)
                        if (item && std::find(ids.begin(), ids.end(), item->Id) != ids.end()) found.push_back(item);
                    return found;
                };
                target->NeedItems = pick(copy.NeedItemsIds);
                target->GettedItems = pick(copy.GettedItemsIds);
                // A needed item that is gone from the map and was never found for the objective
                // (another player's hero took it) stays needed: it holds a place no find fills, as
                // in the game that was saved, rather than leaving the objective met by nothing.
                for (const Guid& id : copy.NeedItemsIds) {
                    bool back = std::any_of(target->NeedItems.begin(), target->NeedItems.end(),
                                            [&id](const Ref<Item>& item) { return item && item->Id == id; });
                    bool found = std::find(copy.GettedItemsIds.begin(), copy.GettedItemsIds.end(), id) !=
                                 copy.GettedItemsIds.end();
                    // With needed Ids a, b, c, of which c was found and only a still lies on the
                    // map, the list becomes a plus one empty entry for b. Id c gets no entry,
                    // since it counts as found.
                    if (!back && !found) target->NeedItems.emplace_back();
                }
            });
        }
        // Dialogs keep their scene state; none is shown when the restored game begins.
        if (DialogPresenter* dialogs = _game.GetDialogPresenter()) dialogs->Clear();
        if (MissionController* mission = _game.GetComponent<MissionController>(); mission && save.MissionControllerSave)
            Mission(*mission, *save.MissionControllerSave);
        for (const glm::vec3& body : save.DeadBodiesSaves) {
            if (!Finite(body) || std::abs(body.x) > 1e6f || std::abs(body.y) > 1e6f || std::abs(body.z) > 1e6f) {
                Refuse("a dead-body marker lies outside any map; it is left out");
                continue;
            }
            MainController::SetNewDeadBody(body);
        }
        if (FogOfWar* fog = FogOfWar::Instance.Get(); fog && save.FogOfWarSave.ColorsAlpha) {
            if (save.FogOfWarSave.ColorsAlpha->size() != fog->GetColors().size() && !fog->GetColors().empty())
                Refuse("fog of war: " + std::to_string(save.FogOfWarSave.ColorsAlpha->size()) + " values for " +
                       std::to_string(fog->GetColors().size()) + " points; only those present in both are applied");
            fog->WaitAndLoad(*save.FogOfWarSave.ColorsAlpha);
        }
        // A save without battle records leaves the controller's list as it is. Otherwise the list
        // is emptied first, so the saved battles replace it instead of following it.
        if (!save.BattleRecords.empty())
            if (BattleController* battle = _world.FindFirst<BattleController>(true)) {
                battle->BattleRecords.clear();
                // BattleRecordSave adds no data of its own to BattleController::BattleRecord, so
                // nothing is lost when only the base part is stored.
                for (const BattleRecordSave& saved : save.BattleRecords) battle->BattleRecords.push_back(saved);
            }
    }

    void Mission(MissionController& mission, const MissionControllerSave& record) {
        // Both delayed steps may run after the Pass and the save record are gone. They therefore
        // carry Refs, which are tested again at each step, and a copy of the record.
        Ref<MissionController> ref(&mission);
        MissionControllerSave copy = record;
        Ref<MainController> game(&_game);
        _world.After(mission, LOAD_DELAY, [ref, copy, game] {
            MissionController* target = ref.Get();
            MainController* main = game.Get();
            if (!target || !main) return;
            target->Id = copy.Id;
            int count = static_cast<int>(target->SequentialActions.size());
            // An index equal to count is accepted, one past the last objective: with 3 objectives,
            // 0 to 3 are valid. The problem goes straight to the log, because the Pass and its
            // refusal list cannot be used from a delayed step.
            if (copy.SequentialActionsIndex < 0 || copy.SequentialActionsIndex > count)
                Log::Warning("saved game: objective " + std::to_string(copy.SequentialActionsIndex) +
                             " names nothing; the mission starts from its first objective");
            else
                target->SequentialActionsIndex = copy.SequentialActionsIndex;
            PlayerController* player = nullptr;
            if (copy.PlayerControllerId >= 0 &&
                static_cast<std::size_t>(copy.PlayerControllerId) < main->PlayerControllers.size())
                player = main->PlayerControllers[static_cast<std::size_t>(copy.PlayerControllerId)].Get();
            // Without a valid player the second step is never scheduled, so neither Init nor the
            // day counters are applied, though the Id and the objective index already are.
            if (!player) return;
            Ref<PlayerController> playerRef(player);
            target->GetWorld().After(*target, MISSION_INIT_DELAY, [ref, copy, playerRef] {
                MissionController* restored = ref.Get();
                if (!restored) return;
                // Init comes before the counters, so the saved values are the last ones written to
                // the actions.
                restored->Init(playerRef.Get());
                std::size_t i = 0;
                for (const auto* list : {&restored->SequentialActions, &restored->ParallelActions})
                    for (const Ref<BaseAction>& action : *list) {
                        if (i < copy.ActionsDaysCounters.size() && action)
                            action->SetDaysCounter(copy.ActionsDaysCounters[i]);
                        // Counts empty entries as well, to keep the actions in step with the saved
                        // list. With 2 sequential and 3 parallel actions, counter 3 belongs to the
                        // second parallel one. Actions beyond the end of a shorter list keep their
                        // own counters.
                        ++i;
                    }
            });
        });
    }

    template <class T>
    std::vector<T*> Sorted() {
        std::vector<T*> found = _world.FindAll<T>();
        // Stable, so that sites with equal numbers keep the order in which FindAll returned them
        // and the records' places stay repeatable.
        std::stable_sort(found.begin(), found.end(),
                         [](const T* a, const T* b) { return a->MainControllerIndex < b->MainControllerIndex; });
        return found;
    }

private:
    MainController& _game;
    World& _world;
    std::vector<std::string>& _refusals;
    // Points at the record only while Inventory runs and is null otherwise.
    const InventorySave* _inventoryRecord = nullptr;
    std::vector<Ref<Item>> _items;  // the map items made again, in record order
    // What each hero's sight held, applied once every hero, item and neutral squad is back.
    struct Sight {
        Ref<DrawPath> Hero;
        std::vector<int> Heroes, Squads, Items, Catacombs;
        std::optional<bool> Shown;
        // -1 means that the hero goes for no item, and Sights then clears the target.
        int Target = -1;
    };
    std::vector<Sight> _sights;
};
}  // namespace

// Returns an empty text for a usable path and otherwise the reason, ready to be put into a
// refusal. It judges the form alone and does not look whether the template exists.
std::string SaveRestore::CheckTemplatePath(const std::string& path) {
    if (path.empty()) return "no template is named";
    if (path.size() > 260) return "the template path is longer than 260 characters";
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return "\"" + path + "\" is not a resource path below content/";
    std::size_t start = 0;
    // The <= makes the loop look behind a trailing slash: for "units/" the last part starts at the
    // end of the text, comes out empty and is refused. The empty part in "units//knight" is caught
    // the same way. After the last part, start is size + 1 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "\"" + path + "\" leaves or skips folders of content/";
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127. In the usual "C" locale only the plain letters and digits
        // pass it.
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
                return "\"" + path + "\" holds a character no template path has";
        start = end + 1;
    }
    return {};
}

DrawPath* SaveRestore::ImportHero(MainController& game, const MapHeroesSave& exported,
                                  std::vector<std::string>& refusals) {
    PlayerController* human = game.UserPlayerController.Get();
    if (!human) {
        refusals.push_back("the game has no human player to take the exported hero");
        return nullptr;
    }
    // The Pass lasts for this call only. The sight that Hero notes for the import goes with it,
    // since Sights is called only from Run.
    return Pass(game, refusals).Import(*human, exported);
}

std::string SaveRestore::ScenePath(const SceneObject& object) {
    std::string path = object.Name;
    // Builds the path from the object up to its root, putting each parent's name in front, for
    // example "Map/Bridges/PointBridgeEast". Names are not made unique here, so two siblings with
    // the same name give the same path.
    for (const SceneObject* above = object.Parent(); above; above = above->Parent()) path = above->Name + "/" + path;
    return path;
}

SceneObject* SaveRestore::FindScenePath(const World& world, const std::string& path) {
    // For a path without a slash, end is npos: substr then takes the whole text, the loop below is
    // skipped and the root itself is the answer.
    std::size_t end = path.find('/');
    const std::string first = path.substr(0, end);
    SceneObject* found = nullptr;
    for (SceneObject* root : world.Roots())
        if (root->Name == first && !root->IsDestroying()) {
            found = root;
            break;
        }
    // Goes down one name at a time. For "Map/Bridges/East" the root Map is asked for "Bridges",
    // and that child for "East". A name that is not found makes found null, which ends the walk
    // and is returned as the result.
    while (found && end != std::string::npos) {
        std::size_t start = end + 1;
        end = path.find('/', start);
        found = found->FindChild(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return found;
}

void SaveRestore::Load(MainController& game, const MainControllerSave& save, std::vector<std::string>& refusals) {
    Pass pass(game, refusals);
    pass.Run(save);
}
