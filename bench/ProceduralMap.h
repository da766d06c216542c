#pragma once

#include "platform/NavMesh.h"

#include <cmath>

// Maps like the game's larger battlefields: hills, a winding river with one bridge, a forest of
// trees and a few turned houses. The map of 300 x 300 units is the model; a map of another side
// has its hills and river stretched to fit (the river as wide, the ground grid as fine) and a
// forest and houses in every whole 300 x 300 block, so obstacles stand as densely.
class ProceduralMap {
public:
    static constexpr float MODEL_SIZE = 300.0f;
    static constexpr float GRID_STEP = 1.5f;
    static constexpr float RIVER_HALF_WIDTH = 4.0f;

    explicit ProceduralMap(float side) : _side(side), _scale(side / MODEL_SIZE) {}

    float Side() const { return _side; }
    float BridgeX() const { return 150.0f * _scale; }
    float RiverCentreZ(float x) const { return _scale * (150.0f + 20.0f * std::sin(x / _scale / 40.0f)); }
    bool InRiver(float x, float z) const { return std::abs(z - RiverCentreZ(x)) < RIVER_HALF_WIDTH; }

    float Hills(float x, float z) const {
        struct Hill {
            float X, Z, Height, Spread;
        };
        const Hill hills[] = {
            {60, 60, 8, 30}, {230, 70, 6, 25}, {80, 240, 10, 35}, {240, 230, 7, 28}, {150, 40, 4, 20}};
        float height = 0.0f;
        for (const Hill& hill : hills) {
            const float dx = x / _scale - hill.X;
            const float dz = z / _scale - hill.Z;
            height += hill.Height * std::exp(-(dx * dx + dz * dz) / (2.0f * hill.Spread * hill.Spread));
        }
        // The river bed sinks below its banks.
        const float fromRiver = std::abs(z - RiverCentreZ(x));
        if (fromRiver < RIVER_HALF_WIDTH + 3.0f) height -= 1.0f * (1.0f - fromRiver / (RIVER_HALF_WIDTH + 3.0f));
        return height;
    }

    NavGeometry Geometry() const {
        NavGeometry geometry;
        const int cells = static_cast<int>(_side / GRID_STEP);
        for (int r = 0; r <= cells; ++r)
            for (int c = 0; c <= cells; ++c) {
                const float x = c * GRID_STEP;
                const float z = r * GRID_STEP;
                geometry.Vertices.push_back({x, Hills(x, z), z});
            }
        for (int r = 0; r < cells; ++r)
            for (int c = 0; c < cells; ++c) {
                const int a = r * (cells + 1) + c;
                const int b = a + cells + 1;
                const unsigned char walkable = InRiver((c + 0.5f) * GRID_STEP, (r + 0.5f) * GRID_STEP) ? 0 : 1;
                AddTriangle(geometry, a, b, a + 1, walkable);
                AddTriangle(geometry, a + 1, b, b + 1, walkable);
            }

        // The bridge: a deck one unit over the banks, with a ramp down at each end.
        const float riverZ = RiverCentreZ(BridgeX());
        const float deckY = 1.0f;
        const float near = riverZ - RIVER_HALF_WIDTH - 2.0f;
        const float far = riverZ + RIVER_HALF_WIDTH + 2.0f;
        const float x0 = BridgeX() - 2.5f;
        const float x1 = BridgeX() + 2.5f;
        AddUpQuad(geometry, {x0, deckY, near}, {x0, deckY, far}, {x1, deckY, far}, {x1, deckY, near});
        AddUpQuad(geometry, {x0, Hills(x0, near - 5.0f), near - 5.0f}, {x0, deckY, near}, {x1, deckY, near},
                  {x1, Hills(x1, near - 5.0f), near - 5.0f});
        AddUpQuad(geometry, {x0, deckY, far}, {x0, Hills(x0, far + 5.0f), far + 5.0f},
                  {x1, Hills(x1, far + 5.0f), far + 5.0f}, {x1, deckY, far});

        // In each block a forest of trees in the west and houses in the east.
        const int blocks = std::max(1, static_cast<int>(_side / MODEL_SIZE));
        for (int blockZ = 0; blockZ < blocks; ++blockZ)
            for (int blockX = 0; blockX < blocks; ++blockX) {
                const float originX = blockX * MODEL_SIZE;
                const float originZ = blockZ * MODEL_SIZE;
                for (int i = 0; i < 60; ++i) {
                    NavObstacle tree;
                    tree.Shape = NavObstacle::Shapes::Cylinder;
                    const float x = originX + 40.0f + (i % 10) * 7.0f + (i * 37 % 5);
                    const float z = originZ + 190.0f + (i / 10) * 8.0f + (i * 53 % 4);
                    tree.Center = {x, Hills(x, z) - 1.0f, z};
                    tree.Radius = 0.8f;
                    tree.Height = 6.0f;
                    geometry.Obstacles.push_back(tree);
                }
                for (int i = 0; i < 8; ++i) {
                    NavObstacle house;
                    const float x = originX + 190.0f + (i % 4) * 18.0f;
                    const float z = originZ + 40.0f + (i / 4) * 30.0f;
                    house.Center = {x, Hills(x, z), z};
                    house.HalfExtents = {4.0f, 3.0f, 3.0f};
                    house.YawDegrees = 15.0f * i;
                    geometry.Obstacles.push_back(house);
                }
            }
        return geometry;
    }

private:
    static void AddTriangle(NavGeometry& geometry, int a, int b, int c, unsigned char walkable) {
        geometry.Triangles.insert(geometry.Triangles.end(), {a, b, c});
        geometry.Walkable.push_back(walkable);
    }

    // A quad wound counter-clockwise seen from above: a, b, c, d go round it.
    static void AddUpQuad(NavGeometry& geometry, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const int first = static_cast<int>(geometry.Vertices.size());
        geometry.Vertices.insert(geometry.Vertices.end(), {a, b, c, d});
        if (glm::cross(b - a, c - a).y < 0.0f) {
            AddTriangle(geometry, first, first + 3, first + 2, 1);
            AddTriangle(geometry, first, first + 2, first + 1, 1);
        } else {
            AddTriangle(geometry, first, first + 1, first + 2, 1);
            AddTriangle(geometry, first, first + 2, first + 3, 1);
        }
    }

    float _side;
    float _scale;
};
