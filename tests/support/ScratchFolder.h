#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// A new, empty folder of its own under the temporary folder ($TMPDIR, else /tmp), removed with
// everything in it when the scratch folder goes. Tests keep the files they write here, so no test
// leaves anything behind in the temporary folder.
class ScratchFolder {
public:
    // `label` starts the folder's name ("banneret-map" makes /tmp/banneret-map-Ab12Cd).
    explicit ScratchFolder(const std::string& label = "banneret-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (label + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder like " + pattern);
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // The path of `name` inside the folder; nothing is made there.
    std::string PathOf(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};
