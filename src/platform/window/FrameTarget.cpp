/*
 * Draws a frame into an off-screen framebuffer, multisampled where the driver allows it, and
 * copies the result to the window or into memory. Begin creates the buffers when needed and leaves
 * them bound for drawing; PresentToWindow then resolves the samples and copies the picture to the
 * window. An empty _resolved is the sign, shared by these methods, that the frame is drawn with a
 * single sample and needs no resolving.
 */
#include "platform/window/FrameTarget.h"

#include <algorithm>
#include <cstddef>

// Deletes GL objects, so the GL context must still be current.
FrameTarget::~FrameTarget() {
    Release(_drawn);
    Release(_resolved);
}

bool FrameTarget::Begin(glm::ivec2 size) {
    if (size != _size || _drawn.Framebuffer == 0) {
        Release(_drawn);
        Release(_resolved);
        // Stays zero until creation succeeds, so after a failure the next Begin with a real size
        // tries again.
        _size = glm::ivec2(0);
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        _samples = std::clamp(SAMPLES, 1, std::max(maxSamples, 1));
        // The resolved buffer has no depth because only colour is ever copied into it.
        bool ready = _samples > 1 && Create(_drawn, size, _samples, true) && Create(_resolved, size, 1, false);
        // If either buffer cannot be made, both are dropped and drawing falls back to one sample
        // without a resolve step.
        if (!ready) {
            Release(_drawn);
            Release(_resolved);
            _samples = 1;
            ready = Create(_drawn, size, 1, true);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ready) return false;
        _size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _drawn.Framebuffer);
    return true;
}

void FrameTarget::PresentToWindow() {
    GLuint source = _drawn.Framebuffer;
    // Blitting from a multisampled framebuffer merges its samples. The merged picture is kept in
    // _resolved, where ReadPixels finds it too.
    if (_resolved.Framebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawn.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved.Framebuffer);
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = _resolved.Framebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns RGBA bytes, top row first, or nothing when no size is set. With multisampling it reads
// what the last PresentToWindow resolved, so call it after that.
std::vector<std::uint8_t> FrameTarget::ReadPixels() const {
    const auto width = static_cast<std::size_t>(_size.x);
    const auto height = static_cast<std::size_t>(_size.y);
    std::vector<std::uint8_t> bottomUp(width * height * 4);
    if (bottomUp.empty()) return bottomUp;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved.Framebuffer != 0 ? _resolved.Framebuffer : _drawn.Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    // GL delivers the bottom row first. With height 3, output row 0 comes from row 2, row 1 stays
    // in place and row 2 comes from row 0.
    const std::size_t row = width * 4;
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (std::size_t y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * row));
    // Makes the picture opaque, whatever alpha the drawing left behind.
    for (std::size_t k = 3; k < topDown.size(); k += 4) topDown[k] = 255;
    return topDown;
}

// Leaves the new framebuffer bound. On failure the objects made so far stay in buffers, and the
// caller has to release them.
bool FrameTarget::Create(Buffers& buffers, glm::ivec2 size, int samples, bool withDepth) {
    glGenRenderbuffers(1, &buffers.Color);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers.Color);
    // A sample count of 0 asks GL for ordinary single-sample storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, size.x, size.y);
    if (withDepth) {
        glGenRenderbuffers(1, &buffers.Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.Depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, size.x,
                                         size.y);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &buffers.Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers.Color);
    if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers.Depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameTarget::Release(Buffers& buffers) {
    if (buffers.Framebuffer != 0) glDeleteFramebuffers(1, &buffers.Framebuffer);
    if (buffers.Color != 0) glDeleteRenderbuffers(1, &buffers.Color);
    if (buffers.Depth != 0) glDeleteRenderbuffers(1, &buffers.Depth);
    // Resets the names to zero, so a repeated Release deletes nothing and Begin sees that the
    // buffers are gone.
    buffers = Buffers{};
}
