/*
 * Checks the triangle meshes that MeshBuilder makes. Meshes are plain lists of vertices, three to
 * a triangle, so the helpers walk them in threes to verify bounds, normals and winding. The tests
 * cover the basic shapes, refused sizes, height fields with their recolouring, and appending one
 * mesh to another under a transform. The height field tests rely on a fixed layout: grid points
 * are stored row by row, and a cell owns six consecutive vertices.
 */
#include "platform/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};

struct Bounds {
    // Starts inside out so that the first vertex replaces both corners; an empty mesh therefore
    // leaves Min above Max. The upper corner needs lowest(), since min() of a float is the
    // smallest positive value and would hide negative coordinates.
    glm::vec3 Min{std::numeric_limits<float>::max()};
    glm::vec3 Max{std::numeric_limits<float>::lowest()};
};

Bounds BoundsOf(const MeshData& mesh) {
    Bounds bounds;
    for (const MeshVertex& vertex : mesh.Vertices) {
        bounds.Min = glm::min(bounds.Min, vertex.Position);
        bounds.Max = glm::max(bounds.Max, vertex.Position);
    }
    return bounds;
}

// The tolerance is absolute and applies to each axis, which suits the small sizes used in these
// tests.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Every triangle: its three vertices carry one unit normal, which is the normal of the triangle as
// wound (counter-clockwise seen from where the normal points) and faces away from `inside`.
void ExpectFacesOutward(const MeshData& mesh, glm::vec3 inside, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the test that called it; it also keeps the loop
    // from reading past the last whole triangle.
    ASSERT_EQ(mesh.Vertices.size() % 3, 0u) << what;
    for (std::size_t t = 0; t < mesh.Vertices.size(); t += 3) {
        const MeshVertex& a = mesh.Vertices[t];
        const MeshVertex& b = mesh.Vertices[t + 1];
        const MeshVertex& c = mesh.Vertices[t + 2];
        EXPECT_EQ(a.Normal, b.Normal) << what << " triangle " << t / 3;
        EXPECT_EQ(a.Normal, c.Normal) << what << " triangle " << t / 3;
        EXPECT_NEAR(glm::length(a.Normal), 1.0f, 1e-4f) << what << " triangle " << t / 3;
        // For a triangle without area the cross product is zero and normalizing it gives NaN, so
        // the comparison below fails and degenerate triangles are caught as well.
        const glm::vec3 wound = glm::normalize(glm::cross(b.Position - a.Position, c.Position - a.Position));
        // A dot product of unit vectors above 0.999 allows an angle of roughly 2.5 degrees.
        EXPECT_GT(glm::dot(wound, a.Normal), 0.999f) << what << " triangle " << t / 3;
        const glm::vec3 centroid = (a.Position + b.Position + c.Position) / 3.0f;
        // The dot product is the distance of the triangle's plane from the inner point along the
        // normal. It must be positive, so the check holds for shapes whose faces all look away
        // from one point, such as convex ones.
        EXPECT_GT(glm::dot(a.Normal, centroid - inside), 1e-4f) << what << " triangle " << t / 3;
    }
}

struct ShapeCase {
    std::string Name;
    std::function<MeshData()> Build;
    std::size_t Triangles;
    // A point behind all the faces. The flat plane has no interior, so its case uses a point below
    // it.
    glm::vec3 Inside;
    glm::vec3 Min, Max;
};

// Triangle counts follow from the segments. The cylinder with 8 has 16 on the side and 8 on each
// cap, 32 in all; the cone with 6 has 6 on the side and 6 below. The sphere with 6 rings and 8
// segments has single triangles at the poles and pairs between: 2 * 8 * (6 - 1) = 80. The cone's z
// bound is 2 * sin(60 degrees), since a six-sided base has corners on the x axis but none on the z
// axis.
std::vector<ShapeCase> ShapeCases() {
    return {
        {"box",
         [] {
             return MeshBuilder::Box({2, 4, 6}, RED);
         },
         12,
         {0, 0, 0},
         {-1, -2, -3},
         {1, 2, 3}},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(1.5f, 3, 8, RED); },
         32,
         {0, 1.5f, 0},
         {-1.5f, 0, -1.5f},
         {1.5f, 3, 1.5f}},
        {"cone",
         [] { return MeshBuilder::Cone(2, 5, 6, RED); },
         12,
         {0, 1, 0},
         {-2, 0, -2 * std::sqrt(0.75f)},
         {2, 5, 2 * std::sqrt(0.75f)}},
        {"sphere", [] { return MeshBuilder::Sphere(2, 6, 8, RED); }, 80, {0, 0, 0}, {-2, -2, -2}, {2, 2, 2}},
        {"two-ring sphere", [] { return MeshBuilder::Sphere(1, 2, 4, RED); }, 8, {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
        {"plane",
         [] {
             return MeshBuilder::Plane({4, 2}, RED);
         },
         2,
         {0, -1, 0},
         {-2, 0, -1},
         {2, 0, 1}},
    };
}

TEST(MeshBuilderShapes, HaveExpectedTrianglesBoundsAndOutwardFaces) {
    for (const ShapeCase& shape : ShapeCases()) {
        const MeshData mesh = shape.Build();
        // Vertices are not shared between triangles, hence three for each.
        EXPECT_EQ(mesh.Vertices.size(), shape.Triangles * 3) << shape.Name;
        ExpectFacesOutward(mesh, shape.Inside, shape.Name);
        const Bounds bounds = BoundsOf(mesh);
        ExpectNear(bounds.Min, shape.Min, shape.Name + " min");
        ExpectNear(bounds.Max, shape.Max, shape.Name + " max");
        for (const MeshVertex& vertex : mesh.Vertices) EXPECT_EQ(vertex.Color, RED) << shape.Name;
    }
}

TEST(MeshBuilderShapes, SphereVerticesLieOnTheSphereAndConeMeetsAtTheApex) {
    for (const MeshVertex& vertex : MeshBuilder::Sphere(3, 5, 7, RED).Vertices)
        EXPECT_NEAR(glm::length(vertex.Position), 3.0f, 1e-4f);

    const MeshData cone = MeshBuilder::Cone(1, 2, 5, RED);
    // Each of the 5 side triangles has its own corner at the apex, while the base lies at height
    // zero, so 5 corners are expected above it.
    int apexCorners = 0;
    for (const MeshVertex& vertex : cone.Vertices) {
        if (vertex.Position.y > 0.0f) {
            ExpectNear(vertex.Position, {0, 2, 0}, "cone top corner");
            ++apexCorners;
        }
    }
    EXPECT_EQ(apexCorners, 5);
}

// A refused size yields a mesh without vertices rather than an error, so callers can detect it by
// the empty list.
TEST(MeshBuilderShapes, BadSizesGiveEmptyMeshes) {
    // Comparisons with NaN are false, so a check such as size <= 0 alone would let it through;
    // infinity passes that check too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A height field of 1 x 1 cells needs 4 heights and 4 colours. The case without columns passes
    // 2 of each, just what 0 x 1 cells would need, so the cell count itself has to be refused.
    const std::vector<std::pair<std::string, MeshData>> cases = {
        {"box with zero height", MeshBuilder::Box({1, 0, 1}, RED)},
        {"box with negative width", MeshBuilder::Box({-1, 1, 1}, RED)},
        {"box with NaN depth", MeshBuilder::Box({1, 1, nan}, RED)},
        {"cylinder with two segments", MeshBuilder::Cylinder(1, 1, 2, RED)},
        {"cylinder with negative radius", MeshBuilder::Cylinder(-1, 1, 8, RED)},
        {"cylinder with a million segments", MeshBuilder::Cylinder(1, 1, 1000000, RED)},
        {"cone with zero height", MeshBuilder::Cone(1, 0, 8, RED)},
        {"cone with infinite radius", MeshBuilder::Cone(inf, 1, 8, RED)},
        {"sphere with one ring", MeshBuilder::Sphere(1, 1, 8, RED)},
        {"sphere with negative segments", MeshBuilder::Sphere(1, 4, -3, RED)},
        {"sphere with zero radius", MeshBuilder::Sphere(0, 4, 8, RED)},
        {"plane with zero depth", MeshBuilder::Plane({1, 0}, RED)},
        {"height field without columns", MeshBuilder::HeightField(0, 1, 1, {0, 0}, {RED, RED})},
        {"height field with negative rows", MeshBuilder::HeightField(1, -1, 1, {0, 0}, {RED, RED})},
        {"height field with zero cells", MeshBuilder::HeightField(1, 1, 0, {0, 0, 0, 0}, {RED, RED, RED, RED})},
        {"height field with a missing height", MeshBuilder::HeightField(1, 1, 1, {0, 0, 0}, {RED, RED, RED, RED})},
        {"height field with an extra colour",
         MeshBuilder::HeightField(1, 1, 1, {0, 0, 0, 0}, {RED, RED, RED, RED, RED})},
        {"height field without colours", MeshBuilder::HeightField(1, 1, 1, {0, 0, 0, 0}, {})},
    };
    for (const auto& [name, mesh] : cases) EXPECT_TRUE(mesh.Vertices.empty()) << name;
}

// A 3 x 2 cell grid whose grid points are told apart by height and colour.
struct HeightFieldFixture {
    // Counts cells, not points: 3 x 2 cells have 4 x 3 = 12 grid points.
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 2;
    static constexpr float CELL = 2.0f;
    std::vector<float> Heights;
    std::vector<glm::vec4> Colors;

    HeightFieldFixture() {
        for (int row = 0; row <= ROWS; ++row) {
            for (int column = 0; column <= COLUMNS; ++column) {
                // The column sets the tenths and the row the hundredths, so no two points share a
                // height: column 2 in row 1 gets 0.21 at index 1 * 4 + 2 = 6.
                Heights.push_back(0.1f * static_cast<float>(column) + 0.01f * static_cast<float>(row));
                Colors.push_back({static_cast<float>(column) / 10.0f, static_cast<float>(row) / 10.0f, 0.5f, 1.0f});
            }
        }
    }
    MeshData Build() const { return MeshBuilder::HeightField(COLUMNS, ROWS, CELL, Heights, Colors); }
};

TEST(MeshBuilderHeightField, EveryCornerTakesHeightAndColourOfItsGridPoint) {
    const HeightFieldFixture grid;
    const MeshData mesh = grid.Build();
    ASSERT_EQ(mesh.Vertices.size(),
              static_cast<std::size_t>(HeightFieldFixture::COLUMNS * HeightFieldFixture::ROWS * 6));
    for (const MeshVertex& vertex : mesh.Vertices) {
        const float columnF = vertex.Position.x / HeightFieldFixture::CELL;
        const float rowF = vertex.Position.z / HeightFieldFixture::CELL;
        // Works back from the position to the grid point. The rounded number is then checked
        // against the unrounded one, so a vertex between grid points fails instead of being
        // matched to a neighbour.
        const int column = static_cast<int>(std::lround(columnF));
        const int row = static_cast<int>(std::lround(rowF));
        ASSERT_NEAR(columnF, static_cast<float>(column), 1e-5f);
        ASSERT_NEAR(rowF, static_cast<float>(row), 1e-5f);
        // A row holds one more point than it has cells, hence the + 1.
        const std::size_t index = static_cast<std::size_t>(row * (HeightFieldFixture::COLUMNS + 1) + column);
        EXPECT_FLOAT_EQ(vertex.Position.y, grid.Heights[index]) << column << "," << row;
        EXPECT_EQ(vertex.Color, grid.Colors[index]) << column << "," << row;
        EXPECT_GT(vertex.Normal.y, 0.0f);
    }
    const Bounds bounds = BoundsOf(mesh);
    ExpectNear(bounds.Min, {0, 0, 0}, "height field min");
    // 3 columns and 2 rows of size 2 reach x = 6 and z = 4; the last point has height 0.3 + 0.02.
    ExpectNear(bounds.Max, {6, 0.32f, 4}, "height field max");
}

TEST(MeshBuilderHeightField, EachCellOwnsSixVerticesInRowMajorOrder) {
    const MeshData mesh = HeightFieldFixture().Build();
    for (int row = 0; row < HeightFieldFixture::ROWS; ++row) {
        for (int column = 0; column < HeightFieldFixture::COLUMNS; ++column) {
            // Cells are numbered row by row: row 1, column 2 is cell 5, so its vertices start at
            // 30 and must lie within x 4 to 6 and z 2 to 4.
            const std::size_t first = static_cast<std::size_t>((row * HeightFieldFixture::COLUMNS + column) * 6);
            for (std::size_t k = first; k < first + 6; ++k) {
                const glm::vec3 position = mesh.Vertices[k].Position;
                EXPECT_GE(position.x, static_cast<float>(column) * HeightFieldFixture::CELL - 1e-5f);
                EXPECT_LE(position.x, static_cast<float>(column + 1) * HeightFieldFixture::CELL + 1e-5f);
                EXPECT_GE(position.z, static_cast<float>(row) * HeightFieldFixture::CELL - 1e-5f);
                EXPECT_LE(position.z, static_cast<float>(row + 1) * HeightFieldFixture::CELL + 1e-5f);
            }
        }
    }
}

TEST(MeshBuilderHeightField, SlopedGroundTiltsNormalsAwayFromTheRise) {
    // Height rises by one per world unit along +x: every triangle faces up and towards -x at 45 degrees.
    const std::vector<float> heights = {0, 1, 2, 0, 1, 2};
    // One colour for each of the 3 x 2 grid points around the two cells.
    const std::vector<glm::vec4> colors(6, RED);
    const MeshData mesh = MeshBuilder::HeightField(2, 1, 1.0f, heights, colors);
    ASSERT_EQ(mesh.Vertices.size(), 12u);
    for (const MeshVertex& vertex : mesh.Vertices)
        ExpectNear(vertex.Normal, glm::normalize(glm::vec3(-1, 1, 0)), "slope normal");
    // The inner point lies well below the slope, so facing away from it means facing up.
    ExpectFacesOutward(mesh, {1, -5, 0.5f}, "slope");
}

TEST(MeshBuilderHeightField, RecolouringMatchesARebuildAndBumpsTheVersion) {
    HeightFieldFixture grid;
    MeshData mesh = grid.Build();
    // Inverting changes the colour of each point, for example red 0.3 to 0.7, so a vertex that was
    // skipped would differ from the rebuilt mesh.
    for (glm::vec4& color : grid.Colors) color = glm::vec4(1.0f) - color;
    const MeshData rebuilt = grid.Build();

    ASSERT_TRUE(
        MeshBuilder::SetHeightFieldColors(mesh, HeightFieldFixture::COLUMNS, HeightFieldFixture::ROWS, grid.Colors));
    // The mesh was built once and recoloured once; building must leave the version at 0 for this
    // to hold.
    EXPECT_EQ(mesh.Version, 1u);
    ASSERT_EQ(mesh.Vertices.size(), rebuilt.Vertices.size());
    for (std::size_t k = 0; k < mesh.Vertices.size(); ++k) {
        EXPECT_EQ(mesh.Vertices[k].Color, rebuilt.Vertices[k].Color) << k;
        EXPECT_EQ(mesh.Vertices[k].Position, rebuilt.Vertices[k].Position) << k;
    }
}

TEST(MeshBuilderHeightField, RecolouringWithWrongSizesChangesNothing) {
    const HeightFieldFixture grid;
    const MeshData original = grid.Build();
    const std::vector<glm::vec4> white(grid.Colors.size(), glm::vec4(1.0f));
    struct Case {
        std::string Name;
        int Columns, Rows;
        std::vector<glm::vec4> Colors;
    };
    // The swapped grid, 2 x 3 cells, has the same 12 points and 36 vertices as the real one, so
    // counting alone cannot refuse it; the layout of the mesh has to be compared.
    const std::vector<Case> cases = {
        {"other grid of as many points", HeightFieldFixture::ROWS, HeightFieldFixture::COLUMNS, white},
        {"one colour short", HeightFieldFixture::COLUMNS, HeightFieldFixture::ROWS,
         std::vector<glm::vec4>(white.begin(), white.end() - 1)},
        {"no columns", 0, HeightFieldFixture::ROWS, white},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps a change made by one from showing up in the next.
        MeshData mesh = original;
        EXPECT_FALSE(MeshBuilder::SetHeightFieldColors(mesh, c.Columns, c.Rows, c.Colors)) << c.Name;
        EXPECT_EQ(mesh.Version, original.Version) << c.Name;
        for (std::size_t k = 0; k < mesh.Vertices.size(); ++k)
            ASSERT_EQ(mesh.Vertices[k].Color, original.Vertices[k].Color) << c.Name;
    }
}

TEST(MeshBuilderAppend, MovesPartsAndTheirNormalsAfterWhatIsThere) {
    MeshData model = MeshBuilder::Plane({1, 1}, RED);
    const MeshData box = MeshBuilder::Box({2, 2, 2}, RED);
    // Lying on its side and lifted: a quarter turn about z, then up by 5.
    const glm::mat4 transform =
        glm::rotate(glm::translate(glm::mat4(1.0f), {0, 5, 0}), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    // The matrix product applies its right side first, so the box turns about its own centre and
    // then rises: corner (1, 1, 1) goes to (-1, 1, 1) and then to (-1, 6, 1).
    MeshBuilder::Append(model, box, transform);

    EXPECT_EQ(model.Version, 1u);
    ASSERT_EQ(model.Vertices.size(), 6u + 36u);
    // The plane's 6 vertices come first and must not be moved by the transform meant for the box.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(model.Vertices[k].Position.y, 0.0f);
    // Cuts out the appended box alone, since the faces of the plane would not fit the inner point
    // used next.
    const MeshData moved{std::vector<MeshVertex>(model.Vertices.begin() + 6, model.Vertices.end()), 0};
    ExpectFacesOutward(moved, {0, 5, 0}, "turned box");
    for (std::size_t k = 0; k < box.Vertices.size(); ++k) {
        ExpectNear(moved.Vertices[k].Position, glm::vec3(transform * glm::vec4(box.Vertices[k].Position, 1.0f)),
                   "moved corner");
        // The upper 3 x 3 part drops the lift, which must not affect directions. It serves for
        // normals here because the transform only rotates; with uneven scaling it would not.
        ExpectNear(moved.Vertices[k].Normal, glm::mat3(transform) * box.Vertices[k].Normal, "turned normal");
    }
}

TEST(MeshBuilderAppend, MirroringAndStretchingKeepFacesOutward) {
    // The two mirrored transforms have negative determinants, -1 and -6, and so reverse the
    // winding unless the corner order is swapped. The third has determinant 1.5 and keeps the
    // winding, but its shear tilts faces so that normals can no longer be transformed like
    // positions.
    const std::vector<std::pair<std::string, glm::mat4>> transforms = {
        {"mirrored in x", glm::scale(glm::mat4(1.0f), {-1, 1, 1})},
        {"mirrored in all axes", glm::scale(glm::mat4(1.0f), {-2, -1, -3})},
        {"stretched and sheared",
         glm::mat4(glm::vec4(3, 0, 0, 0), glm::vec4(1, 1, 0, 0), glm::vec4(0, 0, 0.5f, 0), glm::vec4(0, 0, 0, 1))},
    };
    const MeshData sphere = MeshBuilder::Sphere(1, 4, 6, RED);
    for (const auto& [name, transform] : transforms) {
        MeshData model;
        MeshBuilder::Append(model, sphere, transform);
        ASSERT_EQ(model.Vertices.size(), sphere.Vertices.size()) << name;
        // None of the transforms moves the origin, so the centre of the sphere stays a valid inner
        // point.
        ExpectFacesOutward(model, {0, 0, 0}, name);
    }
}

}  // namespace
