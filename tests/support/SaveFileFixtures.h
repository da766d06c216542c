#pragma once

#include "platform/ContentNode.h"

#include <fstream>
#include <iterator>
#include <string>

// Small helpers of the tests of save files: a file's bytes as they stand on the disk, and
// documents built in code.
namespace save_files {
// The bytes of a file; empty when it cannot be read.
inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes as they are, replacing the file (no temporary file: the tests damage saves
// with it).
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline ContentNode Element(std::string name, std::string text = {}) {
    ContentNode node;
    node.Name = std::move(name);
    node.Text = std::move(text);
    return node;
}
}  // namespace save_files
