#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "localization/AudioManager.h"
#include "localization/HeroSounds.h"
#include "localization/Singleton.h"
#include "localization/UiSounds.h"
#include "map/DrawPath.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Widget.h"
#include "screens/OpenClose.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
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

namespace {
// A sound device that knows what plays: every clip plays until stopped, the background track
// until stopped or replaced.
class PlayingDevice : public AudioDevice {
public:
    struct Channel {
        std::string Clip;
        float Volume;
        bool Playing;
    };
    std::vector<Channel> Channels;
    std::vector<std::string> Tracks;  // every track started, in order
    int CurrentTrack = -1;
    float MusicVolume = 1.0f;

    int Play(const std::string& filePath, float volume, bool) override {
        Channels.push_back({std::filesystem::path(filePath).stem().string(), volume, true});
        return static_cast<int>(Channels.size()) - 1;
    }
    void Stop(int channel) override { Channels.at(channel).Playing = false; }
    bool IsPlaying(int channel) const override { return Channels.at(channel).Playing; }
    void StopSounds() override {
        for (Channel& channel : Channels) channel.Playing = false;
    }
    int PlayMusic(const std::string& filePath, float) override {
        Tracks.push_back(std::filesystem::path(filePath).stem().string());
        CurrentTrack = static_cast<int>(Tracks.size()) - 1;
        return CurrentTrack;
    }
    void StopMusic(int track) override {
        if (track == CurrentTrack) CurrentTrack = -1;
    }
    bool IsMusicPlaying(int track) const override { return track >= 0 && track == CurrentTrack; }
    void SetMusicVolume(float volume) override { MusicVolume = volume; }

    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> playing;
        for (const Channel& channel : Channels)
            if (channel.Playing) playing.push_back(channel.Clip);
        return playing;
    }
    std::string PlayingTrack() const { return CurrentTrack >= 0 ? Tracks[CurrentTrack] : ""; }
};

struct DeviceInUse {
    explicit DeviceInUse(AudioDevice& device) { AudioDevice::SetCurrent(&device); }
    ~DeviceInUse() { AudioDevice::SetCurrent(nullptr); }
    DeviceInUse(const DeviceInUse&) = delete;
    DeviceInUse& operator=(const DeviceInUse&) = delete;
};

AudioManager& Audio() {
    AudioManager* audio = Singleton<AudioManager>::Instance();
    if (!audio) throw std::runtime_error("no AudioManager");
    return *audio;
}

// The map's track on the map screen and the battle's on a battle screen, hidden until a battle.
const char* MUSIC =
    R"(<Object name="map music"><AudioSource Clip="Music/Map" IsMusic="true" Loop="true"/><BackgroundMusic/></Object>
    <Object name="battle screen" active="false">
      <Object name="battle music"><AudioSource Clip="Music/Battle" IsMusic="true" Loop="true"/><BackgroundMusic/></Object>
    </Object>)";
}  // namespace

// The player switches sounds off while the hero runs, a pick-up chimes and a button clicks: all of
// them fall silent at once, and the hero's steps do not come back while he goes on running.
TEST(SoundSetting, SwitchingSoundsOffSilencesWhatPlaysAtOnce) {
    MapTestWorld world{MarkerTemplates()};
    ASSERT_TRUE(world->LoadSceneFromText(SoundScene()));
    world.ShowMapScreen();
    world.Advance(0.2);
    PlayingDevice device;
    DeviceInUse inUse(device);
    world->Find("hero")->GetComponent<DrawPath>()->SetDestination({60, 0, 10}, true);
    world.Advance(0.3);
    AudioDevice::PlayOnce("Sounds/GetThing");
    world->Find("button")->GetComponent<Button>()->OnPointerUp({10, 10}, true);
    ASSERT_EQ(device.PlayingClips(), (std::vector<std::string>{"Run", "GetThing", "Click"}));

    Audio().SetSoundsOn(false);
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{});
    world.Advance(0.5);  // still running
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{});
    EXPECT_EQ(Settings::GetString(AudioManager::SOUNDS_KEY), "False");

    Audio().SetSoundsOn(true);
    world.Advance(0.2);
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"Run"});
    Settings::DeleteKey(AudioManager::SOUNDS_KEY);
}

// Every sound plays at the player's sound volume; a volume turned down silences what plays (it
// starts again at the new volume when asked).
TEST(SoundSetting, SoundsPlayAtThePlayersVolume) {
    MapTestWorld world{MarkerTemplates()};
    ASSERT_TRUE(world->LoadSceneFromText(SoundScene()));
    world.Advance(0.2);
    PlayingDevice device;
    DeviceInUse inUse(device);
    // volume set, what a clip of volume 1 plays at
    const std::vector<std::pair<int, float>> cases = {{100, 1.0f}, {50, 0.5f}, {0, 0.0f}, {140, 1.0f}, {-20, 0.0f}};
    for (const auto& [percent, expected] : cases) {
        device.Channels.clear();
        Audio().SetSoundsVolume(percent);
        AudioDevice::PlayOnce("Sounds/GetThing");
        if (expected == 0.0f) {
            EXPECT_TRUE(device.Channels.empty()) << percent;
        } else {
            ASSERT_EQ(device.Channels.size(), 1u) << percent;
            EXPECT_FLOAT_EQ(device.Channels[0].Volume, expected) << percent;
        }
    }
    Settings::DeleteKey(AudioManager::SOUNDS_VOLUME_KEY);
}

// The map's track plays on the map; the battle's replaces it while a battle screen shows and the
// map's comes back after. Music switched off stops the track at once; switched on, the track of
// the screen shown plays again by itself.
TEST(MusicSetting, TheScreenShownLastPlaysItsTrackAndMusicFollowsItsSwitchAtOnce) {
    MapTestWorld world{MarkerTemplates()};
    PlayingDevice device;
    DeviceInUse inUse(device);
    ASSERT_TRUE(world->LoadSceneFromText(Scene(std::string(MAIN_CONTROLLER) + FIELD + MUSIC)));
    world.Advance(0.2);
    EXPECT_EQ(device.PlayingTrack(), "Map");

    SceneObject* battle = world->Find("battle screen", true);
    ASSERT_NE(battle, nullptr);
    battle->SetActive(true);
    world.Advance(0.1);
    EXPECT_EQ(device.PlayingTrack(), "Battle");
    battle->SetActive(false);
    world.Advance(0.1);
    EXPECT_EQ(device.PlayingTrack(), "Map");

    Audio().SetMusicOn(false);
    EXPECT_EQ(device.PlayingTrack(), "");
    world.Advance(1.0);
    EXPECT_EQ(device.PlayingTrack(), "");
    EXPECT_EQ(Settings::GetString(AudioManager::MUSIC_KEY), "False");

    Audio().SetMusicOn(true);
    world.Advance(0.1);
    EXPECT_EQ(device.PlayingTrack(), "Map");
    EXPECT_EQ(device.Tracks, (std::vector<std::string>{"Map", "Battle", "Map", "Map"}));  // never restarted meanwhile

    Audio().SetMusicVolume(30);
    EXPECT_FLOAT_EQ(device.MusicVolume, 0.3f);
    EXPECT_EQ(device.PlayingTrack(), "Map");
    Audio().SetMusicVolume(0);
    EXPECT_EQ(device.PlayingTrack(), "");
    Settings::DeleteKey(AudioManager::MUSIC_KEY);
    Settings::DeleteKey(AudioManager::MUSIC_VOLUME_KEY);
}

// A hero's sound player: the steps loop while it runs and are not started over when asked again;
// the chime of a pick-up cuts them off and is not stopped by the end of the run; the steps stop
// with the run.
TEST(HeroSoundsPlayer, TheStepsLoopOnceAndAPickUpCutsThemOff) {
    MapTestWorld world{MarkerTemplates()};
    PlayingDevice device;
    DeviceInUse inUse(device);
    ASSERT_TRUE(
        world->LoadSceneFromText(Scene(std::string(MAIN_CONTROLLER) + FIELD +
                                       R"(<Object name="hero"><AudioSource Volume="0.5"/><HeroSounds/></Object>)")));
    world.Advance(0.1);
    auto* sounds = world->Find("hero")->GetComponent<HeroSounds>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_FLOAT_EQ(sounds->Volume, 0.5f);  // the source's own volume

    sounds->PlayRun();
    sounds->PlayRun();
    EXPECT_EQ(device.Channels.size(), 1u);  // heard once
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"Run"});
    EXPECT_TRUE(world->Find("hero")->GetComponent<AudioSource>()->Loop);

    sounds->PlayGetThing();
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"GetThing"});
    EXPECT_FALSE(world->Find("hero")->GetComponent<AudioSource>()->Loop);
    sounds->StopRun();
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"GetThing"});

    sounds->PlayRun();
    sounds->StopRun();
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{});
}

// The shipped heroes run with their sound player: the steps start with the walk and stop with it.
TEST(HeroSoundsPlayer, AShippedHeroesStepsStartAndStopWithItsWalk) {
    MapTestWorld world{MarkerTemplates()};
    ASSERT_TRUE(world->LoadSceneFromText(
        Scene(std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
              R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                        TargetMapHero="#hero"/></Object>
                    <Object name="hero" id="hero" template="Prefabs/Heroes/Knight" position="10 0 10"/>)")));
    world.ShowMapScreen();
    world.Advance(0.2);
    PlayingDevice device;
    DeviceInUse inUse(device);
    DrawPath* hero = world->Find("hero")->GetComponent<DrawPath>();
    ASSERT_NE(world->Find("hero")->GetComponent<HeroSounds>(), nullptr);
    hero->SetDestination({14, 0, 10}, true);
    world.Advance(0.3);
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"Run"});
    ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{});
    EXPECT_EQ(device.Channels.size(), 1u);  // never started over on the way
}

// The same action sound asked twice while it sounds is heard once; the other one cuts it off; an
// unset clip and sounds switched off play nothing; a panel that opens plays the first.
TEST(InterfaceSoundsPlayer, ASoundIsHeardOnceAndAnotherCutsItOff) {
    MapTestWorld world{MarkerTemplates()};
    PlayingDevice device;
    DeviceInUse inUse(device);
    ASSERT_TRUE(world->LoadSceneFromText(Scene(std::string(MAIN_CONTROLLER) + FIELD + R"(
        <Object name="panel"><AudioSource/><UiSounds AudioClip="Sounds/Click" AudioClip2="Sounds/GetThing"/><OpenClose/></Object>
        <Object name="mute"><AudioSource/><UiSounds AudioClip="Sounds/Click"/></Object>)")));
    world.Advance(0.1);
    auto* sounds = world->Find("panel")->GetComponent<UiSounds>();
    sounds->ActionSoundPlay();
    sounds->ActionSoundPlay();
    EXPECT_EQ(device.Channels.size(), 1u);
    sounds->ActionSoundPlay2();
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"GetThing"});

    auto* mute = world->Find("mute")->GetComponent<UiSounds>();
    mute->ActionSoundPlay2();  // no second clip
    EXPECT_EQ(device.Channels.size(), 2u);
    Audio().SetSoundsOn(false);
    mute->ActionSoundPlay();
    EXPECT_EQ(device.Channels.size(), 2u);
    Audio().SetSoundsOn(true);

    world->Find("panel")->SetActive(false);
    world->Find("panel", true)->GetComponent<OpenClose>()->Open();
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"Click"});
    Settings::DeleteKey(AudioManager::SOUNDS_KEY);
}

// A one-shot effect sounds after its delay and removes itself after its own.
TEST(EffectSoundsPlayer, SoundsOnceAfterItsDelayAndRemovesItself) {
    MapTestWorld world{MarkerTemplates()};
    PlayingDevice device;
    DeviceInUse inUse(device);
    ASSERT_TRUE(world->LoadSceneFromText(Scene(std::string(MAIN_CONTROLLER) + FIELD + R"(
        <Object name="flash"><AudioSource/><EffectSounds EffectSound="Sounds/Battle/Spell" Delay="0.5" DelayToDestroy="1.5"/></Object>)")));
    world.Advance(0.4);
    EXPECT_TRUE(device.Channels.empty());
    world.Advance(0.2);
    EXPECT_EQ(device.PlayingClips(), std::vector<std::string>{"Spell"});
    EXPECT_NE(world->Find("flash"), nullptr);
    world.Advance(1.0);
    EXPECT_EQ(world->Find("flash", true), nullptr);
    EXPECT_EQ(device.Channels.size(), 1u);
}
