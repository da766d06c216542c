#include "support/TestWorld.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/ScrollRect.h"
#include "screens/Scrollbar.h"

#include <gtest/gtest.h>

namespace {
// A 400 x 300 window at the top left onto content of 1000 x 900, with a tile near each corner.
const char* SCENE = R"(<Scene>
  <Object name="window" id="window">
    <ScrollRect AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="400 300" Content="#content" ContentSize="1000 900"/>
    <Object name="content" id="content"><Widget/>
      <Object name="nearTile"><Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="10 10" OffsetMax="110 110" Color="1 1 1 1"/></Object>
      <Object name="farTile"><Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="850 750" OffsetMax="950 850" Color="1 1 1 1"/></Object>
      <!-- Half out of view at the start; its badge lies inside the window on its own. -->
      <Object name="edgeTile"><Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="350 10" OffsetMax="450 110" Color="1 1 1 1"/>
        <Object name="edgeBadge"><Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="5 5" OffsetMax="25 25" Color="1 0 0 1"/></Object>
      </Object>
    </Object>
  </Object>
  <Object name="bar"><Scrollbar AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 310" OffsetMax="400 374" ScrollRect="#window"/></Object>
</Scene>)";

class ScrollWindow : public ::testing::Test {
protected:
    void SetUp() override {
        world->SetScreenSize({1280, 720});
        ASSERT_TRUE(world->LoadSceneFromText(SCENE));
        world.Frames(2);
        window = world->Find("window", true)->GetComponent<ScrollRect>();
        bar = world->Find("bar", true)->GetComponent<Scrollbar>();
    }
    Widget* Tile(const char* name) { return world->Find(name, true)->GetComponent<Widget>(); }

    TestWorld world;
    ScrollRect* window = nullptr;
    Scrollbar* bar = nullptr;
};

TEST_F(ScrollWindow, ShowsOnlyWhatLiesInsideAndScrollsToTheFarCorner) {
    EXPECT_EQ(window->Overflow(), glm::vec2(600.0f, 600.0f));
    // At the top left: the near tile shows, the far one is not drawn.
    EXPECT_TRUE(Tile("nearTile")->Enabled());
    EXPECT_FALSE(Tile("farTile")->Enabled());
    EXPECT_FALSE(Tile("edgeTile")->Enabled());
    EXPECT_FALSE(Tile("edgeBadge")->Enabled()) << "what lies on a half-hidden tile hides with it";
    window->SetHorizontalNormalizedPosition(1.0f);
    window->SetVerticalNormalizedPosition(0.0f);  // the bottom
    EXPECT_FALSE(Tile("nearTile")->Enabled());
    EXPECT_TRUE(Tile("farTile")->Enabled());
    UiRect far = Tile("farTile")->ScreenRect();
    EXPECT_FLOAT_EQ(far.X, 250.0f);
    EXPECT_FLOAT_EQ(far.Y, 150.0f);
    // Out-of-range positions stop at the edges.
    window->SetHorizontalNormalizedPosition(-3.0f);
    EXPECT_FLOAT_EQ(window->HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollWindow, BarAndDragMoveTheContent) {
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(window->HorizontalNormalizedPosition(), 0.5f);
    // Dragging the content left by 300 pixels shows what lies to the right.
    bar->SetValue(0.0f);
    window->OnPointerDown({200.0f, 150.0f});
    window->OnDrag({-100.0f, 150.0f});
    EXPECT_FLOAT_EQ(window->HorizontalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    // A wheel turn downward over the window scrolls down.
    world->Input().MousePosition = {200.0f, 150.0f};
    world->Input().Wheel = -1.0f;
    world.Frames(1);
    EXPECT_LT(window->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollWindow, ContentThatFitsDoesNotScroll) {
    window->ContentSize = {300.0f, 200.0f};
    world.Frames(1);
    EXPECT_EQ(window->Overflow(), glm::vec2(0.0f));
    EXPECT_FALSE(bar->HitTest({100.0f, 340.0f}));  // nothing to drag: the bar lets taps through
    window->OnPointerDown({200.0f, 150.0f});
    window->OnDrag({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Tile("nearTile")->ScreenRect().X, 10.0f);
}
}  // namespace
