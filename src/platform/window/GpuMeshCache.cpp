/*
 * Keeps the GL buffers for drawn meshes in a map keyed by mesh address, so a mesh drawn again
 * costs only a lookup. The drawer calls Prepare for each mesh with the current frame number, which
 * uploads when the address is new, belongs to another object or carries another version. Evict
 * compares the same frame numbers to free what went undrawn. Upload and Release are the two places
 * that change an entry's GL objects.
 */
#include "platform/window/GpuMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Compares the control blocks, not the pointers, so it still works once the known mesh has been
// destroyed: a new mesh at the same address has another owner and does not match.
bool SameOwner(const std::weak_ptr<const MeshData>& known, const std::shared_ptr<const MeshData>& mesh) {
    return !known.owner_before(mesh) && !mesh.owner_before(known);
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, entry] : _entries) Release(entry);
}

// The mesh must not be null. The reference points into the map and survives later insertions, but
// not the eviction of its entry.
const GpuMeshCache::GpuMesh& GpuMeshCache::Prepare(const std::shared_ptr<const MeshData>& mesh, std::uint64_t frame) {
    auto [found, created] = _entries.try_emplace(mesh.get());
    Entry& entry = found->second;
    // A new mesh at the address of a freed one, or a changed mesh, is uploaded again.
    if (created || !SameOwner(entry.Source, mesh) || entry.Version != mesh->Version) {
        entry.Source = mesh;
        Upload(entry, *mesh);
    }
    entry.LastFrame = frame;
    return entry.Gpu;
}

void GpuMeshCache::Evict(std::uint64_t frame) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& entry = it->second;
        // With KEEP_FRAMES at 3, a mesh last drawn in frame 10 is kept up to frame 13 and freed in
        // frame 14.
        if (entry.Source.expired() || entry.LastFrame + KEEP_FRAMES < frame) {
            Release(entry);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Upload(Entry& entry, const MeshData& mesh) {
    // The attribute layout is set once per entry. The vertex array remembers the buffer's name, so
    // later uploads into that buffer need no new attribute setup.
    if (entry.Gpu.VertexArray == 0) {
        glGenVertexArrays(1, &entry.Gpu.VertexArray);
        glGenBuffers(1, &entry.Gpu.Buffer);
        glBindVertexArray(entry.Gpu.VertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.Gpu.Buffer);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, Normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, Color)));
        for (GLuint location = FIRST_INSTANCE_ATTRIBUTE; location <= LAST_INSTANCE_ATTRIBUTE; ++location) {
            glEnableVertexAttribArray(location);
            // Divisor 1 advances these attributes once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        }
        glBindVertexArray(0);
    }
    // 8 vertices give 6, so a trailing incomplete triangle counts neither for drawing nor for the
    // bounds.
    const std::size_t vertexCount = mesh.Vertices.size() / 3 * 3;  // whole triangles only
    const auto bytes = static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex));
    glBindBuffer(GL_ARRAY_BUFFER, entry.Gpu.Buffer);
    // Storage only grows; a mesh that shrank or kept its size overwrites the start of the old
    // storage, and VertexCount keeps the stale rest from being drawn.
    if (bytes > entry.Capacity) {
        glBufferData(GL_ARRAY_BUFFER, bytes, mesh.Vertices.data(), GL_STATIC_DRAW);
        entry.Capacity = bytes;
    } else if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mesh.Vertices.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    entry.Gpu.VertexCount = static_cast<GLsizei>(vertexCount);
    const auto begin = mesh.Vertices.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(vertexCount);
    entry.Gpu.Translucent = std::any_of(begin, end, [](const MeshVertex& vertex) { return vertex.Color.a < 1.0f; });
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    // Starting from the first vertex rather than the origin keeps a mesh far from the origin from
    // getting a box that reaches back to it.
    if (vertexCount > 0) low = high = begin->Position;
    for (auto it = begin; it != end; ++it) {
        low = glm::min(low, it->Position);
        high = glm::max(high, it->Position);
    }
    entry.Gpu.BoundsCentre = (low + high) * 0.5f;
    // The sphere is centred on the bounding box and reaches to the farthest vertex. Comparing
    // squares leaves a single root to take at the end.
    float radiusSquared = 0.0f;
    for (auto it = begin; it != end; ++it) {
        const glm::vec3 offset = it->Position - entry.Gpu.BoundsCentre;
        radiusSquared = std::max(radiusSquared, glm::dot(offset, offset));
    }
    entry.Gpu.BoundsRadius = std::sqrt(radiusSquared);
    entry.Version = mesh.Version;
}

void GpuMeshCache::Release(Entry& entry) {
    if (entry.Gpu.Buffer != 0) glDeleteBuffers(1, &entry.Gpu.Buffer);
    if (entry.Gpu.VertexArray != 0) glDeleteVertexArrays(1, &entry.Gpu.VertexArray);
    entry.Gpu = GpuMesh{};
    entry.Capacity = 0;
}
