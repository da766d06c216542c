/*
 * Renders a list of meshes with instancing, in passes for opaque, translucent, veil and overlay
 * items. Draw culls and sorts the items into one queue per pass, UploadInstances copies all queues
 * into a single buffer, and DrawRuns turns neighbouring entries that share a mesh and facing into
 * one draw call. A queue's place in that buffer follows from the sizes of the queues before it, so
 * upload order and draw offsets must agree. Queue entries point into the mesh cache, which is why
 * unused meshes are evicted only after the last draw.
 */
#include "platform/window/WorldRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

namespace {

// A matrix attribute takes one location per column: iModel fills 3 to 6, iNormalMatrix 7 to 9, and
// iTint follows at 10. DrawRuns sets its pointers in the same sequence, so a change here needs one
// there.
const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iTint;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = iNormalMatrix * aNormal;
    vColor = aColor * iTint;
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

// Ambient is a little brighter from the sky than from the ground, so faces turned away from the
// sun still show their shape.
const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(vNormal);
    float sun = max(dot(normal, -uLightDirection), 0.0);
    float ambient = 0.38 + 0.12 * normal.y;
    fragColor = vec4(min(vColor.rgb * (ambient + 0.62 * sun), vec3(1.0)), vColor.a);
}
)";

// On success the caller owns the shader and must delete it; on failure it is deleted here and the
// compiler's log, cut to fit the buffer, goes into the error.
Result<GLuint> CompileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return Result<GLuint>::Ok(shader);
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    glDeleteShader(shader);
    return Result<GLuint>::Fail(std::string("world shader does not compile: ") + log);
}

Result<GLuint> LinkProgram() {
    Result<GLuint> vertex = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    if (!vertex) return vertex;
    Result<GLuint> fragment = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!fragment) {
        // The vertex shader already exists at this point and nobody else would release it.
        glDeleteShader(*vertex);
        return fragment;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion, so they live on until the program itself is
    // deleted, whether or not linking worked.
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return Result<GLuint>::Ok(program);
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    glDeleteProgram(program);
    return Result<GLuint>::Fail(std::string("world shader does not link: ") + log);
}

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its pointer argument as
// a byte offset into that buffer.
const void* ByteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The six planes bounding what a view-projection matrix shows, normals pointing inwards.
struct Frustum {
    // The xyz part is the unit normal and w the offset, so dot(xyz, p) + w is the signed distance
    // of p, positive on the inner side.
    glm::vec4 Planes[6];

    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);  // columns of m are rows of viewProjection
        // A point is visible when its clip coordinates satisfy -w <= x, y, z <= w. Each inequality
        // becomes a plane: -w <= x means (row 3 + row 0) dot p >= 0.
        const glm::vec4 sides[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(glm::vec3(sides[i]));
            // A plane without a direction, such as the far plane of an infinite projection, is
            // replaced by one that reports distance 1 everywhere and so excludes nothing.
            Planes[i] = length > 0.0f ? sides[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        }
    }

    // A sphere is out once it lies fully behind one plane: at distance -3, radius 2 is excluded
    // and radius 4 is kept. Spheres near a corner may be kept though unseen, which only costs a
    // draw.
    bool Excludes(glm::vec3 centre, float radius) const {
        for (const glm::vec4& plane : Planes)
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return true;
        return false;
    }
};

}  // namespace

Result<std::unique_ptr<WorldRenderer>> WorldRenderer::Create() {
    Result<GLuint> program = LinkProgram();
    if (!program) return Result<std::unique_ptr<WorldRenderer>>::Fail(program.Error());
    return Result<std::unique_ptr<WorldRenderer>>::Ok(std::unique_ptr<WorldRenderer>(new WorldRenderer(*program)));
}

// Takes ownership of the linked program. The uniform locations stay valid for its lifetime, so
// they are looked up once.
WorldRenderer::WorldRenderer(GLuint program)
    : _program(program),
      _viewProjection(glGetUniformLocation(program, "uViewProjection")),
      _lightDirection(glGetUniformLocation(program, "uLightDirection")) {
    glGenBuffers(1, &_instanceBuffer);
}

WorldRenderer::~WorldRenderer() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteProgram(_program);
}

void WorldRenderer::Draw(const RenderList& world, glm::ivec2 viewport) {
    // The frame number is handed to the cache with each Prepare and again to Evict, so it has to
    // advance once per Draw.
    ++_frame;
    _opaque.clear();
    _translucent.clear();
    _veil.clear();
    _overlay.clear();
    const glm::mat4 viewProjection = world.Camera.Projection * world.Camera.View;
    const Frustum frustum(viewProjection);
    for (std::size_t order = 0; order < world.Items.size(); ++order) {
        const RenderItem& item = world.Items[order];
        // The negated comparison also drops a NaN alpha, which a plain "<= 0" test would let
        // through.
        if (!item.Mesh || !(item.Tint.a > 0.0f)) continue;
        const GpuMeshCache::GpuMesh& gpu = _meshes.Prepare(item.Mesh, _frame);
        if (gpu.VertexCount == 0) continue;
        const glm::mat3 linear(item.Model);
        // The bounding radius grows by the largest axis scale: radius 2 under a scale of (1, 2, 3)
        // becomes 6.
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        if (frustum.Excludes(glm::vec3(item.Model * glm::vec4(gpu.BoundsCentre, 1.0f)), gpu.BoundsRadius * scale))
            continue;
        // The queue keeps a pointer to the cache entry, so the entry must stay in place until
        // drawing ends. The inverse transpose keeps normals perpendicular to their faces under
        // uneven scaling.
        Queued queued{&gpu, glm::determinant(linear) < 0.0f, 0.0f, order,
                      Instance{item.Model, glm::inverseTranspose(linear), item.Tint}};
        switch (PassOf(item, gpu.Translucent)) {
            case RenderPasses::Opaque: _opaque.push_back(queued); break;
            case RenderPasses::Translucent:
                // Measured to the model's origin, not to the centre of its bounds, so the origin
                // decides how overlapping translucent items are ordered.
                queued.Distance = glm::length(glm::vec3(item.Model[3]) - world.Camera.Position);
                _translucent.push_back(queued);
                break;
            case RenderPasses::Veil:
                queued.Distance = glm::length(glm::vec3(item.Model[3]) - world.Camera.Position);
                _veil.push_back(queued);
                break;
            case RenderPasses::Overlay:
                queued.Distance = glm::length(glm::vec3(item.Model[3]) - world.Camera.Position);
                _overlay.push_back(queued);
                break;
        }
    }
    // Brings entries with the same mesh and facing together so that DrawRuns can batch them.
    // std::less gives a total order even for pointers to unrelated objects, which the built-in "<"
    // does not promise.
    std::sort(_opaque.begin(), _opaque.end(), [](const Queued& a, const Queued& b) {
        if (a.Gpu != b.Gpu) return std::less<>()(a.Gpu, b.Gpu);
        return a.Mirrored != b.Mirrored ? a.Mirrored < b.Mirrored : a.Order < b.Order;
    });
    const auto backToFront = [](const Queued& a, const Queued& b) {
        // Equal distances fall back to list order, because std::sort does not keep equal elements
        // in sequence by itself.
        return a.Distance != b.Distance ? a.Distance > b.Distance : a.Order < b.Order;
    };
    std::sort(_translucent.begin(), _translucent.end(), backToFront);
    std::sort(_veil.begin(), _veil.end(), backToFront);
    std::sort(_overlay.begin(), _overlay.end(), backToFront);
    // Must come after the sorting, since an entry's position in its queue is also its position in
    // the buffer.
    UploadInstances();

    const glm::vec4& clear = world.Camera.ClearColor;
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear respects the depth mask, so depth writing has to be on or the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // A view that mirrors the world (the game's left-handed world seen through a right-handed
    // projection) turns every triangle's winding over; so do mirrored models.
    _viewMirrored = glm::determinant(glm::mat3(world.Camera.View)) < 0.0f;
    glUseProgram(_program);
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const float lightLength = glm::length(world.LightDirection);
    // The shader negates this vector, so it is the direction the light travels; without a usable
    // one it shines straight down. A face pointing up then gets 0.5 ambient plus 0.62 sun, clamped
    // to 1.
    const glm::vec3 light = lightLength > 1e-6f ? world.LightDirection / lightLength : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(_lightDirection, 1, glm::value_ptr(light));

    DrawRuns(_opaque, 0);
    if (!_translucent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that drawing over an opaque pixel leaves it opaque: source
        // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawRuns(_translucent, _opaque.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The veil and the overlay write no depth either, so overlay items meet only the solid world.
    if (!_veil.empty() || !_overlay.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawRuns(_veil, _opaque.size() + _translucent.size());
        // The overlay follows the veil whatever their distances, as the two are sorted separately.
        DrawRuns(_overlay, _opaque.size() + _translucent.size() + _veil.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Puts back the plain state, with no culling or depth test, so that later drawing does not
    // inherit the world's settings.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    _meshes.Evict(_frame);
}

// The concatenation order is opaque, translucent, veil, overlay. The firstInstance values passed
// by Draw are built on it.
void WorldRenderer::UploadInstances() {
    _instances.clear();
    for (const Queued& queued : _opaque) _instances.push_back(queued.Data);
    for (const Queued& queued : _translucent) _instances.push_back(queued.Data);
    for (const Queued& queued : _veil) _instances.push_back(queued.Data);
    for (const Queued& queued : _overlay) _instances.push_back(queued.Data);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data(),
                 GL_STREAM_DRAW);
}

// firstInstance is where this queue begins in the shared buffer. Only pointers are set here; the
// vertex array must already have the instance attributes enabled and advancing per instance.
void WorldRenderer::DrawRuns(const std::vector<Queued>& queue, std::size_t firstInstance) {
    const GLuint model = GpuMeshCache::FIRST_INSTANCE_ATTRIBUTE;
    const GLuint normalMatrix = model + 4;
    const GLuint tint = normalMatrix + 3;
    static_assert(tint == GpuMeshCache::LAST_INSTANCE_ATTRIBUTE);
    const GLsizei stride = sizeof(Instance);

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (std::size_t begin = 0; begin < queue.size();) {
        const Queued& first = queue[begin];
        std::size_t end = begin + 1;
        while (end < queue.size() && queue[end].Gpu == first.Gpu && queue[end].Mirrored == first.Mirrored) ++end;

        // OpenGL 3.3 has no base-instance draw, so the attribute pointers are moved to the run's
        // start instead. With firstInstance 5 and begin 2, the run starts at instance 7.
        const std::size_t base = (firstInstance + begin) * sizeof(Instance);
        glBindVertexArray(first.Gpu->VertexArray);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(model + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  ByteOffset(base + offsetof(Instance, Model) + column * sizeof(glm::vec4)));
        for (GLuint column = 0; column < 3; ++column)
            glVertexAttribPointer(normalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
                                  ByteOffset(base + offsetof(Instance, NormalMatrix) + column * sizeof(glm::vec3)));
        glVertexAttribPointer(tint, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(base + offsetof(Instance, Tint)));
        // Two mirrorings cancel out: only when exactly one of model and view mirrors are front
        // faces clockwise.
        glFrontFace(first.Mirrored != _viewMirrored ? GL_CW : GL_CCW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, first.Gpu->VertexCount, static_cast<GLsizei>(end - begin));
        begin = end;
    }
}
