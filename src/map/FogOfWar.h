#pragma once

#include "platform/Collider.h"
#include "platform/FieldTable.h"
#include "platform/MeshData.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class FogOfWarObject;

// The fog of war of a mission map, one per scene: a grid of points over the map, drawn as a
// vertex-coloured mesh whose alphas hide what the human player has not explored, 1 hidden, 0 clear.
// It is drawn in tiles of TILE_CELLS x TILE_CELLS cells, each by two child objects with the material
// of the MeshRenderer on the fog's object (which tints the fog): "FogDense" draws the fully dense
// cells, which hide everything below them, "FogThin" the cells the fog thins out in, blended;
// fully clear cells are not drawn. Only tiles whose look changed are built again. The lights of the human
// player's heroes and castles (and of neutral squads that carry one) clear it around them, and
// cleared fog never returns; only Load sets alphas back.
// The grid starts at the object's position and spans Size along x and z. Its points drape over
// the ground and over the models standing on the map when the fog is built, HeightAboveGround
// higher, so the fog hides them; the object is meant to stay unrotated and unscaled.
// It is also the collider the lights' rays hit, on its object's layer: a sheet, not a solid.
class FogOfWar : public Collider {
public:
    static constexpr const char* TYPE_NAME = "FogOfWar";
    static constexpr float LIGHT_RAY_LENGTH = 1000.0f;  // world units
    static constexpr int DEFAULT_FOG_LAYER = 1 << 8;
    static constexpr double LOAD_DELAY = 0.1;     // seconds from WaitAndLoad to Load
    static constexpr int DRAPE_SPREAD_CELLS = 2;  // the drape reaches this many cells past a model and smooths as far
    static constexpr int SHOWN_BLEND_CELLS = 1;   // the drawn fog blends each alpha with its neighbours this far
    static constexpr int TILE_CELLS = 20;         // cells along each side of a drawn tile
    // A finer CellSize is coarsened to this many cells along the longer side, as the terrain does:
    // the fog then still covers its whole Size and keeps within a few tens of MB.
    static constexpr int MAX_CELLS_PER_SIDE = 512;
    static inline const glm::vec4 FOG_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    static Ref<FogOfWar> Instance;  // the scene's fog, or none

    std::vector<Ref<FogOfWarObject>> LightObjects;  // the lights that clear fog, each once, in the order added
    int FogLayer = DEFAULT_FOG_LAYER;               // layer mask the lights' rays are cast against
    bool IsUpdate = false;                          // recompute the fog on every frame tick
    glm::vec2 Size{320.0f, 320.0f};                 // world units along x and z
    float CellSize = 2.0f;                          // world units between grid points
    float HeightAboveGround = 3.5f;                 // world units above the ground and models below

    // Grid of (Columns() + 1) x (Rows() + 1) points; point (column, row) is vertex row * (Columns() + 1) + column.
    int Columns() const;
    int Rows() const;
    // World units between grid points: CellSize, or past MAX_CELLS_PER_SIDE the finest step within
    // it; 1 when CellSize is no number above 0.
    float GridStep() const;
    // The grid points in the object's space, built once by Initialize.
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    // One colour per grid point; its alpha is the fog density.
    const std::vector<glm::vec4>& GetColors() const { return _colors; }

    // Builds the grid and its mesh, fully dense, once; later calls do nothing.
    void Initialize();
    // Becomes the scene's fog when there is none yet, collects the lights of the human player's
    // heroes and castles and of neutral squads, and clears the fog around them.
    void Init();
    // Clears the fog around every light: each vertex within a light's Radius of the spot its ray hits
    // takes min(alpha, max(d² / Radius² - 0.5, 0)). Visits only the vertices a light can reach, and
    // skips a light that, like its parent and the fog, has not moved since it last cleared (clearing
    // the same spot again changes nothing); the fog layer is meant to hold only the unmoving fog.
    void SetLight();
    // The same rule visiting every vertex for every light; gives exactly the same alphas as SetLight.
    void SetLightEveryVertex();
    // Adds a light (once) or removes one, then SetLight(). None does nothing.
    void AddNewLight(FogOfWarObject* light);
    void RemoveLight(FogOfWarObject* light);
    void SetUpdateFlag(bool isUpdate) { IsUpdate = isUpdate; }
    // On the scene's fog, when there is one.
    static void SetUpdateFlagToInstance(bool isUpdate);
    // Writes the colours into the tiles' vertex colours, each alpha blended with its neighbours'
    // within SHOWN_BLEND_CELLS so the edge of the cleared land looks soft, and sorts each changed
    // tile's cells into its dense and its thin mesh.
    void UpdateColor();
    // Init(), then the saved alphas in vertex order; a shorter or longer list sets the vertices both
    // have. Values are kept within 0..1; one that is not a number reads as 1.
    // The alpha of every fog vertex, in vertex order (empty before the fog is built).
    std::vector<float> ColorsAlpha() const;
    void Load(const std::vector<float>& colorsAlpha);
    // Load after LOAD_DELAY seconds.
    void WaitAndLoad(std::vector<float> colorsAlpha);
    // The spot a light clears around: where its ray towards its parent object meets the fog layer;
    // none when the light has no parent, stands on it, or the ray misses.
    std::optional<glm::vec3> LightHitPoint(const FogOfWarObject& light) const;
    // The human player sees the world point: the fog at the nearest grid point is thinner than
    // half, or the point lies outside the fog (or the fog is not built yet).
    bool IsClearAt(const glm::vec3& point) const;
    // The fog's density at the grid point nearest a world point, 0 clear .. 1 dense; 0 outside the
    // fog or before it is built.
    float AlphaAt(const glm::vec3& point) const;

    void Awake() override;
    void Start() override;
    void Tick(float dt) override;
    void OnDestroy() override;

    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds WorldBounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

    static void DescribeFields(FieldTable<FogOfWar>& table);

private:
    // Where a light stood when it last cleared.
    struct ClearedSpot {
        glm::vec3 Light{0.0f};
        glm::vec3 Parent{0.0f};
        float RadiusSqr = 0.0f;
        bool operator==(const ClearedSpot&) const = default;
    };
    // One light's clearing; true when an alpha went down.
    bool ClearAround(const glm::vec3& hit, float radiusSqr);
    bool ClearAroundEveryVertex(const glm::vec3& hit, float radiusSqr);
    bool ClearVertex(std::size_t vertex, const glm::vec3& hit, float radiusSqr);
    void SetLightWith(bool everyVertex);
    // Brings the vertices' world positions up to date with the object's placement.
    void PlaceVertices();
    // Ground and model heights under the grid points, in world units.
    std::vector<float> DrapeHeights() const;
    float LocalHeightAt(float x, float z) const;        // bilinear over the grid, object space
    std::size_t PointIndex(int column, int row) const;  // of grid point (column, row) in the vertex lists

    // A square of cells drawn by its own two meshes, in the tile's space (offset from the fog's).
    struct Tile {
        int FirstColumn = 0;
        int FirstRow = 0;
        int Columns = 0;
        int Rows = 0;
        glm::vec3 Offset{0.0f};
        std::shared_ptr<MeshData> Dense;  // cells dense at all four corners
        std::shared_ptr<MeshData> Thin;   // the other cells but the fully clear ones
    };

    // Grid points from first to last column and row, both included; none when a last is below its first.
    struct PointBox {
        int FirstColumn = 0;
        int FirstRow = 0;
        int LastColumn = -1;
        int LastRow = -1;
        bool Empty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
    };
    // Notes that the alpha of a vertex went down, for the next tile update.
    void MarkCleared(std::size_t vertex);
    // Blends the alphas again where the cleared points reach and rebuilds the tiles whose look
    // changed; the same tiles and alphas as blending the whole grid.
    void UpdateClearedColor();
    // Sorts the tile's cells into its dense and thin meshes from the shown alphas.
    void RebuildTile(Tile& tile);

    MeshData _grid;                           // every cell, shaped once, six corners a cell
    std::vector<std::uint32_t> _gridCorners;  // the grid point of each of _grid's corners
    std::vector<Tile> _tiles;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec4> _colors;
    std::vector<float> _shownAlphas;  // what the tiles show
    PointBox _cleared;                // points whose alphas went down since the tiles were updated
    int _tileColumns = 0;             // tiles along each row of tiles
    std::vector<float> _rowMeans;     // scratch of UpdateClearedColor
    std::vector<float> _blended;      // scratch of UpdateClearedColor
    std::vector<std::size_t> _markedTiles;
    std::vector<glm::vec3> _worldVertices;
    glm::mat4 _placedWith{0.0f};  // the object's matrix _worldVertices were computed with
    float _lowest = 0.0f;         // local height range of the vertices
    float _highest = 0.0f;
    std::map<std::uint64_t, ClearedSpot> _clearedSpots;  // by light handle
    int _columns = 0;
    int _rows = 0;
    float _step = 1.0f;
    bool _initialized = false;
};
