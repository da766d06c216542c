#pragma once

#include "platform/window/GlApi.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// The off-screen picture each frame is drawn into (multisampled, so model edges are smooth)
// before it is copied to the window. The resolved copy stays readable after the frame was
// presented (screenshots), hidden window or not.
// Needs the frontend's GL context to be current for every call, the destructor included.
class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the picture size pixels large (contents undefined after a change) and binds it for
    // drawing. Returns false when the GL refuses the size.
    bool Begin(glm::ivec2 size);
    // Resolves the picture and copies it to the window's framebuffer, leaving that bound.
    void PresentToWindow();
    glm::ivec2 Size() const { return _size; }
    // The last presented picture as RGBA rows from the top, alpha forced opaque.
    std::vector<std::uint8_t> ReadPixels() const;

    static constexpr int SAMPLES = 4;  // falls back to 1 where the GL offers no multisampling

private:
    struct Buffers {
        GLuint Framebuffer = 0;
        GLuint Color = 0;
        GLuint Depth = 0;  // none in the resolved copy
    };
    static bool Create(Buffers& buffers, glm::ivec2 size, int samples, bool withDepth);
    static void Release(Buffers& buffers);

    Buffers _drawn;     // what the frame is drawn into
    Buffers _resolved;  // single-sampled copy; unused when drawing is single-sampled
    int _samples = 0;
    glm::ivec2 _size{0};
};
