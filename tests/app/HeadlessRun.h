#pragma once

#include "CommandLine.h"
#include "HeadlessRunner.h"

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef BANNERET_FIXTURES_DIR
#define BANNERET_FIXTURES_DIR "tests/fixtures"
#endif

// A headless run in this process with a content folder of its own (its "content" folder, searched
// by --content-dir before the fixtures), a data folder and room for reports in a scratch folder
// named scratchName; standard error is kept.
class HeadlessRun {
public:
    explicit HeadlessRun(const std::string& scratchName) : _scratch(scratchName) {
        std::filesystem::create_directories(_scratch.Path() / "content");
    }
    ~HeadlessRun() { Log::SetMuted(_wasMuted); }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Writes a file below the scratch folder ("content/Scenes/Broken.xml").
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = _scratch.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(Files::WriteAtomically(path.string(), text));
    }
    std::string PathOf(const std::string& name) const { return _scratch.PathOf(name); }

    // Parses the flags (with the folders added) and runs them; returns the exit code.
    int Run(std::vector<std::string> arguments) {
        for (const std::string& folder : {PathOf("content"), std::string(BANNERET_FIXTURES_DIR)}) {
            arguments.push_back("--content-dir");
            arguments.push_back(folder);
        }
        arguments.push_back("--data-dir");
        arguments.push_back(PathOf("data"));
        auto parsed = CommandLine::Parse(arguments);
        EXPECT_TRUE(parsed) << parsed.Error();
        if (!parsed) return -1;
        testing::internal::CaptureStderr();
        int code = HeadlessRunner::Run(*parsed);
        _errors = testing::internal::GetCapturedStderr();
        return code;
    }
    const std::string& Errors() const { return _errors; }

private:
    bool _wasMuted = Log::Muted();
    ScratchFolder _scratch;
    TestDataFolder _dataFolder{_scratch.PathOf("data")};  // back to the tests' own when done
    std::string _errors;
};
