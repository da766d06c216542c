/*
 * Turns the given content folders and the places of the shipped content into one ordered list of
 * roots. ShippedCandidates only assembles paths; the two-argument Roots tests them on disk. The
 * one-argument Roots feeds it the running program's folder and the shared data folders.
 */
#include "ContentSearch.h"

#include "platform/Files.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> ContentSearch::ShippedCandidates(const std::string& programFolder,
                                                          const std::vector<std::string>& dataFolders) {
    std::vector<std::string> candidates;
    if (!programFolder.empty()) {
        fs::path program(programFolder);
        // parent_path works on the text alone: /usr/games leads to /usr/share/banneret/content,
        // but with a trailing slash the parent would be /usr/games itself.
        candidates.push_back((program.parent_path() / "share" / "banneret" / "content").string());
        candidates.push_back((program.parent_path() / "share" / "games" / "banneret" / "content").string());
        candidates.push_back((program / "content").string());
    }
    for (const auto& folder : dataFolders) candidates.push_back((fs::path(folder) / "banneret" / "content").string());
    return candidates;
}

Result<std::vector<std::string>> ContentSearch::Roots(const std::vector<std::string>& contentDirs,
                                                      const std::vector<std::string>& candidates) {
    using R = Result<std::vector<std::string>>;
    std::vector<std::string> roots = contentDirs;
    for (const auto& candidate : candidates) {
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as absent instead of
        // throwing.
        if (fs::is_directory(candidate, error)) {
            roots.push_back(candidate);
            return R::Ok(roots);
        }
    }
    // Without shipped content the given folders are returned as they are, with no test that they
    // exist.
    if (!roots.empty()) return R::Ok(roots);
    std::string message = "the game's content was not found; searched:";
    for (const auto& candidate : candidates) message += "\n  " + candidate;
    message += "\nInstall the game, or give its content folder with --content-dir DIR.";
    return R::Fail(message);
}

Result<std::vector<std::string>> ContentSearch::Roots(const std::vector<std::string>& contentDirs) {
    return Roots(contentDirs, ShippedCandidates(Files::ExecutableFolder(), Files::SharedDataFolders()));
}
