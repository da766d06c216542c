/*
 * Checks which clips reach the audio device and when a source counts as playing. Each test puts a
 * recording device in place of a real one, drives an AudioSource or a Button, and reads the
 * recorder's lists. A channel is an index into both lists, which is how a test can end a clip by
 * clearing its flag.
 */
#include "support/TestWorld.h"

#include "platform/AudioSource.h"
#include "platform/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Remembers what it was asked to play; clips "finish" when told.
class RecordingDevice : public AudioDevice {
public:
    std::vector<std::string> Played;
    std::vector<bool> Running;
    int Play(const std::string& filePath, float, bool) override {
        Played.push_back(filePath);
        Running.push_back(true);
        // The channel is the index of the entry just added, so the first clip gets 0 and the
        // second 1. Entries are not removed, which keeps earlier channels valid.
        return static_cast<int>(Played.size()) - 1;
    }
    void Stop(int channel) override { Running.at(channel) = false; }
    bool IsPlaying(int channel) const override { return Running.at(channel); }
};

// Declare this after the device: locals are destroyed in reverse order, so the current device is
// reset to null before the recorder goes away.
struct DeviceScope {
    explicit DeviceScope(AudioDevice* device) { AudioDevice::SetCurrent(device); }
    ~DeviceScope() { AudioDevice::SetCurrent(nullptr); }
};
}  // namespace

TEST(Sounds, SourcesPlayShippedClipsAndKnowWhenAClipHasEnded) {
    TestWorld world;
    RecordingDevice device;
    DeviceScope scope(&device);
    auto made = world->InstantiateText(R"(<Object name="hero">
        <AudioSource Clip="Sounds/Run" Loop="true"/></Object>)");
    ASSERT_TRUE(made);
    auto* steps = (*made)->GetComponent<AudioSource>();
    steps->Play();
    ASSERT_EQ(device.Played.size(), 1u);
    EXPECT_NE(device.Played[0].find("Sounds/Run.wav"), std::string::npos);
    EXPECT_TRUE(steps->IsPlaying());
    steps->Stop();
    EXPECT_FALSE(steps->IsPlaying());
    EXPECT_FALSE(device.Running[0]);

    steps->Loop = false;
    steps->PlayClip("Sounds/Click");
    EXPECT_TRUE(steps->IsPlaying());
    device.Running[1] = false;  // the clip ran out by itself
    EXPECT_FALSE(steps->IsPlaying());

    steps->PlayClip("Sounds/NoSuchClip");  // nothing to play, nothing breaks
    EXPECT_EQ(device.Played.size(), 2u);
}

TEST(Sounds, TappingAButtonClicksUnlessItIsSwitchedOff) {
    TestWorld world;
    RecordingDevice device;
    DeviceScope scope(&device);
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="s">
        <Object name="on"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="50 50"/></Object>
        <Object name="off"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="60 0" OffsetMax="110 50" Interactable="false"/></Object>
      </Scene>)"));
    // Each point lies inside its own button, x 0 to 50 and x 60 to 110, so a missed tap cannot
    // explain the single click.
    world->Find("on")->GetComponent<Button>()->OnPointerUp({10, 10}, true);
    world->Find("off")->GetComponent<Button>()->OnPointerUp({70, 10}, true);
    ASSERT_EQ(device.Played.size(), 1u);
    EXPECT_NE(device.Played[0].find("Sounds/Click.wav"), std::string::npos);
}
