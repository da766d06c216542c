/*
 * Reduces the scene to a grid of coloured cells, a list of marks and the rectangle the camera
 * sees. Build samples the ground once into _ground; Update then lays the fog over it into _cells
 * and renews the marks and the view, so it does nothing useful before a successful Build.
 * WorldPointAt and FractionOf convert between map points (x, z) and fractions of the picture, both
 * resting on _origin and _size. Row 0 lies at the largest z, the top of the picture.
 */
#include "map/presentation/MinimapPicture.h"

#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The scene's ground: the terrain on the object tagged "Map", else the first one.
const Terrain* SceneTerrain(const World& world) {
    const auto all = world.FindAll<Terrain>();
    for (const Terrain* terrain : all) {
        if (terrain->Object().Tag == "Map") return terrain;
    }
    return all.empty() ? nullptr : all.front();
}

// Puts a flat map point back at height 0; its second component becomes z.
glm::vec3 OnGround(const glm::vec2& xz) { return {xz.x, 0.0f, xz.y}; }

glm::vec2 Flat(const glm::vec3& point) { return {point.x, point.z}; }

// Colours and fog in a few steps, so neighbouring cells of the same look draw as one run.
constexpr float COLOR_STEPS = 20.0f;
constexpr float FOG_STEPS = 8.0f;
// Rounds each channel to a twentieth: 0.33 becomes 6.6, then 7, then 0.35. The result is fully
// opaque whatever alpha came in.
glm::vec4 Quantized(const glm::vec4& color) {
    return glm::vec4(glm::round(glm::vec3(color) * COLOR_STEPS) / COLOR_STEPS, 1.0f);
}

}  // namespace

// Old contents are cleared first, so a failed build leaves no cells behind. False means that there
// is no terrain or fog to take the size from, or that the size is not positive.
bool MinimapPicture::Build(const World& world) {
    _columns = _rows = 0;
    _ground.clear();
    _cells.clear();
    _marks.clear();
    _view.reset();
    const Terrain* terrain = SceneTerrain(world);
    const FogOfWar* fog = FogOfWar::Instance.Get();
    if (terrain) {
        _origin = Flat(terrain->GetTransform().Position());
        _size = terrain->Extent();
    } else if (fog) {
        // Without a terrain the fog's area still gives the map its place and size, so marks and
        // view can be shown.
        _origin = Flat(fog->GetTransform().Position());
        _size = fog->Size;
    } else {
        return false;
    }
    // Written as a negation so that a NaN size is refused as well.
    if (!(_size.x > 0.0f && _size.y > 0.0f)) return false;
    const float longer = std::max(_size.x, _size.y);
    // The longer side gets CELLS_PER_SIDE cells and the other its share: a ground of 200 by 100
    // has half as many rows as columns. At least one is kept, because CellCentre divides by both
    // counts.
    _columns = std::max(1, static_cast<int>(std::lround(CELLS_PER_SIDE * _size.x / longer)));
    _rows = std::max(1, static_cast<int>(std::lround(CELLS_PER_SIDE * _size.y / longer)));
    const float cellHalf = 0.5f * std::max(_size.x / static_cast<float>(_columns), _size.y / static_cast<float>(_rows));
    _ground.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), NEUTRAL_COLOR);
    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            glm::vec2 at = CellCentre(column, row);
            glm::vec4& cell = _ground[Index(column, row)];
            // With only the fog to go by, the cells keep NEUTRAL_COLOR.
            if (!terrain) continue;
            // Roads and rivers narrower than a cell still draw as an unbroken line of cells.
            if (terrain->IsWaterAt(at.x, at.y, cellHalf * 0.5f)) {
                // Water is tested before roads, so a cell that has both shows as water.
                cell = WATER_COLOR;
            } else if (auto road = terrain->RoadColorAt(at.x, at.y, cellHalf * 0.5f)) {
                cell = Quantized(*road);
            } else {
                cell = Quantized(terrain->ColorAt(at.x, at.y));
            }
        }
    }
    // Gives _cells its full size before UpdateFog writes to it by index.
    _cells = _ground;
    Update(world);
    return true;
}

void MinimapPicture::Update(const World& world) {
    if (Empty()) return;
    UpdateFog();
    UpdateMarks(world);
    UpdateView(world);
}

void MinimapPicture::UpdateFog() {
    const FogOfWar* fog = FogOfWar::Instance.Get();
    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            const std::size_t index = Index(column, row);
            // With no fog in the scene the whole ground counts as clear.
            const float alpha = fog ? fog->AlphaAt(OnGround(CellCentre(column, row))) : 0.0f;
            // Alpha 0.3 becomes 2.4 of 8 steps, then 2, and so a shade of 0.25.
            const float shade = std::round(std::clamp(alpha, 0.0f, 1.0f) * FOG_STEPS) / FOG_STEPS;
            // Mixed from _ground and not from the cell's last colour, so repeated updates do not
            // darken it further.
            _cells[index] = shade > 0.0f ? glm::mix(_ground[index], FOG_COLOR, shade * FOGGED_SHADE) : _ground[index];
        }
    }
}

// The list is made anew each time; without a game it stays empty. Its order is the drawing order,
// as Minimap::Paint goes through it from the front.
void MinimapPicture::UpdateMarks(const World& world) {
    _marks.clear();
    MainController* main = MainController::CurrentMainController.Get();
    if (!main) main = world.FindFirst<MainController>();
    if (!main) return;
    const PlayerController* human = main->UserPlayerController.Get();
    const FogOfWar* fog = FogOfWar::Instance.Get();
    // The player's own sites and heroes always show; the others where the player has seen the land.
    auto seen = [&](const glm::vec3& at, const PlayerController* owner) {
        // Testing human first keeps an unowned site, whose owner is null, from matching when there
        // is no human player.
        return (human && owner == human) || !fog || fog->AlphaAt(at) < CLEAR_FOG_ALPHA;
    };
    auto colorOf = [](const PlayerController* owner) {
        return owner ? glm::vec4(glm::vec3(owner->Color), 1.0f) : NEUTRAL_COLOR;
    };
    for (const Ref<MapCastle>& ref : main->AllMapCastles()) {
        const MapCastle* castle = ref.Get();
        // A reference may no longer lead to an object, and an inactive castle is not on the map;
        // both are passed over.
        if (!castle || !castle->Object().ActiveInHierarchy()) continue;
        const glm::vec3 at = castle->GetTransform().Position();
        const PlayerController* owner = castle->Owner.Get();
        if (seen(at, owner)) _marks.push_back({MarkKinds::Castle, Flat(at), colorOf(owner)});
    }
    for (const Ref<MapGoldMine>& ref : main->AllMapGoldMines()) {
        const MapGoldMine* mine = ref.Get();
        if (!mine || !mine->Object().ActiveInHierarchy()) continue;
        const glm::vec3 at = mine->GetTransform().Position();
        const PlayerController* owner = mine->GetOwner();
        if (seen(at, owner)) _marks.push_back({MarkKinds::Mine, Flat(at), colorOf(owner)});
    }
    // Heroes last, so they draw over the sites they stand in; the selected hero last of all.
    std::optional<Mark> selected;
    for (const Ref<PlayerController>& playerRef : main->PlayerControllers) {
        const PlayerController* player = playerRef.Get();
        if (!player) continue;
        for (const Ref<DrawPath>& heroRef : player->MapHeroes) {
            const DrawPath* hero = heroRef.Get();
            if (!hero || !hero->Object().ActiveInHierarchy()) continue;
            const glm::vec3 at = hero->GetTransform().Position();
            if (!seen(at, player)) continue;
            // Only the human player's choice is singled out; the selected heroes of other players
            // get the plain hero mark.
            if (player == human && player->TargetMapHero.Get() == hero) {
                selected = Mark{MarkKinds::SelectedHero, Flat(at), colorOf(player)};
            } else {
                _marks.push_back({MarkKinds::Hero, Flat(at), colorOf(player)});
            }
        }
    }
    if (selected) _marks.push_back(*selected);
}

// Follows the rays through the four window corners to the ground and keeps the upright rectangle
// around the hits. For a tilted or turned camera this is larger than the area really seen. Without
// a main camera there is no view.
void MinimapPicture::UpdateView(const World& world) {
    _view.reset();
    const Camera* camera = world.MainCamera();
    if (!camera) return;
    const glm::vec2 screen = glm::vec2(world.ScreenSize());
    const std::array<glm::vec2, 4> corners{glm::vec2(0.0f), glm::vec2(screen.x, 0.0f), screen,
                                           glm::vec2(0.0f, screen.y)};
    // Starts inside out, so the first corner sets both Min and Max.
    View view{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec2& corner : corners) {
        const Ray ray = camera->ScreenPointToRay(corner);
        glm::vec3 hit;
        // A ray that meets the ground plane stops there; one above the horizon reaches VIEW_REACH.
        if (ray.Direction.y < -1e-4f) {
            // From height 10 with a downward slope of 0.5 the ray meets height 0 after 20 units.
            // The cap holds back rays that are almost level and would land extremely far away.
            const float distance = std::min(-ray.Origin.y / ray.Direction.y, VIEW_REACH * 4.0f);
            hit = ray.Origin + ray.Direction * distance;
        } else {
            glm::vec3 level{ray.Direction.x, 0.0f, ray.Direction.z};
            const float length = glm::length(level);
            // Goes VIEW_REACH along the ray's level direction. A ray pointing straight up has none
            // and stays over the camera, which avoids dividing by a length near zero.
            hit = ray.Origin + (length > 1e-4f ? level / length : glm::vec3(0.0f)) * VIEW_REACH;
        }
        view.Min = glm::min(view.Min, Flat(hit));
        view.Max = glm::max(view.Max, Flat(hit));
    }
    const glm::vec2 far = _origin + _size;
    // Keeps the frame on the map; a view wholly outside it shrinks onto the nearest edge.
    view.Min = glm::clamp(view.Min, _origin, far);
    view.Max = glm::clamp(view.Max, _origin, far);
    _view = view;
}

const glm::vec4& MinimapPicture::CellColor(int column, int row) const { return _cells[Index(column, row)]; }

const glm::vec4& MinimapPicture::GroundColor(int column, int row) const { return _ground[Index(column, row)]; }

// The vertical fraction runs down from the top while z runs up. With origin (0, 0) and size (200,
// 100), the fraction (0.25, 0.2) gives x 50 and z 80. Fractions outside 0 to 1 are held at the
// edge, so a drag that leaves the minimap still aims at the map.
glm::vec2 MinimapPicture::WorldPointAt(const glm::vec2& fraction) const {
    const glm::vec2 f = glm::clamp(fraction, glm::vec2(0.0f), glm::vec2(1.0f));
    return {_origin.x + f.x * _size.x, _origin.y + (1.0f - f.y) * _size.y};
}

// The reverse of WorldPointAt: in the same example (50, 80) gives (0.25, 0.2). Points off the map
// land on its border, and a size not yet known gives (0, 0) instead of a division by zero.
glm::vec2 MinimapPicture::FractionOf(const glm::vec2& worldXZ) const {
    if (!(_size.x > 0.0f && _size.y > 0.0f)) return glm::vec2(0.0f);
    const glm::vec2 f{(worldXZ.x - _origin.x) / _size.x, 1.0f - (worldXZ.y - _origin.y) / _size.y};
    return glm::clamp(f, glm::vec2(0.0f), glm::vec2(1.0f));
}

// The added half aims at the middle of the cell: column 0 of 4 lies at the fraction 0.125.
glm::vec2 MinimapPicture::CellCentre(int column, int row) const {
    const glm::vec2 fraction{(static_cast<float>(column) + 0.5f) / static_cast<float>(_columns),
                             (static_cast<float>(row) + 0.5f) / static_cast<float>(_rows)};
    return WorldPointAt(fraction);
}

// Cells are stored row by row: with 4 columns, column 1 of row 2 is index 9. Nothing is checked
// here, so callers must keep column and row within the grid.
std::size_t MinimapPicture::Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column);
}
