#pragma once

#include "platform/MeshData.h"
#include "platform/window/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

// Vertex buffers of the meshes the world draws, one per MeshData object, uploaded again when the
// mesh's Version changes and freed once the mesh has not been drawn for a few frames.
// Each vertex array feeds MeshVertex fields to attribute locations 0-2 and leaves locations
// FIRST_INSTANCE_ATTRIBUTE to LAST_INSTANCE_ATTRIBUTE enabled as per-instance attributes, for the
// drawer to point at its instance data.
// Needs the frontend's GL context to be current for every call, the destructor included.
class GpuMeshCache {
public:
    struct GpuMesh {
        GLuint VertexArray = 0;
        GLuint Buffer = 0;
        GLsizei VertexCount = 0;
        bool Translucent = false;      // some vertex colour has alpha < 1
        glm::vec3 BoundsCentre{0.0f};  // sphere around all vertices, model space
        float BoundsRadius = 0.0f;
    };

    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;
    ~GpuMeshCache();

    // The buffers for mesh, uploaded if needed; frame is the number of the frame being drawn.
    const GpuMesh& Prepare(const std::shared_ptr<const MeshData>& mesh, std::uint64_t frame);
    // Frees the buffers of meshes not prepared since frame - KEEP_FRAMES or already destroyed.
    void Evict(std::uint64_t frame);
    std::size_t Count() const { return _entries.size(); }

    static constexpr std::uint64_t KEEP_FRAMES = 3;
    static constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 3;
    static constexpr GLuint LAST_INSTANCE_ATTRIBUTE = 10;

private:
    struct Entry {
        GpuMesh Gpu;
        std::weak_ptr<const MeshData> Source;  // tells a new mesh at a reused address from the old one
        std::uint64_t Version = 0;
        std::uint64_t LastFrame = 0;
        GLsizeiptr Capacity = 0;  // bytes allocated in Buffer
    };
    static void Upload(Entry& entry, const MeshData& mesh);
    static void Release(Entry& entry);

    std::unordered_map<const MeshData*, Entry> _entries;
};
