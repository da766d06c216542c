#pragma once

#include <map>
#include <string>

// The settings store: text values under string keys, kept in "settings.txt" of the settings
// folder and written through on every change, so they survive restarts.
class Settings {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    // Forgets what was read so the next call reads the file again (tests, a changed data folder).
    static void Reload();
    // Counts every change of the store (a write, a deletion, a reload), so readers may cache a value
    // and read it again only when the count moves. Starts at 1.
    static unsigned Changes();

private:
    static std::map<std::string, std::string>& Values();
    static void Save();
};
