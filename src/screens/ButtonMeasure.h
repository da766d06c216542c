#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <glm/glm.hpp>

// An attention pulse on a button: its colour (the Image tint on the object, else the widget's
// background colour) blends between the colour it started with and that colour at full opacity,
// one full cycle every 2 seconds, while measuring.
class ButtonMeasure : public Component {
public:
    static constexpr const char* TYPE_NAME = "ButtonMeasure";
    static constexpr float PULSE_LENGTH = 1.0f;  // seconds from one colour to the other

    void StartMeasure();
    // Stops the pulse and restores the start colour.
    void EndMeasure();
    bool IsMeasuring() const { return _isMeasuring; }

    void Start() override;
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<ButtonMeasure>& table);

private:
    // The colour being pulsed, or none when the object has no widget.
    glm::vec4* PulsedColor();
    void RecordColors();

    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f};
    bool _recorded = false;
    bool _isMeasuring = false;
};
