#pragma once

#include "platform/RenderList.h"
#include "platform/Result.h"
#include "platform/window/GlApi.h"
#include "platform/window/GpuMeshCache.h"

#include <cstdint>
#include <memory>
#include <vector>

// Draws a RenderList into the bound framebuffer: depth-tested, flat-shaded vertex colours times
// the item's tint, one directional light plus ambient. Items wholly outside the camera's view are
// skipped. Opaque items first, grouped by mesh into instanced draws; then translucent ones (tint
// alpha or any vertex alpha below 1) back to front without writing depth.
// Needs the frontend's GL context to be current for every call, the destructor included.
class WorldRenderer {
public:
    static Result<std::unique_ptr<WorldRenderer>> Create();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    ~WorldRenderer();

    // viewport: the framebuffer size in pixels. Clears colour and depth first.
    void Draw(const RenderList& world, glm::ivec2 viewport);

private:
    // Per-instance attributes, in the order of the shader's locations from
    // GpuMeshCache::FIRST_INSTANCE_ATTRIBUTE.
    struct Instance {
        glm::mat4 Model;
        glm::mat3 NormalMatrix;
        glm::vec4 Tint;
    };
    struct Queued {
        const GpuMeshCache::GpuMesh* Gpu;
        bool Mirrored;      // the model matrix turns triangles clockwise
        float Distance;     // from the camera, world units
        std::size_t Order;  // place in the RenderList, so equal keys keep the list's order
        Instance Data;
    };

    explicit WorldRenderer(GLuint program);
    void UploadInstances();
    // Draws runs of consecutive entries with the same mesh and facing as one instanced draw each.
    void DrawRuns(const std::vector<Queued>& queue, std::size_t firstInstance);

    GLuint _program = 0;
    GLint _viewProjection = -1;
    GLint _lightDirection = -1;
    GLuint _instanceBuffer = 0;
    GpuMeshCache _meshes;
    // Kept between frames to spare allocations.
    std::vector<Queued> _opaque;
    std::vector<Queued> _translucent;
    std::vector<Queued> _veil;
    std::vector<Queued> _overlay;
    std::vector<Instance> _instances;
    std::uint64_t _frame = 0;
    bool _viewMirrored = false;
};
