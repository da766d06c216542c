#pragma once

#include <string>

// Points the game's data folder (saves and settings) at `folder` for as long as this object lives,
// then back at the test program's own data folder.
//
// The test program's data folder is a scratch folder made when the program starts and removed when
// it ends: tests that set no data folder of their own use it, never the developer's, and whatever a
// test writes after its own folder is gone lands there rather than bringing the removed folder back.
class TestDataFolder {
public:
    explicit TestDataFolder(const std::string& folder);
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    static const std::string& ProgramFolder();
};
