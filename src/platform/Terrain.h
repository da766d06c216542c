#pragma once

#include "platform/Collider.h"
#include "platform/FieldTable.h"
#include "platform/MeshData.h"
#include "platform/NavGeometrySource.h"

#include <memory>
#include <optional>
#include <vector>

// A hill: raises the ground by Height at Center, falling off smoothly to 0 at Radius.
struct TerrainHill {
    glm::vec2 Center{0.0f};  // x z, world units
    float Radius = 20.0f;
    float Height = 5.0f;
    static void DescribeFields(FieldTable<TerrainHill>& table);
};

// A band along a line of points: a river (Depth > 0 carves it below the water) or a road
// (Depth 0: only colours the ground).
struct TerrainBand {
    std::vector<glm::vec2> Points;  // x z, at least two
    float Width = 6.0f;             // world units
    float Depth = 0.0f;             // world units carved at the centre line
    glm::vec4 Color{0.55f, 0.45f, 0.3f, 1.0f};
    static constexpr std::size_t MIN_POINTS = 2;
    static void DescribeFields(FieldTable<TerrainBand>& table);
    // A band of fewer than MIN_POINTS points has no line to follow: a content error, and the band
    // is left out of the ground.
    void CheckLoadedFields(const ContentNode& element, LoadContext& context) const;
};

// The walkable ground of a map: a height field from hills, rivers and roads, drawn as a
// vertex-coloured mesh, hit by ray casts, and giving the navigation mesh its ground (where it lies
// above WaterLevel). Its corner (0, 0) is the object's position; it spans Size along x and z.
// Values out of range are refused with a warning when the grid is built: a bad Size, CellSize,
// BaseHeight or WaterLevel falls back to its default (a CellSize giving more than
// MAX_CELLS_PER_SIDE cells to a side, to the default or the finest cell within that cap); a hill,
// river or road with a value that is not a finite number, or a height past MAX_HEIGHT, is left out.
class Terrain : public Collider, public NavGeometrySource {
public:
    static constexpr const char* TYPE_NAME = "Terrain";
    static constexpr int MAX_CELLS_PER_SIDE = 512;  // keeps the drawn mesh within about 64 MB
    static constexpr float MAX_SIZE = 1.0e6f;       // world units a side, the reach of navigation
    static constexpr float MAX_HEIGHT = 1.0e5f;     // world units up or down: heights, depths, levels
    static constexpr float DEFAULT_CELL_SIZE = 2.0f;
    static constexpr glm::vec2 DEFAULT_SIZE{300.0f, 300.0f};
    static constexpr float DEFAULT_WATER_LEVEL = -0.6f;
    glm::vec2 Size = DEFAULT_SIZE;       // world units along x and z, each above 0 and at most MAX_SIZE
    float CellSize = DEFAULT_CELL_SIZE;  // world units per grid cell, above 0 and at most the longer side
    float BaseHeight = 0.0f;
    float WaterLevel = DEFAULT_WATER_LEVEL;  // ground below it is water: drawn as riverbed, not walkable
    glm::vec4 GrassColor{0.36f, 0.58f, 0.26f, 1.0f};
    glm::vec4 HillColor{0.52f, 0.50f, 0.34f, 1.0f};
    glm::vec4 BedColor{0.35f, 0.33f, 0.25f, 1.0f};
    std::vector<TerrainHill> Hills;
    std::vector<TerrainBand> Rivers;
    std::vector<TerrainBand> Roads;

    // Ground height at a world x z (local heights plus the object's y); BaseHeight outside.
    float HeightAt(float worldX, float worldZ) const;
    // Grid of heights and colours, built on first use from the values as they are then.
    int Columns() const;
    int Rows() const;
    float Step() const;  // grid cell side, world units: CellSize, or its fallback when refused
    // World units along x and z the ground spans: Size, or its fallback when refused.
    glm::vec2 Extent() const;
    // The drawn ground colour at a world x z (the nearest grid point's); GrassColor outside.
    glm::vec4 ColorAt(float worldX, float worldZ) const;
    // The world x z lies under water: within margin world units of a river, or on ground below
    // WaterLevel.
    bool IsWaterAt(float worldX, float worldZ, float margin = 0.0f) const;
    // The colour of the first road that passes within margin world units of the world x z; none
    // when no road does.
    std::optional<glm::vec4> RoadColorAt(float worldX, float worldZ, float margin = 0.0f) const;

    void Awake() override;
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds WorldBounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    void AddNavGeometry(NavGeometry& geometry) const override;
    static void DescribeFields(FieldTable<Terrain>& table);

private:
    // The values the grid is built from: the fields, or their fallbacks where refused.
    struct Shape {
        glm::vec2 Size{0.0f};
        float Step = 1.0f;
        int Columns = 1;
        int Rows = 1;
        float BaseHeight = 0.0f;
        float WaterLevel = 0.0f;
        std::vector<TerrainHill> Hills;
        std::vector<TerrainBand> Rivers;
        std::vector<TerrainBand> Roads;
    };
    void Generate() const;
    void CheckValues() const;                   // fills _shape, warning of each refused value
    float LocalHeight(float x, float z) const;  // from the rules, not the grid
    float GridHeight(float x, float z) const;   // bilinear over the grid
    mutable Shape _shape;
    mutable std::vector<float> _heights;
    mutable std::vector<glm::vec4> _colors;
    mutable bool _generated = false;
};

// Takes an area out of the walkable ground: Box (Size x y z, turned with the object) or Cylinder
// (Size.x diameter, Size.y height), around the object's position.
class NavObstacleArea : public Component, public NavGeometrySource {
public:
    static constexpr const char* TYPE_NAME = "NavObstacleArea";
    enum class Shapes { Box, Cylinder };
    Shapes Shape = Shapes::Cylinder;
    glm::vec3 Size{2.0f, 4.0f, 2.0f};
    void AddNavGeometry(NavGeometry& geometry) const override;
    static void DescribeFields(FieldTable<NavObstacleArea>& table);
};

// Adds the triangles of the MeshRenderer on the same object to the walkable ground (bridges, ramps).
class NavSurface : public Component, public NavGeometrySource {
public:
    static constexpr const char* TYPE_NAME = "NavSurface";
    void AddNavGeometry(NavGeometry& geometry) const override;
    static void DescribeFields(FieldTable<NavSurface>& table);
};
