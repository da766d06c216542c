#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "localization/AudioManager.h"
#include "localization/Singleton.h"
#include "map/DrawPath.h"
#include "platform/AudioSource.h"
#include "platform/Settings.h"
#include "platform/Widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace map_scenes;

namespace {
// Writes down the file names of the clips it is asked to play; every clip plays until stopped.
class SoundRecorder : public AudioDevice {
public:
    std::vector<std::string> Played;
    int Play(const std::string& filePath, float, bool) override {
        Played.push_back(std::filesystem::path(filePath).filename().string());
        return static_cast<int>(Played.size()) - 1;
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return true; }
};

// The recorder is the sound device while it lives.
struct RecorderInUse {
    explicit RecorderInUse(SoundRecorder& recorder) { AudioDevice::SetCurrent(&recorder); }
    ~RecorderInUse() { AudioDevice::SetCurrent(nullptr); }
    RecorderInUse(const RecorderInUse&) = delete;
    RecorderInUse& operator=(const RecorderInUse&) = delete;
};

// The human player's hero "hero" with its run sound, and a button, on the open field of the map
// tests, shown on the map screen.
std::string SoundScene() {
    std::string hero = Hero("hero", "10 0 10");
    const std::string lowered = "Sounds/run";
    hero.replace(hero.find(lowered), lowered.size(), "Sounds/Run");
    return Scene(std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                 R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                        TargetMapHero="#hero" Color="0 0 1 1"/></Object>
                    <Object name="button"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="80 80"/></Object>)" +
                 hero);
}
}  // namespace

// Every sound of the game asks the player's sound setting ("IsSoundsOn", read from the store on
// first need) at the moment it would start: the hero's run sound, a button's click and a sound
// played once (a pick-up, a unit's blow in battle) alike.
TEST(SoundSetting, EverySoundPlaysOnlyWhileSoundsAreOn) {
    struct Way {
        const char* Name;
        std::function<void(MapTestWorld&)> Play;
        std::string Clip;
    };
    const Way ways[] = {
        {"the hero's run",
         [](MapTestWorld& world) {
             world->Find("hero")->GetComponent<DrawPath>()->SetDestination({30, 0, 10}, true);
             world.Advance(0.5);
         },
         "Run.wav"},
        {"a button's click",
         [](MapTestWorld& world) {
             world->Find("button")->GetComponent<Button>()->OnPointerUp({10, 10}, true);
         },
         "Click.wav"},
        {"a sound played once", [](MapTestWorld&) { AudioDevice::PlayOnce("Sounds/GetThing"); }, "GetThing.wav"},
    };
    for (const Way& way : ways) {
        for (const char* stored : {"True", "False"}) {
            SCOPED_TRACE(std::string(way.Name) + ", IsSoundsOn " + stored);
            MapTestWorld world{MarkerTemplates()};
            Settings::SetString(AudioManager::SOUNDS_KEY, stored);
            ASSERT_TRUE(world->LoadSceneFromText(SoundScene()));
            world.ShowMapScreen();
            world.Advance(0.2);
            SoundRecorder device;
            {
                RecorderInUse inUse(device);
                way.Play(world);
            }
            const bool on = std::string(stored) == "True";
            EXPECT_EQ(device.Played, on ? std::vector<std::string>{way.Clip} : std::vector<std::string>{});
        }
    }
}
