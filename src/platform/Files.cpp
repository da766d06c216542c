#include "platform/Files.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {
struct Folders {
    std::string Data;
    std::string Config;
    std::string State;
    std::string Cache;
    bool DataKnown = false;  // the folder was worked out (an empty one: there is none)
    bool ConfigKnown = false;
    bool StateKnown = false;
    bool CacheKnown = false;
    bool Overridden = false;
    std::set<std::string> Unwritable;  // folders already reported as impossible to create
};
Folders& State() {
    static Folders folders;
    return folders;
}

// Creates a folder the game keeps its files in. A folder that cannot be created is reported
// once; what is later written there fails and says so itself.
void EnsureFolder(Folders& folders, const std::string& folder) {
    auto created = Files::CreateFolder(folder);
    // insert().second is true only the first time a path goes in, which keeps the warning from
    // repeating on every DataFolder or ConfigFolder call.
    if (!created && folders.Unwritable.insert(folder).second)
        Log::Warning("files: the folder cannot be created: " + created.Error());
}
}  // namespace

Result<std::string> Files::ReadText(const std::string& path, ReadLimit limit) {
    using R = Result<std::string>;
    // Opened without waiting, so a pipe with no writer does not hold the game; then refused.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return R::Fail(path + ": cannot be opened");
    struct Closer {
        int Descriptor;
        ~Closer() { close(Descriptor); }
    } closer{descriptor};
    struct stat info {};
    if (fstat(descriptor, &info) != 0) return R::Fail(path + ": cannot be read");
    if (S_ISDIR(info.st_mode)) return R::Fail(path + ": is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return R::Fail(path + ": is not a regular file (a device, pipe or socket)");
    auto tooLarge = [&](const std::string& size) {
        return R::Fail(path + ": " + size + " bytes, over the limit of " + std::to_string(limit.Bytes) + " bytes for " +
                       limit.Kind);
    };
    if (static_cast<std::uintmax_t>(info.st_size) > limit.Bytes) return tooLarge(std::to_string(info.st_size));
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // A file that grows while it is read is read up to one byte past the limit, which refuses it.
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > limit.Bytes) return tooLarge("more than " + std::to_string(limit.Bytes));
            text.resize(std::min(limit.Bytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        ssize_t got = read(descriptor, text.data() + filled, text.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return R::Fail(path + ": cannot be read");
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    if (filled > limit.Bytes) return tooLarge("more than " + std::to_string(limit.Bytes));
    return R::Ok(std::move(text));
}

Result<std::vector<std::uint8_t>> Files::ReadBytes(const std::string& path, ReadLimit limit) {
    Result<std::string> text = ReadText(path, limit);
    if (!text) return Result<std::vector<std::uint8_t>>::Fail(text.Error());
    return Result<std::vector<std::uint8_t>>::Ok(std::vector<std::uint8_t>(text->begin(), text->end()));
}

Result<void> Files::MayWrite(const std::string& path) {
    using R = Result<void>;
    if (path.empty()) return R::Fail("no file name was given");
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return R::Fail("\"" + path + "\" is a folder, not a file");
        if (!fs::is_regular_file(status))
            return R::Fail("\"" + path + "\" is not a regular file (a device, pipe or socket); it is never replaced");
    }
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    fs::file_status folderStatus = fs::status(folder, error);
    if (!fs::exists(folderStatus))
        return R::Fail("\"" + path + "\": the folder \"" + folder.string() + "\" does not exist");
    if (!fs::is_directory(folderStatus))
        return R::Fail("\"" + path + "\": \"" + folder.string() + "\" is not a folder");
    // The file is written beside itself and renamed into place, so the folder must take new files.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return R::Fail("\"" + path + "\": the folder \"" + folder.string() + "\" cannot be written");
    return R::Ok();
}

Result<void> Files::WriteAtomically(const std::string& path, const std::string& content) {
    // The new text goes to a hidden temporary file beside the target (same folder, so the rename
    // cannot cross file systems), is forced to the disk, and only then takes the target's name;
    // the folder is forced too, so that the rename itself survives a power cut. Until the rename
    // the old file stays whole, and a write that fails removes its temporary file.
    static std::atomic<unsigned> written{0};
    auto reason = [](const std::string& what, int number) {
        return what + " (" + std::strerror(number) + ")" + (number == ENOSPC ? ": the disk is full" : "");
    };
    std::error_code error;
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(folder, error);
    // A device, fifo or folder at the target is never replaced (the temporary file is made anew,
    // O_EXCL, so nothing can stand in its place).
    if (auto allowed = MayWrite(path); !allowed) return allowed;
    std::string name = target.filename().string();
    if (name.empty()) return Result<void>::Fail(path + ": names no file");
    // Long names are cut so that the temporary name stays within the file system's 255 bytes.
    std::string stem = "." + name.substr(0, 200) + "." + std::to_string(getpid()) + "-";
    std::string temporary;
    int file = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        temporary = (folder / (stem + std::to_string(written.fetch_add(1)) + ".tmp")).string();
        file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        openError = file < 0 ? errno : 0;
        if (file < 0 && openError != EEXIST) break;
    }
    if (file < 0)
        return Result<void>::Fail(
            reason(path + ": cannot be written: no temporary file can be made beside it", openError));
    auto giveUp = [&](const std::string& what, int number) {
        if (file >= 0) close(file);
        unlink(temporary.c_str());
        return Result<void>::Fail(reason(path + ": " + what + ", the file there is left as it was", number));
    };
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t done = write(file, data, left);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return giveUp("cannot be written", done < 0 ? errno : ENOSPC);
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    if (fsync(file) != 0) return giveUp("cannot be written to the disk", errno);
    int closed = close(file);
    file = -1;
    if (closed != 0) return giveUp("cannot be written to the disk", errno);
    if (rename(temporary.c_str(), path.c_str()) != 0) return giveUp("cannot be replaced", errno);
    int folderHandle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle >= 0) {
        // The file is in place; a folder that cannot be forced only leaves the rename less sure.
        if (fsync(folderHandle) != 0 && errno != EINVAL)
            Log::Warning(reason("files: the folder of " + path + " cannot be written to the disk", errno));
        close(folderHandle);
    }
    return Result<void>::Ok();
}

bool Files::Exists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

Result<void> Files::CreateFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // An error does not count when the folder is there anyway, for example because another process
    // made it in the meantime.
    if (error && !fs::is_directory(path)) return Result<void>::Fail(path + ": " + error.message());
    return Result<void>::Ok();
}

Result<void> Files::Delete(const std::string& path) {
    std::error_code error;
    // remove returns false without an error when nothing has this path, so deleting a missing file
    // is reported as a failure.
    if (!fs::remove(path, error) || error) return Result<void>::Fail(path + ": cannot be deleted");
    return Result<void>::Ok();
}

std::vector<Files::Entry> Files::List(const std::string& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (!item.is_regular_file(error)) continue;
        Entry entry;
        entry.Path = item.path().string();
        auto written = item.last_write_time(error);
        // The file clock may count from a different epoch than the system clock, so the time is
        // converted before it is cut down to whole seconds.
        auto system = std::chrono::file_clock::to_sys(written);
        entry.LastWriteSeconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
        entries.push_back(entry);
    }
    // A directory is read in no fixed order. Sorting by path makes the result repeatable; the
    // comparison is by byte, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Path < b.Path; });
    return entries;
}

std::string Files::Join(const std::string& folder, const std::string& name) {
    // An absolute name replaces the folder: "/a" and "b" give "/a/b", but "/a" and "/b" give "/b".
    return (fs::path(folder) / name).string();
}

std::string Files::UserFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && fs::path(value).is_absolute()) return (fs::path(value) / "banneret").string();
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) return (fs::path(home) / fallbackUnderHome / "banneret").string();
    return {};
}

namespace {
// The user folder, or the data folder given with --data-dir. Without one the game runs without
// these files and says so once, rather than writing into whatever folder it was started from.
const std::string& UserFolderOf(std::string& folder, bool& known, const char* variable, const char* fallback,
                                const char* what) {
    Folders& folders = State();
    if (!known) {
        known = true;
        folder = folders.Overridden ? folders.Data : Files::UserFolder(variable, fallback);
        if (folder.empty())
            Log::Warning(std::string("files: neither $") + variable +
                         " nor $HOME names a folder, so this run keeps no " + what + " (give one with --data-dir DIR)");
    }
    if (!folder.empty()) EnsureFolder(folders, folder);
    return folder;
}
}  // namespace

const std::string& Files::DataFolder() {
    Folders& folders = State();
    return UserFolderOf(folders.Data, folders.DataKnown, "XDG_DATA_HOME", ".local/share", "saves");
}

const std::string& Files::StateFolder() {
    Folders& folders = State();
    return UserFolderOf(folders.State, folders.StateKnown, "XDG_STATE_HOME", ".local/state", "log file");
}

void Files::SetDataFolder(const std::string& folder) {
    Folders& folders = State();
    folders.Data = folders.Config = folders.State = folder;
    folders.DataKnown = folders.ConfigKnown = folders.StateKnown = true;
    folders.Overridden = true;
    folders.CacheKnown = false;  // worked out afresh: inside the new data folder
}

const std::string& Files::ConfigFolder() {
    Folders& folders = State();
    return UserFolderOf(folders.Config, folders.ConfigKnown, "XDG_CONFIG_HOME", ".config", "settings");
}

const std::string& Files::CacheFolder() {
    Folders& folders = State();
    if (!folders.CacheKnown) {
        folders.CacheKnown = true;
        // Without one the game only rebuilds what it would have read: nothing to warn about.
        if (folders.Overridden)
            folders.Cache = folders.Data.empty() ? std::string() : Join(folders.Data, "cache");
        else
            folders.Cache = UserFolder("XDG_CACHE_HOME", ".cache");
    }
    if (!folders.Cache.empty()) EnsureFolder(folders, folders.Cache);
    return folders.Cache;
}

std::string Files::ExecutableFolder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return {};
    return program.parent_path().string();
}

std::vector<std::string> Files::SharedDataFolders() {
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over in favour of HOME here, while HomeBased accepts it. The
    // folders returned are the bare roots, without "/banneret".
    if (dataHome && fs::path(dataHome).is_absolute()) {
        folders.push_back(dataHome);
    } else {
        const char* home = std::getenv("HOME");
        if (home && fs::path(home).is_absolute()) folders.push_back(std::string(home) + "/.local/share");
    }
    const char* listed = std::getenv("XDG_DATA_DIRS");
    std::string list = listed && *listed ? listed : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        // find gives npos after the last colon, and min turns that into the end of the list. For
        // "/a:/b" the parts are [0,2) and [3,5); start then becomes 6 and the loop ends. Empty
        // parts are not absolute, so they drop out.
        std::size_t end = std::min(list.find(':', start), list.size());
        std::string folder = list.substr(start, end - start);
        if (fs::path(folder).is_absolute()) folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}
