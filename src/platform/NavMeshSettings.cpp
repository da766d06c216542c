/*
 * Hands the component's values to the mesh builder's settings and lists its fields, with their
 * limits, for the field table.
 */
#include "platform/NavMeshSettings.h"

NavBuildSettings NavMeshSettings::BuildSettings() const {
    NavBuildSettings settings;
    settings.CellSize = CellSize;
    settings.CellHeight = CellHeight;
    settings.AgentHeight = AgentHeight;
    settings.AgentRadius = AgentRadius;
    settings.AgentMaxClimb = AgentMaxClimb;
    settings.AgentMaxSlopeDegrees = AgentMaxSlope;
    return settings;
}

void NavMeshSettings::DescribeFields(FieldTable<NavMeshSettings>& table) {
    // The cell sizes start above zero, because a cell of no size cannot divide up the ground; the
    // agent's measures may be zero.
    table.Field("CellSize", &NavMeshSettings::CellSize, {1e-3, 1e3})
        .Field("CellHeight", &NavMeshSettings::CellHeight, {1e-3, 1e3})
        .Field("AgentHeight", &NavMeshSettings::AgentHeight, {0, 1e3})
        .Field("AgentRadius", &NavMeshSettings::AgentRadius, {0, 1e3})
        .Field("AgentMaxClimb", &NavMeshSettings::AgentMaxClimb, {0, 1e3})
        .Field("AgentMaxSlope", &NavMeshSettings::AgentMaxSlope, {0, 90});
}
