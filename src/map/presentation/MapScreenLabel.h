#pragma once

#include "platform/Component.h"

class SceneObject;

// The base of the labels that float over a map object on the map screen. The label's object
// carries its Widget and is shown and hidden as a whole.
class MapScreenLabel : public Component {
protected:
    // Centres the label's widget on the target's screen point raised by pixelsUp (pixels at the
    // reference height of 720), keeping the widget's size. Nothing while the target lies behind
    // the camera or there is no camera or widget. The widget stays inside the screen.
    void PlaceAbove(const SceneObject& target, float pixelsUp);
    void SetShown(bool shown);
};
