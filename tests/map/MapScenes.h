#pragma once

#include <map>
#include <string>

// Pieces of inline scenes for the map and turn tests: a flat walkable field of 60 x 60 world
// units seen from above, path marker templates named after their role, heroes with a squad and
// a hero unit, and a map screen whose panels carry the ids the MainController refers to.
namespace map_scenes {

// Both arguments are pasted in as they are, so they must not hold quotes or angle brackets. The
// color is four numbers in one string, such as "0 1 0 1"; RedMaterial stays the same for every
// marker.
inline std::string Marker(const std::string& name, const std::string& color) {
    return "<Template><Object name=\"" + name +
           "\"><PointIndicator RedMaterial=\"1 0 0 1\"/>"
           "<MeshRenderer Shape=\"Sphere\" Size=\"0.3 0.3 0.3\" Material=\"" +
           color + "\"/></Object></Template>";
}

// Resource path -> template text of every marker the standard hero uses.
inline std::map<std::string, std::string> MarkerTemplates() {
    // The keys must equal the paths in HERO_MARKERS. MapTestWorld writes each entry to a file
    // named by its key, so "map/Point" becomes content/map/Point.xml in the test's folder.
    return {{"map/Point", Marker("Point", "0 1 0 1")},
            {"map/Line", Marker("Line", "0 1 0 1")},
            {"map/Finish", Marker("Finish", "0 1 0 1")},
            {"map/MapUniteFinish", Marker("MapUniteFinish", "0 1 0 1")},
            {"map/MyCastleFinish", Marker("MyCastleFinish", "0 1 0 1")},
            {"map/ForeignCastleFinish", Marker("ForeignCastleFinish", "0 1 0 1")},
            {"map/GoldMineFinish", Marker("GoldMineFinish", "0 1 0 1")}};
}

// The camera looks straight down from height 60. Its 60 degree angle spans about 69 units of
// ground (2 * 60 * tan 30), which leaves a margin around the 60 unit field, so world points on it
// can be turned into screen points for clicks.
inline const char* FIELD = R"(
  <Object name="nav"><NavMeshSettings CellSize="0.5" CellHeight="0.1"/></Object>
  <Object name="ground" tag="Map"><Terrain Size="60 60" CellSize="2"/></Object>
  <Object name="camera" tag="MainCamera" position="30 60 30" rotation="90 0 0"><Camera FieldOfView="60"/></Object>)";

// The same field seen from the south at a slant, through a camera rig "rig" (CameraMove1 at a
// height of 20) that follows a target: where a tap lands depends on where the camera has gone.
inline const char* SLANTED_FIELD = R"(
  <Object name="nav"><NavMeshSettings CellSize="0.5" CellHeight="0.1"/></Object>
  <Object name="ground" tag="Map"><Terrain Size="60 60" CellSize="2"/></Object>
  <Object name="rig" position="30 20 -10"><CameraMove1 startPoint="30 0 -10" minHeight="20" maxHeight="20"/>
    <Object name="camera" tag="MainCamera" rotation="50 0 0"><Camera FieldOfView="60"/></Object></Object>)";

// The literals are joined into one run of attributes, so each needs its trailing space to stay
// apart from the next. The last has none, and Hero puts a space before the attribute that follows.
inline const char* HERO_MARKERS =
    R"(Point="map/Point" Line="map/Line" DefaultFinishPoint="map/Finish" MapUniteFinishPoint="map/MapUniteFinish" )"
    R"(MyCastleFinishPoint="map/MyCastleFinish" ForeignCastleFinishPoint="map/ForeignCastleFinish" )"
    R"(GoldMinePoint="map/GoldMineFinish" WhiteMaterial="1 1 1 1")";

// A hero with its squad; heroHp 0 makes its hero unit dead. drawPathAttributes go on <DrawPath>.
inline std::string Hero(const std::string& id, const std::string& position, const std::string& drawPathAttributes = "",
                        int heroHp = 100, const std::string& portrait = "Prefabs/UI/heroes/knight") {
    // Child names derive from the id: "hero" gives "hero-effect", "hero-squad" and "hero-leader".
    // Two heroes in a scene therefore need different ids, or "#hero-effect" would fit two objects.
    // The extra attributes land in the same tag as HERO_MARKERS and must not repeat one of them,
    // since XML allows an attribute only once per tag.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\">"
           "<DrawPath " +
           HERO_MARKERS + " TargetEffect=\"#" + id + "-effect\" " + drawPathAttributes +
           "/><NavAgent/>"
           "<SphereCollider IsTrigger=\"true\" Radius=\"1\"/><Animator/><AudioSource Clip=\"Sounds/run\"/>"
           "<Object name=\"" +
           id + "-effect\" id=\"" + id +
           "-effect\" active=\"false\"/>"
           "<Object name=\"Flag\"><MeshRenderer Shape=\"Box\"/></Object>"
           "<Object name=\"" +
           id +
           "-squad\"><UniteSquad/>"
           "<Object name=\"" +
           id + "-leader\"><UniteProperties IsHero=\"true\" Hp=\"" + std::to_string(heroHp) + "\" UniteSpritePath=\"" +
           portrait + "\"/></Object></Object></Object>";
}

// A castle whose garrison point stands 3 units south of it, with a flag and an empty garrison.
inline std::string Castle(const std::string& id, const std::string& position, const std::string& attributes = "") {
    // The gate is a child, so its position is relative: an unrotated castle at "20 0 20" has its
    // gate at 20 0 17. The box reaches 2 units from the centre, which leaves the gate 1 unit
    // outside it.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\">"
           "<MapCastle GarrisonPoint=\"#" +
           id + "-gate\" SpritePath=\"Prefabs/UI/castles/" + id + "\" " + attributes +
           "/><BoxCollider Size=\"4 4 4\"/>"
           "<Object name=\"" +
           id + "-gate\" id=\"" + id +
           "-gate\" position=\"0 0 -3\"/>"
           "<Object name=\"Flag\" active=\"false\" position=\"0 3 0\"><MeshRenderer Shape=\"Box\"/></Object></Object>";
}

// A mine has no gate object, so its own position is the only point it offers as a goal.
inline std::string Mine(const std::string& id, const std::string& position) {
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\"><MapGoldMine/>"
           "<BoxCollider Size=\"3 3 3\"/>"
           "<Object name=\"Flag\" active=\"false\" position=\"0 3 0\"><MeshRenderer Shape=\"Box\"/></Object></Object>";
}

// The map screen with every panel the turn cycle writes to.
inline const char* SCREEN = R"(
  <Object name="ui">
    <Object name="resources" id="resources"><ResourcesPanelController MoneyText="#money" DaysText="#days"/>
      <Object name="money" id="money"><Text/></Object>
      <Object name="days" id="days"><Text/></Object>
    </Object>
    <Object name="dayPanel" id="dayPanel" active="false">
      <DayInfoPanelController DayNumber="#dayNumber" GoldProfit="#goldProfit" CastlesCount="#castlesCount" MinesCount="#minesCount"/>
      <AudioSource Clip="Sounds/click"/>
      <Object name="dayNumber" id="dayNumber"><Text/></Object>
      <Object name="goldProfit" id="goldProfit"><Text/></Object>
      <Object name="castlesCount" id="castlesCount"><Text/></Object>
      <Object name="minesCount" id="minesCount"><Text/></Object>
      <Object name="dayPanelClose" id="dayPanelClose"><Button Target="#dayPanel" Action="DayInfoPanelController.Close"/></Object>
    </Object>
    <Object name="enemyPanel" id="enemyPanel" active="false"><Widget/></Object>
    <Object name="nextStep" id="nextStep"><Button Target="#main" Action="MainController.NextPlayersExecute" Color="0.2 0.4 0.8 0.5"/><ButtonMeasure/></Object>
    <Object name="run" id="run"><Button Target="#main" Action="MainController.TargetHeroRun"/></Object>
    <Object name="heroImage" id="heroImage"><Image/></Object>
    <Object name="heroSteps" id="heroSteps"><Text/></Object>
    <Object name="castleImage" id="castleImage"><Image/></Object>
    <Object name="plus" id="plus"><Button/></Object>
    <Object name="debugConsole" id="debugConsole"><TextConsole/><Text/></Object>
    <Object name="userConsole" id="userConsole"><UserConsole/><Text/></Object>
  </Object>)";

// Every reference but "#human" is answered by SCREEN, whose buttons in turn target "#main", so the
// two pieces belong in the same scene. The test itself must add an object with the id "human" that
// carries a PlayerController.
inline const char* MAIN_CONTROLLER = R"(
  <Object name="main" id="main"><MainController UserPlayerController="#human" ResourcesPanelController="#resources"
      DayInfoPanelController="#dayPanel" ActionOfEnemyPanel="#enemyPanel" NextStepButton="#nextStep"
      TargetHeroImage="#heroImage" TargetHeroSteps="#heroSteps" TargetMapCastleImage="#castleImage"
      PlusButton="#plus" TextConsole="#debugConsole" UserConsole="#userConsole"/></Object>)";

// The other pieces are fragments with one or more top elements, while an XML document has exactly
// one root. This adds that root, so it is applied once, around the whole body.
inline std::string Scene(const std::string& body) { return "<Scene name=\"MapTest\">" + body + "</Scene>"; }

}  // namespace map_scenes
