#pragma once

#include "platform/RenderList.h"
#include "platform/TextLayout.h"
#include "platform/window/FontLibrary.h"
#include "platform/window/TextureCache.h"

#include <imgui.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

// Draws the screen commands over the world through a Dear ImGui foreground draw list, into the
// bound framebuffer. Owns the ImGui context and its OpenGL backend.
// Needs the frontend's GL context to be current for every call, the destructor included.
class UiPainter {
public:
    UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    // viewport: the framebuffer size in pixels, which is also the commands' coordinate space.
    void Paint(const UiDrawList& screen, glm::ivec2 viewport);

private:
    void DrawImage(ImDrawList& list, const UiDrawCommand& command);
    void DrawText(ImDrawList& list, const UiDrawCommand& command);

    ImGuiContext* _context = nullptr;
    std::unique_ptr<FontLibrary> _fonts;
    TextureCache _textures;
    TextLayout _layout;  // kept between texts to spare allocations
};
