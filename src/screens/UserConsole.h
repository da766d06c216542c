#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Text;

// The user log of the map screen: one message to the player, prefixed with the local time
// "HH:mm:ss", shown in the first Text of the console's object tree. The console shows itself for a
// message and hides itself HIDE_DELAY seconds after it was first seen shown; messages arriving in
// between replace the text but do not extend the time.
class UserConsole : public Component {
public:
    static constexpr const char* TYPE_NAME = "UserConsole";
    static constexpr double HIDE_DELAY = 10.0;  // seconds

    // Hides the console when its text holds only blanks.
    void Start() override;
    // Starts the hide timer once the text is seen shown.
    void Tick(float dt) override;
    // A hidden console has no hide pending: a hide started before it was hidden is dropped.
    void OnDisable() override;

    // Shows the console with "HH:mm:ss newLine" in place of the previous message. Nothing happens
    // without a Text.
    void AppendText(const std::string& newLine);
    // Hides the console HIDE_DELAY seconds from now (a delayed step).
    void WaitAndDeactivate();

    static void DescribeFields(FieldTable<UserConsole>& table);

private:
    // The first Text of the console's tree, hidden ones included, looked up on first need.
    Text* TextElement();
    bool TextVisible();

    Ref<Text> _text;
    bool _deactivated = false;  // a hide is pending
    int _hideRound = 0;         // the pending hide that may still act
};
