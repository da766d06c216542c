/*
 * Writes a planned map as scene XML, in two forms that share the same ground and site ids.
 * WriteGround gives the bare ground and site templates for the reachability walk, and Write gives
 * the whole playable scene with screens, players, camera, fog, site contents, heroes and the
 * mission. Objects refer to each other by "#id" strings, so an id and the references to it have to
 * change together. Site ids are worked out once by SiteIds and passed on, and the order of
 * map.Sites decides their numbers.
 */
#include "skirmish/SceneWriter.h"

#include "skirmish/MapGeometry.h"

#include "units/Races.h"
#include "units/UniteProperties.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {
using Kinds = GeneratedMap::SiteKinds;

struct Colour {
    const char* Name;
    const char* Rgba;
};
// Taken by player number, starting again at the first after eight players.
constexpr std::array<Colour, 8> COLOURS{{{"Blue", "0.16 0.36 0.82 1"},
                                         {"Red", "0.80 0.14 0.12 1"},
                                         {"Green", "0.18 0.62 0.24 1"},
                                         {"Yellow", "0.86 0.72 0.12 1"},
                                         {"Purple", "0.52 0.24 0.70 1"},
                                         {"Orange", "0.92 0.48 0.10 1"},
                                         {"Teal", "0.10 0.62 0.62 1"},
                                         {"White", "0.90 0.90 0.88 1"}}};

// Puts a plane point into the scene's x y z order at height 0, so the second component becomes z:
// (12.5, 40) gives "12.5 0 40".
std::string Vec(glm::vec2 xz) { return SceneWriter::Number(xz.x) + " 0 " + SceneWriter::Number(xz.y); }
std::string Yaw(float degrees) { return "0 " + SceneWriter::Number(degrees) + " 0"; }
// The separator goes before each point but the first, as in "1 2; 3 4".
std::string Points(const std::vector<glm::vec2>& points) {
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i)
        text += (i ? "; " : "") + SceneWriter::Number(points[i].x) + " " + SceneWriter::Number(points[i].y);
    return text;
}

std::string Garrison(const std::string& race, bool capital) {
    if (!capital)
        return "    <Object name=\"Garrison\"><UniteSquad Race=\"Neutrals\" MaxCountUnites=\"6\"/></Object>\n";
    struct Unit {
        const char* Name;
        int Line, Position;
    };
    std::array<std::string, 2> units;
    if (race == "Horde")
        units = {"Prefabs/Unites/Horde/WildOrc", "Prefabs/Unites/Horde/GoblinArcher"};
    else if (race == "Unholy")
        units = {"Prefabs/Unites/Unholy/Skeleton", "Prefabs/Unites/Unholy/SkeletonArcher"};
    else
        units = {"Prefabs/Unites/Human/Swordsman", "Prefabs/Unites/Human/Archer"};
    std::string text = R"(    <Object name="Garrison"><UniteSquad Race=")" + race + "\" MaxCountUnites=\"6\"/>\n";
    text += R"(      <Object name="Front1" template=")" + units[0] +
            "\"><UniteProperties Line=\"0\" Position=\"0\"/></Object>\n";
    text += R"(      <Object name="Front2" template=")" + units[0] +
            "\"><UniteProperties Line=\"0\" Position=\"2\"/></Object>\n";
    text += R"(      <Object name="Back" template=")" + units[1] +
            "\"><UniteProperties Line=\"1\" Position=\"1\"/></Object>\n";
    text += "    </Object>\n";
    return text;
}

// Names an item after the last part of its template path with a running number, so two equal
// templates still get different names: "Prefabs/Items/Ring" twice gives Ring1 and Ring2. A path
// without a slash is used whole, since npos + 1 is 0.
std::string Items(const std::vector<std::string>& templates, const char* indent) {
    std::string text;
    int number = 0;
    for (const std::string& item : templates) {
        const std::string name = item.substr(item.rfind('/') + 1);
        text += std::string(indent) + "<Object name=\"" + name + std::to_string(++number) + "\" template=\"" + item +
                "\"/>\n";
    }
    return text;
}

// The ground of the map: the terrain, the water and the bridges.
std::string Ground(const GeneratedMap& map) {
    // Used by both WriteGround and Write, so the ground that was walked has the same hills, river,
    // roads and bridges as the one that is played.
    std::ostringstream out;
    const std::string side = SceneWriter::Number(map.Side);
    out << "  <Object name=\"Ground\">\n";
    out << "    <Object name=\"Map\" tag=\"Map\" layer=\"0\">\n";
    // The water level here and the height of the Water plane below are the same -0.6 and have to
    // be changed together.
    out << "      <Terrain Size=\"" << side << " " << side
        << "\" CellSize=\"2\" WaterLevel=\"-0.6\" GrassColor=\"0.40 0.62 0.27 1\" HillColor=\"0.52 0.55 0.33 1\" "
           "BedColor=\"0.40 0.37 0.28 1\">\n";
    out << "        <Hills>\n";
    for (const auto& hill : map.Hills)
        out << "          <Hill Center=\"" << SceneWriter::Number(hill.Center.x) << " "
            << SceneWriter::Number(hill.Center.y) << "\" Radius=\"" << SceneWriter::Number(hill.Radius)
            << "\" Height=\"" << SceneWriter::Number(hill.Height) << "\"/>\n";
    out << "        </Hills>\n        <Rivers>\n";
    // The bands share one width and differ in depth; a ford appears in the scene as a shallow band
    // and has no object of its own.
    for (const auto& band : map.River)
        out << "          <River Points=\"" << Points(band.Points) << "\" Width=\""
            << SceneWriter::Number(GeneratedMap::RIVER_WIDTH) << "\" Depth=\"" << SceneWriter::Number(band.Depth)
            << "\" Color=\"0.40 0.37 0.28 1\"/>\n";
    out << "        </Rivers>\n        <Roads>\n";
    for (const auto& road : map.Roads)
        out << "          <Road Points=\"" << Points(road) << "\" Width=\"5\" Color=\"0.78 0.66 0.45 1\"/>\n";
    out << "        </Roads>\n      </Terrain>\n    </Object>\n";
    const std::string middle = SceneWriter::Number(map.Side * 0.5f);
    // The plane is placed by its middle, so half the side in x and z makes it cover the map from 0
    // to side.
    out << R"(    <Object name="Water" position=")" << middle << " -0.6 " << middle << "\">\n";
    out << R"(      <MeshRenderer Shape="Plane" Size=")" << side << " 0 " << side
        << "\" Material=\"0.22 0.50 0.80 0.8\"/>\n    </Object>\n";
    // Counts the bridges alone, so their names run on without gaps although fords lie between them
    // in the list.
    int bridge = 0;
    for (const auto& crossing : map.Crossings) {
        if (crossing.Kind != GeneratedMap::Crossing::Kinds::Bridge) continue;
        out << "    <Object name=\"Bridge" << ++bridge << R"(" template="Prefabs/enviroment/Bridge1" position=")"
            << Vec(crossing.Center) << "\" rotation=\"" << Yaw(MapGeometry::YawAlongX(crossing.Across)) << "\"/>\n";
    }
    out << "  </Object>\n";
    return out.str();
}

// Capitals and neutral castles share one template; what sets them apart is written by Sites as the
// castle's attributes and garrison.
const char* SiteTemplate(Kinds kind) {
    switch (kind) {
        case Kinds::Capital:
        case Kinds::Castle: return "Prefabs/Castles/Castle1";
        case Kinds::Mine: return "Prefabs/Sites/GoldMine1";
        case Kinds::Catacombs: return "Prefabs/Sites/Catacombs1";
        case Kinds::Shop: return "Prefabs/Sites/Shop1";
        case Kinds::Chest: return "Prefabs/Items/Chest1";
        case Kinds::Sack: return "Prefabs/Items/Sack1";
        case Kinds::Guard: return "Prefabs/Sites/NeutralCamp1";
    }
    return "";
}

// Each kind of site gets its ids and numbers in its own row: castle_0, mine_3, ...
std::string SiteId(Kinds kind, int number) {
    const char* prefix = "site";
    switch (kind) {
        case Kinds::Capital:
        case Kinds::Castle: prefix = "castle"; break;
        case Kinds::Mine: prefix = "mine"; break;
        case Kinds::Catacombs: prefix = "catacombs"; break;
        case Kinds::Shop: prefix = "shop"; break;
        case Kinds::Chest: prefix = "chest"; break;
        case Kinds::Sack: prefix = "sack"; break;
        case Kinds::Guard: prefix = "guard"; break;
    }
    return std::string(prefix) + "_" + std::to_string(number);
}

// The sites; `raceOfOwner` gives the capitals' garrison race.
std::string Sites(const GeneratedMap& map, const std::vector<std::string>& ids, bool withContents) {
    std::ostringstream out;
    // One counter for each kind, indexed by the kind's value, so the array must have room for a
    // kind that is added.
    std::array<int, 8> numbers{};
    for (std::size_t i = 0; i < map.Sites.size(); ++i) {
        const GeneratedMap::Site& site = map.Sites[i];
        // Capitals count as castles, by the same rule as in SiteIds, so the controller index
        // agrees with the number in the id: a capital, a mine and a castle in that order become
        // castle_0, mine_0 and castle_1 with indexes 0, 0 and 1.
        const int number = numbers[static_cast<std::size_t>(site.Kind == Kinds::Capital ? Kinds::Castle : site.Kind)]++;
        out << "  <Object name=\"" << ids[i] << "\" id=\"" << ids[i] << "\" template=\"" << SiteTemplate(site.Kind)
            << "\" position=\"" << Vec(site.Position) << "\" rotation=\"" << Yaw(site.Yaw) << "\"";
        // The walk needs the site templates in their places but not their garrisons, guards and
        // items.
        if (!withContents) {
            out << "/>\n";
            continue;
        }
        out << ">\n";
        switch (site.Kind) {
            case Kinds::Capital:
            case Kinds::Castle:
                out << "    <MapCastle Name=\"" << site.Name << "\" MainControllerIndex=\"" << number << "\""
                    << (site.Kind == Kinds::Capital ? " IsCapitalCity=\"true\"" : "") << "/>\n";
                // Owner is used as an index into the players for a capital alone; a neutral castle
                // passes an empty race, which Garrison does not read.
                out << Garrison(
                    site.Kind == Kinds::Capital ? map.Players[static_cast<std::size_t>(site.Owner)].Race : "",
                    site.Kind == Kinds::Capital);
                break;
            case Kinds::Mine:
                out << R"(    <MapGoldMine Name="Gold mine" MainControllerIndex=")" << number << "\"/>\n";
                break;
            case Kinds::Catacombs:
                out << R"(    <MapCatacombs Name="Catacombs" MainControllerIndex=")" << number << "\"/>\n";
                // The guards stand as a child object beside the site's own component, and the
                // items follow the inventory as further children.
                out << R"(    <Object name="Guards" template=")" << site.GuardTemplate << "\"/>\n";
                out << "    <Inventory/>\n" << Items(site.ItemTemplates, "    ");
                break;
            case Kinds::Shop:
                out << R"(    <MapShop Name="Trader" MainControllerIndex=")" << number << "\"/>\n";
                out << "    <Inventory/>\n" << Items(site.ItemTemplates, "    ");
                break;
            case Kinds::Chest:
            // Chests and sacks get nothing but their items: no component with a controller index
            // is added here.
            case Kinds::Sack: out << Items(site.ItemTemplates, "    "); break;
            case Kinds::Guard:
                out << R"(    <MapUnite Name="Neutral squad" MainControllerIndex=")" << number << "\"/>\n";
                out << R"(    <Object name="Squad" template=")" << site.GuardTemplate << "\"/>\n";
                break;
        }
        out << "  </Object>\n";
    }
    return out.str();
}

// The index-th name of a race's heroes (the names hired heroes get), from the first again when
// more heroes than names are needed.
std::string HeroName(const std::string& race, std::size_t index) {
    // A race other than Horde or Unholy takes the human names. The list must not be empty, since
    // the index is taken modulo its size; with 5 names, index 6 gives the second one.
    const Races key = race == "Horde" ? Races::Horde : race == "Unholy" ? Races::Unholy : Races::Human;
    const auto& names = UniteProperties::RandomNamesForHeroes.at(key);
    return names[index % names.size()];
}

// Gives one id for each site, at the same index as in map.Sites, so a player's Capital or Mine
// index can look up its id directly.
std::vector<std::string> SiteIds(const GeneratedMap& map) {
    std::vector<std::string> ids;
    std::array<int, 8> numbers{};
    for (const auto& site : map.Sites) {
        const Kinds kind = site.Kind == Kinds::Capital ? Kinds::Castle : site.Kind;
        ids.push_back(SiteId(kind, numbers[static_cast<std::size_t>(kind)]++));
    }
    return ids;
}
}  // namespace

// Players who move later are paid for it: player 0 gets START_GOLD, and player 2 gets twice
// LATER_MOVER_GOLD on top.
int SceneWriter::StartingGold(int player) { return START_GOLD + LATER_MOVER_GOLD * player; }

// Writes at most two decimals and drops what says nothing: 12.50 becomes "12.5" and 100.00 becomes
// "100". The trimming stops at the point, so the zeros of 100 itself stay.
std::string SceneWriter::Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string written = text;
    while (!written.empty() && written.back() == '0') written.pop_back();
    if (!written.empty() && written.back() == '.') written.pop_back();
    // A tiny negative such as -0.001 is printed as "-0.00" and trimmed to "-0", which is written
    // as plain zero.
    if (written == "-0") written = "0";
    return written;
}

// Falls back to the human hero for an unlisted race, as HeroName and Garrison do, so that hero,
// name and garrison agree.
std::string SceneWriter::HeroTemplate(const std::string& race) {
    if (race == "Horde") return "Prefabs/Heroes/HordeWarlordHero";
    if (race == "Unholy") return "Prefabs/Heroes/UnholyNecromancerHero";
    return "Prefabs/Heroes/HumanKnightHero";
}

std::string SceneWriter::WriteGround(const GeneratedMap& map) {
    std::ostringstream out;
    out << "<Scene name=\"GeneratedGround\">\n";
    // The same mesh settings stand in Write. They must stay equal, or a way found in the walk may
    // be missing on the mesh of the played scene.
    out << "  <Object name=\"NavMeshSettings\">\n    <NavMeshSettings CellSize=\"0.5\" CellHeight=\"0.2\" "
           "AgentHeight=\"2\" AgentRadius=\"0.6\" AgentMaxClimb=\"0.9\" AgentMaxSlope=\"45\"/>\n  </Object>\n";
    out << Ground(map) << Sites(map, SiteIds(map), false) << "</Scene>\n";
    return out.str();
}

std::string SceneWriter::Write(const GeneratedMap& map, const MapGenerationSettings& settings,
                               const StartScorer::Score& score, const std::string& sceneName) {
    std::ostringstream out;
    const int players = static_cast<int>(map.Players.size());
    const std::vector<std::string> ids = SiteIds(map);
    // Player p plays the map's seat (p + shift) % players.
    auto seatOf = [&](int player) { return (player + settings.SeatShift) % players; };
    out << "<Scene name=\"" << sceneName << "\">\n";
    // The text from here to the end of the layers line is a single XML comment, so nothing written
    // into it may contain two hyphens in a row.
    out << "  <!-- A generated skirmish map: " << MapGenerationSettings::SizeName(settings.Size) << ", "
        << Number(map.Side) << " x " << Number(map.Side) << ", " << players << " players, seed " << settings.Seed
        << ", seats shifted by " << settings.SeatShift << ". x east, z north.\n";
    out << "       Start score (best start minus worst; 0 is fair): " << Number(score.Spread) << "\n";
    // Starts is read with the same index as map.Players, so it may not be longer than the list of
    // players.
    for (std::size_t seat = 0; seat < score.Starts.size(); ++seat) {
        const StartScorer::Start& start = score.Starts[seat];
        out << "       seat " << seat << " (" << map.Players[seat].Race << "): value " << Number(start.Value)
            << ", nearest free mine " << Number(start.NearestMine) << ", castle " << Number(start.NearestCastle)
            << ", guards " << Number(start.NearestGuard) << " (first hero wins " << Number(start.GuardOdds * 100.0f)
            << " %)\n";
    }
    out << "       Layers: 0 ground, sites and heroes; 2 markers; 8 the fog of war. -->\n";
    out << "  <Object name=\"MainController\" id=\"main\">\n";
    // The references name ids written further down: "#player_0" is the first player's object, and
    // "#screen" is the MapScreen.
    out << "    <MainController UserPlayerController=\"#player_0\" ResourcesPanelController=\"#screen/resources\"\n"
           "                    DayInfoPanelController=\"#screen/dayPanel\" ActionOfEnemyPanel=\"#screen/enemyTurn\"\n"
           "                    NextStepButton=\"#screen/endTurn\" TargetHeroImage=\"#screen/heroImage\"\n"
           "                    TargetHeroSteps=\"#screen/heroSteps\" TargetHeroName=\"#screen/heroName\" "
           "TargetMapCastleImage=\"#screen/castleImage\"\n"
           "                    TextConsole=\"#screen/textConsole\" UserConsole=\"#screen/userConsole\"\n"
           "                    BtnHelp=\"#screen/btnHelp\" HelpfulTips=\"#screen/helpfulTips\"\n"
           "                    PlusButton=\"#screen/plusButton\"/>\n";
    out << "    <!-- The skirmish is won by taking every enemy capital or beating every enemy hero. -->\n";
    out << "    <MissionController Name=\"" << sceneName
        << "\" SequentialActions=\"#skirmish\" WinMessage=\"Skirmish won\"/>\n";
    out << "  </Object>\n";
    // Each string is set between the opening and closing quote of the name attribute, so it closes
    // the name itself, adds further attributes and leaves the last one open for the shared ending.
    // The first one also carries the id that the "#screen" references need.
    for (const char* screen :
         {R"(MapScreen" id="screen" template="Prefabs/UI/MapScreen)",
          "MapSiteLabels\" template=\"Prefabs/UI/MapSiteLabels", "ShopScreen\" template=\"Prefabs/UI/ShopScreen",
          "FoundItems\" template=\"Prefabs/UI/FoundItems", "HeroScreen\" template=\"Prefabs/UI/HeroScreen",
          "CastleScreen\" template=\"Prefabs/UI/CastleScreen", "SquadPreview\" template=\"Prefabs/UI/SquadPreview",
          "CareersScreen\" template=\"Prefabs/UI/Careers/CareersScreen",
          "SkillsScreen\" template=\"Prefabs/UI/Skills/SkillsScreen"})
        out << "  <Object name=\"" << screen << "\"/>\n";
    // Uses the castle screen's template a second time, with the controller switched to two heroes.
    out << "  <Object name=\"TwoHeroesScreen\" template=\"Prefabs/UI/CastleScreen\"><CastlePanelController "
           "TwoHeroes=\"true\"/></Object>\n";
    out << "  <Object name=\"BattleController\"><BattleController/></Object>\n";
    out << "  <Object name=\"BattleScreen\" template=\"Prefabs/UI/BattleScreen\"><BattleView "
           "MapScreen=\"#screen\"/></Object>\n";
    // The players, the human player first.
    for (int player = 0; player < players; ++player) {
        // With 4 players and a shift of 1, player 0 sits on seat 1 and player 3 on seat 0.
        const int seat = seatOf(player);
        const GeneratedMap::Player& plan = map.Players[static_cast<std::size_t>(seat)];
        // Colour, gold and IsMine go by player and not by seat, so a shift moves a player to
        // another start without changing them.
        const Colour& colour = COLOURS[static_cast<std::size_t>(player) % COLOURS.size()];
        // The common beginning of the player's two hero references; the heroes written below must
        // carry the ids hero_0_1, hero_0_2 and so on.
        const std::string hero = "#hero_" + std::to_string(player) + "_";
        const std::string& capital = ids[static_cast<std::size_t>(plan.Capital)];
        out << "  <Object name=\"Player" << player << "\" id=\"player_" << player << "\">\n";
        out << "    <PlayerController IsMine=\"" << (player == 0 ? "true" : "false") << "\" Name=\"" << colour.Name
            << "\" Color=\"" << colour.Rgba << "\" Gold=\"" << StartingGold(player) << "\"\n";
        out << "                      MapHeroes=\"" << hero << "1;" << hero << "2\" TargetMapHero=\"" << hero
            << "1\"\n";
        // The player starts with the capital and one mine; the ids come from the indexes the plan
        // holds into map.Sites.
        out << "                      MapCastles=\"#" << capital << "\" TargetMapCastle=\"#" << capital
            << "\" PlayerGoldMines=\"#" << ids[static_cast<std::size_t>(plan.Mine)] << "\"/>\n";
        out << "    <Object name=\"" << plan.Race << "Race\" template=\"Prefabs/Races/" << plan.Race << "Race\"/>\n";
        out << "  </Object>\n";
    }
    const GeneratedMap::Site& home =
        map.Sites[static_cast<std::size_t>(map.Players[static_cast<std::size_t>(seatOf(0))].Capital)];
    // The camera looks north and down: its rig stands south of the human player's heroes.
    const glm::vec2 look = map.EntryPoint(home) + MapGeometry::Front(home.Yaw) * 3.0f - glm::vec2(0.0f, 19.0f);
    // The point is the one player 0's heroes stand around, moved back 19 units in z, and the rig
    // is set 10 units above the ground.
    out << R"(  <Object name="CameraRig" position=")" << Number(look.x) << " 10 " << Number(look.y) << "\">\n";
    out << "    <CameraMove1 startPoint=\"" << Vec(look)
        << "\" Speed=\"15\" rotationLimit=\"240\" maxHeight=\"50\" minHeight=\"14\"/>\n";
    out << "    <Object name=\"MainCamera\" tag=\"MainCamera\" rotation=\"50 0 0\">\n";
    out << "      <Camera FieldOfView=\"55\" NearClip=\"0.3\" FarClip=\"1200\" ClearColor=\"0.62 0.79 0.93 1\"/>\n";
    out << "    </Object>\n  </Object>\n";
    out << "  <Object name=\"NavMeshSettings\">\n    <NavMeshSettings CellSize=\"0.5\" CellHeight=\"0.2\" "
           "AgentHeight=\"2\" AgentRadius=\"0.6\" AgentMaxClimb=\"0.9\" AgentMaxSlope=\"45\"/>\n  </Object>\n";
    out << "  <!-- The ground: hills, the river with its bridges and fords, the roads between the sites. -->\n";
    out << Ground(map);
    // The fog takes the map's full side, so a larger map needs no change here.
    out << "  <Object name=\"FogOfWar\" layer=\"8\">\n    <FogOfWar Size=\"" << Number(map.Side) << " "
        << Number(map.Side) << "\" CellSize=\"2\" HeightAboveGround=\"3.5\" FogLayer=\"256\"/>\n";
    out << "    <MeshRenderer Shape=\"Custom\" Material=\"0.42 0.47 0.58 1\"/>\n  </Object>\n";
    out << "  <!-- Sites: capitals and neutral castles, mines, catacombs, shops, chests, sacks and neutral squads. "
           "-->\n";
    // The same ids as in the players' references above, this time with garrisons, guards and
    // items.
    out << Sites(map, ids, true);
    out << "  <!-- Heroes: two of each player's race before its capital's gate. -->\n";
    // Counts across players, so two players of one race do not start over: the first takes names 0
    // and 1 and the second 2 and 3. A race not yet seen starts at 0.
    std::map<std::string, std::size_t> names;  // the next name of each race
    for (int player = 0; player < players; ++player) {
        const GeneratedMap::Player& plan = map.Players[static_cast<std::size_t>(seatOf(player))];
        const GeneratedMap::Site& capital = map.Sites[static_cast<std::size_t>(plan.Capital)];
        const glm::vec2 front = MapGeometry::Front(capital.Yaw);
        // The front direction turned by a right angle, along which the two heroes are set apart.
        const glm::vec2 aside(-front.y, front.x);
        const glm::vec2 gate = map.EntryPoint(capital) + front * 3.0f;
        for (int hero = 1; hero <= 2; ++hero) {
            // Either side of the gate's middle by 5.25, so the heroes stand 10.5 units apart and
            // leave the way out between them.
            const glm::vec2 at = gate + aside * (hero == 1 ? -5.25f : 5.25f);
            const std::string name = HeroName(plan.Race, names[plan.Race]++);
            // Front is the site's local -z, so the half turn points the hero's local +z away from
            // the castle.
            out << "  <Object name=\"" << name << "\" id=\"hero_" << player << "_" << hero << "\" template=\""
                << HeroTemplate(plan.Race) << "\" position=\"" << Vec(at) << "\" rotation=\""
                << Yaw(capital.Yaw + 180.0f) << "\">\n";
            out << "    <DrawPath Name=\"" << name << "\"/>\n  </Object>\n";
        }
    }
    out << "  <Object name=\"Mission\">\n";
    out << "    <Object name=\"Skirmish\" id=\"skirmish\">\n";
    // The action sits on the object with the id "skirmish", which the MissionController above
    // names as its sequential action.
    out << "      <SkirmishAction TaskMessage=\"Skirmish task\" FailReason=\"Skirmish lost\"/>\n";
    out << "    </Object>\n  </Object>\n";
    out << "</Scene>\n";
    return out.str();
}
