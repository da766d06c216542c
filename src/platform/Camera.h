#pragma once

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <glm/glm.hpp>

// A perspective camera looking along its object's forward axis. The main camera is the
// first active camera tagged "MainCamera" (else the first active camera).
class Camera : public Component {
public:
    static constexpr const char* TYPE_NAME = "Camera";
    float FieldOfView = 50.0f;  // vertical, degrees
    float NearClip = 0.3f;      // world units
    float FarClip = 2000.0f;
    glm::vec4 ClearColor{0.45f, 0.62f, 0.80f, 1.0f};

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Window pixels (origin top left) and depth in world units along the view; depth <= 0 is behind.
    glm::vec3 WorldToScreen(const glm::vec3& world) const;
    // The ray from the camera through a window pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    static void DescribeFields(FieldTable<Camera>& table);
};
