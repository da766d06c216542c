/*
 * Judges only the parent part of a path; the file itself is never looked at.
 */
#include "OutputFolder.h"

#include <filesystem>
#include <system_error>

Result<void> OutputFolder::Check(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) return Result<void>::Ok();
    std::error_code error;
    // Given an error_code, a failed lookup yields false instead of throwing, so it ends in the
    // same message.
    if (!std::filesystem::is_directory(folder, error))
        return Result<void>::Fail("\"" + file + "\": the folder \"" + folder.string() + "\" does not exist");
    return Result<void>::Ok();
}
