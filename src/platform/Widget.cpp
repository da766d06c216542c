#include "platform/Widget.h"

#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/UiScaleSetting.h"
#include "platform/World.h"

float Widget::UiScale() const { return UiScaleSetting::ScaleFor(GetWorld().ScreenSize(), UiScaleSetting::Value()); }

UiRect Widget::ScreenRect() const {
    UiRect parent;
    Widget* parentWidget = Object().Parent() ? Object().Parent()->GetComponentInParent<Widget>() : nullptr;
    if (parentWidget) {
        parent = parentWidget->ScreenRect();
    } else {
        glm::ivec2 size = GetWorld().ScreenSize();
        parent = {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    }
    float scale = UiScale();
    float x0 = parent.X + AnchorMin.x * parent.Width + OffsetMin.x * scale;
    float y0 = parent.Y + AnchorMin.y * parent.Height + OffsetMin.y * scale;
    float x1 = parent.X + AnchorMax.x * parent.Width + OffsetMax.x * scale;
    float y1 = parent.Y + AnchorMax.y * parent.Height + OffsetMax.y * scale;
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
    if (FrameColor.a > 0.0f) {
        command.Kind = UiDrawCommand::Kinds::Frame;
        command.Color = FrameColor;
        command.Thickness = std::max(1.0f, 2.0f * UiScale());
        list.Commands.push_back(command);
    }
}

bool Widget::HitTest(const glm::vec2& point) const {
    return BlocksPointer && Color.a > 0.0f && ScreenRect().Contains(point.x, point.y);
}

void Text::Paint(UiDrawList& list) const {
    Widget::Paint(list);
    if (Value.empty()) return;
    UiDrawCommand command;
    command.Kind = UiDrawCommand::Kinds::Text;
    command.Rect = ScreenRect();
    command.Color = TextColor;
    command.Text = Value;
    command.FontSize = FontSize * UiScale();
    command.Align = Align;
    command.Wrap = Wrap;
    command.ShrinkToFit = ShrinkToFit;
    list.Commands.push_back(command);
}

void Text::DescribeFields(FieldTable<Text>& table) {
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
    if (Action.empty()) return;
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
    if (SceneObject* target = Target.Get()) {
        candidates.push_back(target);
    } else {
        GetWorld().Visit([&](SceneObject& object) { candidates.push_back(&object); }, false);
    }
    for (SceneObject* object : candidates) {
        for (const auto& component : object->Components()) {
            if (type->IsInstance(*component) && type->RunAction(*component, actionName)) return;
        }
    }
    Log::Warning("button \"" + Object().Name + "\": nothing can do \"" + Action + "\"");
}

bool Button::HitTest(const glm::vec2& point) const { return ScreenRect().Contains(point.x, point.y); }

bool Button::OnPointerDown(const glm::vec2&) {
    if (!Interactable) return false;
    _pressed = true;
    return true;
}

void Button::OnPointerUp(const glm::vec2&, bool inside) {
    _pressed = false;
    if (!inside) return;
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
        command.Color = Interactable ? glm::vec4(glm::vec3(command.Color) * 0.7f, command.Color.a)
                                     : glm::vec4(glm::vec3(command.Color), command.Color.a * 0.45f);
        list.Commands.push_back(command);
    }
}

void Button::DescribeFields(FieldTable<Button>& table) {
    Widget::DescribeFields(table);
    table.Field("Target", &Button::Target)
        .Field("Action", &Button::Action)
        .Field("Interactable", &Button::Interactable)
        .Field("Sound", &Button::Sound);
}
