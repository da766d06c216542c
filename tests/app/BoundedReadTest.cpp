#include "InputScript.h"
#include "localization/LocalizationFixture.h"

#include "platform/ContentNode.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {
class BoundedRead : public LocalizationFixture {};

// A file of `size` bytes that takes no room on the disk.
void MakeSparse(const std::string& path, std::uintmax_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    { std::ofstream(path, std::ios::binary) << "<"; }
    std::filesystem::resize_file(path, size);
}
}  // namespace

// Every kind of file the game reads has its limit: one byte over it is refused with the file's name,
// its size and the limit, before it is read; a device is refused as not a regular file.
TEST_F(BoundedRead, AFileOverTheLimitOfItsKindOrNotARegularFileIsRefused) {
    // Each reader returns its refusal (an error, or the warning it logs).
    const std::string settings = PathOf("data/settings.txt");
    struct Reader {
        const char* Kind;
        Files::ReadLimit Limit;
        std::function<std::string(const std::string&)> Read;
    };
    auto logged = [](const std::function<void()>& read) {
        LogRecorder log;
        read();
        std::string lines;
        for (const std::string& line : log.Lines()) lines += line + "\n";
        return lines;
    };
    const Reader readers[] = {
        {"scene or template", Files::CONTENT_FILE,
         [](const std::string& path) { return XmlDocument::ParseFile(path).Error(); }},
        {"language file", Files::LANGUAGE_FILE,
         [&](const std::string& path) { return logged([&] { Texts().Init(path); }); }},
        {"input script", Files::INPUT_SCRIPT, [](const std::string& path) { return InputScript::Load(path).Error(); }},
        {"settings file", Files::SETTINGS_FILE,
         [&](const std::string&) {
             return logged([] {
                 Settings::Reload();
                 (void)Settings::GetString("Lang");
             });
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.Kind);
        std::string path = reader.Kind == std::string("settings file") ? settings : PathOf("big.file");
        MakeSparse(path, reader.Limit.Bytes + 1);
        std::string refusal = reader.Read(path);
        EXPECT_NE(refusal.find(path + ": " + std::to_string(reader.Limit.Bytes + 1) + " bytes, over the limit of " +
                               std::to_string(reader.Limit.Bytes) + " bytes for " + reader.Limit.Kind),
                  std::string::npos)
            << refusal;
        std::filesystem::remove(path);
    }
    // A device is never read (from /dev/zero a read would not end), nor is a folder.
    for (const std::string path : {"/dev/zero", "/dev/null"}) {
        auto script = InputScript::Load(path);
        ASSERT_FALSE(script) << path;
        EXPECT_EQ(script.Error(), path + ": is not a regular file (a device, pipe or socket)");
        EXPECT_EQ(XmlDocument::ParseFile(path).Error(), path + ": is not a regular file (a device, pipe or socket)");
    }
    EXPECT_EQ(Files::ReadText(PathOf("data")).Error(), PathOf("data") + ": is a folder, not a file");
}

// At the limit a file is read whole, and the limits are far above the largest shipped file.
TEST_F(BoundedRead, AFileAtTheLimitIsReadWhole) {
    const std::string text = "1 key Escape\n2 shot a.png\n";
    const Files::ReadLimit tight{text.size(), "a test file"};
    std::string path = WriteFile("exact.input", text);
    auto read = Files::ReadText(path, tight);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(*read, text);
    auto over = Files::ReadText(WriteFile("over.input", text + "#"), tight);
    ASSERT_FALSE(over);
    EXPECT_NE(over.Error().find("over the limit of " + std::to_string(text.size()) + " bytes for a test file"),
              std::string::npos);
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BANNERET_CONTENT_DIR))
        if (entry.is_regular_file()) largest = std::max(largest, entry.file_size());
    ASSERT_GT(largest, 0u);
    EXPECT_LT(largest * 100, Files::LANGUAGE_FILE.Bytes);
    EXPECT_LT(largest * 100, Files::CONTENT_FILE.Bytes);
}
