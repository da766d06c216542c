/*
 * Prepares the process for fuzzing: Initialize makes a unique temporary folder, puts the data
 * folder inside it and registers the components, and an exit handler deletes it all. The path in
 * g_folder is the shared state: empty means not yet initialised, and WriteFile builds on it, so
 * Initialize must come first.
 */
#include "FuzzScratch.h"

#include "GameComponents.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef BANNERET_CONTENT_DIR
#define BANNERET_CONTENT_DIR "content"
#endif

namespace {
std::string g_folder;

// The error_code overload reports failure without throwing, as an exception leaving an exit
// handler would terminate the program.
void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}
}  // namespace

void FuzzScratch::Initialize() {
    if (!g_folder.empty()) return;
    // BANNERET_FUZZ_LOG=1 shows the diagnostic log (to read what an input does); it floods otherwise.
    const char* showLog = std::getenv("BANNERET_FUZZ_LOG");
    Log::SetMuted(!showLog || std::string(showLog) != "1");
    Random::Seed(1);
    std::string pattern = (std::filesystem::temp_directory_path() / "banneret-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::perror("banneret fuzz: cannot make a scratch folder");
        std::abort();
    }
    g_folder = pattern;
    std::atexit(RemoveFolder);
    Files::SetDataFolder((std::filesystem::path(g_folder) / "data").string());
    RegisterGameComponents();
}

const std::string& FuzzScratch::Folder() { return g_folder; }

std::string FuzzScratch::WriteFile(const std::string& relativePath, const char* data, std::size_t size) {
    std::filesystem::path path = std::filesystem::path(g_folder) / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    // Checked after close, which flushes: a failed open, write or flush all give the empty path.
    return out ? path.string() : std::string();
}

std::string FuzzScratch::ShippedContent() {
    // BANNERET_FUZZ_CONTENT points a built target at another copy of the content.
    const char* content = std::getenv("BANNERET_FUZZ_CONTENT");
    // A variable set to nothing counts as unset.
    return content && *content ? content : BANNERET_CONTENT_DIR;
}
