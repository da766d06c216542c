/*
 * Tests the mission check by writing scenes into a scratch content folder, running the check over
 * it and comparing the printed errors with a table of faults. A sound mission is the base: each
 * table row swaps one piece of its text, the result is saved as a separate scene, and the expected
 * line number is computed from the changed text. A second scene gathers the changes that can stand
 * together. Other tests check the shipped scenes, play a mission whose references name nothing,
 * and follow a fault written in a template. The files have to be on disk before the check runs.
 */
#include "missions/MissionScenes.h"
#include "support/ContentCheckRun.h"
#include "support/ScratchFolder.h"

#include "map/MapCastle.h"

#include "missions/MissionCheck.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, because opening a file for writing does not create them. The
// stream is a temporary, so it is flushed and closed at the end of the statement, and a check run
// next reads the whole text. A file that exists already is replaced.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Both language files hold every key of the sound mission; "Only in English" is missing from the
// Russian one.
const char* ENGLISH = R"(<language>
  <l id="Take the castle">Take the castle.</l>
  <l id="Beat the bandits">Beat the bandits.</l>
  <l id="Sir Roland has fallen">Sir Roland has fallen.</l>
  <l id="Sir Roland">Sir Roland</l>
  <l id="Onward!">Onward!</l>
  <l id="Only in English">Only in English.</l>
</language>
)";
const char* RUSSIAN = R"(<language>
  <l id="Take the castle">Возьмите замок.</l>
  <l id="Beat the bandits">Разбейте разбойников.</l>
  <l id="Sir Roland has fallen">Сэр Роланд пал.</l>
  <l id="Sir Roland">Сэр Роланд</l>
  <l id="Onward!">Вперёд!</l>
</language>
)";

// A sound mission, one object a line: three objectives and a survival watched alongside, a dialog,
// a hidden enemy hero brought in by a trigger that then sends it to a point, starts a dialog,
// hands a hero over and fails the mission.
const char* SOUND_MISSION = R"(<Scene name="Checked">
  <Object name="main"><MissionController Name="Checked" SequentialActions="#take;#kill;#talk" ParallelActions="#hold"/></Object>
  <Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"/></Object>
  <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc"/></Object>
  <Object name="hero" id="hero" position="10 0 10"><DrawPath/><NavAgent/><Object name="hero-squad" id="hero-squad"><UniteSquad/></Object></Object>
  <Object name="orc" id="orc" position="40 0 40" active="false"><DrawPath MainControllerIndex="3"/><NavAgent/></Object>
  <Object name="castle" id="castle" position="20 0 20"><MapCastle/><Object name="garrison" id="garrison"><UniteSquad/></Object></Object>
  <Object name="bandits" id="bandits" position="30 0 30"><MapUnite/><Object name="bandits-squad" id="bandits-squad"><UniteSquad/></Object></Object>
  <Object name="spot" id="spot" position="25 0 25"/>
  <Object name="take" id="take"><CaptureCastlesAction TaskMessage="Take the castle" CastlesForCapture="#castle"/></Object>
  <Object name="kill" id="kill"><MustKillCharactersAction TaskMessage="Beat the bandits" MustKillCharacters="#bandits-squad"/></Object>
  <Object name="hold" id="hold"><SurviveAction Days="30" AliveMapUnites="#hero-squad" FailReason="Sir Roland has fallen"/></Object>
  <Object name="talk" id="talk"><DialogAction/>
    <Object name="line1"><DialogMessage PersonName="Sir Roland" Message="Onward!" PersonIcon="Icons/knight"/></Object>
  </Object>
  <Object name="trigger" position="5 0 5"><TriggerForAction Id="1"/><SphereCollider IsTrigger="true" Radius="2"/>
    <Object name="bring"><ActivateHero DrawPath="#orc" NewPlayerController="#orcs" EffectPrefab="Prefabs/Spark"/></Object>
    <Object name="march"><ActivateGoPoint DrawPath="#orc" PointToGo="#spot"/></Object>
    <Object name="find"><ActivateGoPoint PlayerController="#orcs" HeroIndex="3" PointToGo="#spot"/></Object>
    <Object name="speak"><ActivateDialog DialogAction="#talk"/></Object>
    <Object name="hand"><GoToPlayer DrawPath="#hero" NewPlayerController="#orcs"/></Object>
    <Object name="turn"><TurnHero OldDrawPath="#hero" NewDrawPath="#orc"/></Object>
  </Object>
  <Object name="ambush" position="15 0 5"><TriggerForAction Id="2" NeededPlayer="#orcs"/><SphereCollider IsTrigger="true" Radius="2"/>
    <Object name="lose"><ActivateFailMission/></Object>
  </Object>
</Scene>
)";

// The first place where From occurs is replaced, so From has to be long enough to pick the
// intended object. The expected line is where To, or At when it is given, first occurs in the
// changed text. At is therefore also needed when To is empty or occurs earlier in the scene.
struct Fault {
    const char* Name;     // the scene file's name
    std::string From;     // the text of the sound mission that is changed...
    std::string To;       // ...into this
    std::string Message;  // the one error, after "file:line: "
    std::string At = {};  // a text on the error's line, when it is not on the changed one
};

// Each case changes one thing of the sound mission on one line.
std::vector<Fault> Faults() {
    return {
        {"MissingCastle", R"(CastlesForCapture="#castle")", R"(CastlesForCapture="#keep")",
         R"(CastlesForCapture: no object with id "keep")"},
        {"CastleOfWrongKind", R"(CastlesForCapture="#castle")", R"(CastlesForCapture="#bandits")",
         R"(CastlesForCapture: object "bandits" is no MapCastle (it has MapUnite))"},
        {"HeroNotASquad", R"(MustKillCharacters="#bandits-squad")", R"(MustKillCharacters="#orc")",
         R"(MustKillCharacters: object "orc" is no UniteSquad (it has DrawPath, NavAgent))"},
        {"SquadNobodyLeads", R"(MustKillCharacters="#bandits-squad")", R"(MustKillCharacters="#garrison")",
         R"(MustKillCharactersAction "kill": MustKillCharacters: squad "garrison" is neither a hero's nor a neutral )"
         R"(squad's on the map, so it is never marked)"},
        {"ObjectiveNotAnAction", R"(SequentialActions="#take;#kill;#talk")", R"(SequentialActions="#take;#spot;#talk")",
         R"(SequentialActions: object "spot" is no BaseAction (it has no component))"},
        {"MissingHeroToActivate", R"(ActivateHero DrawPath="#orc")", R"(ActivateHero DrawPath="#ghost")",
         R"(DrawPath: no object with id "ghost")"},
        {"NoHeroToActivate", R"(ActivateHero DrawPath="#orc")", R"(ActivateHero)",
         R"(ActivateHero "bring": DrawPath: names no hero to activate)"},
        {"NoDialogToStart", R"(ActivateDialog DialogAction="#talk")", R"(ActivateDialog)",
         R"(ActivateDialog "speak": DialogAction: names no dialog to start)"},
        {"DialogOfWrongKind", R"(ActivateDialog DialogAction="#talk")", R"(ActivateDialog DialogAction="#take")",
         R"(DialogAction: object "take" is no DialogAction (it has CaptureCastlesAction))"},
        {"NoPointToGo", R"(<ActivateGoPoint DrawPath="#orc" PointToGo="#spot"/>)",
         R"(<ActivateGoPoint DrawPath="#orc"/>)", R"(ActivateGoPoint "march": PointToGo: names no point to go to)"},
        {"NoHeroWithThatIndex", R"(HeroIndex="3")", R"(HeroIndex="7")",
         R"(ActivateGoPoint "find": HeroIndex: no hero has MainControllerIndex 7)"},
        {"NoPlayerToHandTo", R"(<GoToPlayer DrawPath="#hero" NewPlayerController="#orcs"/>)",
         R"(<GoToPlayer DrawPath="#hero"/>)",
         R"(GoToPlayer "hand": NewPlayerController: names no player to hand the hero to)"},
        {"PlayerOfWrongKind", R"(NeededPlayer="#orcs")", R"(NeededPlayer="#hero")",
         R"(NeededPlayer: object "hero" is no PlayerController (it has DrawPath, NavAgent))"},
        {"MissingEffectTemplate", R"(EffectPrefab="Prefabs/Spark")", R"(EffectPrefab="Prefabs/Smoke")",
         R"(ActivateHero "bring": EffectPrefab: missing template "Prefabs/Smoke")"},
        {"TaskKeyMissing", R"(TaskMessage="Take the castle")", R"(TaskMessage="Take the keep")",
         R"(CaptureCastlesAction "take": TaskMessage: key "Take the keep" is missing from russian.xml and english.xml)"},
        {"TaskKeyMissingInOneLanguage", R"(TaskMessage="Beat the bandits")", R"(TaskMessage="Only in English")",
         R"(MustKillCharactersAction "kill": TaskMessage: key "Only in English" is missing from russian.xml)"},
        {"WinMessageKeyMissing", R"(ParallelActions="#hold")", R"(ParallelActions="#hold" WinMessage="Victory!")",
         R"(MissionController "main": WinMessage: key "Victory!" is missing from russian.xml and english.xml)"},
        {"FailReasonKeyMissing", R"(FailReason="Sir Roland has fallen")", R"(FailReason="Roland fell")",
         R"(SurviveAction "hold": FailReason: key "Roland fell" is missing from russian.xml and english.xml)"},
        {"DialogMessageKeyMissing", R"(Message="Onward!")", R"(Message="Forward!")",
         R"(DialogMessage "line1": Message: key "Forward!" is missing from russian.xml and english.xml)"},
        {"SpeakerKeyMissing", R"(PersonName="Sir Roland")", R"(PersonName="Roland")",
         R"(DialogMessage "line1": PersonName: key "Roland" is missing from russian.xml and english.xml)"},
        {"PortraitMissing", R"(PersonIcon="Icons/knight")", R"(PersonIcon="Icons/squire")",
         R"(DialogMessage "line1": PersonIcon: no picture "Icons/squire" (.svg or .png))"},
        {"DialogWithoutMessages", R"(<Object name="line1">)", R"(<Object name="line1" active="false">)",
         R"(DialogAction "talk": no message (a DialogMessage on an active object of its tree), so it ends as it starts)",
         "<DialogAction/>"},
        {"EventAfterTheLast", R"(<Object name="lose"><ActivateFailMission/></Object>)",
         R"(<Object name="lose"><ActivateFailMission/><Object name="late"><GoToPlayer DrawPath="#hero" NewPlayerController="#orcs"/></Object></Object>)",
         R"(GoToPlayer "late": never runs: it comes after the ActivateFailMission "lose", the last event a trigger runs)"},
        {"TriggerWithoutVolume", "<SphereCollider IsTrigger=\"true\" Radius=\"2\"/>\n    <Object name=\"lose\">",
         "<SphereCollider Radius=\"2\"/>\n    <Object name=\"lose\">",
         R"(TriggerForAction "ambush": no trigger volume (a collider with IsTrigger) on its object, so no hero ever enters it)"},
        {"TriggerNumberTwice", R"(TriggerForAction Id="2")", R"(TriggerForAction Id="1")",
         R"(TriggerForAction "ambush": Id: trigger number 1 is taken already by "trigger")", R"(Id="1" NeededPlayer)"},
        {"EventOutsideATrigger", R"(<Object name="spot" id="spot" position="25 0 25"/>)",
         R"(<Object name="spot" id="spot" position="25 0 25"><ActivateFailMission/></Object>)",
         R"(ActivateFailMission "spot": belongs to no map trigger (none on its object or above it), so it never runs)"},
        {"MissionWithoutName", R"(MissionController Name="Checked")", "MissionController",
         R"(MissionController "main": Name: the mission has no name; its save files begin with it)"},
        {"MissionWithoutObjectives", R"( SequentialActions="#take;#kill;#talk")", "",
         R"(MissionController "main": SequentialActions: the mission has no objective, so it can never be won)",
         "<MissionController"},
    };
}

// The 1-based line of `part` in `text`.
int LineOf(const std::string& text, const std::string& part) {
    std::size_t at = text.find(part);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The lines of `output` about the file `file`.
std::vector<std::string> LinesAbout(const std::string& output, const fs::path& file) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The colon belongs to the prefix and ends the file name, so a message that
    // merely mentions the file further on is left out. Repeated lines are kept, which the template
    // test relies on.
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(file.string() + ":", 0) == 0) found.push_back(line);
    return found;
}

class MissionContentCheck : public ::testing::Test {
public:
    MissionContentCheck() {
        // These files are what the sound mission refers to outside its scene: its texts in two
        // languages, the template of the activated hero's effect and the speaker's picture. The
        // scene names the last two without an extension. If one were missing, the sound mission
        // would draw an error and the tests that expect exactly one line for a fault would fail.
        Write(_content.Path() / "Languages" / "english.xml", ENGLISH);
        Write(_content.Path() / "Languages" / "russian.xml", RUSSIAN);
        Write(_content.Path() / "Prefabs" / "Spark.xml", "<Template>\n  <Object name=\"Spark\"/>\n</Template>\n");
        Write(_content.Path() / "Icons" / "knight.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)");
    }
    fs::path Scene(const std::string& name) const { return _content.Path() / "Scenes" / (name + ".xml"); }
    const fs::path& Folder() const { return _content.Path(); }

private:
    ScratchFolder _content{"banneret-missioncheck"};
};

}  // namespace

// Each fault of a mission is one error naming the file, the line and the field it stands on, and
// the check reports every faulty scene of the folder, not only the first; the sound mission passes.
TEST_F(MissionContentCheck, EachFaultOfAMissionIsOneErrorWithItsFileLineAndField) {
    Write(Scene("Sound"), SOUND_MISSION);
    const std::vector<Fault> faults = Faults();
    std::vector<std::string> scenes;
    // Every copy starts from the untouched mission, so the faults do not mix. The changed texts
    // are kept in table order because the line numbers are computed from them later: scenes[i]
    // belongs to faults[i]. The assertion stops the test when From no longer occurs, before
    // replace is given npos, which would throw.
    for (const Fault& fault : faults) {
        std::string scene = SOUND_MISSION;
        std::size_t at = scene.find(fault.From);
        ASSERT_NE(at, std::string::npos) << fault.Name;
        scene.replace(at, fault.From.size(), fault.To);
        scenes.push_back(scene);
        Write(Scene(fault.Name), scene);
    }
    std::string output;
    EXPECT_EQ(RunContentCheck(Folder(), output), 1) << output;
    EXPECT_EQ(LinesAbout(output, Scene("Sound")), std::vector<std::string>{}) << output;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Fault& fault = faults[i];
        SCOPED_TRACE(fault.Name);
        std::vector<std::string> lines = LinesAbout(output, Scene(fault.Name));
        // This has to be an assertion, since lines[0] is read below. Exactly one line also means
        // that the change causes no follow-on errors in its scene.
        ASSERT_EQ(lines.size(), 1u) << output;
        int line = LineOf(scenes[i], fault.At.empty() ? fault.To : fault.At);
        std::string where = Scene(fault.Name).string() + ":" + std::to_string(line) + ": ";
        EXPECT_EQ(lines[0].rfind(where, 0), 0u) << lines[0] << "\nexpected at " << where;
        EXPECT_NE(lines[0].find(fault.Message), std::string::npos) << lines[0];
    }
    // The return value is 1 however many faults there are, so the number is checked in the printed
    // total. An error about a file that no row expects, a language file for instance, would raise
    // it above the number of rows.
    EXPECT_NE(output.find(std::to_string(faults.size()) + " problems"), std::string::npos) << output;
}

// Faults on several lines of one mission are all reported, each on its own line.
TEST_F(MissionContentCheck, EveryFaultOfOneMissionIsReportedNotOnlyTheFirst) {
    // The changes pile up in one text here, so a row's From has to survive the rows before it.
    // EventAfterTheLast, for example, rewrites the object "lose" but keeps its opening tag, which
    // TriggerWithoutVolume needs afterwards. A new row that overwrites another row's text belongs
    // among the skipped names.
    std::string scene = SOUND_MISSION;
    for (const Fault& fault : Faults()) {
        const std::string name = fault.Name;
        // These change the same text as an earlier case, or take away what the others break.
        if (name == "CastleOfWrongKind" || name == "HeroNotASquad" || name == "NoHeroToActivate" ||
            name == "DialogOfWrongKind" || name == "DialogWithoutMessages" || name == "MissionWithoutObjectives")
            continue;
        std::size_t at = scene.find(fault.From);
        ASSERT_NE(at, std::string::npos) << name << " finds nothing to change";
        scene.replace(at, fault.From.size(), fault.To);
    }
    Write(Scene("Broken"), scene);
    std::string output;
    EXPECT_EQ(RunContentCheck(Folder(), output), 1) << output;
    std::vector<std::string> lines = LinesAbout(output, Scene("Broken"));
    // One matching line is enough for an entry, and the lines are not counted, so further errors
    // from the combination do no harm. The key is spelled out for TaskMessage because two faults
    // share that field, one missing from both languages and one from Russian alone.
    for (const char* field : {"CastlesForCapture:",
                              "MustKillCharacters:",
                              "SequentialActions:",
                              "DrawPath:",
                              "DialogAction:",
                              "PointToGo:",
                              "HeroIndex:",
                              "NewPlayerController:",
                              "NeededPlayer:",
                              "EffectPrefab:",
                              "TaskMessage: key \"Take the keep\"",
                              "TaskMessage: key \"Only in English\"",
                              "FailReason:",
                              "Message:",
                              "PersonName:",
                              "PersonIcon:",
                              "never runs",
                              "Id:",
                              "no trigger volume",
                              "belongs to no map trigger",
                              "Name: the mission has no name"}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(field) != std::string::npos; }))
            << field << " not reported in:\n"
            << output;
    }
}

// Every shipped scene passes the mission check as the game runs it when it opens the scene.
TEST(MissionContent, TheShippedScenesPassTheMissionCheck) {
    Log::SetMuted(true);
    // Counted so that the test fails on a folder without scenes, where the loop would check
    // nothing and pass.
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BANNERET_CONTENT_DIR) / "Scenes")) {
        if (entry.path().extension() != ".xml") continue;
        ++scenes;
        SCOPED_TRACE(entry.path().string());
        // A new world for each scene keeps what one scene leaves behind from hiding or causing a
        // fault in the next. LoadScene is given the name without folder and extension, hence the
        // stem. The faults are taken straight from the loaded world here, not from a printed
        // report.
        WorldOptions options;
        options.ContentRoots = {BANNERET_CONTENT_DIR};
        World world(options);
        ASSERT_TRUE(world.LoadScene(entry.path().stem().string()));
        EXPECT_EQ(MissionCheck::Faults(world), std::vector<std::string>{});
    }
    EXPECT_GT(scenes, 0);
}

// What the content failed to name is passed over: a missing objective is skipped, a missing castle
// does not hold the capture back, so the mission can still be won.
TEST(MissionWithBrokenReferences, AMissingObjectiveOrCastleIsPassedOverAndTheMissionCanStillBeWon) {
    using namespace mission_scenes;
    // The real objective stands at index 1 with a missing one on either side, and its castle list
    // pairs an existing castle with a missing one. One scene thus covers a gap at the start, at
    // the end and inside a target list.
    MapTestWorld world{Templates()};
    MissionRecorder recorder;
    ASSERT_TRUE(world->LoadSceneFromText(
        Game(R"(SequentialActions="#gone;#take;#lost")",
             Action("take", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle;#keep")"))));
    auto* mission = world->Find("main")->GetComponent<MissionController>();
    mission->SetPresenter(&recorder);
    world.Frames(2);
    EXPECT_EQ(mission->SequentialActionsIndex, 1) << "the missing first objective is skipped";
    EXPECT_TRUE(world->Find("orcCastle-effect", true)->ActiveSelf())
        << "the objective is under way: its castle is marked";
    // Guards the other direction: passing over the missing castle must not make the whole list
    // count as captured while the orcs still hold theirs.
    mission->OnActionIsDone();
    EXPECT_EQ(mission->SequentialActionsIndex, 1) << "the orc castle is not taken yet";
    auto* castle = world->Find("orcCastle")->GetComponent<MapCastle>();
    // Ownership is moved by hand, out of one player's list before it enters the other's. The calls
    // are then cleared, so that only the next pass is seen: it finishes index 1, finds no action
    // at index 2 and wins without needing another pass.
    world->Find("orcs")->GetComponent<PlayerController>()->RemoveCastle(castle);
    world->Find("human")->GetComponent<PlayerController>()->AddNewMapCastle(castle);
    recorder.Calls.clear();
    mission->OnActionIsDone();
    EXPECT_EQ(recorder.Calls, std::vector<std::string>{"Won Mission Win"})
        << "the missing last objective is skipped too";
    EXPECT_EQ(mission->State(), MissionController::States::Won);
}

// A fault inside a template is told at the template's line, once for each instance; a field an
// instance sets again is told at the scene's line.
TEST_F(MissionContentCheck, AFaultInATemplateIsToldWhereItWasWritten) {
    const fs::path ambush = Folder() / "Prefabs" / "Ambush.xml";
    Write(ambush, R"(<Template>
  <Object name="ambush"><TriggerForAction Id="1"/><SphereCollider IsTrigger="true" Radius="2"/>
    <Object name="wake"><ActivateHero/></Object>
  </Object>
</Template>
)");
    Write(Scene("Ambushes"), R"(<Scene name="Ambushes">
  <Object name="first" template="Prefabs/Ambush"/>
  <Object name="second" template="Prefabs/Ambush" position="9 0 9">
    <TriggerForAction Id="1"/>
  </Object>
</Scene>
)");
    std::string output;
    EXPECT_EQ(RunContentCheck(Folder(), output), 1) << output;
    std::vector<std::string> wake = LinesAbout(output, ambush);
    EXPECT_EQ(wake, std::vector<std::string>(
                        2, ambush.string() + R"(:3: ActivateHero "wake": DrawPath: names no hero to activate)"))
        << output;
    std::vector<std::string> scene = LinesAbout(output, Scene("Ambushes"));
    ASSERT_EQ(scene.size(), 1u) << output;
    EXPECT_EQ(scene[0].rfind(Scene("Ambushes").string() + R"(:4: TriggerForAction "second": Id: trigger number 1)", 0),
              0u)
        << scene[0];
}
