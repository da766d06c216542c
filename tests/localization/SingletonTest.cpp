/*
 * Tests the lifetime of managers reached through Singleton. The first request finds a manager
 * placed in the scene or makes one on a root object, and later requests return the same one, also
 * after another scene is loaded. Once a manager has been destroyed, or its world is quitting, a
 * request gives null and a warning instead of a new manager. This state belongs to a world, so the
 * next world starts afresh.
 */
#include "localization/LocalizationFixture.h"

#include "platform/Log.h"

namespace {
class ProgramManager : public LocalizationFixture {};

const std::string LANGUAGES_GONE = "[Singleton] Instance 'LanguagesController' already destroyed. Returning null.";

// Asks for the language manager while its own object is being destroyed.
class AsksWhenDestroyed : public Component {
public:
    static constexpr const char* TYPE_NAME = "AsksWhenDestroyed";
    // Both pointers lead to variables of the test, because the component is gone by the time the
    // results are checked. They must be set before the object is destroyed, as OnDestroy writes
    // through them unchecked.
    bool* AskedOut = nullptr;
    LanguagesController** AnswerOut = nullptr;
    void OnDestroy() override {
        *AskedOut = true;
        *AnswerOut = Singleton<LanguagesController>::Instance();
    }
};

const char* SCENE = R"(<Scene name="one"><Object name="ground"/></Scene>)";
}  // namespace

TEST_F(ProgramManager, IsCreatedOnceAndKeptAcrossSceneLoads) {
    ASSERT_TRUE(World->LoadSceneFromText(SCENE));
    LanguagesController* first = Singleton<LanguagesController>::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().Name, "LanguagesController (Singleton)");
    EXPECT_EQ(first->Object().Parent(), nullptr);
    EXPECT_EQ(Singleton<LanguagesController>::Instance(), first);

    ASSERT_TRUE(World->LoadSceneFromText(R"(<Scene name="two"><Object name="sky"/></Scene>)"));
    World.Frames(2);
    EXPECT_EQ(Singleton<LanguagesController>::Instance(), first);
    EXPECT_EQ(World->FindAll<LanguagesController>().size(), 1u);
    // The old scene's object is gone, so the load really replaced the scene and the manager
    // outlived it.
    EXPECT_EQ(World->Find("ground"), nullptr);
}

TEST_F(ProgramManager, AManagerPlacedInTheSceneIsUsedAndReplacedWhenItsSceneGoes) {
    ASSERT_TRUE(World->LoadSceneFromText(R"(<Scene name="start">
      <Object name="managers"><Object name="languages"><LanguagesController/></Object></Object>
    </Scene>)"));
    LanguagesController* placed = World->Find("languages")->GetComponent<LanguagesController>();
    EXPECT_EQ(Singleton<LanguagesController>::Instance(), placed);
    EXPECT_EQ(World->Find("LanguagesController (Singleton)"), nullptr);

    // The placed manager goes with its scene. The new one is recognised by its object's name,
    // since the old pointer no longer leads to a live object to compare with.
    ASSERT_TRUE(World->LoadSceneFromText(SCENE));
    LanguagesController* next = Singleton<LanguagesController>::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Object().Name, "LanguagesController (Singleton)");
}

TEST_F(ProgramManager, ADestroyedManagerAnswersNoneWithAWarningWhileItsWorldGoesOn) {
    ASSERT_TRUE(World->LoadSceneFromText(SCENE));
    LanguagesController* made = Singleton<LanguagesController>::Instance();
    ASSERT_NE(made, nullptr);
    World->Destroy(&made->Object());
    World.Frames(1);

    LogRecorder log;
    EXPECT_EQ(Singleton<LanguagesController>::Instance(), nullptr);
    // Asked twice on purpose: the warning comes with every request, not just the first, hence the
    // count of two.
    EXPECT_EQ(Singleton<LanguagesController>::Instance(), nullptr);
    EXPECT_EQ(log.Count(LANGUAGES_GONE), 2);
    EXPECT_EQ(World->FindAll<LanguagesController>(true).size(), 0u);
    // Other managers are not affected.
    EXPECT_NE(Singleton<AudioManager>::Instance(), nullptr);
}

TEST_F(ProgramManager, WhatIsDestroyedAfterTheManagerGetsNoneAndMakesNoNewOne) {
    ASSERT_TRUE(World->LoadSceneFromText(SCENE));
    LanguagesController* made = Singleton<LanguagesController>::Instance();
    ASSERT_NE(made, nullptr);
    bool asked = false;
    // Starts as a real manager, so null at the end proves that OnDestroy stored the answer.
    LanguagesController* answer = made;
    SceneObject* asker = World->CreateObject("asker");
    AsksWhenDestroyed* asks = asker->AddComponent<AsksWhenDestroyed>();
    asks->AskedOut = &asked;
    asks->AnswerOut = &answer;
    // The manager has to go first; in the other order the asker would still find it alive.
    World->Destroy(&made->Object());
    World->Destroy(asker);
    World.Frames(1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(World->Find("LanguagesController (Singleton)", true), nullptr);
}

TEST_F(ProgramManager, ANewWorldStartsWithoutTheManagerOfTheLastOne) {
    {
        // Made after the fixture's own world, so requests inside this block are answered from it.
        // Its managers end with it at the closing brace.
        TestWorld earlier;
        ASSERT_TRUE(earlier->LoadSceneFromText(SCENE));
        LanguagesController* old = Singleton<LanguagesController>::Instance();
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(&old->GetWorld(), &earlier.Get());
        Singleton<AudioManager>::Instance();
    }
    LogRecorder log;
    LanguagesController* fresh = Singleton<LanguagesController>::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->GetWorld(), &World.Get());
    EXPECT_FALSE(log.Contains("already destroyed"));
}

TEST_F(ProgramManager, AQuittingWorldKeepsItsManagersButMakesNoNewOnes) {
    // The audio manager is requested before the world quits and the language manager is not. That
    // is why the first is still returned and the second is refused.
    AudioManager* audio = Singleton<AudioManager>::Instance();
    ASSERT_NE(audio, nullptr);
    World->Quit();
    LogRecorder log;
    EXPECT_EQ(Singleton<AudioManager>::Instance(), audio);
    EXPECT_EQ(Singleton<LanguagesController>::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LANGUAGES_GONE));
    EXPECT_EQ(World->Find("LanguagesController (Singleton)", true), nullptr);
}
