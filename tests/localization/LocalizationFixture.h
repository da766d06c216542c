#pragma once

#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

#include "localization/AudioManager.h"
#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Files.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A headless world with an empty settings store in a folder of its own, and a place for
// language files written by the test.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_folder.Path() / "data");
        Files::SetDataFolder(_folder.PathOf("data"));
        Settings::Reload();
    }
    void TearDown() override {
        Settings::Reload();  // later tests find an empty store, not this test's values
    }

    // Writes a file under the test's folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::path path = _folder.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string PathOf(const std::string& name) const { return _folder.PathOf(name); }

    // The program's managers; a test that finds none fails there.
    static LanguagesController& Texts() { return Existing(Singleton<LanguagesController>::Instance()); }
    static AudioManager& Audio() { return Existing(Singleton<AudioManager>::Instance()); }

private:
    // Made before the world and removed after it, with whatever the world wrote on its way out.
    ScratchFolder _folder{"banneret-localization"};

protected:
    TestWorld World;

private:
    template <class T>
    static T& Existing(T* manager) {
        if (!manager) throw std::runtime_error(std::string("no ") + T::TYPE_NAME);
        return *manager;
    }
};
