/*
 * Shows one timed message and hides its own object again. AppendText activates the object and
 * replaces the text; Tick notices the visible text and starts a delayed hide, with _deactivated
 * keeping later ticks from starting another.
 */
#include "screens/UserConsole.h"

#include "platform/DateTime.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"

#include <algorithm>
#include <cctype>

void UserConsole::Start() {
    Text* text = TextElement();
    if (!text) return;
    // An empty text counts as blank too, since all_of is true for an empty range.
    bool blank = std::all_of(text->Value.begin(), text->Value.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank) Object().SetActive(false);
}

void UserConsole::Tick(float) {
    if (TextVisible() && !_deactivated) WaitAndDeactivate();
}

void UserConsole::OnDisable() {
    _deactivated = false;
    ++_hideRound;
}

Text* UserConsole::TextElement() {
    if (!_text) _text.Reset(Object().GetComponentInChildren<Text>(true));
    return _text.Get();
}

bool UserConsole::TextVisible() {
    Text* text = TextElement();
    return text && text->Object().ActiveInHierarchy();
}

void UserConsole::AppendText(const std::string& newLine) {
    Text* text = TextElement();
    if (!text) return;
    if (!TextVisible()) Object().SetActive(true);
    text->Value = DateTime::Now().Format("HH:mm:ss") + " " + newLine;
}

void UserConsole::WaitAndDeactivate() {
    _deactivated = true;
    int round = ++_hideRound;
    GetWorld().After(*this, HIDE_DELAY, [this, round] {
        // If hide 1 is pending when the console is disabled, _hideRound becomes 2, and showing it
        // again starts hide 3. Hide 1 then finds 3 and does nothing, so it cannot cut the new
        // message short.
        if (round != _hideRound) return;
        _deactivated = false;
        Object().SetActive(false);
    });
}

// No authored fields: the console shows in the first Text of its object tree.
void UserConsole::DescribeFields(FieldTable<UserConsole>&) {}
