// Reads every template, scene and language file of the content folders, builds each one in a
// headless world and reports every problem with file, line and field. Exits 1 when it reports
// any (a folder that is not one included).
//   content_check [CONTENT_DIR ...]   (default: the shipped content, found as the game finds it)
// The folders given are checked as the game plays with them given as --content-dir: the
// templates, pictures and language files they name are searched in them, in the order given,
// then in the shipped content.

#include "ContentSearch.h"
#include "GameComponents.h"

#include "missions/MissionCheck.h"

#include "platform/ContentNode.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/UniteProperties.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Every career stage of the scene's races names a unit template whose units carry that path as
// their MainUnitePrefabPath (else they would never find their stage and level as if outside any
// career); two stages of one race with one path are reported by the race itself.
void CheckCareerStages(World& world, std::vector<std::string>& lines) {
    for (RaceOfUnites* race : world.FindAll<RaceOfUnites>()) {
        for (const auto& [path, ref] : race->AllCareerUniteStages()) {
            const CareerUniteStage* stage = ref.Get();
            if (!stage) continue;
            const std::string where =
                "race \"" + race->Object().Name + "\", career stage \"" + stage->Object().Name + "\": ";
            auto built = world.Instantiate(path, nullptr);
            if (!built) {
                lines.push_back(where + "unit template \"" + path + "\": " + built.Error());
                continue;
            }
            const UniteProperties* unit = (*built)->GetComponent<UniteProperties>();
            if (!unit)
                lines.push_back(where + "\"" + path + "\" is not a unit");
            else if (unit->MainUnitePrefabPath != path)
                lines.push_back(where + "the units of \"" + path + "\" have MainUnitePrefabPath \"" +
                                unit->MainUnitePrefabPath + "\"");
            (*built)->SetActive(false);
            world.Destroy(*built);
        }
    }
}

int Check(const std::string& root, const std::vector<std::string>& roots) {
    int problems = 0;
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".xml") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    if (error) {
        std::cerr << root << ": " << error.message() << "\n";
        return 1;
    }
    for (const auto& file : files) {
        std::string relative = fs::relative(file, root).replace_extension("").generic_string();
        const bool language = relative.rfind("Languages/", 0) == 0;
        auto parsed = XmlDocument::ParseFile(file.string(), language ? Files::LANGUAGE_FILE : Files::CONTENT_FILE);
        if (!parsed) {
            std::cerr << parsed.Error() << "\n";
            ++problems;
            continue;
        }
        std::vector<std::string> lines;
        int id = Log::AddListener([&](Log::Levels level, const std::string& line) {
            if (level != Log::Levels::Info) lines.push_back(line);
        });
        {
            WorldOptions options;
            options.ContentRoots = roots;
            World world(options);
            const std::string& kind = parsed->Name;
            if (kind == "Scene") {
                auto loaded = world.LoadScene(fs::path(relative).filename().string());
                if (relative.rfind("Scenes/", 0) != 0) lines.push_back(file.string() + ": scenes belong in Scenes/");
                if (!loaded) lines.push_back(loaded.Error());
                // What the scene's objectives, triggers and dialogs name, as loaded.
                for (std::string& fault : MissionCheck::Faults(world)) lines.push_back(std::move(fault));
                // A few frames run every component's start-up on the real scene.
                for (int frame = 0; frame < 3; ++frame) world.Frame(1.0 / 30.0);
                CheckCareerStages(world, lines);
            } else if (kind == "Template") {
                auto built = world.Instantiate(relative, nullptr);
                if (!built) lines.push_back(built.Error());
            } else if (language) {
                std::set<std::string> keys;
                std::function<void(const ContentNode&)> visit = [&](const ContentNode& node) {
                    if (node.Name == "l") {
                        const std::string* key = node.Attribute("id");
                        if (!key)
                            lines.push_back(node.Where() + ": an <l> entry without id");
                        else if (!keys.insert(*key).second)
                            lines.push_back(node.Where() + ": key \"" + *key + "\" twice");
                    }
                    for (const auto& child : node.Children) visit(child);
                };
                visit(*parsed);
            } else {
                lines.push_back(file.string() + ": not a template, scene or language file (<" + kind + ">)");
            }
        }
        Log::RemoveListener(id);
        for (const auto& line : lines) std::cerr << line << "\n";
        problems += static_cast<int>(lines.size());
    }
    std::cout << root << ": " << files.size() << " files checked, " << problems << " problems\n";
    return problems;
}
}  // namespace

int main(int argc, char** argv) {
    // The check reads content only: never the player's settings, saves or log folders, and it
    // makes none of them.
    Files::SetDataFolder("");
    // The folders to check; each is read as the game reads it given with --content-dir, so the
    // shipped content is searched after it (an overlay folder names the shipped templates).
    std::vector<std::string> checked(argv + 1, argv + argc);
    for (const auto& folder : checked)
        if (!fs::is_directory(folder)) {
            std::cerr << folder << ": not a folder\n";
            return 1;
        }
    auto roots = ContentSearch::Roots(checked);
    if (!roots) {
        std::cerr << "content_check: " << roots.Error() << "\n";
        return 1;
    }
    if (checked.empty()) checked = *roots;
    Log::SetMuted(true);
    RegisterGameComponents();
    int problems = 0;
    for (const auto& root : checked) problems += Check(root, *roots);
    return problems == 0 ? 0 : 1;
}
