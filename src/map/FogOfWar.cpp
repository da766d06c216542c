/*
 * Keeps a sheet of fog draped over the map and clears it around the lights that count for the
 * human player. Initialize lays a grid of points over terrain and meshes once and cuts it into
 * tiles; the light passes work on that grid. A pass casts a ray from a light towards its parent,
 * lowers the stored alphas around the hit and records the touched points in one box.
 * UpdateClearedColor then blends the alphas near that box and rebuilds just the tiles whose shown
 * alpha changed. Stored alphas fall until Load overwrites them, and they, not the blended ones,
 * answer the visibility queries.
 */
#include "map/FogOfWar.h"

#include "map/DrawPath.h"
#include "map/FogOfWarObject.h"
#include "map/MapCastle.h"
#include "map/MapUnite.h"
#include "platform/Log.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/RaySpan.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"
#include "platform/World.h"
#include "turns/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

// The fog that SetUpdateFlagToInstance reaches: the first one to run Awake, Start or Init while
// the slot is empty. OnDestroy empties it again.
Ref<FogOfWar> FogOfWar::Instance;

namespace {

// Whether a light clears fog for the human player: the nearest hero above it is the human
// player's, or else the nearest castle above it is one of the human player's castles, or else it
// belongs to a neutral squad.
bool ClearsForHumanPlayer(const FogOfWarObject& light) {
    SceneObject* parent = light.Object().Parent();
    if (!parent) return false;
    // A hero found above the light settles the answer, even one without an owner (false); the
    // castle and squad tests below are then not reached.
    if (DrawPath* hero = parent->GetComponentInParent<DrawPath>()) {
        PlayerController* owner = hero->PlayerController.Get();
        return owner && owner->IsMine;
    }
    if (MapCastle* castle = parent->GetComponentInParent<MapCastle>()) return castle->IsMine();
    return parent->GetComponentInParent<MapUnite>() != nullptr;
}

// Each point takes the largest (max) or the mean value within `reach` points along one axis.
void FilterAlong(std::vector<float>& values, int columns, int rows, int reach, bool alongColumns, bool takeMax) {
    const std::vector<float> source = values;
    const int lines = alongColumns ? rows + 1 : columns + 1;
    const int length = alongColumns ? columns + 1 : rows + 1;
    auto index = [&](int line, int at) {
        return static_cast<std::size_t>(alongColumns ? line * (columns + 1) + at : at * (columns + 1) + line);
    };
    for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length; ++at) {
            // The window shrinks at the ends of a line, and the mean divides by the points really
            // in it, so edges are not pulled towards 0.
            const int from = std::max(0, at - reach), to = std::min(length - 1, at + reach);
            float result = takeMax ? -std::numeric_limits<float>::infinity() : 0.0f;
            for (int other = from; other <= to; ++other) {
                float value = source[index(line, other)];
                result = takeMax ? std::max(result, value) : result + value;
            }
            values[index(line, at)] = takeMax ? result : result / static_cast<float>(to - from + 1);
        }
    }
}

// World-space box around the local box from low to high placed with the given matrix.
Bounds BoxToWorld(const glm::vec3& low, const glm::vec3& high, const glm::mat4& toWorld) {
    // Starts inside out, so the first corner replaces both ends. All eight corners are needed,
    // because under a rotation any of them can become an extreme.
    Bounds bounds{glm::vec3(std::numeric_limits<float>::infinity()),
                  glm::vec3(-std::numeric_limits<float>::infinity())};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number choose low or high per axis: corner 5 is high x, low y,
        // high z.
        glm::vec3 local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
        bounds.Min = glm::min(bounds.Min, world);
        bounds.Max = glm::max(bounds.Max, world);
    }
    return bounds;
}

// World-space box around a mesh drawn with the given matrix.
Bounds MeshBounds(const MeshData& mesh, const glm::mat4& toWorld) {
    // Needs at least one vertex; DrapeHeights skips empty meshes before calling this.
    glm::vec3 low = mesh.Vertices.front().Position, high = low;
    for (const MeshVertex& vertex : mesh.Vertices) {
        low = glm::min(low, vertex.Position);
        high = glm::max(high, vertex.Position);
    }
    return BoxToWorld(low, high, toWorld);
}

// Cells along a side of `length` world units: ceil(length / cellSize) within 1..MAX_CELLS_PER_SIDE;
// 1 when that is no finite number.
int CellsAlong(float length, float cellSize) {
    if (!(cellSize > 0) || !std::isfinite(length / cellSize)) return 1;
    // A length of 10 with cells of 3 gives 4 cells. The cap at 1e6 comes before the conversion to
    // int, because a float too large for an int has no defined conversion.
    return std::clamp(static_cast<int>(std::min(std::ceil(length / cellSize), 1e6f)), 1, FogOfWar::MAX_CELLS_PER_SIDE);
}

}  // namespace

// A CellSize that is no number above 0 gives one cell.
int FogOfWar::Columns() const { return CellSize > 0 && std::isfinite(CellSize) ? CellsAlong(Size.x, GridStep()) : 1; }

// The grid lies in local x and z, so Size.y is its extent along z.
int FogOfWar::Rows() const { return CellSize > 0 && std::isfinite(CellSize) ? CellsAlong(Size.y, GridStep()) : 1; }

// The cell size really used on both axes. When the longer side would need more than
// MAX_CELLS_PER_SIDE cells, the step grows until that side fits exactly: a side of twice that many
// units with CellSize 1 gives a step of 2.
float FogOfWar::GridStep() const {
    if (!(CellSize > 0) || !std::isfinite(CellSize)) return 1.0f;
    const double longest = std::max(Size.x, Size.y);
    if (!std::isfinite(longest) || longest / CellSize <= MAX_CELLS_PER_SIDE) return CellSize;
    return static_cast<float>(longest / MAX_CELLS_PER_SIDE);
}

// Row by row, with one more point than cells in each row: with 4 columns, point (2, 3) is 3 * 5 +
// 2 = 17. _columns must be set before the first call.
std::size_t FogOfWar::PointIndex(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns + 1) + static_cast<std::size_t>(column);
}

void FogOfWar::Awake() {
    if (!Instance) Instance = this;
    Initialize();
}

// Repeats Awake's work harmlessly: Initialize returns at once when the grid exists, and the slot
// is taken only if it is empty by now.
void FogOfWar::Start() {
    if (!Instance) Instance = this;
    Initialize();
}

void FogOfWar::OnDestroy() {
    // Another fog may hold the slot, and destroying this one must not empty it.
    if (Instance.Get() == this) Instance.Reset();
}

void FogOfWar::Tick(float /*dt*/) {
    // Running this every tick stays cheap, as SetLight skips lights that have not changed since
    // they last cleared.
    if (IsUpdate) SetLight();
}

// World heights the sheet must cover, one per grid point in PointIndex order. Needs _columns,
// _rows and _step. Grid points are placed from the object's position alone; without a terrain they
// start at the object's own height.
std::vector<float> FogOfWar::DrapeHeights() const {
    const glm::vec3 origin = GetTransform().Position();
    const Terrain* ground = GetWorld().FindFirst<Terrain>();
    std::vector<float> heights(static_cast<std::size_t>((_columns + 1) * (_rows + 1)));
    for (int row = 0; row <= _rows; ++row)
        for (int column = 0; column <= _columns; ++column)
            heights[PointIndex(column, row)] =
                ground ? ground->HeightAt(origin.x + column * _step, origin.z + row * _step) : origin.y;
    // Every other enabled mesh lifts the grid points under its world box to the top of that box.
    // The fog's own renderer is left out, and the terrain is already sampled above.
    for (MeshRenderer* renderer : GetWorld().FindAll<MeshRenderer>()) {
        if (!renderer->Enabled() || &renderer->Object() == &Object() || renderer->GetComponent<Terrain>()) continue;
        auto mesh = renderer->Mesh();
        if (!mesh || mesh->Vertices.empty()) continue;
        Bounds bounds = MeshBounds(*mesh, renderer->GetTransform().LocalToWorldMatrix());
        if (!std::isfinite(bounds.Max.y)) continue;
        // Rounding inwards keeps only grid points inside the box: with step 1 and the origin at 0,
        // a box from -0.4 to 1.2 covers columns 0 and 1.
        const float firstColumn = std::ceil((bounds.Min.x - origin.x) / _step);
        const float lastColumn = std::floor((bounds.Max.x - origin.x) / _step);
        const float firstRow = std::ceil((bounds.Min.z - origin.z) / _step);
        const float lastRow = std::floor((bounds.Max.z - origin.z) / _step);
        // A box that falls between two grid lines holds no point and lifts nothing. The negated
        // form also rejects nan.
        if (!(firstColumn <= lastColumn && firstRow <= lastRow)) continue;
        const int c0 = static_cast<int>(std::clamp(firstColumn, 0.0f, static_cast<float>(_columns)));
        const int c1 = static_cast<int>(std::clamp(lastColumn, 0.0f, static_cast<float>(_columns)));
        const int r0 = static_cast<int>(std::clamp(firstRow, 0.0f, static_cast<float>(_rows)));
        const int r1 = static_cast<int>(std::clamp(lastRow, 0.0f, static_cast<float>(_rows)));
        // Clamping has moved a box lying wholly off the grid onto the nearest edge, so the
        // unclamped values decide; without this test it would lift the edge points.
        if (lastColumn < 0 || lastRow < 0 || firstColumn > _columns || firstRow > _rows) continue;
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                float& height = heights[PointIndex(column, row)];
                height = std::max(height, bounds.Max.y);
            }
    }
    // The maximum spreads each height outwards first and the mean then smooths the steps. Both use
    // the same reach, so each value averaged for a point is at least that point's own height, and
    // smoothing does not sink the sheet into what it covers. With the mean first, peaks would be
    // cut down.
    FilterAlong(heights, _columns, _rows, DRAPE_SPREAD_CELLS, true, true);
    FilterAlong(heights, _columns, _rows, DRAPE_SPREAD_CELLS, false, true);
    FilterAlong(heights, _columns, _rows, DRAPE_SPREAD_CELLS, true, false);
    FilterAlong(heights, _columns, _rows, DRAPE_SPREAD_CELLS, false, false);
    return heights;
}

// Builds the grid, its normals and the tiles once; later calls return at once, so each entry point
// may call it. The counts and the step come first, because DrapeHeights and PointIndex use them.
void FogOfWar::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _columns = Columns();
    _rows = Rows();
    _step = GridStep();
    if (CellSize > 0 && _step != CellSize)
        Log::Warning("FogOfWar on " + Object().Name + ": CellSize " + std::to_string(CellSize) + " gives more than " +
                     std::to_string(MAX_CELLS_PER_SIDE) + " cells a side; using " + std::to_string(_step));
    const float originY = GetTransform().Position().y;
    std::vector<float> heights = DrapeHeights();
    _vertices.clear();
    _vertices.reserve(heights.size());
    for (int row = 0; row <= _rows; ++row)
        for (int column = 0; column <= _columns; ++column) {
            float& height = heights[PointIndex(column, row)];
            // Turns a world height into one relative to the object. The reference changes heights
            // itself, so the mesh and the normals below use the same values as _vertices.
            height += HeightAboveGround - originY;
            _vertices.emplace_back(column * _step, height, row * _step);
        }
    // Kept for WorldBounds, which would otherwise have to walk all vertices on each call.
    _lowest = _highest = _vertices.front().y;
    for (const glm::vec3& vertex : _vertices) {
        _lowest = std::min(_lowest, vertex.y);
        _highest = std::max(_highest, vertex.y);
    }
    _colors.assign(_vertices.size(), FOG_COLOR);
    _grid = MeshBuilder::HeightField(_columns, _rows, _step, heights, _colors);
    // Shaded smooth, like a blanket: each corner takes the normal of the sheet at its grid point.
    auto heightAt = [&](int column, int row) {
        column = std::clamp(column, 0, _columns);
        row = std::clamp(row, 0, _rows);
        return heights[PointIndex(column, row)];
    };
    // Remembers which grid point each mesh vertex stands on, since several triangles share one
    // point. RebuildTile looks up colours through it.
    _gridCorners.resize(_grid.Vertices.size());
    for (std::size_t index = 0; index < _grid.Vertices.size(); ++index) {
        MeshVertex& vertex = _grid.Vertices[index];
        // Rounded, not cut off: a position such as 2.9999 steps must still give column 3.
        const int column = static_cast<int>(std::lround(vertex.Position.x / _step));
        const int row = static_cast<int>(std::lround(vertex.Position.z / _step));
        _gridCorners[index] = static_cast<std::uint32_t>(PointIndex(column, row));
        // The slope is taken between the two neighbours of the point, and a sheet rising by slopeX
        // and slopeZ has the normal (-slopeX, 1, -slopeZ).
        const float slopeX = (heightAt(column + 1, row) - heightAt(column - 1, row)) / (2.0f * _step);
        const float slopeZ = (heightAt(column, row + 1) - heightAt(column, row - 1)) / (2.0f * _step);
        vertex.Normal = glm::normalize(glm::vec3(-slopeX, 1.0f, -slopeZ));
    }
    // The content's renderer lends its material to the tiles and draws nothing itself.
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = Object().AddComponent<MeshRenderer>();
    renderer->SetCustomMesh(std::make_shared<const MeshData>());
    _tiles.clear();
    // Rounds up, so a partly filled last tile counts: TILE_CELLS + 1 columns make 2 tile columns.
    // Tiles are stored row by row, and UpdateClearedColor finds them as tileRow * _tileColumns +
    // tileColumn.
    _tileColumns = (_columns + TILE_CELLS - 1) / TILE_CELLS;
    for (int tileRow = 0; tileRow * TILE_CELLS < _rows; ++tileRow)
        for (int tileColumn = 0; tileColumn * TILE_CELLS < _columns; ++tileColumn) {
            Tile tile;
            tile.FirstColumn = tileColumn * TILE_CELLS;
            tile.FirstRow = tileRow * TILE_CELLS;
            tile.Columns = std::min(TILE_CELLS, _columns - tile.FirstColumn);
            tile.Rows = std::min(TILE_CELLS, _rows - tile.FirstRow);
            // Each tile stands at its middle, so blended tiles are drawn far to near.
            tile.Offset = glm::vec3((tile.FirstColumn + tile.Columns * 0.5f) * _step, 0.0f,
                                    (tile.FirstRow + tile.Rows * 0.5f) * _step);
            // Fully opaque cells and see-through cells go into separate meshes. Renderer and tile
            // share the same MeshData, so RebuildTile refills it in place and raises its Version.
            for (std::shared_ptr<MeshData>* mesh : {&tile.Dense, &tile.Thin}) {
                *mesh = std::make_shared<MeshData>();
                SceneObject* part = Object().CreateChild(mesh == &tile.Dense ? "FogDense" : "FogThin");
                part->GetTransform().LocalPosition = tile.Offset;
                MeshRenderer* drawn = part->AddComponent<MeshRenderer>();
                drawn->SetMaterial(renderer->SharedMaterial);
                drawn->SetCustomMesh(*mesh);
                // Dense or thin, the fog covers everything under it but the path markers.
                drawn->DrawOrder = DrawOrders::Veil;
            }
            _tiles.push_back(std::move(tile));
        }
    // An empty list differs in size from _colors, which makes the next update treat everything as
    // new and build every tile.
    _shownAlphas.clear();
    UpdateColor();
}

// Collects the lights anew, for example after owners have changed. Fog that is already cleared
// stays cleared, because the colours are not reset.
void FogOfWar::Init() {
    if (!Instance) Instance = this;
    Initialize();
    LightObjects.clear();
    for (FogOfWarObject* light : GetWorld().FindAll<FogOfWarObject>())
        if (ClearsForHumanPlayer(*light)) LightObjects.emplace_back(light);
    SetLight();
}

// Where the ray from the light through its parent's position meets something on FogLayer. None
// without a parent, or when both stand at the same spot and so give no direction.
std::optional<glm::vec3> FogOfWar::LightHitPoint(const FogOfWarObject& light) const {
    SceneObject* parent = light.Object().Parent();
    if (!parent) return std::nullopt;
    const glm::vec3 from = light.GetTransform().Position();
    const glm::vec3 towards = parent->GetTransform().Position() - from;
    const float length = glm::length(towards);
    if (!(length > 1e-6f) || !std::isfinite(length)) return std::nullopt;
    auto hit =
        GetWorld().GetPhysics().Raycast(Ray{from, towards / length}, static_cast<unsigned>(FogLayer), LIGHT_RAY_LENGTH);
    if (!hit) return std::nullopt;
    return hit->Point;
}

// Caches the world position of each vertex and recomputes it only when the fog's transform
// changes; the size test covers the first call. ClearVertex and ClearAround rely on it having run.
void FogOfWar::PlaceVertices() {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    if (toWorld == _placedWith && _worldVertices.size() == _vertices.size()) return;
    _placedWith = toWorld;
    _worldVertices.resize(_vertices.size());
    for (std::size_t vertex = 0; vertex < _vertices.size(); ++vertex)
        _worldVertices[vertex] = glm::vec3(toWorld * glm::vec4(_vertices[vertex], 1.0f));
    // Once the fog has moved, an unchanged light lies over other vertices, so what was remembered
    // about the lights no longer holds.
    _clearedSpots.clear();
}

// Lowers the alpha of one vertex within the radius; returns whether it fell. An alpha is never
// raised here, so overlapping lights keep the clearest value.
bool FogOfWar::ClearVertex(std::size_t vertex, const glm::vec3& hit, float radiusSqr) {
    const glm::vec3 offset = _worldVertices[vertex] - hit;
    const float distanceSqr = glm::dot(offset, offset);
    if (!(radiusSqr > distanceSqr)) return false;
    // With radius 10, a distance of 5 gives 0.25 - 0.5, raised to 0; a distance of 8 gives 0.14;
    // just inside the radius it stays just below 0.5. Every vertex reached therefore passes the
    // 0.5 test of IsClearAt.
    const float alpha = std::max(distanceSqr / radiusSqr - 0.5f, 0.0f);
    if (!(alpha < _colors[vertex].a)) return false;
    _colors[vertex].a = alpha;
    MarkCleared(vertex);
    return true;
}

// Grows the box of changed points until UpdateClearedColor takes it. Column and row are the
// reverse of PointIndex: with 4 columns, 17 gives column 2, row 3.
void FogOfWar::MarkCleared(std::size_t vertex) {
    const int column = static_cast<int>(vertex % static_cast<std::size_t>(_columns + 1));
    const int row = static_cast<int>(vertex / static_cast<std::size_t>(_columns + 1));
    if (_cleared.Empty()) {
        _cleared = {column, row, column, row};
        return;
    }
    _cleared.FirstColumn = std::min(_cleared.FirstColumn, column);
    _cleared.LastColumn = std::max(_cleared.LastColumn, column);
    _cleared.FirstRow = std::min(_cleared.FirstRow, row);
    _cleared.LastRow = std::max(_cleared.LastRow, row);
}

bool FogOfWar::ClearAroundEveryVertex(const glm::vec3& hit, float radiusSqr) {
    bool changed = false;
    // ClearVertex stands first in the || so that it runs for each vertex; the other way round, the
    // loop would stop clearing after the first change.
    for (std::size_t vertex = 0; vertex < _vertices.size(); ++vertex)
        changed = ClearVertex(vertex, hit, radiusSqr) || changed;
    return changed;
}

// Gives the same result as ClearAroundEveryVertex but tests only a box of grid points around the
// hit. The box may be too large, never too small, as ClearVertex still checks the true distance.
bool FogOfWar::ClearAround(const glm::vec3& hit, float radiusSqr) {
    if (!(radiusSqr > 0.0f)) return false;  // reaches no vertex
    // A vertex whose local x (or z) lies more than radius * |row of the inverse| from the hit's is
    // farther than the radius in the world; one more cell each side keeps rounding out of it.
    const glm::mat4 toLocal = glm::inverse(_placedWith);
    const glm::vec3 local(toLocal * glm::vec4(hit, 1.0f));
    const float radius = std::sqrt(radiusSqr);
    // Under a uniform scale of 2 the row of the inverse has length 0.5, so a world radius of 10
    // reaches 5 local units.
    const float reachX = radius * glm::length(glm::vec3(toLocal[0][0], toLocal[1][0], toLocal[2][0]));
    const float reachZ = radius * glm::length(glm::vec3(toLocal[0][2], toLocal[1][2], toLocal[2][2]));
    // A matrix without a usable inverse, such as one with a zero scale, gives no box; all vertices
    // are tested instead.
    if (!std::isfinite(local.x) || !std::isfinite(local.z) || !std::isfinite(reachX) || !std::isfinite(reachZ))
        return ClearAroundEveryVertex(hit, radiusSqr);
    auto first = [&](float from, int last) {
        // With step 2, a lower end of 5 gives 2.5, then 2, then column 1; an upper end of 9 gives
        // 4.5, then 5, then column 6.
        return static_cast<int>(std::clamp(std::floor(from / _step) - 1.0f, 0.0f, static_cast<float>(last)));
    };
    auto after = [&](float to, int last) {
        return static_cast<int>(std::clamp(std::ceil(to / _step) + 1.0f, 0.0f, static_cast<float>(last)));
    };
    const int c0 = first(local.x - reachX, _columns), c1 = after(local.x + reachX, _columns);
    const int r0 = first(local.z - reachZ, _rows), r1 = after(local.z + reachZ, _rows);
    bool changed = false;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            changed = ClearVertex(PointIndex(column, row), hit, radiusSqr) || changed;
    return changed;
}

// One pass over all lights. everyVertex ignores both the remembered spots and the box search and
// tests the whole grid.
void FogOfWar::SetLightWith(bool everyVertex) {
    Initialize();
    PlaceVertices();
    bool changed = false;
    // Walks a copy, so a change to LightObjects during the pass cannot invalidate the loop.
    for (const Ref<FogOfWarObject>& entry : std::vector<Ref<FogOfWarObject>>(LightObjects)) {
        FogOfWarObject* light = entry.Get();
        if (!light) continue;
        const SceneObject* parent = light->Object().Parent();
        // Holds what decides the ray and its reach: the light's position, its parent's position
        // and the radius. While these stay equal, clearing again would change nothing.
        const ClearedSpot spot{light->GetTransform().Position(),
                               parent ? parent->GetTransform().Position() : glm::vec3(0.0f), light->RadiusSqr()};
        const Handle handle = light->GetHandle();
        // Slot in the upper 32 bits, generation in the lower: a new light in a reused slot gets
        // another key and is not taken for the old one.
        const std::uint64_t key = (static_cast<std::uint64_t>(handle.Slot) << 32) | handle.Generation;
        if (!everyVertex) {
            auto known = _clearedSpots.find(key);
            if (known != _clearedSpots.end() && known->second == spot) continue;
            // Stored before the ray is cast, so a light that finds no fog is reported once and
            // tried again only after it, its parent, its radius or the fog changes.
            _clearedSpots[key] = spot;
        }
        auto hit = LightHitPoint(*light);
        if (!hit) {
            Log::Warning("FogOfWar: the light on " + light->Object().Name + " finds no fog below it");
            continue;
        }
        changed =
            (everyVertex ? ClearAroundEveryVertex(*hit, spot.RadiusSqr) : ClearAround(*hit, spot.RadiusSqr)) || changed;
    }
    // Lights destroyed since the last pass leave empty references behind; they are dropped here.
    std::erase_if(LightObjects, [](const Ref<FogOfWarObject>& entry) { return !entry; });
    if (changed) UpdateClearedColor();
}

void FogOfWar::SetLight() { SetLightWith(false); }

void FogOfWar::SetLightEveryVertex() { SetLightWith(true); }

void FogOfWar::AddNewLight(FogOfWarObject* light) {
    if (!light) return;
    // A light already listed is not added twice, but the pass still runs.
    if (std::find(LightObjects.begin(), LightObjects.end(), light) == LightObjects.end())
        LightObjects.emplace_back(light);
    SetLight();
}

// The fog this light has cleared stays cleared; it just clears no more.
void FogOfWar::RemoveLight(FogOfWarObject* light) {
    if (!light) return;
    std::erase_if(LightObjects, [light](const Ref<FogOfWarObject>& entry) { return entry.Get() == light; });
    SetLight();
}

void FogOfWar::SetUpdateFlagToInstance(bool isUpdate) {
    if (FogOfWar* fog = Instance.Get()) fog->SetUpdateFlag(isUpdate);
}

void FogOfWar::UpdateColor() {
    // Marks all points as changed, for when alphas were set without MarkCleared, as Initialize and
    // Load do.
    _cleared = {0, 0, _columns, _rows};
    UpdateClearedColor();
}

void FogOfWar::UpdateClearedColor() {
    // Takes the box and empties it at once, so the next pass collects its own changes.
    const PointBox cleared = _cleared;
    _cleared = {};
    if (_tiles.empty() || cleared.Empty()) return;
    const bool firstTime = _shownAlphas.size() != _colors.size();
    if (firstTime) _shownAlphas.assign(_colors.size(), 0.0f);
    // A blended alpha reads the alphas within `reach` points along each axis: only the points that
    // far from a cleared one can change. The blend is the mean along each row, then the mean of
    // those along each column, summed in grid order.
    const int reach = SHOWN_BLEND_CELLS;
    PointBox box = cleared;
    if (firstTime) box = {0, 0, _columns, _rows};
    box.FirstColumn = std::max(0, box.FirstColumn - reach);
    box.LastColumn = std::min(_columns, box.LastColumn + reach);
    box.FirstRow = std::max(0, box.FirstRow - reach);
    box.LastRow = std::min(_rows, box.LastRow + reach);
    // The column pass reads row means up to reach rows beyond the box. If reach were 2, a cleared
    // point at row 10 would change rows 8 to 12 and need the means of rows 6 to 14.
    const int meansFirstRow = std::max(0, box.FirstRow - reach);
    const int meansLastRow = std::min(_rows, box.LastRow + reach);
    const std::size_t width = static_cast<std::size_t>(box.LastColumn) - static_cast<std::size_t>(box.FirstColumn) + 1;
    auto meanAt = [&](int column, int row) -> float& {
        return _rowMeans[static_cast<std::size_t>(row - meansFirstRow) * width +
                         static_cast<std::size_t>(column - box.FirstColumn)];
    };
    _rowMeans.resize(static_cast<std::size_t>(meansLastRow - meansFirstRow + 1) * width);
    for (int row = meansFirstRow; row <= meansLastRow; ++row)
        for (int column = box.FirstColumn; column <= box.LastColumn; ++column) {
            const int from = std::max(0, column - reach), to = std::min(_columns, column + reach);
            float sum = 0.0f;
            for (int other = from; other <= to; ++other) sum += _colors[PointIndex(other, row)].a;
            // Edge points average fewer values, so untouched fog of alpha 1 stays exactly 1 there
            // too, which RebuildTile needs to call a cell dense.
            meanAt(column, row) = sum / static_cast<float>(to - from + 1);
        }

    _blended.resize(width * static_cast<std::size_t>(box.LastRow - box.FirstRow + 1));
    auto blendedAt = [&](int column, int row) -> float& {
        return _blended[static_cast<std::size_t>(row - box.FirstRow) * width +
                        static_cast<std::size_t>(column - box.FirstColumn)];
    };
    for (int row = box.FirstRow; row <= box.LastRow; ++row)
        for (int column = box.FirstColumn; column <= box.LastColumn; ++column) {
            const int from = std::max(0, row - reach), to = std::min(_rows, row + reach);
            float sum = 0.0f;
            for (int other = from; other <= to; ++other) sum += meanAt(column, other);
            blendedAt(column, row) = sum / static_cast<float>(to - from + 1);
        }

    // A tile is rebuilt when a point of it, its edges included, shows another alpha; only the tiles
    // reaching into the box can.
    _markedTiles.clear();
    // A point on a shared edge belongs to both tiles. If TILE_CELLS were 8, point 8 would start at
    // tile 0 here and end at tile 1 through the division in the loop. The last grid point can
    // divide to one tile too many, hence the limit there.
    auto firstTile = [](int firstPoint) { return firstPoint > 0 ? (firstPoint - 1) / TILE_CELLS : 0; };
    const int tileRows = static_cast<int>(_tiles.size()) / _tileColumns;
    for (int tileRow = firstTile(box.FirstRow); tileRow <= std::min(tileRows - 1, box.LastRow / TILE_CELLS); ++tileRow)
        for (int tileColumn = firstTile(box.FirstColumn);
             tileColumn <= std::min(_tileColumns - 1, box.LastColumn / TILE_CELLS); ++tileColumn) {
            const std::size_t index = static_cast<std::size_t>(tileRow) * static_cast<std::size_t>(_tileColumns) +
                                      static_cast<std::size_t>(tileColumn);
            const Tile& tile = _tiles[index];
            bool changed = firstTime;
            const int lastRow = std::min(tile.FirstRow + tile.Rows, box.LastRow);
            const int lastColumn = std::min(tile.FirstColumn + tile.Columns, box.LastColumn);
            // An exact comparison is enough: a point's blend is summed in the same order whatever
            // the box, so unchanged alphas give the identical value.
            for (int row = std::max(tile.FirstRow, box.FirstRow); row <= lastRow && !changed; ++row)
                for (int column = std::max(tile.FirstColumn, box.FirstColumn); column <= lastColumn && !changed;
                     ++column)
                    changed = blendedAt(column, row) != _shownAlphas[PointIndex(column, row)];
            if (changed) _markedTiles.push_back(index);
        }
    // Stored only after all tiles were compared with the old values, and before RebuildTile, which
    // reads the new ones.
    for (int row = box.FirstRow; row <= box.LastRow; ++row)
        for (int column = box.FirstColumn; column <= box.LastColumn; ++column)
            _shownAlphas[PointIndex(column, row)] = blendedAt(column, row);
    for (std::size_t tile : _markedTiles) RebuildTile(_tiles[tile]);
}

// Refills both meshes of a tile from _shownAlphas. Cells with all four corners at 0 are left out,
// cells with all at 1 go to Dense and the rest to Thin.
void FogOfWar::RebuildTile(Tile& tile) {
    const std::vector<float>& alphas = _shownAlphas;
    tile.Dense->Vertices.clear();
    tile.Thin->Vertices.clear();
    for (int row = tile.FirstRow; row < tile.FirstRow + tile.Rows; ++row)
        for (int column = tile.FirstColumn; column < tile.FirstColumn + tile.Columns; ++column) {
            const float corners[4] = {alphas[PointIndex(column, row)], alphas[PointIndex(column + 1, row)],
                                      alphas[PointIndex(column, row + 1)], alphas[PointIndex(column + 1, row + 1)]};
            if (std::all_of(std::begin(corners), std::end(corners), [](float a) { return a <= 0.0f; })) continue;
            const bool dense = std::all_of(std::begin(corners), std::end(corners), [](float a) { return a >= 1.0f; });
            std::vector<MeshVertex>& into = dense ? tile.Dense->Vertices : tile.Thin->Vertices;
            // The grid mesh holds six vertices per cell, row by row, counted in cells and not
            // points: with 4 columns, the cell at column 2, row 1 starts at (4 + 2) * 6 = 36.
            const std::size_t first = (static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                                       static_cast<std::size_t>(column)) *
                                      6;
            for (std::size_t index = first; index < first + 6; ++index) {
                MeshVertex vertex = _grid.Vertices[index];
                // The tile's object stands at Offset, so its vertices are made relative to that
                // point.
                vertex.Position -= tile.Offset;
                vertex.Color = _colors[_gridCorners[index]];
                vertex.Color.a = alphas[_gridCorners[index]];
                into.push_back(vertex);
            }
        }
    ++tile.Dense->Version;
    ++tile.Thin->Version;
}

// The stored alphas before blending, in PointIndex order, as Load takes them back.
std::vector<float> FogOfWar::ColorsAlpha() const {
    std::vector<float> alphas;
    alphas.reserve(_colors.size());
    for (const glm::vec4& color : _colors) alphas.push_back(color.a);
    return alphas;
}

// Init comes first, because it builds the grid and lights it; the given alphas then overwrite
// that. Surplus values are ignored, and points beyond a short list keep what they have.
void FogOfWar::Load(const std::vector<float>& colorsAlpha) {
    Init();
    const std::size_t count = std::min(colorsAlpha.size(), _colors.size());
    // A damaged save cannot make the fog see-through or brighter than dense: no value means hidden.
    for (std::size_t vertex = 0; vertex < count; ++vertex)
        _colors[vertex].a = std::isnan(colorsAlpha[vertex]) ? 1.0f : std::clamp(colorsAlpha[vertex], 0.0f, 1.0f);
    _clearedSpots.clear();  // the lights clear again on the next pass
    UpdateColor();
}

void FogOfWar::WaitAndLoad(std::vector<float> colorsAlpha) {
    // The callback owns the values, so the caller's list need not live until the delay is over.
    GetWorld().After(*this, LOAD_DELAY, [this, alphas = std::move(colorsAlpha)] { Load(alphas); });
}

// Height of the sheet at a local x and z; outside the grid, the height at the nearest edge. Needs
// a built grid.
float FogOfWar::LocalHeightAt(float x, float z) const {
    const float gx = std::clamp(x / _step, 0.0f, static_cast<float>(_columns));
    const float gz = std::clamp(z / _step, 0.0f, static_cast<float>(_rows));
    // On the far edge this picks the last cell with a fraction of 1, so c + 1 and r + 1 stay
    // within the grid.
    const int c = std::min(static_cast<int>(gx), _columns - 1);
    const int r = std::min(static_cast<int>(gz), _rows - 1);
    const float fx = gx - c, fz = gz - r;
    auto at = [&](int cc, int rr) { return _vertices[PointIndex(cc, rr)].y; };
    // The same split as the drawn triangles: (c,r) (c,r+1) (c+1,r) and (c+1,r) (c,r+1) (c+1,r+1).
    if (fx + fz <= 1.0f) return at(c, r) + (at(c + 1, r) - at(c, r)) * fx + (at(c, r + 1) - at(c, r)) * fz;
    // Measured from the opposite corner: with heights 2 at (c+1,r), 4 at (c,r+1) and 6 at
    // (c+1,r+1), fx 0.75 and fz 0.5 give 6 - 0.5 - 2 = 3.5.
    return at(c + 1, r + 1) + (at(c, r + 1) - at(c + 1, r + 1)) * (1.0f - fx) +
           (at(c + 1, r) - at(c + 1, r + 1)) * (1.0f - fz);
}

// Distance along the ray to the first crossing found, from above or below; none before the grid is
// built or when the ray misses.
std::optional<float> FogOfWar::Raycast(const Ray& ray, float maxDistance) const {
    if (_vertices.empty()) return std::nullopt;
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorldMatrix());
    // Only the stretch inside the fog's box, a little taller, in a bounded number of steps.
    Bounds box = WorldBounds();
    // A level sheet has a box without height, in which the ray would have no stretch to change
    // sides on.
    box.Min.y -= 1.0f;
    box.Max.y += 1.0f;
    const auto span = RaySpan::Through(ray, box, maxDistance, _step * 0.5f);
    if (!span) return std::nullopt;
    const float width = _columns * _step, depth = _rows * _step;
    auto local = [&](double t) { return glm::vec3(toLocal * glm::vec4(span->PointAt(t), 1.0f)); };
    // LocalHeightAt continues the edge heights outwards, so a crossing counts only when both ends
    // of the step lie over the grid.
    auto inside = [&](double t) {
        const glm::vec3 p = local(t);
        return p.x >= 0 && p.z >= 0 && p.x <= width && p.z <= depth;
    };
    auto above = [&](double t) {
        const glm::vec3 p = local(t);
        return p.y - LocalHeightAt(p.x, p.z);
    };
    // March along the ray in half cells, then narrow down the crossing of the fog's sheet.
    double previous = span->Enter();
    float previousAbove = above(previous);
    if (previousAbove == 0.0f && inside(previous)) return static_cast<float>(previous);
    for (int index = 1; index <= span->Steps(); ++index) {
        const double at = span->At(index);
        const float now = above(at);
        if ((now <= 0.0f) != (previousAbove <= 0.0f) && inside(at) && inside(previous)) {
            double low = previous, high = at;
            // Each round halves the interval and keeps the crossing between low and high; 24
            // rounds shrink it about 16 million times.
            for (int i = 0; i < 24; ++i) {
                const double middle = (low + high) * 0.5;
                ((above(middle) <= 0.0f) == (previousAbove <= 0.0f) ? low : high) = middle;
            }
            return static_cast<float>(high);
        }
        previous = at;
        previousAbove = now;
    }
    return std::nullopt;
}

Bounds FogOfWar::WorldBounds() const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    // Before Initialize there is no sheet, and the box is the single point at the object's origin.
    if (_vertices.empty()) {
        const glm::vec3 origin(toWorld[3]);
        return {origin, origin};
    }
    return BoxToWorld(glm::vec3(0.0f, _lowest, 0.0f), glm::vec3(_columns * _step, _highest, _rows * _step), toWorld);
}

// Clamps x and z to the grid in local space and takes the sheet's height there; a point above the
// fog lands on the sheet along the local vertical.
glm::vec3 FogOfWar::ClosestPoint(const glm::vec3& point) const {
    if (_vertices.empty()) return glm::vec3(GetTransform().LocalToWorldMatrix()[3]);
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    glm::vec3 local(glm::inverse(toWorld) * glm::vec4(point, 1.0f));
    local.x = std::clamp(local.x, 0.0f, _columns * _step);
    local.z = std::clamp(local.z, 0.0f, _rows * _step);
    local.y = LocalHeightAt(local.x, local.z);
    return glm::vec3(toWorld * glm::vec4(local, 1.0f));
}

void FogOfWar::DescribeFields(FieldTable<FogOfWar>& table) {
    table.Field("FogLayer", &FogOfWar::FogLayer, field_ranges::ANY_INT)
        .Field("Size", &FogOfWar::Size, field_ranges::WORLD_LENGTH)
        .Field("CellSize", &FogOfWar::CellSize, field_ranges::WORLD_LENGTH)
        .Field("HeightAboveGround", &FogOfWar::HeightAboveGround, {-1e4, 1e4});
}

// A point off the grid has alpha 0 and so counts as clear.
bool FogOfWar::IsClearAt(const glm::vec3& point) const { return AlphaAt(point) < 0.5f; }

// Stored alpha of the nearest grid point, whatever the height of the given point: with step 2, a
// local x of 4.9 gives 2.45 and so column 2. Returns 0 before the grid is built.
float FogOfWar::AlphaAt(const glm::vec3& point) const {
    if (_vertices.empty() || _colors.size() != _vertices.size() || !(_step > 0.0f)) return 0.0f;
    glm::vec3 local = glm::vec3(glm::inverse(GetTransform().LocalToWorldMatrix()) * glm::vec4(point, 1.0f));
    float column = std::round(local.x / _step);
    float row = std::round(local.z / _step);
    // Written as a negated test so that nan also ends here, before the conversion to int.
    if (!(column >= 0.0f && row >= 0.0f && column <= static_cast<float>(_columns) && row <= static_cast<float>(_rows)))
        return 0.0f;
    return _colors[PointIndex(static_cast<int>(column), static_cast<int>(row))].a;
}
