#pragma once

#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "missions/DialogAction.h"
#include "missions/DialogMessage.h"
#include "missions/DialogPresenter.h"
#include "missions/MissionController.h"
#include "missions/MissionPresenter.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <string>
#include <vector>

// Pieces of inline mission scenes: the map game of the map tests with a MissionController on the
// MainController's object, a human player "human" (hero "hero" at 10,0,10 with a bag, castle
// "home") and a computer player "orcs" (hero "orc" at 50,0,50, castle "orcCastle"), the neutral
// squad "bandits" and whatever objectives and triggers a test adds.
namespace mission_scenes {

// Records what the screens would show, in call order.
class MissionRecorder : public MissionPresenter {
public:
    std::vector<std::string> Calls;
    void TaskChanged(const std::string& key) override { Calls.push_back("Task " + key); }
    void MissionWon(const std::string& key) override { Calls.push_back("Won " + key); }
    void MissionFailed(const std::string& key) override { Calls.push_back("Failed " + key); }
};

// Records what the dialog display would show ("Left <message key>", "Right <key>", "Clear") and
// reads the message on display as the player's skip does.
class DialogRecorder : public DialogPresenter {
public:
    std::vector<std::string> Calls;
    DialogMessage* Shown = nullptr;
    void SetMessage(DialogMessage& message, bool left) override {
        Calls.push_back((left ? "Left " : "Right ") + message.Message);
        Shown = &message;
    }
    void Clear() override {
        Calls.push_back("Clear");
        Shown = nullptr;
    }
    // The player has read the message on display; nothing when none is.
    void Read() {
        DialogMessage* message = Shown;
        Shown = nullptr;
        if (message) message->NextSequentialAction();
    }
    // The dialog the message on display belongs to, or none.
    DialogAction* Dialog() const { return Shown ? Shown->Owner() : nullptr; }
};

// One message object of a dialog: speaker "<key> speaker", message `key`, a portrait.
inline std::string Message(const std::string& key, bool active = true) {
    return "<Object name=\"" + key + "\"" + (active ? "" : " active=\"false\"") + "><DialogMessage PersonName=\"" +
           key + " speaker\" Message=\"" + key + "\" PersonIcon=\"Prefabs/UI/Portraits/Knight\"/></Object>";
}

// A dialog "<id>" with the message objects `messages` (Message()) under it.
inline std::string Dialog(const std::string& id, const std::string& messages) {
    return "<Object name=\"" + id + "\" id=\"" + id + "\"><DialogAction TaskMessage=\"task " + id + "\"/>" + messages +
           "</Object>";
}

// A hero whose squad can be named by "#<id>-squad".
inline std::string WithSquadId(std::string hero, const std::string& id) {
    const std::string name = "name=\"" + id + "-squad\"";
    return hero.replace(hero.find(name), name.size(), name + " id=\"" + id + "-squad\"");
}

// A castle with a hidden target marker "<id>-effect".
inline std::string MarkedCastle(const std::string& id, const std::string& position) {
    std::string castle = map_scenes::Castle(id, position, "TargetEffect=\"#" + id + "-effect\"");
    return castle.insert(castle.rfind("</Object>"),
                         "<Object name=\"" + id + "-effect\" id=\"" + id + "-effect\" active=\"false\"/>");
}

// A hero whose bag takes items and whose body meets trigger volumes and map items.
inline std::string HeroWithBag(const std::string& id, const std::string& position,
                               const std::string& attributes = R"(ItemFinishPoint="map/ItemFinish")") {
    std::string hero = map_scenes::Hero(id, position, attributes);
    hero.replace(hero.find("<NavAgent/>"), 11, "<NavAgent/><Inventory/><BoxCollider Center=\"0 1 0\" Size=\"1 2 1\"/>");
    return hero;
}

// A marked-able item pile lying on the ground with one thing in it, and its marker.
inline std::string Artefact(const std::string& id, const std::string& position) {
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position + "\"><Item TargetEffect=\"#" + id +
           "-effect\"/><Inventory/><BoxCollider Size=\"1 1 1\"/><Object name=\"" + id + "-effect\" id=\"" + id +
           "-effect\" active=\"false\"/><Object name=\"" + id +
           "-thing\"><ItemInventory Name=\"Relic\"/></Object></Object>";
}

inline std::string Game(const std::string& missionAttributes, const std::string& more) {
    std::string main = map_scenes::MAIN_CONTROLLER;
    main.insert(main.rfind("</Object>"), "<MissionController Name=\"Test\" " + missionAttributes + "/>");
    return map_scenes::Scene(
        main + map_scenes::FIELD + map_scenes::SCREEN +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"
              MapCastles="#home" Color="0 0 1 1"/></Object>
           <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc" MapCastles="#orcCastle" Color="1 0 0 1"/></Object>)" +
        WithSquadId(HeroWithBag("hero", "10 0 10"), "hero") + WithSquadId(map_scenes::Hero("orc", "50 0 50"), "orc") +
        MarkedCastle("home", "10 0 25") + MarkedCastle("orcCastle", "45 0 20") +
        R"(<Object name="bandits" id="bandits" position="30 0 30"><MapUnite Name="bandits" TargetEffect="#bandits-effect"/>
             <BoxCollider Size="1 2 1"/><Object name="bandits-effect" id="bandits-effect" active="false"/>
             <Object name="bandits-squad" id="bandits-squad"><UniteSquad/>
               <Object name="bandit" id="bandit"><UniteProperties Hp="20"/></Object></Object></Object>)" +
        more);
}

// One objective on an object of its own: `<Object name="id" id="id"><Kind attributes/></Object>`.
inline std::string Action(const std::string& id, const std::string& kind, const std::string& attributes = "") {
    return "<Object name=\"" + id + "\" id=\"" + id + "\"><" + kind + " TaskMessage=\"task " + id +
           "\" FailReason=\"fail " + id + "\" " + attributes + "/></Object>";
}

inline std::map<std::string, std::string> Templates() {
    auto templates = map_scenes::MarkerTemplates();
    templates["map/ItemFinish"] = map_scenes::Marker("ItemFinish", "0 1 0 1");
    templates["fx/Spark"] = "<Template><Object name=\"Spark\"/></Template>";
    return templates;
}

}  // namespace mission_scenes
