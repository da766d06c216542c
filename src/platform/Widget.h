#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/RenderList.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

// A screen control laid out in its parent widget's rectangle (the whole window for a widget
// without a widget parent). Anchors are fractions of the parent (0,0 top left .. 1,1 bottom right);
// offsets are reference units of the 1280 x 720 reference screen, scaled so that the whole
// reference screen fits the window, times the player's interface size (UiScaleSetting).
// A widget draws only while its object is active: hiding a panel hides everything on it.
class Widget : public Component {
public:
    static constexpr const char* TYPE_NAME = "Widget";
    glm::vec2 AnchorMin{0.0f};
    glm::vec2 AnchorMax{1.0f};
    glm::vec2 OffsetMin{0.0f};  // reference units from the anchor rectangle's top left corner
    glm::vec2 OffsetMax{0.0f};  // reference units from its bottom right corner
    glm::vec4 Color{0.0f};      // background; alpha 0 draws nothing
    float Rounding = 0.0f;
    glm::vec4 FrameColor{0.0f};  // outline; alpha 0 draws none
    bool BlocksPointer = true;   // the map does not see taps on this widget while it shows a background
    bool Modal = false;          // while shown, the map's keys (End turn on Space) wait
    bool OnTop = false;          // painted, with what lies on it, after every other widget (a message line)

    // The rectangle in window pixels, from the current window size.
    UiRect ScreenRect() const;
    // Window pixels per reference unit for the current window and interface size. Above the normal
    // size a panel grows only while it stays inside the window (a panel that fits at the normal
    // size always does).
    float UiScale() const;
    // Adds this widget's drawing (background, frame); subclasses add their own after it.
    virtual void Paint(UiDrawList& list) const;
    // True when a tap at this point lands on the widget (shown, with a background or clickable).
    virtual bool HitTest(const glm::vec2& point) const;
    // Pointer routing: a press that lands on this widget (topmost first) makes it the pressed widget,
    // which then receives the drags and the release, wherever the pointer goes. Return true to take it.
    virtual bool OnPointerDown(const glm::vec2& /*point*/) { return false; }
    virtual void OnDrag(const glm::vec2& /*point*/) {}
    // inside: the release happened over the widget.
    virtual void OnPointerUp(const glm::vec2& /*point*/, bool /*inside*/) {}

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("AnchorMin", &T::AnchorMin, field_ranges::UNIT_INTERVAL)
            .Field("AnchorMax", &T::AnchorMax, field_ranges::UNIT_INTERVAL)
            .Field("OffsetMin", &T::OffsetMin, field_ranges::SCREEN_PIXELS)
            .Field("OffsetMax", &T::OffsetMax, field_ranges::SCREEN_PIXELS)
            .Field("Color", &T::Color, field_ranges::COLOUR)
            .Field("Rounding", &T::Rounding, {0, 1e5})
            .Field("FrameColor", &T::FrameColor, field_ranges::COLOUR)
            .Field("BlocksPointer", &T::BlocksPointer)
            .Field("Modal", &T::Modal)
            .Field("OnTop", &T::OnTop);
    }

private:
    // The nearest widget above this one, or none (then the window holds it).
    Widget* ParentWidget() const;
    // The holder's rectangle in window pixels: the parent widget's, else the window.
    UiRect ParentRect() const;
};

// A line or block of text.
class Text : public Widget {
public:
    static constexpr const char* TYPE_NAME = "Text";
    std::string Value;
    float FontSize = 18.0f;  // reference units (pixels on the 1280 x 720 reference screen)
    glm::vec4 TextColor{1.0f};
    UiDrawCommand::Aligns Align = UiDrawCommand::Aligns::Left;
    bool Wrap = false;
    bool ShrinkToFit = false;  // drawn smaller rather than spilling out of its rectangle

    // The size the text is drawn at in window pixels: FontSize scaled, never below
    // UiDrawCommand::MIN_FONT_PIXELS.
    float PaintedFontSize() const;
    void Paint(UiDrawList& list) const override;
    bool HitTest(const glm::vec2&) const override { return false; }
    static void DescribeFields(FieldTable<Text>& table);
};

// A picture from a resource path ("Prefabs/UI/ui_sprites/person1"), tinted by Tint.
class Image : public Widget {
public:
    static constexpr const char* TYPE_NAME = "Image";
    std::string Sprite;
    glm::vec4 Tint{1.0f};

    void Paint(UiDrawList& list) const override;
    static void DescribeFields(FieldTable<Image>& table);
};

// A control that runs its action when tapped or clicked. The action is OnClick when set by
// code, else a named action of a component type, "MainController.NextPlayersExecute": on the
// Target object when one is set, otherwise on the first such component of the scene.
class Button : public Widget {
public:
    static constexpr const char* TYPE_NAME = "Button";
    Ref<SceneObject> Target;
    std::string Action;  // "ComponentType.ActionName"
    bool Interactable = true;
    std::string Sound = "Sounds/Click";  // played on a tap; empty for none
    std::function<void()> OnClick;

    // Runs the action as a tap would (headless tests use this too).
    void Click();
    bool HitTest(const glm::vec2& point) const override;
    bool OnPointerDown(const glm::vec2& point) override;
    void OnPointerUp(const glm::vec2& point, bool inside) override;
    void Paint(UiDrawList& list) const override;
    static void DescribeFields(FieldTable<Button>& table);

private:
    bool _pressed = false;
};
