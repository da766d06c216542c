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
    table.Field("CellSize", &NavMeshSettings::CellSize)
        .Field("CellHeight", &NavMeshSettings::CellHeight)
        .Field("AgentHeight", &NavMeshSettings::AgentHeight)
        .Field("AgentRadius", &NavMeshSettings::AgentRadius)
        .Field("AgentMaxClimb", &NavMeshSettings::AgentMaxClimb)
        .Field("AgentMaxSlope", &NavMeshSettings::AgentMaxSlope);
}
