/*
 * Checks paint order and tap order for a widget marked OnTop while a modal screen covers it. The
 * scene is loaded from text, one frame is run, and then the same WidgetSystem is asked for its
 * draw list and for the widget at a point. The two answers differ on purpose: the message is drawn
 * last, yet the modal shop takes the tap.
 */
#include "support/TestWorld.h"

#include "platform/Widget.h"
#include "platform/WidgetSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The message line of the map screen (on top) and a modal shop opened after it in scene order,
// covering it.
const char* SCREEN = R"(<Scene name="s">
  <Object name="hud"><Widget Color="0 0 0 0"/>
    <Object name="message"><Widget OnTop="true" AnchorMin="0.5 1" AnchorMax="0.5 1" OffsetMin="-300 -50" OffsetMax="300 -10" Color="0.1 0.1 0.1 1"/>
      <Object name="messageText"><Text Value="Select an item first." TextColor="1 1 1 1"/></Object></Object>
  </Object>
  <Object name="shop"><Widget Modal="true" Color="0.2 0.1 0.1 1"/>
    <Object name="shopTitle"><Text Value="Shop"/></Object></Object>
</Scene>)";

// Keeps the order of the draw list, so a text further back in the result is painted over the ones
// before it.
std::vector<std::string> TextsInPaintOrder(const UiDrawList& list) {
    std::vector<std::string> texts;
    for (const UiDrawCommand& command : list.Commands)
        if (command.Kind == UiDrawCommand::Kinds::Text) texts.push_back(command.Text);
    return texts;
}
}  // namespace

TEST(WidgetsOnTop, ArePaintedWithTheirContentAfterEveryOtherWidgetYetTakeNoTapUnderAModal) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    world.Frames(1);
    EXPECT_EQ(TextsInPaintOrder(widgets.Paint()), (std::vector<std::string>{"Shop", "Select an item first."}));
    // On a 1280 by 720 screen the message spans x 340 to 940 and y 670 to 710, so this point lies
    // inside it.
    const glm::vec2 onMessage{640, 690};
    EXPECT_EQ(widgets.WidgetAt(onMessage), world->Find("shop")->GetComponent<Widget>())
        << "the modal shop, not the message shown over it, takes the tap";

    // With the shop hidden, the same point must reach the message, which shows that the modal
    // alone held the tap back.
    world->Find("shop")->SetActive(false);
    world.Frames(1);
    EXPECT_EQ(widgets.WidgetAt(onMessage), world->Find("message", true)->GetComponent<Widget>());
}
