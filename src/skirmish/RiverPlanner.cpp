#include "skirmish/RiverPlanner.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {
constexpr float STEP = 24.0f;       // world units between the river's points
constexpr float FORD_HALF = 18.0f;  // half the length of river a ford keeps shallow

glm::vec2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// The point at `along` world units down the line, with the line's direction there.
glm::vec2 PointAlong(const std::vector<glm::vec2>& line, float along, glm::vec2& direction) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float length = glm::distance(line[i - 1], line[i]);
        if (along <= length || i + 1 == line.size()) {
            direction = glm::normalize(line[i] - line[i - 1]);
            return line[i - 1] + direction * std::min(along, length);
        }
        along -= length;
    }
    direction = {1.0f, 0.0f};
    return line.empty() ? glm::vec2(0.0f) : line.front();
}

float Length(const std::vector<glm::vec2>& line) {
    float length = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) length += glm::distance(line[i - 1], line[i]);
    return length;
}
}  // namespace

void RiverPlanner::Plan(GeneratedMap& map, SkirmishRandom& random, float angle, bool throughTheMiddle, int crossings) {
    const float side = map.Side;
    const glm::vec2 middle(side * 0.5f);
    const glm::vec2 toEntry = Direction(angle);
    const glm::vec2 across(-toEntry.y, toEntry.x);
    // From beyond the edge (so the water runs off the map) to beyond the other edge, or to a
    // spring a little past the middle.
    const glm::vec2 start = middle + toEntry * (side * 0.75f);
    const glm::vec2 end = throughTheMiddle ? middle - toEntry * (side * 0.75f) : middle - toEntry * (side * 0.14f);
    const float length = glm::distance(start, end);
    const int points = std::max(3, static_cast<int>(length / STEP));
    const float amplitude = random.Between(6.0f, 14.0f);
    const float waves = random.Between(1.5f, 3.0f);
    const float phase = random.Between(0.0f, 6.2831853f);
    map.RiverLine.clear();
    for (int i = 0; i <= points; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(points);
        // The meander calms towards the middle, where the capitals' roads meet the crossings.
        const float bend = amplitude * std::sin(phase + t * waves * 6.2831853f);
        map.RiverLine.push_back(start + (end - start) * t + across * bend);
    }
    PlaceCrossings(map, crossings);
    CarveBands(map);
}

void RiverPlanner::PlaceCrossings(GeneratedMap& map, int crossings) {
    // Only the stretch inside the map, with room for the banks, gets crossings.
    const std::vector<glm::vec2>& line = map.RiverLine;
    const float total = Length(line);
    const float margin = 30.0f;
    std::vector<float> inside;
    for (float along = 0.0f; along <= total; along += 2.0f) {
        glm::vec2 direction;
        glm::vec2 point = PointAlong(line, along, direction);
        if (point.x > margin && point.y > margin && point.x < map.Side - margin && point.y < map.Side - margin)
            inside.push_back(along);
    }
    map.Crossings.clear();
    if (inside.empty()) return;
    const float first = inside.front(), last = inside.back();
    for (int i = 0; i < crossings; ++i) {
        const float along = first + (last - first) * (static_cast<float>(i) + 0.5f) / static_cast<float>(crossings);
        GeneratedMap::Crossing crossing;
        glm::vec2 direction;
        crossing.Center = PointAlong(line, along, direction);
        crossing.Across = glm::vec2(-direction.y, direction.x);
        crossing.Kind = i % 2 == 0 ? GeneratedMap::Crossing::Kinds::Bridge : GeneratedMap::Crossing::Kinds::Ford;
        map.Crossings.push_back(crossing);
    }
}

void RiverPlanner::CarveBands(GeneratedMap& map) {
    // The river is carved deep except along the fords, which are cut out of it and carved shallow.
    const std::vector<glm::vec2>& line = map.RiverLine;
    const float total = Length(line);
    std::vector<std::pair<float, float>> shallow;  // along-the-line stretches
    for (const auto& crossing : map.Crossings) {
        if (crossing.Kind != GeneratedMap::Crossing::Kinds::Ford) continue;
        // The crossing's place along the line, found again by its distance.
        float best = 0.0f, bestDistance = 1.0e9f;
        for (float along = 0.0f; along <= total; along += 1.0f) {
            glm::vec2 direction;
            const float distance = glm::distance(PointAlong(line, along, direction), crossing.Center);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = along;
            }
        }
        shallow.emplace_back(best - FORD_HALF, best + FORD_HALF);
    }
    map.River.clear();
    auto stretch = [&](float from, float to, float depth) {
        if (to - from < 1.0f) return;
        GeneratedMap::RiverBand band;
        band.Depth = depth;
        glm::vec2 direction;
        band.Points.push_back(PointAlong(line, from, direction));
        float covered = 0.0f;
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            covered += glm::distance(line[i - 1], line[i]);
            if (covered > from && covered < to) band.Points.push_back(line[i]);
        }
        band.Points.push_back(PointAlong(line, to, direction));
        map.River.push_back(band);
    };
    float from = 0.0f;
    for (const auto& [start, end] : shallow) {
        // The deep stretches stop short of the ford by their own width, so their rounded ends
        // leave the shallow water walkable.
        stretch(from, start, GeneratedMap::RIVER_DEPTH);
        stretch(start - GeneratedMap::RIVER_WIDTH, end + GeneratedMap::RIVER_WIDTH, GeneratedMap::FORD_DEPTH);
        from = end;
    }
    stretch(from, total, GeneratedMap::RIVER_DEPTH);
}
