// The file side of saving: a saved game's XML text of 200 KB (the shape of a record tree, made
// up here: players, heroes, squads of units with their fields) encrypted, then encrypted and
// written crash-safe with its fsyncs, and the same text read back by the XML reader; beside them
// the whole read of a save file (decryption, checks, XML). The baseline a real save of a mission
// is compared with.

#include "persistence/SavesController.h"
#include "platform/AesCipher.h"
#include "platform/ContentNode.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
constexpr std::size_t TEXT_BYTES = 200 * 1024;

ContentNode Element(const std::string& name, const std::string& text = {}) {
    ContentNode node;
    node.Name = name;
    node.Text = text;
    return node;
}

ContentNode Vector(const std::string& name, float x, float y, float z) {
    ContentNode vector = Element(name);
    vector.Children = {Element("x", std::to_string(x)), Element("y", std::to_string(y)),
                       Element("z", std::to_string(z))};
    return vector;
}

// A unit record of some thirty fields.
ContentNode Unit(int index) {
    ContentNode unit = Element("UnitePropertiesSave");
    unit.Children.push_back(Element("Id", "6f1c2a4e-3b5d-4e7f-8a9b-0c1d2e3f4a" + std::to_string(10 + index % 90)));
    unit.Children.push_back(Element("ParentId", "00000000-0000-0000-0000-000000000000"));
    unit.Children.push_back(Vector("Position", 1.5f * index, 0.0f, -2.25f * index));
    unit.Children.push_back(Element("PrefabPath", "Prefabs/Unites/Human/Swordsman"));
    for (const char* field : {"Level", "Experiance", "HitPoints", "MaxHitPoints", "Accuracy", "Evasiveness", "Defence",
                              "Initiative", "Line", "Position", "Damage", "Block", "Shield", "Price"})
        unit.Children.push_back(Element(field, std::to_string((index * 37 + static_cast<int>(field[0])) % 400)));
    unit.Children.push_back(Element("IsHero", index % 6 == 0 ? "true" : "false"));
    unit.Children.push_back(Element("Races", "Human"));
    return unit;
}

// A save's document whose text is about TEXT_BYTES long.
ContentNode Document() {
    ContentNode root = Element(SavesController::SAVE_ROOT);
    root.Children.push_back(Element("SceneName", "Mission1"));
    root.Children.push_back(Element("Day", "10"));
    ContentNode& players = root.Children.emplace_back(Element("PlayerControllerSaves"));
    for (int unit = 0;; ++unit) {
        if (unit % 36 == 0) players.Children.push_back(Element("PlayerControllerSave"));
        players.Children.back().Children.push_back(Unit(unit));
        if (unit % 64 == 63 && XmlDocument::WriteText(root)->size() >= TEXT_BYTES) break;
    }
    return root;
}

const std::string& Text() {
    static const std::string text = *XmlDocument::WriteText(Document());
    return text;
}

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "banneret-bench-saves-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return pattern;
    }();
    return folder;
}

void BM_SaveFileEncrypt200KB(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) benchmark::DoNotOptimize(AesCipher::Encrypt(text, AesCipher::BuildKey()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveFileEncrypt200KB)->Unit(benchmark::kMicrosecond);

// Encrypted and written through a temporary file, fsync of the file and of its folder included.
void BM_SaveFileEncryptWriteFsync200KB(benchmark::State& state) {
    const std::string& text = Text();
    const std::string path = Files::Join(Folder(), "Mission1_05031998143015250_10.save");
    for (auto _ : state) {
        auto cipher = AesCipher::Encrypt(text, AesCipher::BuildKey());
        if (!cipher || !Files::WriteAtomically(path, *cipher)) state.SkipWithError("the save cannot be written");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveFileEncryptWriteFsync200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveFileXmlParse200KB(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) benchmark::DoNotOptimize(XmlDocument::ParseText(text, "bench"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveFileXmlParse200KB)->Unit(benchmark::kMicrosecond);

// The whole read of a save file: the bytes, decryption, the text's checks and the XML reader.
void BM_SaveFileRead200KB(benchmark::State& state) {
    const std::string path = Files::Join(Folder(), "Read_05031998143015250_10.save");
    auto cipher = AesCipher::Encrypt(Text(), AesCipher::BuildKey());
    if (!cipher || !Files::WriteAtomically(path, *cipher)) {
        state.SkipWithError("the save cannot be written");
        return;
    }
    for (auto _ : state) {
        SaveReading reading = SavesController::Read(path);
        if (!reading.Document) state.SkipWithError(reading.Reason.c_str());
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_SaveFileRead200KB)->Unit(benchmark::kMicrosecond);
}  // namespace
