/*
 * Places, paints and hit-tests the screen controls. Rectangles and scales are worked out anew on
 * each call, up through the parent widgets to the window, so a changed anchor, window or interface
 * size counts from the next read. Painting appends commands to a list in drawing order, with the
 * background and frame from Widget::Paint ahead of a text or picture. A button's press runs from
 * OnPointerDown to OnPointerUp and then Click, which prefers OnClick to the named action.
 */
#include "platform/Widget.h"

#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/UiScaleSetting.h"
#include "platform/World.h"

#include <algorithm>

Widget* Widget::ParentWidget() const {
    // The search starts at the parent object, so a widget cannot find itself.
    return Object().Parent() ? Object().Parent()->GetComponentInParent<Widget>() : nullptr;
}

UiRect Widget::ParentRect() const {
    if (Widget* parent = ParentWidget()) return parent->ScreenRect();
    glm::ivec2 size = GetWorld().ScreenSize();
    return {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
}

float Widget::UiScale() const {
    const glm::ivec2 size = GetWorld().ScreenSize();
    const float factor = UiScaleSetting::Value();
    const float scale = UiScaleSetting::ScaleFor(size, factor);
    if (factor <= 1.0f) return scale;  // the reference screen fits, and with it every panel
    // A larger interface: the outermost widget with offsets of its own (a panel) and all on it
    // grow only as far as that panel stays inside the window, never below the fitted size.
    const Widget* panel = nullptr;
    // Later matches overwrite earlier ones, which leaves the outermost. Everything on one panel
    // thus finds the same panel and gets the same scale.
    for (const Widget* widget = this; widget; widget = widget->ParentWidget())
        if (widget->OffsetMin != glm::vec2(0.0f) || widget->OffsetMax != glm::vec2(0.0f)) panel = widget;
    if (!panel) return scale;
    // Its holder has no offsets, so the holder's rectangle does not depend on the scale.
    const UiRect holder = panel->ParentRect();
    const glm::vec2 window(static_cast<float>(size.x), static_cast<float>(size.y));
    float largest = scale;
    for (int axis = 0; axis < 2; ++axis) {
        const float origin = axis == 0 ? holder.X : holder.Y;
        const float extent = axis == 0 ? holder.Width : holder.Height;
        const float start = origin + panel->AnchorMin[axis] * extent;  // before its offsets
        const float end = origin + panel->AnchorMax[axis] * extent;
        // Only offsets that reach outward can leave the window. With a window 1280 wide, an anchor
        // at 0.5 and an offset of -400, start is 640 and the scale may grow to 640 / 400 = 1.6.
        if (panel->OffsetMin[axis] < 0.0f) largest = std::min(largest, start / -panel->OffsetMin[axis]);
        if (panel->OffsetMax[axis] > 0.0f) largest = std::min(largest, (window[axis] - end) / panel->OffsetMax[axis]);
    }
    // The inner min keeps the lower bound from exceeding the upper one, which std::clamp requires.
    return std::clamp(largest, std::min(scale, UiScaleSetting::ScaleFor(size, 1.0f)), scale);
}

UiRect Widget::ScreenRect() const {
    const UiRect parent = ParentRect();
    float scale = UiScale();
    // Anchors follow the parent's size and offsets follow the scale: in a parent 1280 wide at X 0,
    // anchor 0.5 and offset -100 at scale 1.5 give 640 - 150 = 490.
    float x0 = parent.X + AnchorMin.x * parent.Width + OffsetMin.x * scale;
    float y0 = parent.Y + AnchorMin.y * parent.Height + OffsetMin.y * scale;
    float x1 = parent.X + AnchorMax.x * parent.Width + OffsetMax.x * scale;
    float y1 = parent.Y + AnchorMax.y * parent.Height + OffsetMax.y * scale;
    // Offsets that cross in a small parent give an empty rectangle, not a negative size.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Widget::Paint(UiDrawList& list) const {
    UiDrawCommand command;
    command.Rect = ScreenRect();
    command.Rounding = Rounding * UiScale();
    if (Color.a > 0.0f) {
        command.Kind = UiDrawCommand::Kinds::Rect;
        command.Color = Color;
        list.Commands.push_back(command);
    }
    // The command is reused with its rectangle and rounding, and the frame is added second so that
    // it lies over the background.
    if (FrameColor.a > 0.0f) {
        command.Kind = UiDrawCommand::Kinds::Frame;
        command.Color = FrameColor;
        command.Thickness = std::max(1.0f, 2.0f * UiScale());
        list.Commands.push_back(command);
    }
}

bool Widget::HitTest(const glm::vec2& point) const {
    // A frame alone does not stop a tap: without a visible background the point passes through,
    // even with BlocksPointer set.
    return BlocksPointer && Color.a > 0.0f && ScreenRect().Contains(point.x, point.y);
}

// This is the size before layout; with ShrinkToFit the text may still come out smaller.
float Text::PaintedFontSize() const { return std::max(FontSize * UiScale(), UiDrawCommand::MIN_FONT_PIXELS); }

void Text::Paint(UiDrawList& list) const {
    Widget::Paint(list);
    // An empty text still shows its background and frame, which are already in the list.
    if (Value.empty()) return;
    UiDrawCommand command;
    command.Kind = UiDrawCommand::Kinds::Text;
    command.Rect = ScreenRect();
    command.Color = TextColor;
    command.Text = Value;
    command.FontSize = PaintedFontSize();
    command.Align = Align;
    command.Wrap = Wrap;
    command.ShrinkToFit = ShrinkToFit;
    list.Commands.push_back(command);
}

void Text::DescribeFields(FieldTable<Text>& table) {
    // The shared fields are described by a template on the widget type, so they can go into Text's
    // own table.
    Widget::DescribeFields(table);
    table.Field("Value", &Text::Value)
        .Field("FontSize", &Text::FontSize, {1, 1000})
        .Field("TextColor", &Text::TextColor, field_ranges::COLOUR)
        .Enum("Align", &Text::Align,
              {{"Left", UiDrawCommand::Aligns::Left},
               {"Center", UiDrawCommand::Aligns::Center},
               {"Right", UiDrawCommand::Aligns::Right}})
        .Field("Wrap", &Text::Wrap)
        .Field("ShrinkToFit", &Text::ShrinkToFit);
}

void Image::Paint(UiDrawList& list) const {
    Widget::Paint(list);
    if (Sprite.empty()) return;
    std::string path = GetWorld().GetContent().ResolvePicture(Sprite);
    // A picture that resolves to no path is skipped without a warning, leaving just the background
    // and frame.
    if (path.empty()) return;
    UiDrawCommand command;
    command.Kind = UiDrawCommand::Kinds::Image;
    command.Rect = ScreenRect();
    command.Color = Tint;
    command.ImagePath = path;
    list.Commands.push_back(command);
}

void Image::DescribeFields(FieldTable<Image>& table) {
    Widget::DescribeFields(table);
    table.Field("Sprite", &Image::Sprite).Field("Tint", &Image::Tint, field_ranges::COLOUR);
}

void Button::Click() {
    if (!Interactable) return;
    if (OnClick) {
        OnClick();
        return;
    }
    // A button with neither OnClick nor Action does nothing, silently.
    if (Action.empty()) return;
    // Splits at the first dot: "MainController.NextPlayersExecute" gives the type "MainController"
    // and the action "NextPlayersExecute". Without a dot the type stays null, so the code after
    // the check can rely on dot being valid.
    std::size_t dot = Action.find('.');
    const ComponentRegistry::TypeInfo* type =
        dot == std::string::npos ? nullptr : ComponentRegistry::Find(Action.substr(0, dot));
    if (!type) {
        Log::Warning("button \"" + Object().Name + "\": \"" + Action + "\" names no component type");
        return;
    }
    std::string actionName = Action.substr(dot + 1);
    // The component on the target object, or without a target the first one in the scene.
    std::vector<SceneObject*> candidates;
    // A set target is the only candidate; if it cannot do the action, the rest of the scene is not
    // tried.
    if (SceneObject* target = Target.Get()) {
        candidates.push_back(target);
    } else {
        // Objects are only gathered here, so no action runs while the scene is being walked.
        GetWorld().Visit([&](SceneObject& object) { candidates.push_back(&object); }, false);
    }
    for (SceneObject* object : candidates) {
        for (const auto& component : object->Components()) {
            // The search ends at the first component whose RunAction returns true; a false moves
            // on to the next one.
            if (type->IsInstance(*component) && type->RunAction(*component, actionName)) return;
        }
    }
    Log::Warning("button \"" + Object().Name + "\": nothing can do \"" + Action + "\"");
}

// Unlike the base test, this ignores the background and BlocksPointer, so a fully transparent
// button can still be tapped.
bool Button::HitTest(const glm::vec2& point) const { return ScreenRect().Contains(point.x, point.y); }

bool Button::OnPointerDown(const glm::vec2&) {
    if (!Interactable) return false;
    _pressed = true;
    return true;
}

void Button::OnPointerUp(const glm::vec2&, bool inside) {
    // Cleared before the inside test, so a release elsewhere also ends the pressed look, but
    // without a sound or an action.
    _pressed = false;
    if (!inside) return;
    // Interactable may have changed since the press, so it is tested again here for the sound and
    // in Click for the action.
    if (Interactable) AudioDevice::PlayOnce(Sound, 0.7f);
    Click();
}

void Button::Paint(UiDrawList& list) const {
    if (!_pressed && Interactable) {
        Widget::Paint(list);
        return;
    }
    // Pressed buttons darken; switched-off buttons fade.
    UiDrawList own;
    Widget::Paint(own);
    for (auto& command : own.Commands) {
        // Pressing scales the colour and keeps the alpha (1.0 red becomes 0.7); switching off
        // scales the alpha alone (0.8 becomes 0.36) and wins if both apply.
        command.Color = Interactable ? glm::vec4(glm::vec3(command.Color) * 0.7f, command.Color.a)
                                     : glm::vec4(glm::vec3(command.Color), command.Color.a * 0.45f);
        list.Commands.push_back(command);
    }
}

void Button::DescribeFields(FieldTable<Button>& table) {
    Widget::DescribeFields(table);
    // OnClick has no entry here, so it can be set only from code.
    table.Field("Target", &Button::Target)
        .Field("Action", &Button::Action)
        .Field("Interactable", &Button::Interactable)
        .Field("Sound", &Button::Sound);
}
