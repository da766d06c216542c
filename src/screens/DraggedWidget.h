#pragma once

#include "platform/Ref.h"

#include <glm/glm.hpp>

class SceneObject;
class Widget;

// Carries a widget's object on the root of its screen while it is dragged, centred under the
// pointer and drawn above everything else, and puts it back into the parent it left.
class DraggedWidget {
public:
    // Lifts the widget's object to the screen root (the outermost object with a widget above it).
    void Lift(Widget& widget, const glm::vec2& point);
    void Follow(const glm::vec2& point);
    // Back into the parent it left, with its layout, unless it is gone or was moved elsewhere
    // meanwhile; either way nothing is carried afterwards.
    void PutBack();
    bool IsCarrying() const { return static_cast<bool>(_widget); }
    SceneObject* Carried() const;
    SceneObject* OldParent() const { return _oldParent.Get(); }

private:
    Ref<Widget> _widget;
    Ref<SceneObject> _oldParent;
    Ref<SceneObject> _root;
    glm::vec2 _anchorMin{0.0f}, _anchorMax{1.0f}, _offsetMin{0.0f}, _offsetMax{0.0f};
    glm::vec2 _size{0.0f};  // pixels at the reference height
};
