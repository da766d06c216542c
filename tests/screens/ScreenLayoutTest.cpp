// Every shipped screen template, laid out at the window sizes the game supports: every control a
// player can tap is large enough to hit with a finger at 1280 x 720, and nothing of a panel lies
// outside the window from 800 x 600 to 3840 x 2160, at the smallest, normal and largest interface.

#include "support/TestWorld.h"

#include "platform/SceneObject.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr float MIN_TOUCH_SIDE = 64.0f;  // pixels at 1280 x 720
constexpr float TOLERANCE = 0.01f;       // pixels of rounding

struct ScreenTemplate {
    std::string ResourcePath;  // "Prefabs/UI/HeroScreen"
};

std::string ResourcePathOf(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::string relative = std::filesystem::relative(file, root).replace_extension("").generic_string();
    return relative;
}

// Every template under Prefabs/UI, and every screen template a scene places ("Prefabs/UI/..."),
// each once, in name order.
std::vector<ScreenTemplate> ShippedScreenTemplates() {
    const std::filesystem::path content = BANNERET_CONTENT_DIR;
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "Prefabs" / "UI"))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            paths.insert(ResourcePathOf(entry.path(), content));
    const std::regex placed(R"(template="(Prefabs/UI/[^"]+)\")");
    if (std::filesystem::exists(content / "Scenes"))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "Scenes")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string scene = text.str();
            for (std::sregex_iterator it(scene.begin(), scene.end(), placed), end; it != end; ++it)
                paths.insert((*it)[1].str());
        }
    std::vector<ScreenTemplate> templates;
    for (const std::string& path : paths) templates.push_back({path});
    return templates;
}

// "HeroScreen/Screen/Panel/EquipButton"
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name;
    for (const SceneObject* parent = object.Parent(); parent; parent = parent->Parent())
        path = parent->Name + "/" + path;
    return path;
}

std::string SizeText(const UiRect& rect) {
    std::ostringstream text;
    text << std::lround(rect.Width) << " x " << std::lround(rect.Height) << " at (" << std::lround(rect.X) << ", "
         << std::lround(rect.Y) << ")";
    return text.str();
}

// Every widget of the template's tree, shown or hidden (a hidden panel can be shown).
std::vector<Widget*> WidgetsOf(SceneObject& root) {
    std::vector<Widget*> widgets;
    root.Visit(
        [&](SceneObject& object) {
            for (const auto& component : object.Components())
                if (auto* widget = dynamic_cast<Widget*>(component.get())) widgets.push_back(widget);
        },
        true);
    return widgets;
}

// A root stretched past the edges of whatever holds it: a frame drawn around its holder.
bool SurroundsItsHolder(const SceneObject& root) {
    const Widget* widget = root.GetComponent<Widget>();
    if (!widget || widget->AnchorMin != glm::vec2(0.0f) || widget->AnchorMax != glm::vec2(1.0f)) return false;
    return widget->OffsetMin.x < 0.0f || widget->OffsetMin.y < 0.0f || widget->OffsetMax.x > 0.0f ||
           widget->OffsetMax.y > 0.0f;
}

class ScreenLayout : public ::testing::Test {
protected:
    // The template built on its own, as the scene builds it, or, for a frame drawn around its
    // holder, around a holder of a unit panel's size in the middle of the window. Returns the
    // outermost object built; a template that cannot be built is the test's failure.
    SceneObject* Build(const ScreenTemplate& screen) {
        auto made = world->Instantiate(screen.ResourcePath, nullptr);
        if (!made) {
            ADD_FAILURE() << screen.ResourcePath << " cannot be built: " << made.Error();
            return nullptr;
        }
        if (!SurroundsItsHolder(**made)) return *made;
        world->Destroy(*made);
        world.Frames(1);
        auto holder = world->InstantiateText(R"(<Object name="Holder"><Widget AnchorMin="0.5 0.5" AnchorMax="0.5 0.5"
            OffsetMin="-85 -37" OffsetMax="85 37"/></Object>)");
        if (!holder) {
            ADD_FAILURE() << "no holder: " << holder.Error();
            return nullptr;
        }
        if (auto framed = world->Instantiate(screen.ResourcePath, *holder); !framed)
            ADD_FAILURE() << screen.ResourcePath << " cannot be built: " << framed.Error();
        return *holder;
    }

    TestWorld world;
};
}  // namespace

TEST_F(ScreenLayout, TheShippedScreenTemplatesAreFound) {
    std::set<std::string> found;
    for (const ScreenTemplate& screen : ShippedScreenTemplates()) found.insert(screen.ResourcePath);
    for (const char* expected : {"Prefabs/UI/MapScreen", "Prefabs/UI/BattleScreen", "Prefabs/UI/HeroScreen",
                                 "Prefabs/UI/ShopScreen", "Prefabs/UI/FoundItems", "Prefabs/UI/SquadPreview"})
        EXPECT_TRUE(found.count(expected)) << expected;
}

TEST_F(ScreenLayout, EveryButtonIsAtLeast64PixelsOnItsShortSideAt1280x720) {
    world->SetScreenSize({1280, 720});
    std::vector<std::string> small;
    int buttons = 0;
    for (const ScreenTemplate& screen : ShippedScreenTemplates()) {
        SceneObject* root = Build(screen);
        if (!root) continue;
        for (Widget* widget : WidgetsOf(*root)) {
            if (!dynamic_cast<Button*>(widget)) continue;
            ++buttons;
            UiRect rect = widget->ScreenRect();
            if (std::min(rect.Width, rect.Height) + TOLERANCE < MIN_TOUCH_SIDE)
                small.push_back(screen.ResourcePath + ": " + PathOf(widget->Object()) + " is " + SizeText(rect));
        }
        world->Destroy(root);
        world.Frames(1);
    }
    EXPECT_GT(buttons, 20) << "the shipped screens hold buttons";
    std::string list;
    for (const std::string& line : small) list += "\n  " + line;
    EXPECT_TRUE(small.empty()) << "buttons under " << MIN_TOUCH_SIDE << " pixels on a side at 1280 x 720:" << list;
}

TEST_F(ScreenLayout, EveryWidgetOfAPanelStaysInsideTheWindow) {
    const std::vector<glm::ivec2> sizes = {{800, 600}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    std::vector<std::string> outside;
    for (const ScreenTemplate& screen : ShippedScreenTemplates()) {
        SceneObject* root = Build(screen);
        if (!root) continue;
        for (glm::ivec2 size : sizes)
            for (float factor : {UiScaleSetting::MIN, UiScaleSetting::DEFAULT, UiScaleSetting::MAX}) {
                UiScaleSetting::SetValue(factor);
                world->SetScreenSize(size);
                for (Widget* widget : WidgetsOf(*root)) {
                    UiRect rect = widget->ScreenRect();
                    if (rect.Width <= 0.0f || rect.Height <= 0.0f) continue;  // a bar at zero, an empty row
                    bool inside = rect.X >= -TOLERANCE && rect.Y >= -TOLERANCE &&
                                  rect.X + rect.Width <= static_cast<float>(size.x) + TOLERANCE &&
                                  rect.Y + rect.Height <= static_cast<float>(size.y) + TOLERANCE;
                    if (!inside)
                        outside.push_back(screen.ResourcePath + ": " + PathOf(widget->Object()) + " is " +
                                          SizeText(rect) + " in a window of " + std::to_string(size.x) + " x " +
                                          std::to_string(size.y) + " at interface size " + std::to_string(factor));
                }
            }
        world->Destroy(root);
        world.Frames(1);
    }
    std::string list;
    for (const std::string& line : outside) list += "\n  " + line;
    EXPECT_TRUE(outside.empty()) << "widgets outside the window:" << list;
}
