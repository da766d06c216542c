/*
 * Pulses a colour in Tick between a recorded start and its opaque form; the start is recorded
 * once, by the first call that finds a colour, so a later pulse cannot take a half-blended colour
 * for the resting one.
 */
#include "screens/ButtonMeasure.h"

#include "platform/Widget.h"
#include "platform/World.h"

#include <cmath>

namespace {
// Goes from 0 up to length and back down, over and over.
float PingPong(float time, float length) {
    // With length 1, times 0.5, 1 and 1.5 give 0.5, 1 and 0.5.
    float cycle = std::fmod(time, 2.0f * length);
    return length - std::fabs(cycle - length);
}
}  // namespace

glm::vec4* ButtonMeasure::PulsedColor() {
    if (Image* image = GetComponent<Image>()) return &image->Tint;
    if (Widget* widget = GetComponent<Widget>()) return &widget->Color;
    return nullptr;
}

void ButtonMeasure::RecordColors() {
    if (_recorded) return;
    glm::vec4* color = PulsedColor();
    if (!color) return;
    _startColor = *color;
    // Only alpha differs, so an already opaque colour shows no pulse.
    _endColor = glm::vec4(glm::vec3(*color), 1.0f);
    _recorded = true;
}

void ButtonMeasure::Start() { RecordColors(); }

void ButtonMeasure::StartMeasure() {
    RecordColors();
    _isMeasuring = true;
}

void ButtonMeasure::EndMeasure() {
    RecordColors();
    _isMeasuring = false;
    if (glm::vec4* color = PulsedColor(); color && _recorded) *color = _startColor;
}

void ButtonMeasure::Tick(float /*dt*/) {
    if (!_isMeasuring) return;
    glm::vec4* color = PulsedColor();
    if (!color) return;
    // World time sets the phase, so buttons pulse in step whenever they were started.
    float factor = PingPong(static_cast<float>(GetWorld().Time()), PULSE_LENGTH) / PULSE_LENGTH;
    *color = glm::mix(_startColor, _endColor, factor);
}

void ButtonMeasure::DescribeFields(FieldTable<ButtonMeasure>& table) {
    table.Action("StartMeasure", &ButtonMeasure::StartMeasure).Action("EndMeasure", &ButtonMeasure::EndMeasure);
}
