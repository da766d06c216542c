#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class DrawPath;

// Carried by the path marker templates (corner, dash and finish markers of a hero's path).
class PointIndicator : public Component {
public:
    static constexpr const char* TYPE_NAME = "PointIndicator";
    Material RedMaterial{glm::vec4(0.85f, 0.1f, 0.1f, 1.0f)};  // look of a threatened stretch of path
    int PointIndex = -1;          // drawing index of the corner the marker belongs to; -1 until drawn
    int LineIndex = -1;           // dash: its index among the dashes; corner: the first dash after it
    bool NoStepsForThis = false;  // the marker lies beyond the hero's allowance

    DrawPath* Owner() const { return _owner.Get(); }
    void SetOwner(DrawPath* owner) { _owner = owner; }

    static void DescribeFields(FieldTable<PointIndicator>& table);

private:
    Ref<DrawPath> _owner;  // the hero whose path the marker belongs to
};
