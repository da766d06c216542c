/*
 * Turns a pointer drag into a knob position and a published vector. Start records the knob's rest
 * offsets, a press works out the rest centre anew, and a drag measures the pointer from that
 * centre, so the result depends on where the pointer is and not on how it got there. Letting go or
 * disabling the widget brings both back to zero.
 */
#include "map/JoystickController.h"

#include "map/JoystickAndroidIosInput.h"
#include "platform/SceneObject.h"

void JoystickController::Start() {
    JoystickAndroidIosInput::SetJoystickVectorValue(StickName, glm::vec2(0.0f));
    const auto& children = Object().Children();
    Joystick.Reset(children.empty() ? nullptr : children.front()->GetComponent<Widget>());
    if (Widget* knob = Joystick.Get()) {
        _restOffsetMin = knob->OffsetMin;
        _restOffsetMax = knob->OffsetMax;
    }
    // Needs the rest offsets stored just above, because RestCentre measures the knob's
    // displacement against them.
    _startPosition = RestCentre();
}

void JoystickController::OnDisable() { Release(); }

void JoystickController::OnDestroy() { JoystickAndroidIosInput::RemoveJoystick(StickName); }

bool JoystickController::HitTest(const glm::vec2& point) const { return ScreenRect().Contains(point.x, point.y); }

bool JoystickController::OnPointerDown(const glm::vec2&) {
    // The window may have changed size since the last drag.
    _startPosition = RestCentre();
    return true;
}

void JoystickController::OnDrag(const glm::vec2& point) {
    // A range of zero would be divided by below.
    if (Range <= 0.0f) return;
    float range = Range * UiScale();
    glm::vec2 deflection = point - _startPosition;
    float length = glm::length(deflection);
    // Cut to the rim with its direction kept: at range 10 a pull of (30, 40) is 50 long and
    // becomes (6, 8), published as (0.6, -0.8).
    if (length >= range) deflection *= range / length;
    PlaceKnob(deflection);
    JoystickAndroidIosInput::SetJoystickVectorValue(StickName, glm::vec2(deflection.x, -deflection.y) / range);
}

void JoystickController::OnPointerUp(const glm::vec2&, bool) { Release(); }

void JoystickController::Release() {
    PlaceKnob(glm::vec2(0.0f));
    JoystickAndroidIosInput::SetJoystickVectorValue(StickName, glm::vec2(0.0f));
}

glm::vec2 JoystickController::KnobCentre() const {
    const Widget* knob = Joystick.Get();
    UiRect rect = knob ? knob->ScreenRect() : ScreenRect();
    return {rect.X + rect.Width / 2.0f, rect.Y + rect.Height / 2.0f};
}

glm::vec2 JoystickController::RestCentre() const {
    const Widget* knob = Joystick.Get();
    if (!knob) return KnobCentre();
    // Takes away the knob's present displacement, so a knob still pulled aside gives the same
    // centre: at scale 2, an offset 5 past rest counts as 10 window pixels.
    return KnobCentre() - (knob->OffsetMin - _restOffsetMin) * UiScale();
}

void JoystickController::PlaceKnob(const glm::vec2& fromRest) {
    Widget* knob = Joystick.Get();
    if (!knob) return;
    // Window pixels go back to unscaled offset units; moving both offsets equally keeps the knob's
    // size.
    glm::vec2 offset = fromRest / UiScale();
    knob->OffsetMin = _restOffsetMin + offset;
    knob->OffsetMax = _restOffsetMax + offset;
}

void JoystickController::DescribeFields(FieldTable<JoystickController>& table) {
    Widget::DescribeFields(table);
    table.Field("Range", &JoystickController::Range, field_ranges::SCREEN_PIXELS)
        .Field("StickName", &JoystickController::StickName);
}
