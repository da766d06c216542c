#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/NavMesh.h"

// Scene-wide settings of the navigation mesh built when the scene loads (world units, degrees).
class NavMeshSettings : public Component {
public:
    static constexpr const char* TYPE_NAME = "NavMeshSettings";
    float CellSize = 0.3f;
    float CellHeight = 0.2f;
    float AgentHeight = 2.0f;
    float AgentRadius = 0.6f;
    float AgentMaxClimb = 0.9f;
    float AgentMaxSlope = 45.0f;

    NavBuildSettings BuildSettings() const;
    static void DescribeFields(FieldTable<NavMeshSettings>& table);
};
