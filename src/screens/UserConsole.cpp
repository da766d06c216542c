#include "screens/UserConsole.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "turns/MainController.h"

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
    MainController* main = MainController::CurrentMainController.Get();
    if (!main) {
        text->Value = newLine;
        return;
    }
    std::string day = MainController::LocalString(DAY_KEY);
    if (std::size_t at = day.find("{0}"); at != std::string::npos) day.replace(at, 3, std::to_string(main->Day));
    // A message that names the day itself ("Day 2. It's your turn.") is not given it twice.
    const bool namesTheDay =
        newLine.compare(0, day.size(), day) == 0 &&
        (newLine.size() == day.size() || !std::isdigit(static_cast<unsigned char>(newLine[day.size()])));
    text->Value = namesTheDay ? newLine : day + " " + newLine;
}

void UserConsole::LateTick(float) {
    Widget* line = GetComponent<Widget>();
    if (!line) return;
    // Scene order is drawing order: the last shown modal panel lies on top, and the line takes the
    // strip of that panel (none: its own place, as over a panel without a strip).
    const std::vector<Widget*> widgets = GetWorld().FindAll<Widget>();
    const Widget* top = nullptr;
    for (const Widget* widget : widgets)
        if (widget->Enabled() && widget->Modal) top = widget;
    auto onTop = [top](const Widget& widget) {
        for (const SceneObject* at = &widget.Object(); at; at = at->Parent())
            if (at == &top->Object()) return true;
        return false;
    };
    const Widget* slot = nullptr;
    if (top)
        for (const Widget* widget : widgets)
            if (widget->Enabled() && widget->Object().Name == MESSAGE_SLOT && onTop(*widget)) slot = widget;
    if (!slot) {
        if (_home) {
            line->AnchorMin = _home->AnchorMin;
            line->AnchorMax = _home->AnchorMax;
            line->OffsetMin = _home->OffsetMin;
            line->OffsetMax = _home->OffsetMax;
        }
        return;
    }
    if (!_home) _home = Place{line->AnchorMin, line->AnchorMax, line->OffsetMin, line->OffsetMax};
    // The slot's rectangle as fractions of the window, which holds the line.
    const glm::ivec2 size = GetWorld().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return;
    const glm::vec2 window(static_cast<float>(size.x), static_cast<float>(size.y));
    const UiRect rect = slot->ScreenRect();
    line->AnchorMin = glm::vec2(rect.X, rect.Y) / window;
    line->AnchorMax = glm::vec2(rect.X + rect.Width, rect.Y + rect.Height) / window;
    line->OffsetMin = line->OffsetMax = glm::vec2(0.0f);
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
