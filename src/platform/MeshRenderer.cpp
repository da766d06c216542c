/*
 * Builds a shape's mesh on the first request and hands out the same shared pointer afterwards, so
 * later size changes show only once Rebuild has dropped it. A custom mesh sits in the same slot:
 * Rebuild drops that too, and Mesh then returns null until another is set.
 */
#include "platform/MeshRenderer.h"

#include "platform/MeshBuilder.h"

std::shared_ptr<const MeshData> MeshRenderer::Mesh() {
    if (_mesh) return _mesh;
    if (Shape == Shapes::Custom) return nullptr;
    // Shapes are white and take their colour from the material, so recolouring needs no rebuild.
    const glm::vec4 white(1.0f);
    MeshData data;
    switch (Shape) {
        case Shapes::Box: data = MeshBuilder::Box(Size, white); break;
        case Shapes::Cylinder: data = MeshBuilder::Cylinder(Size.x * 0.5f, Size.y, Segments, white); break;
        case Shapes::Cone: data = MeshBuilder::Cone(Size.x * 0.5f, Size.y, Segments, white); break;
        case Shapes::Sphere:
            // Half as many rings as segments: 12 segments make 6 rings. The floor of 2 matters for
            // 3 segments, where 3 / 2 is 1 and Sphere would return an empty mesh.
            data = MeshBuilder::Sphere(Size.x * 0.5f, std::max(2, Segments / 2), Segments, white);
            break;
        case Shapes::Plane: data = MeshBuilder::Plane(glm::vec2(Size.x, Size.z), white); break;
        case Shapes::Custom: break;
    }
    // An empty mesh from bad sizes is stored as well, so it is not rebuilt on each call.
    _mesh = std::make_shared<const MeshData>(std::move(data));
    return _mesh;
}

void MeshRenderer::SetCustomMesh(std::shared_ptr<const MeshData> mesh) {
    Shape = Shapes::Custom;
    _mesh = std::move(mesh);
}

void MeshRenderer::DescribeFields(FieldTable<MeshRenderer>& table) {
    table
        .Enum("Shape", &MeshRenderer::Shape,
              {{"Box", Shapes::Box},
               {"Cylinder", Shapes::Cylinder},
               {"Cone", Shapes::Cone},
               {"Sphere", Shapes::Sphere},
               {"Plane", Shapes::Plane},
               {"Custom", Shapes::Custom}})
        .Field("Size", &MeshRenderer::Size, field_ranges::WORLD_LENGTH)
        .Field("Segments", &MeshRenderer::Segments, {3, 256})
        .Field("Material", &MeshRenderer::SharedMaterial, field_ranges::COLOUR)
        .Enum("DrawOrder", &MeshRenderer::DrawOrder,
              {{"Normal", DrawOrders::Normal}, {"Veil", DrawOrders::Veil}, {"Overlay", DrawOrders::Overlay}});
}
