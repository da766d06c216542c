/*
 * Turns a requested destination into movement, one Step at a time. SetDestination only records the
 * request; the next Step replaces the old corners with a new plan and walks it in the same call.
 * Between steps _corners is either empty or holds at least two points, the agent's position first.
 */
#include "platform/NavAgent.h"

#include "platform/NavMesh.h"
#include "platform/SceneObject.h"

bool NavAgent::SetDestination(const glm::vec3& destination) {
    if (!IsActiveAndEnabled()) return false;
    _destination = destination;
    _pending = true;
    return true;
}

void NavAgent::ResetPath() {
    _corners.clear();
    _pending = false;
    _velocity = glm::vec3(0.0f);
}

void NavAgent::OnDisable() { ResetPath(); }

void NavAgent::Step(const NavMesh* mesh, float dt) {
    glm::vec3 position = GetTransform().Position();
    if (_pending) {
        _pending = false;
        _corners.clear();
        if (!mesh) {
            _lastError = "no navigation mesh in this scene";
        } else {
            auto path = mesh->FindPath(position, _destination);
            if (path && path->size() >= 2) {
                _corners = std::move(*path);
                // The planned path starts at the nearest mesh point, so the real position takes
                // its place.
                _corners.front() = position;
                _lastError.clear();
            } else if (path) {
                _lastError.clear();  // already there: nothing to walk
            } else {
                _lastError = path.Error();
            }
        }
    }
    if (_corners.empty() || Speed <= 0.0f || dt <= 0.0f) {
        _velocity = glm::vec3(0.0f);
        return;
    }
    // Distance left over at a corner carries on to the next: speed 3 and dt 0.5 give 1.5, so a
    // corner 1 away leaves 0.5.
    float budget = Speed * dt;
    glm::vec3 start = position;
    while (budget > 0.0f && _corners.size() >= 2) {
        glm::vec3 target = _corners[1];
        float distance = glm::distance(position, target);
        // This also catches a distance of 0, which keeps the division below valid.
        if (distance <= budget) {
            position = target;
            budget -= distance;
            _corners.erase(_corners.begin() + 1);
        } else {
            position += (target - position) * (budget / distance);
            budget = 0.0f;
        }
    }
    if (mesh) position = mesh->MoveAlongSurface(start, position);
    // Measured after the surface correction, so it reflects the distance really covered.
    _velocity = (position - start) / dt;
    GetTransform().SetPosition(position);
    if (_corners.size() <= 1) {
        _corners.clear();  // arrived
        _velocity = glm::vec3(0.0f);
    } else {
        _corners.front() = position;
        glm::vec3 heading = _corners[1] - position;
        heading.y = 0.0f;
        // A corner straight above or below gives no heading, so the old rotation stays.
        if (glm::length(heading) > 1e-4f) {
            float yaw = std::atan2(heading.x, heading.z);
            GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
    }
}

void NavAgent::DescribeFields(FieldTable<NavAgent>& table) {
    table.Field("Speed", &NavAgent::Speed, field_ranges::WORLD_LENGTH);
}
