/*
 * Keeps the settings as one map in memory, filled from the file on first use and written back
 * whole after a change. Values() does the lazy load and Save() the write; neither takes the lock,
 * so callers must hold it. The integer calls go through the string calls and take the lock there.
 * Reload only marks the map as stale, and the next call that needs it reads the file again.
 */
#include "platform/Settings.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <atomic>
#include <mutex>
#include <sstream>

namespace {
bool g_loaded = false;
// Atomic, so Changes() can be polled without taking the lock.
std::atomic<unsigned> g_changes{1};
// Battles on worker threads read the store too: every public call that reads or writes it holds this.
std::recursive_mutex g_lock;
const char* FILE_NAME = "settings.txt";

// One "key=value" a line; '\\', '\n' and '=' in keys and values are escaped.
std::string Escape(const std::string& text) {
    // With '=' and line ends escaped, the first raw '=' of a line is the separator: the key a=b is
    // stored as a\eb.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '=')
            out += "\\e";
        else
            out += c;
    }
    return out;
}
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end of the text has nothing to escape and is kept as it stands.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next == 'e' ? '=' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

std::map<std::string, std::string>& Settings::Values() {
    static std::map<std::string, std::string> values;
    if (!g_loaded) {
        // Set before the read, so a missing or unreadable file leaves an empty store and is not
        // tried again until Reload.
        g_loaded = true;
        values.clear();
        const std::string& folder = Files::ConfigFolder();
        std::string path = folder.empty() ? "" : Files::Join(folder, FILE_NAME);
        if (!path.empty() && Files::Exists(path)) {
            auto text = Files::ReadText(path, Files::SETTINGS_FILE);
            if (!text) {
                Log::Warning("settings: " + text.Error());
            } else {
                std::istringstream in(*text);
                std::string line;
                while (std::getline(in, line)) {
                    if (!line.empty() && line.back() == '\r') line.pop_back();  // a file written with CRLF ends
                    std::size_t split = line.find('=');
                    if (split == std::string::npos) continue;  // a damaged line is skipped
                    values[Unescape(line.substr(0, split))] = Unescape(line.substr(split + 1));
                }
            }
        }
    }
    return values;
}

void Settings::Save() {
    std::string text;
    for (const auto& [key, value] : Values()) text += Escape(key) + "=" + Escape(value) + "\n";
    const std::string& folder = Files::ConfigFolder();
    if (folder.empty()) return;  // no settings folder this run (said once when it was looked up)
    auto written = Files::WriteAtomically(Files::Join(folder, FILE_NAME), text);
    if (!written) Log::Warning("settings: " + written.Error());
}

bool Settings::HasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    return Values().count(key) != 0;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    auto& values = Values();
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

int Settings::GetInt(const std::string& key, int fallback) {
    // An empty stored value counts as missing here, though HasKey reports it as present.
    std::string text = GetString(key, "");
    if (text.empty()) return fallback;
    try {
        std::size_t used = 0;
        int value = std::stoi(text, &used);
        // The whole text must be a number: "12abc" uses 2 of 5 characters and gives the fallback.
        // Text with no number, or one past the int range, throws and ends there too.
        return used == text.size() ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

void Settings::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    Values()[key] = value;
    // Counted even when the new value equals the old one.
    ++g_changes;
    Save();
}

void Settings::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void Settings::DeleteKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    // Deleting an absent key neither moves the count nor writes the file.
    if (Values().erase(key)) {
        ++g_changes;
        Save();
    }
}

void Settings::Reload() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    // The old entries stay in the map until the next Values() call clears them.
    g_loaded = false;
    ++g_changes;
}

unsigned Settings::Changes() { return g_changes.load(); }
