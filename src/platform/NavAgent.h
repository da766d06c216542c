#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class NavMesh;

// Walks its object along navigation-mesh paths. A new destination is planned by the
// navigation service in the same frame's navigation step; the path then shows in Corners().
// While Speed is 0 the agent keeps its path and stands.
class NavAgent : public Component {
public:
    static constexpr const char* TYPE_NAME = "NavAgent";
    float Speed = 0.0f;  // world units per second

    // False (and nothing changes) while the agent is switched off.
    bool SetDestination(const glm::vec3& destination);
    glm::vec3 Destination() const { return _destination; }
    bool HasPath() const { return !_corners.empty(); }
    bool PathPending() const { return _pending; }
    // Corners of the path still ahead: the first is the agent's position, the last the destination
    // as reached on the mesh. Empty without a path (none planned, arrived, or unreachable).
    const std::vector<glm::vec3>& Corners() const { return _corners; }
    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& velocity) { _velocity = velocity; }
    void ResetPath();
    // The reason the last plan failed, empty when it succeeded.
    const std::string& LastError() const { return _lastError; }

    // Navigation step: plans a pending path, then walks Speed x dt along it.
    void Step(const NavMesh* mesh, float dt);

    void OnDisable() override;
    static void DescribeFields(FieldTable<NavAgent>& table);

private:
    glm::vec3 _destination{0.0f};
    std::vector<glm::vec3> _corners;
    glm::vec3 _velocity{0.0f};
    bool _pending = false;
    std::string _lastError;
};
