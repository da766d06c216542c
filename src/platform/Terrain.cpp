/*
 * Builds a height and colour grid from a terrain's size, hills, rivers and roads, then answers
 * queries about it: ground height, colour, water, roads, ray hits and navigation triangles.
 * Generate() does the building once; it has CheckValues() copy usable settings into _shape, then
 * samples LocalHeight() at each grid point. Queries make sure of generation first and read _shape
 * rather than the raw fields, since a refused value is replaced only there. Grid work is in local
 * coordinates, with the object's position added or subtracted at the edges. Two smaller components
 * add obstacles and mesh surfaces to the same navigation geometry.
 */
#include "platform/Terrain.h"

#include "platform/Log.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/RaySpan.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {
float Smooth(float t) {
    // An S-curve from 0 to 1, level at both ends, so slopes and colour fades start and stop
    // without a crease. 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5; inputs outside 0..1
    // are clamped, which callers rely on.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance from a point to a polyline in the x z plane.
float DistanceToBand(const TerrainBand& band, glm::vec2 point) {
    // Stays infinite for fewer than two points, so such a band is near nothing.
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < band.Points.size(); ++i) {
        glm::vec2 a = band.Points[i], b = band.Points[i + 1];
        glm::vec2 ab = b - a;
        float length2 = glm::dot(ab, ab);
        // The point's projection on the segment, held between its ends. Two equal points make a
        // segment of no length, which would divide by zero, so its start is used.
        float t = length2 > 0 ? std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(point, a + ab * t));
    }
    return best;
}

bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsHeight(float value) { return std::isfinite(value) && std::abs(value) <= Terrain::MAX_HEIGHT; }

// A value for a message, as short as it reads ("0.01", "1e+30", "nan").
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Place of grid point (column, row) in the row-major height and colour lists.
std::size_t PointIndex(int column, int row, int columns) {
    // A row has one more point than it has cells: with 4 columns, point (2, 1) is at 1 * 5 + 2 =
    // 7.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(column);
}
}  // namespace

void TerrainHill::DescribeFields(FieldTable<TerrainHill>& table) {
    table.Field("Center", &TerrainHill::Center, field_ranges::WORLD_POSITION)
        .Field("Radius", &TerrainHill::Radius, field_ranges::WORLD_LENGTH)
        .Field("Height", &TerrainHill::Height, {-1e4, 1e4});
}

void TerrainBand::CheckLoadedFields(const ContentNode& element, LoadContext& context) const {
    // This check only reports; CheckValues() later passes over such a band without a second
    // warning.
    if (Points.size() < MIN_POINTS)
        context.Error(element, "Points",
                      std::to_string(Points.size()) + " point" + (Points.size() == 1 ? "" : "s") + ", fewer than the " +
                          std::to_string(MIN_POINTS) + " a river or road runs between; it is left out");
}

void TerrainBand::DescribeFields(FieldTable<TerrainBand>& table) {
    table.Field("Points", &TerrainBand::Points, field_ranges::WORLD_POSITION)
        .Field("Width", &TerrainBand::Width, field_ranges::WORLD_LENGTH)
        .Field("Depth", &TerrainBand::Depth, {-1e4, 1e4})
        .Field("Color", &TerrainBand::Color, field_ranges::COLOUR);
}

int Terrain::Columns() const {
    // The count depends on the checked size and cell size, so it is known only after generation.
    Generate();
    return _shape.Columns;
}
int Terrain::Rows() const {
    Generate();
    return _shape.Rows;
}
float Terrain::Step() const {
    Generate();
    return _shape.Step;
}

void Terrain::CheckValues() const {
    const std::string where = "Terrain on \"" + Object().Name + "\": ";
    // Filled on the side and moved into _shape at the end; the component's own fields keep the
    // values they were given.
    Shape shape;
    shape.Size = Size;
    for (int axis = 0; axis < 2; ++axis) {
        // Each axis is judged alone, so a bad x leaves a good z in place.
        if (std::isfinite(Size[axis]) && Size[axis] > 0.0f && Size[axis] <= MAX_SIZE) continue;
        Log::Warning(where + "Size " + Number(Size.x) + " " + Number(Size.y) + " is not above 0 and at most " +
                     Number(MAX_SIZE) + " along " + (axis == 0 ? "x" : "z") + "; using " + Number(DEFAULT_SIZE[axis]));
        shape.Size[axis] = DEFAULT_SIZE[axis];
    }
    const float longest = std::max(shape.Size.x, shape.Size.y);
    // Past the cap, the default cell, or the finest that keeps within it on a large terrain.
    const float fallback = std::min(std::max(DEFAULT_CELL_SIZE, longest / MAX_CELLS_PER_SIDE), longest);
    shape.Step = CellSize;
    // Tested first because NaN would slip through both comparisons below, and zero would be a
    // divisor.
    if (!std::isfinite(CellSize) || CellSize <= 0.0f) {
        Log::Warning(where + "CellSize " + Number(CellSize) + " is not a number above 0; using " + Number(fallback));
        shape.Step = fallback;
    } else if (CellSize > longest) {
        Log::Warning(where + "CellSize " + Number(CellSize) + " is larger than the terrain; using " + Number(fallback));
        shape.Step = fallback;
    } else if (static_cast<double>(longest) / CellSize > MAX_CELLS_PER_SIDE) {
        Log::Warning(where + "CellSize " + Number(CellSize) + " gives more than " + std::to_string(MAX_CELLS_PER_SIDE) +
                     " cells a side; using " + Number(fallback));
        shape.Step = fallback;
    }
    // Rounded up so the cells cover the whole length: 10 units at a step of 3 make 4 cells,
    // reaching 12. The clamp keeps at least one cell and holds the cap when rounding of the
    // fallback step would give one more.
    auto cells = [&](float length) {
        return std::clamp(static_cast<int>(std::ceil(static_cast<double>(length) / shape.Step)), 1, MAX_CELLS_PER_SIDE);
    };
    shape.Columns = cells(shape.Size.x);
    shape.Rows = cells(shape.Size.y);
    auto level = [&](const char* name, float value, float byDefault) {
        if (IsHeight(value)) return value;
        Log::Warning(where + name + " " + Number(value) + " is not a finite number within " + Number(MAX_HEIGHT) +
                     "; using " + Number(byDefault));
        return byDefault;
    };
    shape.BaseHeight = level("BaseHeight", BaseHeight, 0.0f);
    shape.WaterLevel = level("WaterLevel", WaterLevel, DEFAULT_WATER_LEVEL);
    for (std::size_t i = 0; i < Hills.size(); ++i) {
        const TerrainHill& hill = Hills[i];
        // One NaN here would spread through the summed heights. A radius of zero or less is let
        // through, and LocalHeight() skips that hill.
        if (IsFinite(hill.Center) && std::isfinite(hill.Radius) && IsHeight(hill.Height))
            shape.Hills.push_back(hill);
        else
            Log::Warning(where + "Hills[" + std::to_string(i) + "] has a Center, Radius or Height that is not a " +
                         "finite number (or a Height past " + Number(MAX_HEIGHT) + "); the hill is left out");
    }
    auto bands = [&](const char* name, const std::vector<TerrainBand>& from, std::vector<TerrainBand>& into) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            const TerrainBand& band = from[i];
            if (band.Points.size() < TerrainBand::MIN_POINTS) continue;  // refused at load
            // The width and depth must pass as well as each point; one bad point leaves out the
            // whole band, not just that point.
            bool finite = std::isfinite(band.Width) && IsHeight(band.Depth);
            for (const glm::vec2& point : band.Points) finite = finite && IsFinite(point);
            if (finite)
                into.push_back(band);
            else
                Log::Warning(where + name + "[" + std::to_string(i) + "] has Points or a Width that are not finite " +
                             "numbers (or a Depth past " + Number(MAX_HEIGHT) + "); it is left out");
        }
    };
    bands("Rivers", Rivers, shape.Rivers);
    bands("Roads", Roads, shape.Roads);
    _shape = std::move(shape);
}

float Terrain::LocalHeight(float x, float z) const {
    // Works from the exact shapes, not the grid, and so must not be called before _shape is
    // filled. The layers add up: overlapping hills pile on each other, then rivers and roads cut
    // into the sum.
    float height = _shape.BaseHeight;
    for (const auto& hill : _shape.Hills) {
        if (hill.Radius <= 0) continue;
        float distance = glm::distance(glm::vec2(x, z), hill.Center);
        // A hill of height 10 and radius 20 adds 10 * Smooth(0.5) = 5 at a distance of 10. Past
        // the radius the argument is negative, which Smooth turns into 0.
        height += hill.Height * Smooth(1.0f - distance / hill.Radius);
    }
    for (const auto& river : _shape.Rivers) {
        // A width of zero would make the bank slope below divide by zero.
        if (river.Points.size() < 2 || river.Width <= 0) continue;
        float distance = DistanceToBand(river, {x, z});
        float half = river.Width * 0.5f;
        // Full depth across the water, sloping banks as wide again on each side.
        float t = distance <= half ? 1.0f : 1.0f - (distance - half) / half;
        // For a width of 4, the full depth holds up to 2 from the middle line, half of it is left
        // at 3 and none at 4.
        height -= river.Depth * Smooth(t);
    }
    for (const auto& road : _shape.Roads) {
        if (road.Points.size() < 2 || road.Depth == 0.0f) continue;
        float distance = DistanceToBand(road, {x, z});
        // The cut has no bank of its own; between grid points the ground slopes because the
        // triangles join them. A negative Depth raises the road instead.
        if (distance < road.Width * 0.5f) height -= road.Depth;
    }
    return height;
}

void Terrain::Generate() const {
    if (_generated) return;
    _generated = true;
    // Must come before the sizes are read, as it is what fills _shape.
    CheckValues();
    const int columns = _shape.Columns, rows = _shape.Rows;
    const float step = _shape.Step, base = _shape.BaseHeight, water = _shape.WaterLevel;
    _heights.assign(static_cast<std::size_t>(columns + 1) * static_cast<std::size_t>(rows + 1), base);
    _colors.assign(_heights.size(), GrassColor);
    // Takes the tallest single hill, not the sum of overlapping ones; ground above that mark
    // simply gets the full hill colour.
    float highest = base;
    for (const auto& hill : _shape.Hills) highest = std::max(highest, base + hill.Height);
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            float x = column * step, z = row * step;
            float height = LocalHeight(x, z);
            std::size_t index = PointIndex(column, row, columns);
            _heights[index] = height;
            // Flat ground, or hills that only sink, leave highest equal to base, and the division
            // would be by zero.
            float rise = highest > base ? Smooth((height - base) / (highest - base)) : 0.0f;
            glm::vec4 color = glm::mix(GrassColor, HillColor, rise);
            // A little variation so the grass does not look flat-painted.
            float noise = std::sin(x * 0.37f + z * 0.11f) * std::cos(z * 0.29f - x * 0.07f) * 0.035f;
            color = glm::vec4(glm::vec3(color) + noise, 1.0f);
            for (const auto& road : _shape.Roads) {
                if (road.Points.size() < 2) continue;
                float distance = DistanceToBand(road, {x, z});
                float edge = road.Width * 0.5f;
                // Road colour is full up to the edge and fades out over one more cell: half a step
                // past the edge it is mixed in by Smooth(0.5) = 0.5.
                if (distance < edge + step)
                    color = glm::mix(color, road.Color, Smooth((edge + step - distance) / step));
            }
            // The bed colour begins 0.3 above the water, is half mixed in at the water level and
            // full 0.3 below it. It comes after the roads, so it covers a road that runs under
            // water.
            if (height < water + 0.3f) color = glm::mix(color, BedColor, Smooth((water + 0.3f - height) / 0.6f));
            _colors[index] = color;
        }
    }
}

float Terrain::GridHeight(float x, float z) const {
    Generate();
    const int columns = _shape.Columns, rows = _shape.Rows;
    const float step = _shape.Step;
    // Takes local coordinates; those outside the grid get the height at its nearest edge.
    float gx = std::clamp(x / step, 0.0f, static_cast<float>(columns));
    float gz = std::clamp(z / step, 0.0f, static_cast<float>(rows));
    // On the far edge gx equals columns, so the last cell is used with fx = 1; otherwise c + 1
    // would run past the row.
    int c = std::min(static_cast<int>(gx), columns - 1);
    int r = std::min(static_cast<int>(gz), rows - 1);
    float fx = gx - c, fz = gz - r;
    auto at = [&](int cc, int rr) { return _heights[PointIndex(cc, rr, columns)]; };
    // The same split as the drawn triangles: (c,r) (c,r+1) (c+1,r) and (c+1,r) (c,r+1) (c+1,r+1).
    if (fx + fz <= 1.0f) return at(c, r) + (at(c + 1, r) - at(c, r)) * fx + (at(c, r + 1) - at(c, r)) * fz;
    // The second triangle is measured back from its far corner. With that corner at 4, the others
    // at 0 and fx = fz = 0.75, this gives 4 - 1 - 1 = 2.
    return at(c + 1, r + 1) + (at(c, r + 1) - at(c + 1, r + 1)) * (1.0f - fx) +
           (at(c + 1, r) - at(c + 1, r + 1)) * (1.0f - fz);
}

float Terrain::HeightAt(float worldX, float worldZ) const {
    Generate();
    // Only the position is applied; a rotation or scale of the object does not change the answer.
    glm::vec3 origin = GetTransform().Position();
    float x = worldX - origin.x, z = worldZ - origin.z;
    // Not-a-number coordinates fail every comparison: they count as outside.
    if (!(x >= 0 && z >= 0 && x <= _shape.Size.x && z <= _shape.Size.y)) return origin.y + _shape.BaseHeight;
    return origin.y + GridHeight(x, z);
}

glm::vec2 Terrain::Extent() const {
    // The size in use, which differs from the Size field where that was refused.
    Generate();
    return _shape.Size;
}

glm::vec4 Terrain::ColorAt(float worldX, float worldZ) const {
    Generate();
    glm::vec3 origin = GetTransform().Position();
    float x = worldX - origin.x, z = worldZ - origin.z;
    if (!(x >= 0 && z >= 0 && x <= _shape.Size.x && z <= _shape.Size.y)) return GrassColor;
    // Takes the nearest grid point without blending: x = 7 at a step of 2 is 3.5, which rounds to
    // column 4.
    int column = std::clamp(static_cast<int>(std::lround(x / _shape.Step)), 0, _shape.Columns);
    int row = std::clamp(static_cast<int>(std::lround(z / _shape.Step)), 0, _shape.Rows);
    return _colors[PointIndex(column, row, _shape.Columns)];
}

bool Terrain::IsWaterAt(float worldX, float worldZ, float margin) const {
    Generate();
    glm::vec3 origin = GetTransform().Position();
    glm::vec2 local{worldX - origin.x, worldZ - origin.z};
    // Near a river the answer is yes whatever the ground height. The margin widens only this test,
    // not the water level test after it.
    for (const auto& river : _shape.Rivers) {
        if (river.Points.size() >= 2 && DistanceToBand(river, local) < river.Width * 0.5f + margin) return true;
    }
    // Outside the terrain HeightAt() gives the base height, so a base below the water level counts
    // as water there too.
    return HeightAt(worldX, worldZ) < origin.y + _shape.WaterLevel;
}

std::optional<glm::vec4> Terrain::RoadColorAt(float worldX, float worldZ, float margin) const {
    Generate();
    glm::vec3 origin = GetTransform().Position();
    glm::vec2 local{worldX - origin.x, worldZ - origin.z};
    // Where roads cross, the first in the list gives the colour.
    for (const auto& road : _shape.Roads) {
        if (road.Points.size() >= 2 && DistanceToBand(road, local) < road.Width * 0.5f + margin) return road.Color;
    }
    return std::nullopt;
}

void Terrain::Awake() {
    // The mesh below is built straight from _heights and _colors, which are empty until this has
    // run.
    Generate();
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    // A renderer already on the object is reused, and its mesh is replaced by the terrain's.
    if (!renderer) renderer = Object().AddComponent<MeshRenderer>();
    renderer->SetCustomMesh(std::make_shared<const MeshData>(
        MeshBuilder::HeightField(_shape.Columns, _shape.Rows, _shape.Step, _heights, _colors)));
}

std::optional<float> Terrain::Raycast(const Ray& ray, float maxDistance) const {
    Bounds bounds = WorldBounds();
    auto above = [&](glm::vec3 p) { return p.y - HeightAt(p.x, p.z); };
    auto inside = [&](glm::vec3 p) {
        return p.x >= bounds.Min.x && p.x <= bounds.Max.x && p.z >= bounds.Min.z && p.z <= bounds.Max.z;
    };
    // A ray that starts at or under the ground within the terrain hits at once, at distance 0.
    if (IsFinite(ray.Origin) && above(ray.Origin) <= 0 && inside(ray.Origin)) return 0.0f;
    // March along the ray inside the terrain's box, a little taller so that the march ends below
    // the ground, then narrow down the crossing.
    Bounds box = bounds;
    box.Min.y -= 1.0f;
    box.Max.y += 1.0f;
    const auto span = RaySpan::Through(ray, box, maxDistance, std::max(0.25f, _shape.Step * 0.5f));
    if (!span) return std::nullopt;
    double previous = span->Enter();
    for (int i = 0; i <= span->Steps(); ++i) {
        const double t = span->At(i);
        const glm::vec3 p = span->PointAt(t);
        if (above(p) <= 0 && inside(p)) {
            // The first sample has no earlier one to search back to, as when the ray enters the
            // box through its side below the ground.
            if (i == 0) return static_cast<float>(t);
            double low = previous, high = t;
            // Each pass halves the gap, so 24 of them shrink a gap of 0.5 to about 0.00000003. The
            // high end stays on the ground side, and returning it gives a point at or just under
            // the surface.
            for (int k = 0; k < 24; ++k) {
                double middle = (low + high) * 0.5;
                (above(span->PointAt(middle)) > 0 ? low : high) = middle;
            }
            return static_cast<float>(high);
        }
        previous = t;
    }
    return std::nullopt;
}

Bounds Terrain::WorldBounds() const {
    Generate();
    glm::vec3 origin = GetTransform().Position();
    // Starting from the base height keeps that level inside the box even when the whole grid lies
    // above or below it.
    float low = _shape.BaseHeight, high = _shape.BaseHeight;
    for (float h : _heights) {
        low = std::min(low, h);
        high = std::max(high, h);
    }
    // The sides follow Size, not the grid, which may reach further when the cells do not divide it
    // evenly.
    return {origin + glm::vec3(0, low, 0), origin + glm::vec3(_shape.Size.x, high, _shape.Size.y)};
}

glm::vec3 Terrain::ClosestPoint(const glm::vec3& point) const {
    Generate();
    glm::vec3 origin = GetTransform().Position();
    float x = std::clamp(point.x, origin.x, origin.x + _shape.Size.x);
    float z = std::clamp(point.z, origin.z, origin.z + _shape.Size.y);
    float ground = HeightAt(x, z);
    // The terrain counts as solid: a point under the surface keeps its own height, and one above
    // drops straight down rather than square to the slope.
    return {x, std::min(point.y, ground), z};
}

void Terrain::AddNavGeometry(NavGeometry& geometry) const {
    Generate();
    const int columns = _shape.Columns, rows = _shape.Rows;
    const float step = _shape.Step;
    glm::vec3 origin = GetTransform().Position();
    // Taken before the vertices are added, since the list may already hold those of other objects
    // and triangle indices count from its start.
    int base = static_cast<int>(geometry.Vertices.size());
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            geometry.Vertices.push_back(
                origin + glm::vec3(column * step, _heights[PointIndex(column, row, columns)], row * step));
    // Walkable holds one flag per triangle. Triangles added earlier without flags are filled in as
    // walkable, or the flags pushed below would belong to the wrong triangles.
    if (geometry.Walkable.size() < geometry.Triangles.size() / 3)
        geometry.Walkable.resize(geometry.Triangles.size() / 3, 1);
    auto index = [&](int c, int r) { return base + r * (columns + 1) + c; };
    // Both sides are local heights, so the object's position is left out.
    auto wet = [&](int c, int r) { return _heights[PointIndex(c, r, columns)] < _shape.WaterLevel; };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Wound so the ground faces up for the navigation builder (counter-clockwise seen from above in x z).
            int a = index(column, row), b = index(column, row + 1), c = index(column + 1, row),
                d = index(column + 1, row + 1);
            // One wet corner closes a whole triangle. The halves of a cell are judged apart, so a
            // cell on the shore can stay walkable on its dry side.
            bool water1 = wet(column, row) || wet(column, row + 1) || wet(column + 1, row);
            bool water2 = wet(column + 1, row) || wet(column, row + 1) || wet(column + 1, row + 1);
            geometry.Triangles.insert(geometry.Triangles.end(), {a, b, c});
            geometry.Walkable.push_back(water1 ? 0 : 1);
            geometry.Triangles.insert(geometry.Triangles.end(), {c, b, d});
            geometry.Walkable.push_back(water2 ? 0 : 1);
        }
    }
}

void Terrain::DescribeFields(FieldTable<Terrain>& table) {
    // CellSize is listed without a range; CheckValues() judges it against the terrain's size.
    table.Field("Size", &Terrain::Size, field_ranges::WORLD_LENGTH)
        .Field("CellSize", &Terrain::CellSize)
        .Field("BaseHeight", &Terrain::BaseHeight, {-1e4, 1e4})
        .Field("WaterLevel", &Terrain::WaterLevel, {-1e4, 1e4})
        .Field("GrassColor", &Terrain::GrassColor, field_ranges::COLOUR)
        .Field("HillColor", &Terrain::HillColor, field_ranges::COLOUR)
        .Field("BedColor", &Terrain::BedColor, field_ranges::COLOUR)
        .Field("Hills", &Terrain::Hills)
        .Field("Rivers", &Terrain::Rivers)
        .Field("Roads", &Terrain::Roads);
}

void NavObstacleArea::AddNavGeometry(NavGeometry& geometry) const {
    NavObstacle obstacle;
    const Transform& transform = GetTransform();
    // The object's own scale only; a parent's scale is not taken into account.
    glm::vec3 scale = transform.LocalScale;
    obstacle.Center = transform.Position();
    if (Shape == Shapes::Box) {
        obstacle.Shape = NavObstacle::Shapes::Box;
        // Half extents: a Size of 4 at a scale of 2 gives 4 on each side of the centre.
        obstacle.HalfExtents = Size * scale * 0.5f;
        glm::vec3 forward = transform.Forward();
        // Only the turn about the vertical axis is kept, and tilt is dropped. Facing +z gives 0
        // degrees and facing +x gives 90.
        obstacle.YawDegrees = glm::degrees(std::atan2(forward.x, forward.z));
    } else {
        obstacle.Shape = NavObstacle::Shapes::Cylinder;
        // Size.x is the diameter and Size.z is not used. The larger horizontal scale is taken, so
        // an unevenly stretched object still gets a round obstacle wide enough for its longer
        // axis.
        obstacle.Radius = Size.x * 0.5f * std::max(scale.x, scale.z);
        obstacle.Height = Size.y * scale.y;
    }
    geometry.Obstacles.push_back(obstacle);
}

void NavObstacleArea::DescribeFields(FieldTable<NavObstacleArea>& table) {
    table.Enum("Shape", &NavObstacleArea::Shape, {{"Box", Shapes::Box}, {"Cylinder", Shapes::Cylinder}})
        .Field("Size", &NavObstacleArea::Size, field_ranges::WORLD_LENGTH);
}

void NavSurface::AddNavGeometry(NavGeometry& geometry) const {
    auto* renderer = const_cast<NavSurface*>(this)->GetComponent<MeshRenderer>();
    if (!renderer) return;
    auto mesh = renderer->Mesh();
    if (!mesh) return;
    glm::mat4 world = GetTransform().LocalToWorldMatrix();
    // As for the terrain, older triangles need their flags before new ones are appended.
    if (geometry.Walkable.size() < geometry.Triangles.size() / 3)
        geometry.Walkable.resize(geometry.Triangles.size() / 3, 1);
    // The mesh is read as plain triples of vertices, and one or two left over at the end are
    // ignored.
    for (std::size_t i = 0; i + 2 < mesh->Vertices.size(); i += 3) {
        int base = static_cast<int>(geometry.Vertices.size());
        for (int k = 0; k < 3; ++k)
            geometry.Vertices.push_back(glm::vec3(world * glm::vec4(mesh->Vertices[i + k].Position, 1.0f)));
        // Each triangle brings its own three vertices, so neighbours share positions but not
        // indices.
        geometry.Triangles.insert(geometry.Triangles.end(), {base, base + 1, base + 2});
        geometry.Walkable.push_back(1);
    }
}

// There is nothing to load, as the surface comes entirely from the renderer's mesh.
void NavSurface::DescribeFields(FieldTable<NavSurface>&) {}
