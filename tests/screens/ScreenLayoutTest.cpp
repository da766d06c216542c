// Every shipped screen template, laid out at the window sizes the game supports: every control a
// player can tap is large enough to hit with a finger at 1280 x 720, and nothing of a panel lies
// outside the window from 800 x 600 to 3840 x 2160, at the smallest, normal and largest interface.

#include "support/TestWorld.h"

#include "platform/SceneObject.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"
#include "screens/UserConsole.h"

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

namespace {
std::string SizeName(glm::ivec2 size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.X + TOLERANCE < b.X + b.Width && b.X + TOLERANCE < a.X + a.Width && a.Y + TOLERANCE < b.Y + b.Height &&
           b.Y + TOLERANCE < a.Y + a.Height;
}

// The widget of the object at the path below the root ("Screen/Panel/Title"), or none.
Widget* WidgetAt(SceneObject& root, const std::string& path) {
    SceneObject* at = &root;
    for (std::size_t start = 0; at && start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        at = at->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    return at ? at->GetComponent<Widget>() : nullptr;
}

// A full-window dim that holds a screen: the panels on it are the screen.
bool IsFullWindowDim(const Widget& widget) {
    return widget.AnchorMin == glm::vec2(0.0f) && widget.AnchorMax == glm::vec2(1.0f) &&
           widget.OffsetMin == glm::vec2(0.0f) && widget.OffsetMax == glm::vec2(0.0f);
}
}  // namespace

// No text of any screen is drawn under 12 pixels, at the smallest window and interface size too.
TEST_F(ScreenLayout, EveryTextIsDrawnAtTwelvePixelsAtLeast) {
    std::vector<std::string> small;
    for (const ScreenTemplate& screen : ShippedScreenTemplates()) {
        SceneObject* root = Build(screen);
        if (!root) continue;
        for (glm::ivec2 size : {glm::ivec2{800, 600}, glm::ivec2{1280, 720}})
            for (float factor : {UiScaleSetting::MIN, UiScaleSetting::DEFAULT}) {
                UiScaleSetting::SetValue(factor);
                world->SetScreenSize(size);
                for (Widget* widget : WidgetsOf(*root)) {
                    auto* text = dynamic_cast<Text*>(widget);
                    if (!text) continue;
                    if (text->Value.empty()) text->Value = "Ag";  // what the game fills in later
                    UiDrawList list;
                    text->Paint(list);
                    for (const UiDrawCommand& command : list.Commands)
                        if (command.Kind == UiDrawCommand::Kinds::Text &&
                            command.FontSize + TOLERANCE < UiDrawCommand::MIN_FONT_PIXELS)
                            small.push_back(screen.ResourcePath + ": " + PathOf(widget->Object()) + " at " +
                                            std::to_string(command.FontSize) + " px in " + SizeName(size) +
                                            " at interface size " + std::to_string(factor));
                }
            }
        UiScaleSetting::SetValue(UiScaleSetting::DEFAULT);
        world->Destroy(root);
        world.Frames(1);
    }
    std::string list;
    for (const std::string& line : small) list += "\n  " + line;
    EXPECT_TRUE(small.empty()) << "texts under 12 pixels:" << list;
}

// Every squad grid a player sees stands as the squad does in battle: the front line on the right.
TEST_F(ScreenLayout, EverySquadGridHasItsFrontLineOnTheRight) {
    struct Grid {
        const char* Template;
        const char* Path;  // the grid's object below the template's root
    };
    const Grid grids[] = {
        {"Prefabs/UI/SquadPreview", "Screen/Panel/Grid"},
        {"Prefabs/UI/HeroScreen", "Screen/Panel/Squad"},
        {"Prefabs/UI/CastleScreen", "Screen/Panel/HeroGrid"},
        {"Prefabs/UI/CastleScreen", "Screen/Panel/GarrisonGrid"},
    };
    world->SetScreenSize({1280, 720});
    for (const Grid& grid : grids) {
        SCOPED_TRACE(std::string(grid.Template) + " " + grid.Path);
        auto made = world->Instantiate(grid.Template, nullptr);
        ASSERT_TRUE(made) << made.Error();
        Widget* holder = WidgetAt(**made, grid.Path);
        ASSERT_NE(holder, nullptr);
        for (int position = 0; position < 3; ++position) {
            const std::string p = std::to_string(position);
            SceneObject* front = holder->Object().FindChild("Line0_Position" + p);
            SceneObject* back = holder->Object().FindChild("Line1_Position" + p);
            ASSERT_TRUE(front && back) << "position " << p;
            const UiRect frontRect = front->GetComponent<Widget>()->ScreenRect();
            const UiRect backRect = back->GetComponent<Widget>()->ScreenRect();
            EXPECT_GE(frontRect.X + TOLERANCE, backRect.X + backRect.Width) << "position " << p;
            EXPECT_NEAR(frontRect.Y, backRect.Y, TOLERANCE) << "position " << p << " stands in one row";
        }
        world->Destroy(*made);
        world.Frames(1);
    }
}

// A panel (a framed box with a background) hides what lies under it: the map's texts do not show
// through.
TEST_F(ScreenLayout, PanelsHaveOpaqueBackgrounds) {
    world->SetScreenSize({1280, 720});
    std::vector<std::string> seeThrough;
    for (const ScreenTemplate& screen : ShippedScreenTemplates()) {
        SceneObject* root = Build(screen);
        if (!root) continue;
        for (Widget* widget : WidgetsOf(*root)) {
            if (dynamic_cast<Button*>(widget) || widget->Color.a <= 0.0f || widget->FrameColor.a <= 0.0f ||
                IsFullWindowDim(*widget))  // stretched over its holder: a plate on a panel of its own
                continue;
            const UiRect rect = widget->ScreenRect();
            if (rect.Width < 300.0f || rect.Height < 150.0f) continue;  // a cell or a label, not a panel
            if (widget->Color.a < 1.0f)
                seeThrough.push_back(screen.ResourcePath + ": " + PathOf(widget->Object()) + " has alpha " +
                                     std::to_string(widget->Color.a));
        }
        world->Destroy(root);
        world.Frames(1);
    }
    std::string list;
    for (const std::string& line : seeThrough) list += "\n  " + line;
    EXPECT_TRUE(seeThrough.empty()) << "panels that let the map show through:" << list;
}

// The message line shows over every screen (the castle's and the shop's answers go there), so it
// sits in a strip of its own above the bottom bar of each: it never covers a button of a panel,
// at any window size.
TEST_F(ScreenLayout, TheMessageLineNeverCoversAButtonOfAPanel) {
    auto map = world->Instantiate("Prefabs/UI/MapScreen", nullptr);
    ASSERT_TRUE(map) << map.Error();
    world.Frames(2);
    SceneObject* lineObject = world->Find("MessageLine", true);
    ASSERT_NE(lineObject, nullptr);
    auto* console = lineObject->GetComponent<UserConsole>();
    auto* line = lineObject->GetComponent<Widget>();
    ASSERT_TRUE(console && line);
    const std::vector<glm::ivec2> sizes = {{800, 600}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    std::vector<std::string> covered;
    int panels = 0;
    auto check = [&](SceneObject& screenRoot, const std::string& name) {
        for (Widget* modal : WidgetsOf(screenRoot)) {
            if (!modal->Modal || modal->OnTop) continue;  // a panel on top is drawn over the line
            ++panels;
            std::vector<SceneObject*> shown;
            for (SceneObject* at = &modal->Object(); at; at = at->Parent())
                if (!at->ActiveSelf()) {
                    at->SetActive(true);
                    shown.push_back(at);
                }
            for (glm::ivec2 size : sizes) {
                world->SetScreenSize(size);
                console->AppendText("A message to the player");
                world.Frames(1);
                const UiRect lineRect = line->ScreenRect();
                for (Widget* widget : WidgetsOf(modal->Object())) {
                    if (!dynamic_cast<Button*>(widget) || !widget->Object().ActiveInHierarchy() ||
                        IsFullWindowDim(*widget))
                        continue;
                    if (Overlap(lineRect, widget->ScreenRect()))
                        covered.push_back(name + ": " + PathOf(widget->Object()) + " " +
                                          SizeText(widget->ScreenRect()) + " under the line " + SizeText(lineRect) +
                                          " in " + SizeName(size));
                }
            }
            for (SceneObject* object : shown) object->SetActive(false);
            world.Frames(1);
        }
    };
    check(**map, "Prefabs/UI/MapScreen");
    for (const ScreenTemplate& screen : ShippedScreenTemplates()) {
        if (screen.ResourcePath == "Prefabs/UI/MapScreen") continue;
        auto made = world->Instantiate(screen.ResourcePath, nullptr);
        if (!made) continue;  // the other tests name it
        world.Frames(1);
        check(**made, screen.ResourcePath);
        world->Destroy(*made);
        world.Frames(1);
    }
    EXPECT_GT(panels, 8) << "the shipped screens hold panels";
    std::string list;
    for (const std::string& entry : covered) list += "\n  " + entry;
    EXPECT_TRUE(covered.empty()) << "buttons under the message line:" << list;
}

// The day panel, the mission result panel and the task panel can show at once (a mission won or
// lost at the day change): none covers the title of one it lies on.
TEST_F(ScreenLayout, TheMapPanelsThatShowTogetherLeaveEachOthersTitlesClear) {
    auto map = world->Instantiate("Prefabs/UI/MapScreen", nullptr);
    ASSERT_TRUE(map) << map.Error();
    struct Panel {
        const char* Name;
        std::vector<std::string> Title;  // paths below the panel
    };
    // In drawing order: each may cover the bodies of those before it, never their titles.
    const std::vector<Panel> panels = {
        {"DayPanel", {"Title", "DayNumber"}}, {"ResultBox", {"Title"}}, {"TaskPanel", {"Title", "Icon"}}};
    for (glm::ivec2 size :
         {glm::ivec2{800, 600}, glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{3840, 2160}})
        for (float factor : {UiScaleSetting::MIN, UiScaleSetting::DEFAULT}) {
            SCOPED_TRACE(SizeName(size) + " at interface size " + std::to_string(factor));
            UiScaleSetting::SetValue(factor);
            world->SetScreenSize(size);
            for (std::size_t above = 1; above < panels.size(); ++above)
                for (std::size_t below = 0; below < above; ++below) {
                    const Panel& over = panels[above];
                    const Panel& under = panels[below];
                    SceneObject* overObject = world->Find(over.Name, true);
                    SceneObject* underObject = world->Find(under.Name, true);
                    ASSERT_TRUE(overObject && underObject) << over.Name << ", " << under.Name;
                    const UiRect overRect = overObject->GetComponent<Widget>()->ScreenRect();
                    for (const std::string& part : under.Title) {
                        Widget* title = WidgetAt(*underObject, part);
                        ASSERT_NE(title, nullptr) << under.Name << "/" << part;
                        EXPECT_FALSE(Overlap(overRect, title->ScreenRect()))
                            << over.Name << " " << SizeText(overRect) << " covers " << under.Name << "/" << part << " "
                            << SizeText(title->ScreenRect());
                    }
                }
        }
    UiScaleSetting::SetValue(UiScaleSetting::DEFAULT);
}
