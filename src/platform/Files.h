#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Files of the player's persistent data folder and the shipped read-only data.
class Files {
public:
    // The largest file of a kind the game reads: far above any real file of the kind, well below
    // what would exhaust the memory once the file is parsed.
    struct ReadLimit {
        std::size_t Bytes;
        const char* Kind;  // for the refusal: "... over the limit of N bytes for <Kind>"
    };
    static constexpr ReadLimit CONTENT_FILE{64u << 20, "a scene or template"};
    static constexpr ReadLimit LANGUAGE_FILE{32u << 20, "a language file"};
    static constexpr ReadLimit SETTINGS_FILE{1u << 20, "a settings file"};
    static constexpr ReadLimit INPUT_SCRIPT{4u << 20, "an input script"};
    static constexpr ReadLimit ANY_FILE{256u << 20, "a file"};

    // The whole of a regular file of at most limit.Bytes; a device, pipe or folder is refused (it
    // is not even opened for long: nothing waits on a pipe), as is a larger file, with its name,
    // size and the limit.
    static Result<std::string> ReadText(const std::string& path, ReadLimit limit = ANY_FILE);
    static Result<std::vector<std::uint8_t>> ReadBytes(const std::string& path, ReadLimit limit = ANY_FILE);
    // Writes through a temporary file that is forced to the disk and renamed over the old one,
    // so a crash never leaves half a file: the target holds the old text or the new, whole. The
    // temporary file is hidden (".<name>.<pid>-<n>.tmp" in the target's folder); one that a killed
    // run left behind is never taken for the target. On a failure (a full disk among them) the
    // old file is left as it was, the temporary file is removed and the reason names the cause.
    static Result<void> WriteAtomically(const std::string& path, const std::string& content);
    // Whether the game may write `path`: an existing regular file (which is replaced) or a new name
    // in a folder that exists and can be written. A device, fifo, socket or folder is refused, as is
    // a link to one, so an output never replaces what it should not. Every output asks this before
    // its run starts and again as it writes.
    static Result<void> MayWrite(const std::string& path);
    static bool Exists(const std::string& path);
    static Result<void> CreateFolder(const std::string& path);
    static Result<void> Delete(const std::string& path);
    struct Entry {
        std::string Path;
        std::int64_t LastWriteSeconds = 0;  // seconds since the epoch
    };
    // Regular files directly inside the folder, sorted by name; empty when the folder is missing.
    static std::vector<Entry> List(const std::string& folder);
    static std::string Join(const std::string& folder, const std::string& name);

    // The persistent data folder: --data-dir when given, else $XDG_DATA_HOME/banneret or
    // ~/.local/share/banneret. Created on first use. Empty (said once in the log) when neither
    // names an absolute folder: the game then writes nothing, never into the current folder.
    static const std::string& DataFolder();
    static void SetDataFolder(const std::string& folder);
    // The settings folder: the data folder when --data-dir was given, else $XDG_CONFIG_HOME/banneret
    // or ~/.config/banneret; empty as DataFolder.
    static const std::string& ConfigFolder();
    // The folder of the log file of the last runs: the data folder when --data-dir was given, else
    // $XDG_STATE_HOME/banneret or ~/.local/state/banneret; empty as DataFolder.
    static const std::string& StateFolder();
    // The folder of files the game rebuilds when they are missing (the navigation meshes of the
    // scenes): a "cache" folder inside the data folder when --data-dir was given, else
    // $XDG_CACHE_HOME/banneret or ~/.cache/banneret; empty as DataFolder.
    static const std::string& CacheFolder();
    // <$variable>/banneret when the variable names an absolute folder (a relative one is ignored,
    // as the XDG rules ask), else <$HOME>/<fallbackUnderHome>/banneret when HOME is absolute, else
    // empty.
    static std::string UserFolder(const char* variable, const char* fallbackUnderHome);

    // The folder of the running program, read from /proc/self/exe with links resolved; empty
    // when it cannot be read.
    static std::string ExecutableFolder();
    // The folders of shared data, most important first: $XDG_DATA_HOME (default ~/.local/share),
    // then each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative entries
    // are left out, as the XDG rules ask.
    static std::vector<std::string> SharedDataFolders();
};
