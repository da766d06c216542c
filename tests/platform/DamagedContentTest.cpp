/*
 * Loads content that nests deeply or multiplies itself, and checks that it is cut short or refused
 * while the world stays usable. Two limits share the work: the nesting limit cuts a chain of
 * templates and logs it, and the object limit turns the load into an error before objects are
 * made. The counting helpers compare the objects built with the number predicted from the content.
 * After the damage, tests load a good template or run frames to show that the world still works.
 */
#include "support/TestWorld.h"

#include "platform/ContentNode.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// Every object of the tree under root, root included.
std::size_t ObjectsIn(SceneObject& root) {
    std::size_t count = 0;
    root.Visit([&](SceneObject&) { ++count; });
    return count;
}

// A legitimate template of templates: three tents of two lamps each, one tent with a banner.
constexpr std::size_t CAMP_OBJECTS = 1 + 3 * (1 + 2 * 2) + 1;

// After a damaged load the world still loads and runs good content.
void ExpectWorldKeepsRunning(TestWorld& world) {
    auto camp = world->Instantiate("Prefabs/Nested/Camp", nullptr);
    ASSERT_TRUE(camp) << camp.Error();
    // The constant comes to 17: the camp itself, three tents of five objects each, and the banner.
    EXPECT_EQ(ObjectsIn(**camp), CAMP_OBJECTS);
    world.Frames(2);
}

// Adds up the text stored at each node. If a parent also kept its children's text, the sum would
// be longer than the document's whole text, which is what the XML test compares it with.
std::size_t TextHeld(const ContentNode& node) {
    std::size_t size = node.Text.size();
    for (const auto& child : node.Children) size += TextHeld(child);
    return size;
}
}  // namespace

TEST(DamagedContent, TemplatesThatInstanceThemselvesStopAtTheNestingLimitOrAreRefusedWithOneMessage) {
    struct Case {
        const char* Template;
        // True expects an error and no objects; false expects a load that succeeds with its
        // nesting cut.
        bool Refused;
    };
    // Once, a template that instances itself is a chain cut at the nesting limit. More often it
    // grows exponentially under that limit and is refused before any object is made; through a
    // second template the nesting limit is reached in half the instances, so it takes four.
    const Case cases[] = {
        {"Prefabs/Damaged/SelfOnce", false},         {"Prefabs/Damaged/SelfTwice", true},
        {"Prefabs/Damaged/SelfThrice", true},        {"Prefabs/Damaged/ViaOtherOnce", false},
        {"Prefabs/Damaged/ViaOtherTwice", false},    {"Prefabs/Damaged/ViaOtherThrice", false},
        {"Prefabs/Damaged/ViaOtherFourTimes", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Template);
        // A new world and log for each row keep one template's roots and messages out of the next
        // row's counts.
        TestWorld world;
        LogRecorder log;
        auto made = world->Instantiate(row.Template, nullptr);
        if (row.Refused) {
            ASSERT_FALSE(made);
            // Keeps what follows the folder, so "Prefabs/Damaged/SelfTwice" gives "SelfTwice" and
            // the error must name "SelfTwice.xml:1:".
            const std::string file = std::string(row.Template).substr(std::string("Prefabs/Damaged/").size());
            EXPECT_NE(made.Error().find(file + ".xml:1: \"" + row.Template + "\" would create more than 50000 objects"),
                      std::string::npos)
                << made.Error();
            // A refusal is told through the returned error alone. The empty log and the empty root
            // list show that no building had begun.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
            EXPECT_TRUE(world->Roots().empty());
        } else {
            ASSERT_TRUE(made) << made.Error();
            // A branching template such as ViaOtherThrice can meet the limit in many places, yet
            // one load logs it once.
            EXPECT_EQ(log.Count("templates nest too deep"), 1);
            EXPECT_EQ(log.Lines().size(), 1u);
            // The template's node is the document, and its first child is the object to count. The
            // prediction has to apply the same nesting cut as the build, or the two numbers would
            // differ.
            EXPECT_EQ(ObjectsIn(**made), world->GetContent().CountObjects(
                                             world->GetContent().Template(row.Template).Value()->Children.front(),
                                             Content::MAX_OBJECTS_PER_LOAD));
        }
        ExpectWorldKeepsRunning(world);
    }
}

TEST(DamagedContent, TemplatesOfTemplatesLoadAndAreCountedAsTheyAreBuilt) {
    TestWorld world;
    LogRecorder log;
    auto camp = world->Instantiate("Prefabs/Nested/Camp", nullptr);
    ASSERT_TRUE(camp) << camp.Error();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ObjectsIn(**camp), CAMP_OBJECTS);
    ASSERT_NE((*camp)->FindChild("SouthTent"), nullptr);
    EXPECT_NE((*camp)->FindChild("SouthTent")->FindChild("Banner"), nullptr);
    auto root = world->GetContent().Template("Prefabs/Nested/Camp");
    ASSERT_TRUE(root);
    const ContentNode& object = (*root)->Children.front();
    // 17 is below 100 and comes back exact. With a limit of 10 the answer is 11, which a caller
    // can tell from a count that just reaches the limit.
    EXPECT_EQ(world->GetContent().CountObjects(object, 100), CAMP_OBJECTS);
    EXPECT_EQ(world->GetContent().CountObjects(object, 10), 11u);  // above the limit: limit + 1
}

TEST(DamagedContent, ASceneOverTheObjectLimitIsRefusedAndTheCurrentSceneStays) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="Camp"><Object template="Prefabs/Nested/Camp"/></Scene>)"));
    std::string manyCamps = "<Scene name=\"Camps\">";
    // At 17 objects a camp, i runs from 0 to 2941, because 2941 * 17 is 49997. That makes 2942
    // camps and 50014 objects, just over the limit.
    for (std::size_t i = 0; i * CAMP_OBJECTS <= Content::MAX_OBJECTS_PER_LOAD; ++i)
        manyCamps += "<Object template=\"Prefabs/Nested/Camp\"/>";
    manyCamps += "</Scene>";
    const std::string selfTwice = R"(<Scene name="Loop"><Object template="Prefabs/Damaged/SelfTwice"/></Scene>)";
    // One scene goes over by sheer number of elements, the other by a single element whose
    // template multiplies itself.
    for (const std::string& scene : {manyCamps, selfTwice}) {
        LogRecorder log;
        auto loaded = world->LoadSceneFromText(scene, "damaged scene");
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("damaged scene:1: the scene would create more than 50000 objects"),
                  std::string::npos)
            << loaded.Error();
        EXPECT_TRUE(log.Lines().empty());
        // The refused scenes are called Camps and Loop, so this name can only come from the scene
        // loaded first.
        EXPECT_EQ(world->ActiveSceneName(), "Camp");
        ASSERT_EQ(world->Roots().size(), 1u);
        EXPECT_EQ(ObjectsIn(*world->Roots().front()), CAMP_OBJECTS);
    }
    world.Frames(2);
}

TEST(DamagedContent, DeepAndWideXmlHoldsEachTextOnceAndKeepsTheWholeTextOnRequest) {
    struct Case {
        const char* Name;
        std::string Xml;
        std::string RootText;
        std::string RootInnerText;
    };
    // 198 levels (the parser takes 200), each with text of its own, and wide leaves at the bottom.
    std::string deepAndWide;
    std::string deepAndWideText;
    // Levels are opened here and closed in a later loop, so they nest and the leaves all sit in
    // the innermost one. A leaf is then at depth 199, within the parser's 200.
    for (int level = 0; level < 198; ++level) deepAndWide += "<Object name=\"level\">" + std::string(500, 'x');
    for (int leaf = 0; leaf < 200; ++leaf)
        deepAndWide += "<Object name=\"leaf\">" + std::string(500, 'y') + "</Object>";
    for (int level = 0; level < 198; ++level) deepAndWide += "</Object>";
    // A level's own text comes before its child, so in document order all the x runs precede the y
    // runs: 398 runs of 500, or 199000 characters.
    for (int level = 0; level < 198; ++level) deepAndWideText += std::string(500, 'x');
    for (int leaf = 0; leaf < 200; ++leaf) deepAndWideText += std::string(500, 'y');
    // In the mixed row the root's own pieces are "one ", " three" and "!", which join with two
    // blanks where the child stood. The inner text puts the children's pieces, CDATA included,
    // back in their places.
    const Case cases[] = {
        {"deep and wide", deepAndWide, std::string(500, 'x'), deepAndWideText},
        {"mixed", "<l>one <b>two<i>and</i></b> three<c><![CDATA[ four]]></c>!</l>", "one  three!",
         "one twoand three four!"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        auto parsed = XmlDocument::ParseText(row.Xml, row.Name);
        ASSERT_TRUE(parsed) << parsed.Error();
        EXPECT_EQ(parsed->Text, row.RootText);
        EXPECT_EQ(parsed->InnerText(), row.RootInnerText);
        EXPECT_EQ(TextHeld(*parsed), row.RootInnerText.size());  // no text held twice
    }
    TestWorld world;
    LogRecorder log;
    auto built = world->InstantiateText(deepAndWide);
    ASSERT_TRUE(built) << built.Error();
    // Loose text inside an Object element is passed over without a message and adds no objects.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ObjectsIn(**built), 198u + 200u);
    ExpectWorldKeepsRunning(world);
}
