/*
 * Places a label over a world object by projecting the object to the screen, converting to
 * unscaled interface units and rewriting the widget's anchors and offsets.
 */
#include "map/presentation/MapScreenLabel.h"

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"

void MapScreenLabel::PlaceAbove(const SceneObject& target, float pixelsUp) {
    Widget* widget = GetComponent<Widget>();
    Camera* camera = GetWorld().MainCamera();
    if (!widget || !camera) return;
    glm::vec3 screen = camera->WorldToScreen(target.GetTransform().Position());
    // A target behind the camera leaves the widget where it was last placed.
    if (screen.z <= 0.0f) return;
    float scale = widget->UiScale();
    if (scale <= 0.0f) return;
    glm::vec2 size = widget->OffsetMax - widget->OffsetMin;
    // With split anchors the offsets alone do not give the size, so it comes from the laid-out
    // rectangle. The anchors are joined below, so later calls can use the offsets.
    if (widget->AnchorMin != widget->AnchorMax)
        size = glm::vec2(widget->ScreenRect().Width, widget->ScreenRect().Height) / scale;
    // At scale 1.5, a screen point of (600, 300) raised by 65 becomes (400, 135).
    glm::vec2 centre = glm::vec2(screen.x, screen.y) / scale - glm::vec2(0.0f, pixelsUp);
    // A site near the edge of the view keeps its label inside the screen, where it can be tapped.
    glm::vec2 screenSize = glm::vec2(GetWorld().ScreenSize()) / scale;
    glm::vec2 half = size / 2.0f;
    // A label larger than the screen is not clamped, as the lower bound would exceed the upper
    // one.
    if (screenSize.x >= size.x && screenSize.y >= size.y) centre = glm::clamp(centre, half, screenSize - half);
    widget->AnchorMin = widget->AnchorMax = glm::vec2(0.0f);
    widget->OffsetMin = centre - size / 2.0f;
    widget->OffsetMax = centre + size / 2.0f;
}

void MapScreenLabel::SetShown(bool shown) { Object().SetActive(shown); }
