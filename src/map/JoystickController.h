#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "platform/Widget.h"

#include <glm/glm.hpp>

#include <string>

// An on-screen joystick: dragging its knob (the widget of its first child object) publishes the
// deflection under StickName in JoystickAndroidIosInput, (0, 0) at rest and a vector of length at
// most 1 at full deflection, +y up on the screen. The whole widget rectangle takes the press.
class JoystickController : public Widget {
public:
    static constexpr const char* TYPE_NAME = "JoystickController";

    // Largest deflection of the knob, in pixels at the reference height of 720, scaled with the
    // window like widget offsets. [Limit: > 0]
    float Range = 10.0f;
    std::string StickName;  // the map camera reads "Joystick1"
    Ref<Widget> Joystick;   // the knob; none when the widget has no child widget

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool HitTest(const glm::vec2& point) const override;
    bool OnPointerDown(const glm::vec2& point) override;
    void OnDrag(const glm::vec2& point) override;
    void OnPointerUp(const glm::vec2& point, bool inside) override;

    static void DescribeFields(FieldTable<JoystickController>& table);

private:
    // Back to rest: the knob at its rest place and (0, 0) published.
    void Release();
    // The knob's centre in window pixels; the widget's own centre without a knob.
    glm::vec2 KnobCentre() const;
    // Where the knob's centre is at rest, window pixels.
    glm::vec2 RestCentre() const;
    // Places the knob's centre the given window pixels away from its rest place.
    void PlaceKnob(const glm::vec2& fromRest);

    glm::vec2 _startPosition{0.0f};  // the knob's rest centre, window pixels
    glm::vec2 _restOffsetMin{0.0f};  // the knob's offsets at rest
    glm::vec2 _restOffsetMax{0.0f};
};
