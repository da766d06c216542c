#include "GameReport.h"

#include "platform/Files.h"
#include "platform/StopRequest.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "battle/BattleController.h"
#include "items/BonusEffect.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "missions/BaseAction.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/MissionController.h"
#include "missions/TriggerForAction.h"
#include "platform/JsonWriter.h"
#include "platform/World.h"
#include "skirmish/SkirmishAction.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

namespace {
// A hero's, castle's or mine's own name, else the name of its scene object.
template <class T>
const std::string& NameOf(const T& thing) {
    return thing.Name.empty() ? thing.Object().Name : thing.Name;
}

template <class T>
int CountLive(const std::vector<Ref<T>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Ref<T>& entry) { return bool(entry); }));
}

template <class List>
void Names(JsonWriter& json, const List& items) {
    json.BeginArray();
    for (const auto& item : items)
        if (const auto* object = item.Get()) json.Value(NameOf(*object));
    json.EndArray();
}
// One of a player's heroes: its name, the level and experience of its squad's hero unit (0
// without one), the skills it learned (the Name keys of the permanent effects it carries outside
// its items, in scene order) and every unit of its squad.
void HeroRecord(JsonWriter& json, DrawPath& hero) {
    UniteSquad* squad = hero.CurrentUniteSquad();
    UniteProperties* leader = squad ? squad->Hero.Get() : nullptr;
    json.BeginObject();
    json.Field("name", NameOf(hero));
    json.Field("level", leader ? leader->Level : 0);
    json.Field("experience", leader ? leader->Experience : 0);
    json.Key("skills");
    json.BeginArray();
    for (BonusEffect* effect : hero.Object().GetComponentsInChildren<BonusEffect>(true)) {
        if (effect->BonusEffectTimeType != BonusEffect::BonusEffectTimeTypes::AllTime) continue;
        if (effect->GetComponentInParent<ItemInventory>()) continue;
        json.Value(effect->Name);
    }
    json.EndArray();
    json.Key("squad");
    json.BeginArray();
    if (squad) {
        for (const auto& ref : squad->Unites) {
            const UniteProperties* unit = ref.Get();
            if (!unit) continue;
            json.BeginObject();
            json.Field("template", unit->MainUnitePrefabPath);
            json.Field("level", unit->Level);
            json.Field("hp", unit->Hp);
            json.Field("maxHp", unit->MaxHp);
            json.EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
}

const char* StateName(MissionController::States state) {
    switch (state) {
        case MissionController::States::Won: return "won";
        case MissionController::States::Failed: return "failed";
        case MissionController::States::Running: break;
    }
    return "running";
}

// The scene's mission: its name, its state (the first outcome it reached), the task
// key of its current action (null without sequential actions) and the numbers (Id) of the map
// triggers that have fired, in scene order. null for a scene without a mission.
void MissionRecord(JsonWriter& json, World& world) {
    json.Key("mission");
    MissionController* mission = world.FindFirst<MissionController>(true);
    if (!mission) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Field("name", mission->Name);
    json.Field("state", StateName(mission->State()));
    json.Key("currentAction");
    if (const BaseAction* action = mission->GetCurrentSequentialAction())
        json.Value(action->TaskMessage);
    else
        json.Null();
    json.Key("firedTriggers");
    json.BeginArray();
    for (const TriggerForAction* trigger : world.FindAll<TriggerForAction>(true))
        if (trigger->IsTriggered) json.Value(trigger->Id);
    json.EndArray();
    json.EndObject();
}
}  // namespace

std::string GameReport::Build(World& world) {
    JsonWriter json;
    json.BeginObject();
    json.Field("scene", world.ActiveSceneName());
    // The campaign a campaign mission is played in: its name key and the mission's place in it.
    if (const Campaign* campaign = CampaignsController::RunningCampaign(world)) {
        json.Key("campaign");
        json.BeginObject();
        json.Field("name", campaign->Name);
        json.Field("missionIndex", campaign->IndexOfScene(world.ActiveSceneName()));
        json.EndObject();
    }
    MainController* game = MainController::CurrentMainController.Get();
    json.Field("day", game ? game->Day : 0);
    // A skirmish names the player (by its place in the players' list) that has won it, -1 while
    // it goes on.
    if (game && world.FindFirst<SkirmishAction>(true)) {
        const auto winner = SkirmishAction::Winner(*game);
        json.Field("skirmishWinner", winner ? *winner : -1);
    }
    // A run stopped by SIGTERM or SIGINT reports the day it reached, marked as not played out.
    json.Field("interrupted", StopRequest::Requested());
    BattleController* battle = world.FindFirst<BattleController>(true);
    static const std::vector<BattleController::BattleRecord> NO_RECORDS;
    const std::vector<BattleController::BattleRecord>& records = battle ? battle->BattleRecords : NO_RECORDS;
    json.Key("players");
    json.BeginArray();
    if (game) {
        for (const auto& entry : game->PlayerControllers) {
            PlayerController* player = entry.Get();
            if (!player) continue;
            json.BeginObject();
            json.Field("index", player->MainControllerIndex);
            json.Field("isMine", player->IsMine);
            json.Field("gold", player->Gold());
            json.Field("goldPerDay", player->GoldPerDay());
            json.Key("heroes");
            json.BeginArray();
            for (const auto& hero : player->MapHeroes)
                if (DrawPath* drawPath = hero.Get()) HeroRecord(json, *drawPath);
            json.EndArray();
            json.Key("castles");
            Names(json, player->MapCastles);
            json.Key("mines");
            Names(json, player->PlayerGoldMines);
            json.Field("castlesHeld", CountLive(player->MapCastles));
            json.Field("minesHeld", CountLive(player->PlayerGoldMines));
            int won = 0;
            int lost = 0;
            for (const BattleController::BattleRecord& record : records) {
                bool fought = record.AttackerPlayer == player->MainControllerIndex ||
                              record.DefenderPlayer == player->MainControllerIndex;
                if (!fought || record.Winner.empty()) continue;  // a battle without a winner counts for neither
                (record.WinnerPlayer == player->MainControllerIndex ? won : lost) += 1;
            }
            json.Field("battlesWon", won);
            json.Field("battlesLost", lost);
            // Out of the game: no hero and no castle left.
            json.Field("eliminated", CountLive(player->MapHeroes) == 0 && CountLive(player->MapCastles) == 0);
            json.EndObject();
        }
    }
    json.EndArray();
    // Every castle and gold mine with its owner's player index, -1 for none.
    auto ownerIndex = [](const PlayerController* owner) { return owner ? owner->MainControllerIndex : -1; };
    json.Key("castles");
    json.BeginArray();
    for (MapCastle* castle : world.FindAll<MapCastle>()) {
        json.BeginObject();
        json.Field("name", NameOf(*castle));
        json.Field("owner", ownerIndex(castle->Owner.Get()));
        json.EndObject();
    }
    json.EndArray();
    json.Key("mines");
    json.BeginArray();
    for (MapGoldMine* mine : world.FindAll<MapGoldMine>()) {
        json.BeginObject();
        json.Field("name", NameOf(*mine));
        json.Field("owner", ownerIndex(mine->GetOwner()));
        json.EndObject();
    }
    json.EndArray();
    // Where every hero stands and what is left of its allowance today.
    json.Key("heroPositions");
    json.BeginArray();
    for (DrawPath* hero : world.FindAll<DrawPath>()) {
        json.BeginObject();
        json.Field("name", NameOf(*hero));
        glm::vec3 position = hero->GetTransform().Position();
        json.Field("x", static_cast<double>(position.x));
        json.Field("z", static_cast<double>(position.z));
        json.Field("steps", static_cast<double>(hero->CurrentStrokeRange));
        json.EndObject();
    }
    json.EndArray();
    // Every battle fought so far, the computer players' too: the day, both sides and the winner, by
    // name and by player index (-1 for none).
    json.Key("battles");
    json.BeginArray();
    for (const auto& record : records) {
        json.BeginObject();
        json.Field("day", record.Day);
        json.Field("attacker", record.Attacker);
        json.Field("defender", record.Defender);
        json.Field("winner", record.Winner);
        json.Field("attackerPlayer", record.AttackerPlayer);
        json.Field("defenderPlayer", record.DefenderPlayer);
        json.Field("winnerPlayer", record.WinnerPlayer);
        json.EndObject();
    }
    json.EndArray();
    MissionRecord(json, world);
    json.EndObject();
    return json.Text();
}

Result<void> GameReport::Write(World& world, const std::string& path) {
    return Files::WriteAtomically(path, Build(world));
}

bool GameReport::WriteAsked(World& world, const std::string& path) {
    if (path.empty()) return true;
    auto written = Write(world, path);
    if (!written) std::cerr << "banneret: --report: " << written.Error() << "\n";
    return static_cast<bool>(written);
}
