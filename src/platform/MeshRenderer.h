#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/MeshData.h"
#include "platform/RenderList.h"

#include <memory>

// A low-poly model part drawn with one material (a colour). Shapes are built from their
// sizes in world units; Custom shows a mesh another component provides (terrain, fog).
class MeshRenderer : public Component {
public:
    static constexpr const char* TYPE_NAME = "MeshRenderer";
    enum class Shapes { Box, Cylinder, Cone, Sphere, Plane, Custom };
    Shapes Shape = Shapes::Box;
    glm::vec3 Size{
        1.0f};  // Box: x y z; Cylinder/Cone: diameter, height, (unused); Sphere: diameter; Plane: x, (unused), z
    int Segments = 12;  // round shapes
    Material SharedMaterial;
    DrawOrders DrawOrder = DrawOrders::Normal;  // Veil for a fog layer, Overlay for what reads through it

    // The mesh in object space, built on first use (or the one set by SetCustomMesh).
    std::shared_ptr<const MeshData> Mesh();
    void SetCustomMesh(std::shared_ptr<const MeshData> mesh);
    void SetMaterial(const Material& material) { SharedMaterial = material; }
    // Call after changing Shape, Size or Segments.
    void Rebuild() { _mesh.reset(); }

    static void DescribeFields(FieldTable<MeshRenderer>& table);

private:
    std::shared_ptr<const MeshData> _mesh;
};
