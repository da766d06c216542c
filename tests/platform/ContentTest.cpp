/*
 * Checks how XML text and template files become objects with filled-in fields. A Probe component
 * with many kinds of field is the target: a test loads content, then reads the probe back or looks
 * for messages in the log. References are written as ids and may name objects that come later in
 * the text, so they are read after the whole load. Faulty fields, components and nested templates
 * are logged and skipped, while unreadable input makes the load itself return an error.
 */
#include "support/TestComponentEnvironment.h"
#include "support/TestWorld.h"

#include "platform/ContentTypes.h"

#include <gtest/gtest.h>

namespace {
enum class Moods { Calm, Angry };

// A plain struct rather than a component. Describing its fields lets a list of it be read from
// child elements, one item per element; the content calls them Point, so the element name need not
// match the type.
struct Waypoint {
    glm::vec3 Position{0.0f};
    float Wait = 0.0f;
    static void DescribeFields(FieldTable<Waypoint>& table) {
        table.Field("Position", &Waypoint::Position).Field("Wait", &Waypoint::Wait);
    }
};

class Probe : public Component {
public:
    static constexpr const char* TYPE_NAME = "Probe";
    int Count = 0;
    float Speed = 1.5f;
    bool Brave = false;
    std::string Label;
    glm::vec4 Banner{0.0f};
    Moods Mood = Moods::Calm;
    TemplateRef Marker;
    Ref<SceneObject> Home;
    Ref<SceneObject> Weapon;
    std::vector<Ref<SceneObject>> Friends;
    std::vector<int> Scores;
    std::vector<Waypoint> Route;
    static void DescribeFields(FieldTable<Probe>& table) {
        // The strings are the names that content uses. The enum's texts also appear in the message
        // for an unknown value, in this order.
        table.Field("Count", &Probe::Count)
            .Field("Speed", &Probe::Speed)
            .Field("Brave", &Probe::Brave)
            .Field("Label", &Probe::Label)
            .Field("Banner", &Probe::Banner)
            .Enum("Mood", &Probe::Mood, {{"Calm", Moods::Calm}, {"Angry", Moods::Angry}})
            .Field("Marker", &Probe::Marker)
            .Field("Home", &Probe::Home)
            .Field("Weapon", &Probe::Weapon)
            .Field("Friends", &Probe::Friends)
            .Field("Scores", &Probe::Scores)
            .Field("Route", &Probe::Route);
    }
};
BANNERET_TEST_COMPONENT(Probe);
}  // namespace

TEST(ContentLoading, FieldsOfEveryKindAreReadFromAttributesAndElements) {
    TestWorld world;
    auto made = world->InstantiateText(R"(<Object name="hero" id="hero">
        <Probe Count="-3" Speed="2.25" Brave="true" Label="Sir &amp; Knight" Banner="#ff000080" Mood="Angry"
               Marker="Prefabs/Test/Soldier" Home="#hero" Friends="#a;#b" Scores="1; 2;3">
          <Route><Point Position="1 2 3" Wait="0.5"/><Point Position="4 5 6"/></Route>
        </Probe>
        <Object name="a" id="a"/><Object name="b" id="b"/>
      </Object>)");
    ASSERT_TRUE(made);
    Probe* probe = (*made)->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Count, -3);
    EXPECT_FLOAT_EQ(probe->Speed, 2.25f);
    EXPECT_TRUE(probe->Brave);
    EXPECT_EQ(probe->Label, "Sir & Knight");
    EXPECT_NEAR(probe->Banner.r, 1.0f, 1e-6f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(probe->Banner.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(probe->Mood, Moods::Angry);
    EXPECT_EQ(probe->Marker.Path, "Prefabs/Test/Soldier");
    // Home points back at the object that carries the probe, and Friends at objects written after
    // it, so ids have to be resolved once the tree exists.
    EXPECT_EQ(probe->Home.Get(), *made);
    ASSERT_EQ(probe->Friends.size(), 2u);
    EXPECT_EQ(probe->Friends[1]->Name, "b");
    // The text was "1; 2;3", so a blank after a separator does no harm.
    EXPECT_EQ(probe->Scores, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(probe->Route.size(), 2u);
    EXPECT_FLOAT_EQ(probe->Route[0].Wait, 0.5f);
    EXPECT_FLOAT_EQ(probe->Route[1].Position.z, 6.0f);
}

TEST(ContentLoading, TemplatesNestWithTheirOwnIdsAndInstanceOverrides) {
    TestWorld world;
    // The quaternion takes w first, so 1, 0, 0, 0 is no rotation and the squad is simply moved by
    // 10 along x.
    auto made = world->Instantiate("Prefabs/Test/Squad", glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(made) << made.Error();
    SceneObject* squad = *made;
    EXPECT_EQ(squad->GetTransform().Position().x, 10.0f);
    SceneObject* first = squad->FindChild("First");
    SceneObject* second = squad->FindChild("Second");
    ASSERT_TRUE(first && second);
    // Each soldier's "#weapon" names its own weapon, not the other soldier's.
    EXPECT_EQ(first->GetComponent<Probe>()->Weapon.Get(), first->FindChild("Weapon"));
    EXPECT_EQ(second->GetComponent<Probe>()->Weapon.Get(), second->FindChild("Weapon"));
    EXPECT_EQ(first->GetComponent<Probe>()->Home.Get(), first);
    // An instance element sets fields on the template's component instead of adding another.
    EXPECT_EQ(second->Components().size(), 1u);
    EXPECT_EQ(second->GetComponent<Probe>()->Count, 7);
    EXPECT_EQ(second->GetComponent<Probe>()->Label, "soldier");
    EXPECT_EQ(squad->GetComponent<Probe>()->Weapon.Get(), first);
    // Ids inside an instance are reached through the instance's id.
    auto outer = world->InstantiateText(R"(<Object name="camp">
        <Probe Weapon="#squad/first" Home="#squad/first/weapon"/>
        <Object template="Prefabs/Test/Squad" id="squad"/>
      </Object>)");
    ASSERT_TRUE(outer);
    // The path goes one id at a time: squad is the instance, first an id within it, and weapon an
    // id within the soldier. FindChild goes by name instead, hence the capital letters.
    SceneObject* campFirst = (*outer)->FindChild("First");
    EXPECT_EQ((*outer)->GetComponent<Probe>()->Weapon.Get(), campFirst);
    EXPECT_EQ((*outer)->GetComponent<Probe>()->Home.Get(), campFirst->FindChild("Weapon"));
    // This is a world position: 10 from where the squad was placed and 2 from offsets further down
    // the nested templates.
    EXPECT_NEAR(second->FindChild("Weapon")->GetTransform().Position().x, 12.0f, 1e-5f);
}

TEST(ContentLoading, ProblemsAreReportedWithFileLineAndFieldAndLoadingGoesOn) {
    TestWorld world;
    LogRecorder log;
    // The sound object comes last on purpose. Finding it with its Count of 4 shows that none of
    // the faults before it stopped the load.
    auto made = world->InstantiateText(R"(<Object name="broken">
        <Probe Count="many" Mood="Sleepy" Home="#nobody" Unknown="1"/>
        <Ghost/>
        <Object template="Prefabs/Test/Missing" name="lost"/>
        <Object name="fine"><Probe Count="4"/></Object>
      </Object>)");
    ASSERT_TRUE(made);
    EXPECT_TRUE(log.Contains("inline template:2: Count: \"many\" is not a whole number"));
    EXPECT_TRUE(log.Contains("Mood: unknown value \"Sleepy\" (one of Calm, Angry)"));
    EXPECT_TRUE(log.Contains("Home: no object with id \"nobody\""));
    EXPECT_TRUE(log.Contains("Unknown: unknown field of Probe"));
    EXPECT_TRUE(log.Contains("unknown component <Ghost>"));
    EXPECT_TRUE(log.Contains("missing template \"Prefabs/Test/Missing\""));
    ASSERT_NE((*made)->FindChild("fine"), nullptr);
    EXPECT_EQ((*made)->FindChild("fine")->GetComponent<Probe>()->Count, 4);
}

TEST(ContentLoading, RefusesCyclesUnsafePathsAndUnreadableFiles) {
    TestWorld world;
    LogRecorder log;
    // A template cycle still gives an object: the nesting is cut at a limit and the log says so.
    // The calls below return an error instead.
    EXPECT_TRUE(world->Instantiate("Prefabs/Test/Loop", nullptr));
    EXPECT_TRUE(log.Contains("templates nest too deep"));
    EXPECT_FALSE(world->Instantiate("../CMakeLists", nullptr));
    EXPECT_FALSE(world->Instantiate("/etc/passwd", nullptr));
    EXPECT_FALSE(world->InstantiateText("<Object name='x'><Probe Count='1'</Object>"));
    EXPECT_FALSE(world->LoadScene("NoSuchScene"));
    std::string deep;
    // The tags are balanced, so depth is the one reason to refuse this text. A parser that
    // recursed through all 100000 levels could run out of stack.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    auto refused = XmlDocument::ParseText(deep, "deep");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("nest deeper"), std::string::npos);
}

// A list of references given twice on one element (an override, or a slip in a scene file) keeps
// the last list; the references deferred into the first one resolve harmlessly.
TEST(ContentLoading, AListOfReferencesGivenTwiceKeepsTheLastList) {
    TestWorld world;
    // The first list holds four references and the last just one, so references still waiting to
    // fill places 1 to 3 of the first list have no place left in the final one.
    auto made = world->InstantiateText(R"(<Object name="hero" id="hero">
        <Probe Friends="#a;#b;#a;#b" Friends="#b">
          <Route><Point Position="1 2 3"/><Point Position="4 5 6"/></Route>
          <Route><Point Position="7 8 9"/></Route>
        </Probe>
        <Object name="a" id="a"/><Object name="b" id="b"/>
      </Object>)");
    ASSERT_TRUE(made);
    Probe* probe = (*made)->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(probe->Friends.size(), 1u);
    EXPECT_EQ(probe->Friends[0]->Name, "b");
    // The same rule holds for lists given as child elements: the second Route replaces the first,
    // leaving one point and not three.
    ASSERT_EQ(probe->Route.size(), 1u);
    EXPECT_EQ(probe->Route[0].Position, glm::vec3(7.0f, 8.0f, 9.0f));
}
