#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

class Text;

// The user log of the map screen: one message to the player, prefixed with the day of the mission
// game ("Day {0}", a language key), shown in the first Text of the console's object tree. The
// console shows itself for a message and hides itself HIDE_DELAY seconds after it was first seen
// shown; messages arriving in between replace the text but do not extend the time.
// While a panel shows, the line sits in the MESSAGE_SLOT of the topmost modal panel (a strip just
// above its bottom bar), so that it never covers the panel's buttons; on the map, and over a
// panel without a strip, it keeps its own place.
class UserConsole : public Component {
public:
    static constexpr const char* TYPE_NAME = "UserConsole";
    static constexpr double HIDE_DELAY = 10.0;  // seconds
    static constexpr const char* DAY_KEY = "Day {0}";
    static constexpr const char* MESSAGE_SLOT = "MessageLineSlot";  // object name of a panel's strip

    // Hides the console when its text holds only blanks.
    void Start() override;
    // Starts the hide timer once the text is seen shown.
    void Tick(float dt) override;
    // Places the line in the slot of the topmost shown modal panel, or back in its own place.
    void LateTick(float dt) override;
    // A hidden console has no hide pending: a hide started before it was hidden is dropped.
    void OnDisable() override;

    // Shows the console with "Day N newLine" in place of the previous message (the message alone
    // without a mission game). Nothing happens without a Text.
    void AppendText(const std::string& newLine);
    // Hides the console HIDE_DELAY seconds from now (a delayed step).
    void WaitAndDeactivate();

    static void DescribeFields(FieldTable<UserConsole>& table);

private:
    // The first Text of the console's tree, hidden ones included, looked up on first need.
    Text* TextElement();
    bool TextVisible();

    // Where the line stands on the map, taken before it first moves into a slot.
    struct Place {
        glm::vec2 AnchorMin{0.0f}, AnchorMax{0.0f}, OffsetMin{0.0f}, OffsetMax{0.0f};
    };
    std::optional<Place> _home;
    Ref<Text> _text;
    bool _deactivated = false;  // a hide is pending
    int _hideRound = 0;         // the pending hide that may still act
};
