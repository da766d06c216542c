/*
 * Builds a fresh RenderList for one frame: the main camera's view first, then one item for each
 * enabled renderer found that has vertices to draw.
 */
#include "platform/RenderCollector.h"

#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"

RenderList RenderCollector::Collect(World& world) {
    RenderList list;
    glm::ivec2 size = world.ScreenSize();
    // A window of zero height would divide by zero, so the aspect falls back to 1.
    float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    // Without a main camera the list keeps CameraView's defaults, and the items are still
    // collected.
    if (Camera* camera = world.MainCamera()) {
        list.Camera.View = camera->ViewMatrix();
        list.Camera.Projection = camera->ProjectionMatrix(aspect);
        list.Camera.Position = camera->GetTransform().Position();
        list.Camera.ClearColor = camera->ClearColor;
    }
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
        if (!renderer->Enabled()) continue;
        auto mesh = renderer->Mesh();
        if (!mesh || mesh->Vertices.empty()) continue;
        RenderItem item;
        item.Mesh = mesh;
        item.Model = renderer->GetTransform().LocalToWorldMatrix();
        item.Tint = renderer->SharedMaterial.Color;
        item.DrawOrder = renderer->DrawOrder;
        list.Items.push_back(std::move(item));
    }
    return list;
}
