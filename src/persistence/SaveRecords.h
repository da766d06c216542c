#pragma once

#include "battle/BattleController.h"
#include "platform/Guid.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The records of a saved game: plain values, built from the live game when it is saved and read
// back from the saved document before a restore. Records never point at live objects; they link to
// each other and to the scene by Id, by MainControllerIndex and by template path.
//
// Each record lists its fields once, in document order (Visit); the same list writes the record as
// XML and reads it back. Fields that mirror a component's own fields hold the text that component's
// field table writes, and go back through that table (so its bounds check them); they are kept in
// Mirrored under their element names.

// A rotation as the document holds it: x, y, z, w.
struct SavedQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const SavedQuaternion&) const = default;
};

// Element name -> the component field's text, for the fields a record mirrors.
using MirroredFields = std::map<std::string, std::string>;

// A mirrored field: its element in the document and its name in the component's field table.
struct MirrorName {
    const char* Element;
    const char* Field;
};
inline constexpr MirrorName UNITE_MIRRORS[] = {{"IsHero", "IsHero"},
                                               {"Level", "Level"},
                                               {"Name", "Name"},
                                               {"Experience", "Experience"},
                                               {"NextExperience", "NextExperience"},
                                               {"ExperienceForKilling", "ExperienceForKilling"},
                                               {"Hp", "Hp"},
                                               {"MaxHp", "MaxHp"},
                                               {"Line", "Line"},
                                               {"LinePosition", "Position"}};
inline constexpr MirrorName SQUAD_MIRRORS[] = {
    {"Race", "Race"}, {"MaxCountUnites", "MaxCountUnites"}, {"InCastle", "InCastle"}};
inline constexpr MirrorName DRAW_PATH_MIRRORS[] = {{"CurrentStrokeRange", "CurrentStrokeRange"},
                                                   {"MaxStrokeRange", "MaxStrokeRange"},
                                                   {"Deactiveted", "Deactiveted"},
                                                   {"MainControllerIndex", "MainControllerIndex"}};
inline constexpr MirrorName CAREER_MIRRORS[] = {
    {"Selected", "Selected"}, {"Enabled", "Enabled"}, {"UnitePrefabPath", "UnitePrefabPath"}};

// A fresh identity for a record that has none of its own (heroes' and career stages' records).
// Drawn from a source of its own: saving never moves the game's random source.
Guid NewRecordGuid();

struct SaveObject {
    Guid Id = NewRecordGuid();
    Guid ParentId;
    glm::vec3 Position{0.0f};
    SavedQuaternion Rotation;
    glm::vec3 Scale{0.0f};
    std::optional<std::string> PrefabPath = std::string();  // none: no element

    template <class Self, class V>
    static void VisitBase(Self& self, V& v) {
        v.Value("Id", self.Id);
        v.Value("ParentId", self.ParentId);
        v.Value("Position", self.Position);
        v.Value("Rotation", self.Rotation);
        v.Value("Scale", self.Scale);
        v.Value("PrefabPath", self.PrefabPath);
    }
};

struct BonusEffectSave : SaveObject {
    static constexpr const char* NAME = "BonusEffectSave";
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
    }
};

struct ItemInventorySave : SaveObject {
    static constexpr const char* NAME = "ItemInventorySave";
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
    }
};

struct InventorySave : SaveObject {
    static constexpr const char* NAME = "InventorySave";
    std::vector<BonusEffectSave> AllBonusEffects;
    std::vector<ItemInventorySave> EquipedItems;
    std::vector<ItemInventorySave> Items;
    Guid FlagId;
    Guid Artifact1Id;
    Guid Artifact2Id;
    Guid BootsId;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("AllBonusEffects", self.AllBonusEffects);
        v.Value("EquipedItems", self.EquipedItems);
        v.Value("Items", self.Items);
        v.Value("FlagId", self.FlagId);
        v.Value("Artifact1Id", self.Artifact1Id);
        v.Value("Artifact2Id", self.Artifact2Id);
        v.Value("BootsId", self.BootsId);
    }
};

// Mirrors UniteProperties: IsHero, Level, Name, Experience, NextExperience, ExperienceForKilling,
// Hp, MaxHp, Line, and LinePosition (the unit's Position).
struct UnitePropertiesSave : SaveObject {
    static constexpr const char* NAME = "UnitePropertiesSave";
    MirroredFields Mirrored;
    std::vector<BonusEffectSave> BonusEffects;  // the unit's one-day effects (drunk potions)
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        for (const MirrorName& name : UNITE_MIRRORS) v.Mirror(name.Element, self.Mirrored);
        v.Value("BonusEffects", self.BonusEffects);
    }
};

// Mirrors UniteSquad: Race, MaxCountUnites, InCastle.
struct UniteSquadSave : SaveObject {
    static constexpr const char* NAME = "UniteSquadSave";
    bool IsMine = false;  // never filled
    MirroredFields Mirrored;
    std::vector<UnitePropertiesSave> UniteSaves;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("IsMine", self.IsMine);
        v.Mirror(SQUAD_MIRRORS[0].Element, self.Mirrored);
        v.Mirror(SQUAD_MIRRORS[1].Element, self.Mirrored);
        v.Value("UniteSaves", self.UniteSaves);
        v.Mirror(SQUAD_MIRRORS[2].Element, self.Mirrored);
    }
};

// Mirrors DrawPath: CurrentStrokeRange, MaxStrokeRange, Deactiveted, MainControllerIndex.
struct DrawPathSave : SaveObject {
    static constexpr const char* NAME = "DrawPathSave";
    MirroredFields Mirrored;
    glm::vec3 PointToGo{0.0f};
    // Added: the castle the hero entered last (its place among the castles sorted by number, as
    // the castles' records give it), -1 for none. It hires there; older readers skip it.
    int LastCastleIndex = -1;
    // Added: what a computer-played hero's sight holds, by MainControllerIndex: the other heroes
    // and the neutral squads in sight, and the map items it has seen (remembered after they leave
    // its sight). Older readers skip them.
    std::vector<int> SeenHeroes;
    std::vector<int> SeenSquads;
    std::vector<int> SeenItems;
    // Added: the catacombs the sight has seen (by MainControllerIndex), whether the sight is shown
    // (it stays shown for the rest of the day of its player's turn), and the map item the hero goes
    // to take (its MainControllerIndex, -1 for none), which keeps a computer hero from choosing
    // another item on the way. Older readers skip them.
    std::vector<int> SeenCatacombs;
    std::optional<bool> SightShown;
    int CurentTargetIndex = -1;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        for (const MirrorName& name : DRAW_PATH_MIRRORS) v.Mirror(name.Element, self.Mirrored);
        v.Value("PointToGo", self.PointToGo);
        v.Value("LastCastleIndex", self.LastCastleIndex);
        v.Value("SeenHeroes", self.SeenHeroes);
        v.Value("SeenSquads", self.SeenSquads);
        v.Value("SeenItems", self.SeenItems);
        v.Value("SeenCatacombs", self.SeenCatacombs);
        v.Value("SightShown", self.SightShown);
        v.Value("CurentTargetIndex", self.CurentTargetIndex);
    }
};

struct AvailableEffectsLevelOfHeroSave : SaveObject {
    static constexpr const char* NAME = "AvailableEffectsLevelOfHeroSave";
    std::optional<std::vector<bool>> CheckedEffects;  // none: the hero has no skills
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("CheckedEffects", self.CheckedEffects);
    }
};

struct MapHeroesSave : SaveObject {
    static constexpr const char* NAME = "MapHeroesSave";
    ::DrawPathSave DrawPathSave;
    std::optional<::InventorySave> InventorySave;
    std::optional<::UniteSquadSave> UniteSquadSave;
    ::AvailableEffectsLevelOfHeroSave AvailableEffectsLevelOfHeroSave;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("DrawPathSave", self.DrawPathSave);
        v.Value("InventorySave", self.InventorySave);
        v.Value("UniteSquadSave", self.UniteSquadSave);
        v.Value("AvailableEffectsLevelOfHeroSave", self.AvailableEffectsLevelOfHeroSave);
    }
};

// Mirrors CareerUniteStage: Selected, Enabled, UnitePrefabPath (the stage's key).
struct CareerUniteStageSave : SaveObject {
    static constexpr const char* NAME = "CareerUniteStageSave";
    MirroredFields Mirrored;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        for (const MirrorName& name : CAREER_MIRRORS) v.Mirror(name.Element, self.Mirrored);
    }
};

struct PlayerControllerSave : SaveObject {
    static constexpr const char* NAME = "PlayerControllerSave";
    int MainControllerIndex = 0;
    int Gold = 0;
    bool IsMine = false;
    Guid TargetMapHeroId;
    std::vector<MapHeroesSave> MapHeroesSaves;
    std::vector<CareerUniteStageSave> CareerUniteStageSaves;
    std::vector<Guid> PriorityTargetsGuids;
    Guid TargetMapCastleId;  // never filled
    // Added: every priority target in list order: "" for a hero (the next of PriorityTargetsGuids),
    // else the scene path of the object ("PointBridgeEast"), so that a point a scripted walk
    // made a target stays one after the walk. Older readers skip it.
    std::vector<std::string> PriorityTargetsPaths;
    // Added: the player's castles and gold mines in the order of its lists (each by its place among
    // the castles or mines sorted by number), the order in which its turn visits them. Older
    // readers skip them.
    std::vector<int> MapCastlesIndexes;
    std::vector<int> PlayerGoldMinesIndexes;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("Gold", self.Gold);
        v.Value("IsMine", self.IsMine);
        v.Value("TargetMapHeroId", self.TargetMapHeroId);
        v.Value("MapHeroesSaves", self.MapHeroesSaves);
        v.Value("CareerUniteStageSaves", self.CareerUniteStageSaves);
        v.Value("PriorityTargetsGuids", self.PriorityTargetsGuids);
        v.Value("TargetMapCastleId", self.TargetMapCastleId);
        v.Value("PriorityTargetsPaths", self.PriorityTargetsPaths);
        v.Value("MapCastlesIndexes", self.MapCastlesIndexes);
        v.Value("PlayerGoldMinesIndexes", self.PlayerGoldMinesIndexes);
    }
};

struct MapCastleSave : SaveObject {
    static constexpr const char* NAME = "MapCastleSave";
    int MainControllerIndex = 0;
    std::optional<::InventorySave> InventorySave;
    std::optional<::UniteSquadSave> UniteSquadSave;
    int PlayerControllerOwnerId = -1;
    Guid HeroUniteSquadId;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("InventorySave", self.InventorySave);
        v.Value("UniteSquadSave", self.UniteSquadSave);
        v.Value("PlayerControllerOwnerId", self.PlayerControllerOwnerId);
        v.Value("HeroUniteSquadId", self.HeroUniteSquadId);
    }
};

struct MapGoldMineSave : SaveObject {
    static constexpr const char* NAME = "MapGoldMineSave";
    int MainControllerIndex = 0;
    int PlayerControllerOwnerId = -1;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("PlayerControllerOwnerId", self.PlayerControllerOwnerId);
    }
};

struct MapCatacombsSave : SaveObject {
    static constexpr const char* NAME = "MapCatacombsSave";
    int MainControllerIndex = 0;
    std::optional<::InventorySave> InventorySave;
    std::optional<::UniteSquadSave> UniteSquadSave;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("InventorySave", self.InventorySave);
        v.Value("UniteSquadSave", self.UniteSquadSave);
    }
};

struct MapShopSave : SaveObject {
    static constexpr const char* NAME = "MapShopSave";
    int MainControllerIndex = 0;
    std::optional<::InventorySave> InventorySave;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("InventorySave", self.InventorySave);
    }
};

struct ItemSave : SaveObject {
    static constexpr const char* NAME = "ItemSave";
    int MainControllerIndex = 0;
    std::optional<::InventorySave> InventorySave;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("InventorySave", self.InventorySave);
    }
};

struct MapUniteSave : SaveObject {
    static constexpr const char* NAME = "MapUniteSave";
    int MainControllerIndex = 0;
    std::optional<::InventorySave> InventorySave;
    std::optional<::UniteSquadSave> UniteSquadSave;
    std::optional<std::string> BattleScenePathSave = std::string();
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("InventorySave", self.InventorySave);
        v.Value("UniteSquadSave", self.UniteSquadSave);
        v.Value("BattleScenePathSave", self.BattleScenePathSave);
    }
};

// The objectives' counters the game keeps beyond the design's record: one per action, sequential
// actions first, then parallel ones, in the controller's lists. Older readers skip the element.
struct MissionControllerSave : SaveObject {
    static constexpr const char* NAME = "MissionControllerSave";
    int SequentialActionsIndex = 0;
    int PlayerControllerId = -1;
    std::vector<int> ActionsDaysCounters;  // added: each action's day evaluations so far
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("SequentialActionsIndex", self.SequentialActionsIndex);
        v.Value("PlayerControllerId", self.PlayerControllerId);
        v.Value("ActionsDaysCounters", self.ActionsDaysCounters);
    }
};

struct SimpleGetArtifactActionSave : SaveObject {
    static constexpr const char* NAME = "SimpleGetArtifactActionSave";
    int MainControllerIndex = 0;
    std::vector<Guid> NeedItemsIds;
    std::vector<Guid> GettedItemsIds;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("NeedItemsIds", self.NeedItemsIds);
        v.Value("GettedItemsIds", self.GettedItemsIds);
    }
};

struct DialogActionSave : SaveObject {
    static constexpr const char* NAME = "DialogActionSave";
    int MainControllerIndex = 0;
    int MessageIndex = 0;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("MainControllerIndex", self.MainControllerIndex);
        v.Value("MessageIndex", self.MessageIndex);
    }
};

// Not a SaveObject: only these fields.
struct TriggerForActionSave {
    static constexpr const char* NAME = "TriggerForActionSave";
    int Id = 0;
    bool IsTriggered = false;
    std::vector<bool> ActivatedTriggeredActionsFlags;
    std::vector<int> MapHeroesIds;
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        v.Value("Id", self.Id);
        v.Value("IsTriggered", self.IsTriggered);
        v.Value("ActivatedTriggeredActionsFlags", self.ActivatedTriggeredActionsFlags);
        v.Value("MapHeroesIds", self.MapHeroesIds);
    }
};

struct FogOfWarSave : SaveObject {
    static constexpr const char* NAME = "FogOfWarSave";
    std::optional<std::vector<float>> ColorsAlpha;  // none: the scene has no fog
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("ColorsAlpha", self.ColorsAlpha);
    }
};

// Added: one battle fought so far, as the game's battle list keeps it (not a SaveObject).
struct BattleRecordSave : BattleController::BattleRecord {
    static constexpr const char* NAME = "BattleRecordSave";
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        v.Value("Day", self.Day);
        v.Value("Attacker", self.Attacker);
        v.Value("Defender", self.Defender);
        v.Value("Winner", self.Winner);
        v.Value("AttackerPlayer", self.AttackerPlayer);
        v.Value("DefenderPlayer", self.DefenderPlayer);
        v.Value("WinnerPlayer", self.WinnerPlayer);
    }
};

struct MainControllerSave : SaveObject {
    static constexpr const char* NAME = "MainControllerSave";
    std::optional<std::string> SceneName = std::string();
    int Day = 1;
    std::vector<PlayerControllerSave> PlayerControllerSaves;
    std::vector<MapCastleSave> AllMapCastleSaves;
    std::vector<MapGoldMineSave> AllMapGoldMineSaves;
    std::vector<MapCatacombsSave> AllMapCatacombsSaves;
    std::vector<MapShopSave> AllMapShopSaves;
    std::vector<ItemSave> AllItemsSaves;
    std::vector<MapUniteSave> AllMapUniteSaves;
    std::vector<glm::vec3> DeadBodiesSaves;
    std::optional<::MissionControllerSave> MissionControllerSave;
    std::vector<SimpleGetArtifactActionSave> AllSimpleGetArtifactActionSaves;
    std::optional<std::vector<DialogActionSave>> AllDialogActionSaves;  // never filled
    std::vector<TriggerForActionSave> TriggerForActionsSaves;
    ::FogOfWarSave FogOfWarSave;
    int SelectedCampaignIndex = 0;
    int MissionScenesIndex = 0;
    // Added: the game's random source as it stood when saving, so that a restored game draws on
    // as the saved one would have. Older readers skip the element.
    std::optional<std::string> RandomState;
    std::vector<BattleRecordSave> BattleRecords;  // added: the battles fought so far, oldest first
    template <class Self, class V>
    static void Visit(Self& self, V& v) {
        VisitBase(self, v);
        v.Value("SceneName", self.SceneName);
        v.Value("Day", self.Day);
        v.Value("PlayerControllerSaves", self.PlayerControllerSaves);
        v.Value("AllMapCastleSaves", self.AllMapCastleSaves);
        v.Value("AllMapGoldMineSaves", self.AllMapGoldMineSaves);
        v.Value("AllMapCatacombsSaves", self.AllMapCatacombsSaves);
        v.Value("AllMapShopSaves", self.AllMapShopSaves);
        v.Value("AllItemsSaves", self.AllItemsSaves);
        v.Value("AllMapUniteSaves", self.AllMapUniteSaves);
        v.Value("DeadBodiesSaves", self.DeadBodiesSaves);
        v.Value("MissionControllerSave", self.MissionControllerSave);
        v.Value("AllSimpleGetArtifactActionSaves", self.AllSimpleGetArtifactActionSaves);
        v.Value("AllDialogActionSaves", self.AllDialogActionSaves);
        v.Value("TriggerForActionsSaves", self.TriggerForActionsSaves);
        v.Value("FogOfWarSave", self.FogOfWarSave);
        v.Value("SelectedCampaignIndex", self.SelectedCampaignIndex);
        v.Value("MissionScenesIndex", self.MissionScenesIndex);
        v.Value("RandomState", self.RandomState);
        v.Value("BattleRecords", self.BattleRecords);
    }
};
