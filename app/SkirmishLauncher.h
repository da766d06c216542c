#pragma once

#include "CommandLine.h"

#include "skirmish/MapGenerationSettings.h"

#include "platform/Result.h"

#include <cstdint>
#include <string>

// The command line's generated maps: --generate-map writes one, --skirmish makes one and lets the
// run open it like a shipped mission.
class SkirmishLauncher {
public:
    static constexpr const char* SCENE_NAME = "Skirmish";

    // The generator's settings from the options; the seed is --seed, or `fallbackSeed`.
    static MapGenerationSettings SettingsFrom(const CommandLine& options, std::uint64_t fallbackSeed);
    // --generate-map: writes the scene to --out. Returns the exit code: 0 written, 1 no map could
    // be made or the file not written, 2 the file's folder does not exist.
    static int GenerateMap(const CommandLine& options);
    // --skirmish: generates the map into a content folder of its own in `folder`, and turns the
    // options into a run of that scene (the folder first among the content folders).
    static Result<void> Prepare(CommandLine& options, const std::string& folder);
};
