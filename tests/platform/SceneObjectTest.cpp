/*
 * Checks how a world creates, wakes, finds, moves and destroys objects and their components. The
 * test components write the hooks they receive into one shared journal, which the fixture empties
 * before each test. Destroying an object takes effect in a later frame, so tests keep weak handles
 * to it and run frames before they expect it gone. Two helpers work out activity and the list of
 * recorders by walking the tree, and the longer tests compare the world's own answers with theirs.
 */
#include "support/TestComponentEnvironment.h"
#include "support/TestWorld.h"

#include "platform/Ref.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <string>
#include <vector>

namespace {
// Writes every hook it receives into a shared journal, named by its object.
std::vector<std::string>& Journal() {
    // Made on the first call and kept until the program ends, so it outlives every test's world
    // and still holds what earlier tests wrote.
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
public:
    static constexpr const char* TYPE_NAME = "Recorder";
    int Value = 0;
    Ref<SceneObject> Link;
    Ref<Recorder> Peer;
    void Awake() override { Journal().push_back("awake " + Object().Name); }
    void Start() override { Journal().push_back("start " + Object().Name); }
    void Tick(float) override { Journal().push_back("tick " + Object().Name); }
    void OnDestroy() override { Journal().push_back("destroy " + Object().Name); }
    // Ties attribute names to members; this is how Value="3" in the scene text of the lookup test
    // reaches the component.
    static void DescribeFields(FieldTable<Recorder>& table) {
        table.Field("Value", &Recorder::Value).Field("Link", &Recorder::Link).Field("Peer", &Recorder::Peer);
    }
};
BANNERET_TEST_COMPONENT(Recorder);

// A recorder that lists the recorders of its world when destroyed, as components that look
// around in OnDestroy do, and writes their count into the journal.
class ListerOnDestroy : public Recorder {
public:
    static constexpr const char* TYPE_NAME = "ListerOnDestroy";
    // Replaces the base hook without calling it, so this type writes a "listed" entry and no
    // "destroy" entry. It is a Recorder itself, so the count includes it for as long as the world
    // lists it.
    void OnDestroy() override {
        Journal().push_back("listed " + std::to_string(GetWorld().FindAll<Recorder>(true).size()));
    }
    static void DescribeFields(FieldTable<ListerOnDestroy>&) {}
};
BANNERET_TEST_COMPONENT(ListerOnDestroy);

// Active in the hierarchy and the recorders of the world, found the long way: walking up the
// parents and visiting the whole tree.
bool ActiveUpToTheRoot(const SceneObject& object) {
    // Starts with the object itself, then its parents: one flag switched off anywhere on the way
    // up hides it.
    for (const SceneObject* up = &object; up; up = up->Parent())
        if (!up->ActiveSelf()) return false;
    return true;
}
// Returns recorders in the order of the visit. Callers compare the result with FindAll by ==, so
// the order has to agree as well as the members. The cast also accepts types derived from
// Recorder.
std::vector<Recorder*> RecordersVisited(World& world, bool includeInactive) {
    std::vector<Recorder*> found;
    world.Visit([&](SceneObject& object) {
        // Skips only this object. The visit goes on, and its children are judged by their own walk
        // up.
        if (!includeInactive && !ActiveUpToTheRoot(object)) return;
        for (const auto& component : object.Components())
            if (auto* recorder = dynamic_cast<Recorder*>(component.get())) found.push_back(recorder);
    });
    return found;
}

class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    TestWorld world;
};
}  // namespace

TEST_F(SceneObjects, DestructionWaitsForTheEndOfTheFrameAndTakesChildren) {
    SceneObject* parent = world->CreateObject("parent");
    SceneObject* child = parent->CreateChild("child");
    Ref<SceneObject> parentRef(parent), childRef(child);
    // Only the parent is named; the child must go with it.
    world->Destroy(parent);
    // Until the frame ends the object still answers queries.
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(world->Find("child"), child);
    world.Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world->Find("child"), nullptr);
}

TEST_F(SceneObjects, DelayedDestructionHappensAfterItsDelay) {
    Ref<SceneObject> object(world->CreateObject("later"));
    world->Destroy(object.Get(), 0.5);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s bring the total to 0.6 and past it.
    world.Advance(0.4);
    EXPECT_TRUE(object);
    world.Advance(0.2);
    EXPECT_FALSE(object);
}

TEST_F(SceneObjects, WeakReferencesReadAsNoneAfterDestructionEvenWhenTheSlotIsReused) {
    SceneObject* first = world->CreateObject("first");
    Ref<SceneObject> stale(first);
    world->Destroy(first);
    world.Frames(1);
    // New objects may take the freed slot; the old handle must not see them.
    for (int i = 0; i < 10; ++i) world->CreateObject("new" + std::to_string(i));
    EXPECT_EQ(stale.Get(), nullptr);
    Ref<SceneObject> none;
    EXPECT_FALSE(none);
}

TEST_F(SceneObjects, HooksRunAwakeAtCreationStartNextFrameThenTicks) {
    ASSERT_TRUE(world->InstantiateText(R"(<Object name="a"><Recorder/></Object>)"));
    // Awake has already run inside the call above, before any frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake a"}));
    world.Frames(2);
    // The first frame runs both start and tick, the second only tick.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake a", "start a", "tick a", "tick a"}));
}

TEST_F(SceneObjects, InactiveObjectsNeitherTickNorWakeUntilShown) {
    auto made = world->InstantiateText(R"(<Object name="a" active="false"><Recorder/></Object>)");
    ASSERT_TRUE(made);
    world.Frames(2);
    EXPECT_TRUE(Journal().empty());
    (*made)->SetActive(true);
    world.Frames(1);
    // All three hooks are there after one frame. The test does not settle whether awake comes with
    // SetActive or in the frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake a", "start a", "tick a"}));
}

TEST_F(SceneObjects, SceneOrderIsDepthFirstPreOrderWithRootsInLoadOrder) {
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="order">
        <Object name="r1"><Recorder/>
          <Object name="r1a"><Recorder/><Object name="r1a1"><Recorder/></Object></Object>
          <Object name="r1b"><Recorder/></Object>
        </Object>
        <Object name="r2"><Recorder/></Object>
      </Scene>)"));
    std::vector<std::string> names;
    for (Recorder* recorder : world->FindAll<Recorder>()) names.push_back(recorder->Object().Name);
    // "r1a1" stands before "r1b": everything below a child is listed before its next sibling.
    EXPECT_EQ(names, (std::vector<std::string>{"r1", "r1a", "r1a1", "r1b", "r2"}));
    EXPECT_EQ(world->ActiveSceneName(), "order");
}

TEST_F(SceneObjects, LookupsAboveAndBelowHonourInactiveObjects) {
    auto made = world->InstantiateText(R"(<Object name="top"><Recorder Value="1"/>
        <Object name="hidden" active="false"><Object name="deep"><Recorder Value="3"/></Object></Object>
      </Object>)");
    ASSERT_TRUE(made);
    SceneObject* top = *made;
    // Finds an object two levels down, below an inactive one.
    SceneObject* deep = top->FindChild("deep");
    ASSERT_NE(deep, nullptr);
    // The search begins at the object itself, so it gives deep's own recorder with 3 and not the
    // one with 1 on top.
    EXPECT_EQ(deep->GetComponentInParent<Recorder>()->Value, 3);
    top->GetComponent<Recorder>()->Value = 1;
    SceneObject* hidden = top->FindChild("hidden");
    // The flag of "deep" is on, but its parent's is off, so a search for active components finds
    // nothing.
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(false), nullptr);
    ASSERT_NE(hidden->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(true)->Value, 3);
    EXPECT_EQ(world->FindAll<Recorder>().size(), 1u);
    EXPECT_EQ(world->FindAll<Recorder>(true).size(), 2u);
}

TEST_F(SceneObjects, ObjectsKeptAcrossSceneLoadsSurviveAndOthersAreDestroyed) {
    SceneObject* kept = world->CreateObject("kept");
    world->DontDestroyOnLoad(kept);
    Ref<SceneObject> keptRef(kept);
    Ref<SceneObject> lost(world->CreateObject("lost"));
    // No frame follows: loading a scene removes the old objects at once, unlike Destroy.
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="next"><Object name="fresh"/></Scene>)"));
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(lost);
    EXPECT_NE(world->Find("fresh"), nullptr);
}

TEST_F(SceneObjects, ReparentingKeepsTheWorldPlacement) {
    SceneObject* a = world->CreateObject("a");
    a->GetTransform().LocalPosition = {10, 0, 0};
    SceneObject* b = world->CreateObject("b");
    b->GetTransform().LocalPosition = {3, 2, 1};
    b->SetParent(a);
    EXPECT_NEAR(b->GetTransform().Position().x, 3.0f, 1e-5f);
    // The local position is worked out anew so that the object stays in place: 3 - 10 = -7. From
    // then on it follows its parent, and moving that to 20 puts it at 20 - 7 = 13.
    EXPECT_NEAR(b->GetTransform().LocalPosition.x, -7.0f, 1e-5f);
    a->GetTransform().LocalPosition.x = 20;
    EXPECT_NEAR(b->GetTransform().Position().x, 13.0f, 1e-5f);
    b->SetParent(b);  // refused: an object cannot go below itself
    EXPECT_EQ(b->Parent(), a);
}

TEST_F(SceneObjects, BackgroundSceneLoadsWaitForActivationAndReportProgress) {
    std::string folder = world.DataFolder() + "/content";
    std::filesystem::create_directories(folder + "/Scenes");
    std::ofstream(folder + "/Scenes/Next.xml")
        << R"(<Scene name="Next"><Object name="arrived"><Recorder/></Object></Scene>)";
    WorldOptions options;
    options.ContentRoots = {folder};
    // A world of its own, because the content folder is given through the options at construction;
    // the fixture's world only lends its data folder.
    World loader(options);
    loader.CreateObject("old");
    auto load = loader.LoadSceneAsync("Next");
    // 0.9 means loaded but not yet shown; the last tenth comes with activation.
    EXPECT_FLOAT_EQ(load->Progress, 0.9f);
    // Set before the first frame, so that neither of the next two may switch scenes.
    load->AllowSceneActivation = false;
    loader.Frame(0.1);
    loader.Frame(0.1);
    EXPECT_FALSE(load->IsDone);
    EXPECT_NE(loader.Find("old"), nullptr);
    load->AllowSceneActivation = true;
    // Allowing activation changes nothing by itself; this frame swaps the scenes.
    loader.Frame(0.1);
    EXPECT_TRUE(load->IsDone);
    EXPECT_FLOAT_EQ(load->Progress, 1.0f);
    EXPECT_EQ(loader.Find("old"), nullptr);
    EXPECT_NE(loader.Find("arrived"), nullptr);
    EXPECT_EQ(loader.ActiveSceneName(), "Next");
    // A scene that cannot be found counts as done at once, so IsDone alone does not mean success
    // and Error has to be read too.
    auto missing = loader.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(missing->IsDone);
    EXPECT_FALSE(missing->Error.empty());
}

TEST_F(SceneObjects, ActivityAndComponentListsFollowEveryChangeOfTheTree) {
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="tree">
        <Object name="a"><Recorder/><Object name="a1"><Recorder/><Object name="a11"><Recorder/></Object></Object></Object>
        <Object name="b" active="false"><Recorder/><Object name="b1"><Recorder/></Object></Object>
        <Object name="c"><Recorder/></Object>
      </Scene>)"));
    // Passes true to find hidden objects as well, since several steps work on objects that are
    // hidden at that moment.
    auto find = [&](const char* name) { return world->Find(name, true); };
    struct Step {
        const char* Name;
        std::function<void()> Change;
    };
    // The steps share one tree, and each starts from what the one before left, so their order
    // matters.
    const Step steps[] = {
        {"loaded", [] {}},
        {"hide a parent", [&] { find("a1")->SetActive(false); }},
        {"show it again", [&] { find("a1")->SetActive(true); }},
        {"hide a hidden object's child", [&] { find("b1")->SetActive(false); }},
        {"show the hidden parent", [&] { find("b")->SetActive(true); }},
        {"move a shown object under a hidden one",
         [&] {
             // The step before showed "b", so it is hidden again first; "a1" then brings "a11"
             // along under a hidden parent.
             find("b")->SetActive(false);
             find("a1")->SetParent(find("b"));
         }},
        {"create below a hidden object", [&] { find("a11")->CreateChild("new")->AddComponent<Recorder>(); }},
        {"move it back to the roots", [&] { find("a1")->SetParent(nullptr); }},
        {"add a recorder", [&] { find("c")->AddComponent<Recorder>(); }},
        {"remove a recorder", [&] { world->DestroyComponent(find("c")->GetComponent<Recorder>()); }},
        {"keep a root across loads", [&] { world->DontDestroyOnLoad(find("a")); }},
        {"destroy an object",
         [&] {
             // "a1" and what is below it were moved to the roots earlier, so only "a" goes. Being
             // kept across loads does not protect it from being destroyed directly.
             world->Destroy(find("a"));
             world.Frames(1);
         }},
        {"load another scene",
         [&] {
             ASSERT_TRUE(world->LoadSceneFromText(
                 R"(<Scene name="next"><Object name="d" active="false"><Recorder/></Object><Object name="e"><Recorder/></Object></Scene>)"));
         }},
    };
    // Comparing after every step shows which change made the world's answers differ from the tree;
    // the trace names that step.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        world->Visit([&](SceneObject& object) {
            EXPECT_EQ(object.ActiveInHierarchy(), ActiveUpToTheRoot(object)) << object.Name;
        });
        EXPECT_EQ(world->FindAll<Recorder>(), RecordersVisited(*world, false));
        EXPECT_EQ(world->FindAll<Recorder>(true), RecordersVisited(*world, true));
    }
}

TEST_F(SceneObjects, ComponentsListedWhileBeingDestroyedAreGoneAfterwards) {
    for (bool underAParent : {false, true}) {
        SCOPED_TRACE(underAParent ? "an object under a parent" : "a root");
        // Clears away the objects of the previous round, so both rounds count from an empty world.
        ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="empty"/>)"));
        SceneObject* doomed = world->CreateObject("doomed", underAParent ? world->CreateObject("holder") : nullptr);
        doomed->AddComponent<Recorder>();
        doomed->CreateChild("child")->AddComponent<ListerOnDestroy>();
        SceneObject* kept = world->CreateObject("kept");
        kept->AddComponent<Recorder>();
        ListerOnDestroy* removed = kept->AddComponent<ListerOnDestroy>();
        // The four are the recorder on "doomed", the lister on its child, and the recorder and
        // lister on "kept".
        ASSERT_EQ(world->FindAll<Recorder>().size(), 4u);
        Journal().clear();
        world->Destroy(doomed);
        world.Frames(1);
        EXPECT_EQ(world->FindAll<Recorder>(true), RecordersVisited(*world, true));
        // Takes effect without a frame: its entry is in the journal when it is read just below.
        world->DestroyComponent(removed);
        // While going, each still counts itself; once gone, none is listed.
        std::vector<std::string> listed;
        // True only when the entry begins with "listed"; the start, tick and destroy entries are
        // left out.
        for (const std::string& entry : Journal())
            if (entry.rfind("listed", 0) == 0) listed.push_back(entry);
        // The child's lister still sees all four. When the second goes, only it and the recorder
        // on "kept" are left.
        EXPECT_EQ(listed, (std::vector<std::string>{"listed 4", "listed 2"}));
        EXPECT_EQ(world->FindAll<Recorder>(true), std::vector<Recorder*>{kept->GetComponent<Recorder>()});
        Journal().clear();
        world.Frames(1);
        EXPECT_EQ(Journal(), std::vector<std::string>{"tick kept"}) << "the removed one no longer ticks";
    }
}
