/*
 * Turns a camera's transform and lens fields into view and projection matrices, and uses their
 * product in both directions: world point to window pixel, and pixel back to a world ray. Both
 * conversions derive the aspect from the world's screen size, so they agree only while that size
 * is unchanged.
 */
#include "platform/Camera.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 Camera::ViewMatrix() const {
    // The world is left-handed (z forward); flipping z gives the right-handed view the projection expects.
    glm::mat4 world =
        glm::translate(glm::mat4(1.0f), GetTransform().Position()) * glm::mat4_cast(GetTransform().Rotation());
    // The matrix being inverted holds position and rotation only, so scaling the object does not
    // distort the view.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(FieldOfView), aspect > 0 ? aspect : 1.0f, NearClip, FarClip);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world) const {
    glm::ivec2 size = GetWorld().ScreenSize();
    float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.0f);
    float depth = clip.w;
    // A point level with the camera has w near zero and no screen position; returning depth 0
    // makes it count as behind.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, 0};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Window y runs downwards, hence the flip: in an 800x600 window, ndc (0, 0.5) lands at (400,
    // 150).
    return {(ndc.x * 0.5f + 0.5f) * size.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * size.y, depth};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::ivec2 size = GetWorld().ScreenSize();
    float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    glm::vec2 ndc(screen.x / std::max(1, size.x) * 2.0f - 1.0f, 1.0f - screen.y / std::max(1, size.y) * 2.0f);
    glm::mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    // The ray starts at the first unprojected point, not at the camera's own position.
    return {a, glm::normalize(b - a)};
}

void Camera::DescribeFields(FieldTable<Camera>& table) {
    table.Field("FieldOfView", &Camera::FieldOfView, {1, 179})
        .Field("NearClip", &Camera::NearClip, {1e-4, 1e6})
        .Field("FarClip", &Camera::FarClip, {1e-4, 1e7})
        .Field("ClearColor", &Camera::ClearColor, field_ranges::COLOUR);
}
