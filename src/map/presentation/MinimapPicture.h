#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

class World;

// What the minimap shows of a mission map, north (+z) up and east (+x) right: the ground in a grid
// of cells as the human player knows it (land still under the fog of war dark, water and roads in
// their colours), the castles and mines in their owners' colours, the heroes, and the part of the
// map the camera shows. The map's extent and ground come from the scene's Terrain (its object tagged
// "Map" first), else from its fog of war; a scene with neither shows nothing.
class MinimapPicture {
public:
    static constexpr int CELLS_PER_SIDE = 48;       // along the longer side of the map
    static constexpr float FOGGED_SHADE = 0.72f;    // how far dense fog darkens a cell towards FOG_COLOR
    static constexpr float CLEAR_FOG_ALPHA = 0.5f;  // a site or hero shows where the fog is thinner
    static constexpr float VIEW_REACH = 200.0f;     // world units: how far a view ray above the horizon reaches
    static constexpr glm::vec4 WATER_COLOR{0.20f, 0.42f, 0.74f, 1.0f};
    static constexpr glm::vec4 FOG_COLOR{0.08f, 0.08f, 0.10f, 1.0f};
    static constexpr glm::vec4 NEUTRAL_COLOR{0.80f, 0.80f, 0.80f, 1.0f};  // an ownerless castle or mine

    enum class MarkKinds { Castle, Mine, Hero, SelectedHero };
    struct Mark {
        MarkKinds Kind = MarkKinds::Hero;
        glm::vec2 At{0.0f};  // world x z
        glm::vec4 Color{1.0f};
    };
    // The ground the camera shows, as the world x z rectangle around its four corners' rays.
    struct View {
        glm::vec2 Min{0.0f};
        glm::vec2 Max{0.0f};
    };

    // Reads the map's extent and ground colours; the ground never changes, so once per scene.
    // False (and nothing to show) when the scene has no terrain and no fog.
    bool Build(const World& world);
    // The fog over the ground, the marks and the camera's view as they are now.
    void Update(const World& world);

    bool Empty() const { return _columns == 0; }
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    // Cell colour with the fog as the player knows it; row 0 is the northern edge.
    const glm::vec4& CellColor(int column, int row) const;
    // The ground colour of a cell without fog.
    const glm::vec4& GroundColor(int column, int row) const;
    const std::vector<Mark>& Marks() const { return _marks; }
    const std::optional<View>& CameraView() const { return _view; }

    // The map point (x z) at a spot of the picture given as fractions of its width from the left and
    // of its height from the top, and back; both clamp to the map.
    glm::vec2 WorldPointAt(const glm::vec2& fraction) const;
    glm::vec2 FractionOf(const glm::vec2& worldXZ) const;
    // The world x z at the middle of a cell.
    glm::vec2 CellCentre(int column, int row) const;

private:
    std::size_t Index(int column, int row) const;
    void UpdateFog();
    void UpdateMarks(const World& world);
    void UpdateView(const World& world);

    glm::vec2 _origin{0.0f};  // world x z of the south-west corner
    glm::vec2 _size{0.0f};    // world units along x and z
    int _columns = 0;
    int _rows = 0;
    std::vector<glm::vec4> _ground;
    std::vector<glm::vec4> _cells;
    std::vector<Mark> _marks;
    std::optional<View> _view;
};
