/*
 * Checks the component registry against the shipped XML. One test walks the prefab and scene
 * files, gathers the component names they use and looks each up after RegisterGameComponents().
 * The other snapshots the registry around a second RegisterGameComponents() call and expects both
 * snapshots to be equal. Registration has to come before the lookups, since they only search what
 * is already in the registry.
 */
#include "GameComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/ContentNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeindex>

namespace {
namespace fs = std::filesystem;

// Every component type the shipped templates and scenes name: the elements inside an <Object>
// other than child objects, and the type part of button actions ("MainController.NextStep").
std::set<std::string> ComponentNamesInContent(int& files) {
    std::set<std::string> names;
    // A lambda cannot name itself, so it receives itself as self in order to recurse.
    auto visit = [&](auto& self, const ContentNode& node) -> void {
        for (const auto& child : node.Children) {
            // Only direct children of an Object count; elements nested deeper inside a component
            // are walked but not collected.
            if (node.Name == "Object" && child.Name != "Object") names.insert(child.Name);
            self(self, child);
        }
        // "MainController.NextStep" yields "MainController"; without a dot, find returns npos and
        // the whole text is taken.
        if (const std::string* action = node.Attribute("Action")) names.insert(action->substr(0, action->find('.')));
    };
    for (const char* folder : {"Prefabs", "Scenes"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(BANNERET_CONTENT_DIR) / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
            auto parsed = XmlDocument::ParseFile(entry.path().string());
            EXPECT_TRUE(parsed) << parsed.Error();
            if (!parsed) continue;
            ++files;
            visit(visit, *parsed);
        }
    }
    return names;
}
}  // namespace

TEST(ComponentRegistration, EveryComponentTheShippedContentNamesIsRegistered) {
    RegisterGameComponents();
    int files = 0;
    std::set<std::string> used = ComponentNamesInContent(files);
    ASSERT_GT(files, 0);
    // The content uses the engine's own types and those of every game folder.
    for (const char* name : {"Camera", "Button", "UniteProperties", "Inventory", "BattleController", "BattleView",
                             "DrawPath", "MainController", "UiTextLocalization", "ShopPanelController"})
        EXPECT_TRUE(used.count(name)) << name << " no longer found in the content; the walk above misses elements";
    // Gathers all missing names first, so one failing run lists them together.
    std::string missing;
    for (const auto& name : used)
        if (!ComponentRegistry::Find(name)) missing += " <" + name + ">";
    EXPECT_EQ(missing, "") << "named in the content but not registered by RegisterGameComponents()";
}

TEST(ComponentRegistration, ASecondRegistrationChangesNothing) {
    RegisterGameComponents();
    // Keeping each entry's address beside its type means that an entry recreated elsewhere with
    // the same type also fails the comparison.
    std::map<std::string, std::pair<const ComponentRegistry::TypeInfo*, std::type_index>> before;
    for (const auto& [name, info] : ComponentRegistry::All()) before.emplace(name, std::make_pair(&info, info.Type));
    RegisterGameComponents();
    std::map<std::string, std::pair<const ComponentRegistry::TypeInfo*, std::type_index>> after;
    for (const auto& [name, info] : ComponentRegistry::All()) after.emplace(name, std::make_pair(&info, info.Type));
    EXPECT_EQ(after, before);
}
