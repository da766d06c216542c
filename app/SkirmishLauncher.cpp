/*
 * Generates a map from the command line's options and either writes it to the file asked for or
 * sets up a content folder that the run then opens. Both entry points go through SettingsFrom and
 * Make. GenerateMap prints its errors and returns an exit code, while Prepare hands its error back
 * and changes the options only after the scene file is written.
 */
#include "SkirmishLauncher.h"

#include "ContentSearch.h"
#include "OutputFolder.h"

#include "skirmish/MapGenerator.h"

#include "platform/Files.h"

#include <chrono>
#include <filesystem>
#include <iostream>

MapGenerationSettings SkirmishLauncher::SettingsFrom(const CommandLine& options, std::uint64_t fallbackSeed) {
    MapGenerationSettings settings;
    const std::string& size = options.GenerateMapSize.empty() ? options.SkirmishSize : options.GenerateMapSize;
    // A size or strength that does not parse leaves the default of MapGenerationSettings in place,
    // with no error from here.
    if (auto parsed = MapGenerationSettings::ParseSize(size)) settings.Size = *parsed;
    settings.Players = options.Players.value_or(MapGenerationSettings::MIN_PLAYERS);
    settings.Races = options.Races;
    if (!options.Neutrals.empty())
        if (auto parsed = MapGenerationSettings::ParseStrength(options.Neutrals)) settings.NeutralStrength = *parsed;
    settings.Seed = options.Seed.value_or(fallbackSeed);
    settings.SeatShift = options.SeatShift.value_or(0);
    return settings;
}

namespace {
// The remainder keeps the seed to nine digits at most: a tick count of 1234567890 gives 234567890.
std::uint64_t TimeSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull;
}

Result<MapGenerator::Generated> Make(const CommandLine& options, const MapGenerationSettings& settings) {
    auto roots = ContentSearch::Roots(options.ContentDirs);
    if (!roots) return Result<MapGenerator::Generated>::Fail(roots.Error());
    return MapGenerator::Generate(settings, *roots, SkirmishLauncher::SCENE_NAME);
}
}  // namespace

int SkirmishLauncher::GenerateMap(const CommandLine& options) {
    // Checked before the map is generated, so a mistyped folder is reported without that work.
    if (auto folder = OutputFolder::Check(options.OutPath); !folder) {
        std::cerr << "banneret: --out: " << folder.Error() << "\n";
        return 2;
    }
    const MapGenerationSettings settings = SettingsFrom(options, TimeSeed());
    auto generated = Make(options, settings);
    if (!generated) {
        std::cerr << "banneret: --generate-map: " << generated.Error() << "\n";
        return 1;
    }
    if (auto written = Files::WriteAtomically(options.OutPath, generated->Scene); !written) {
        std::cerr << "banneret: --out: " << written.Error() << "\n";
        return 1;
    }
    // Without --seed the seed came from the clock, so this line is where the user learns which one
    // to pass to repeat the map.
    std::cout << "banneret: wrote a " << MapGenerationSettings::SizeName(settings.Size) << " map for "
              << settings.Players << " players to " << options.OutPath << " (seed " << settings.Seed << ", start score "
              << generated->Score.Spread << ", " << generated->Rolls << " rolls)\n";
    return 0;
}

Result<void> SkirmishLauncher::Prepare(CommandLine& options, const std::string& folder) {
    const MapGenerationSettings settings = SettingsFrom(options, TimeSeed());
    auto generated = Make(options, settings);
    if (!generated) return Result<void>::Fail("--skirmish: " + generated.Error());
    std::error_code error;
    // With the error_code argument a failure is reported in error rather than thrown, and a folder
    // that already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(folder) / "Scenes", error);
    if (error)
        return Result<void>::Fail("--skirmish: the folder \"" + folder + "\" cannot be made: " + error.message());
    const std::string file = (std::filesystem::path(folder) / "Scenes" / (std::string(SCENE_NAME) + ".xml")).string();
    if (auto written = Files::WriteAtomically(file, generated->Scene); !written)
        return Result<void>::Fail("--skirmish: " + written.Error());
    // Inserted after Make has run, so the generator searched only the content folders given
    // before. The file name above and options.Scene both use SCENE_NAME and must stay the same.
    options.ContentDirs.insert(options.ContentDirs.begin(), folder);
    options.Scene = SCENE_NAME;
    // The game's random source plays from the map's seed too, so the whole skirmish is repeatable.
    options.Seed = settings.Seed;
    return Result<void>::Ok();
}
