#pragma once

#include "platform/MeshData.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

// What the world shows in one frame, collected from the active scene by the platform.
// A frontend draws it; nothing in it refers back to game objects.
// Where an item goes among the passes of a frame. Normal: solid or blended by its alpha. Veil: a
// layer over the world (the fog of war), blended after every other blended item and writing no
// depth, so it covers what lies under it, blended or not. Overlay: after the veil (markers that
// must read through it), still hidden by the solid world in front of them.
enum class DrawOrders { Normal, Veil, Overlay };

struct RenderItem {
    std::shared_ptr<const MeshData> Mesh;  // never null
    glm::mat4 Model{1.0f};
    glm::vec4 Tint{1.0f};  // multiplies the vertex colours; a tint or vertex alpha < 1 draws blended after opaque items
    DrawOrders DrawOrder = DrawOrders::Normal;
};

// The passes of a world frame, drawn in this order. Only the opaque pass writes depth; the others
// are blended back to front.
enum class RenderPasses { Opaque = 0, Translucent = 1, Veil = 2, Overlay = 3 };
// The pass of an item whose mesh has (translucentMesh) or lacks vertex alpha below 1.
inline RenderPasses PassOf(const RenderItem& item, bool translucentMesh) {
    if (item.DrawOrder == DrawOrders::Overlay) return RenderPasses::Overlay;
    if (item.DrawOrder == DrawOrders::Veil) return RenderPasses::Veil;
    return item.Tint.a < 1.0f || translucentMesh ? RenderPasses::Translucent : RenderPasses::Opaque;
}

struct CameraView {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::vec3 Position{0.0f};
    glm::vec4 ClearColor{0.45f, 0.62f, 0.80f, 1.0f};
};

struct RenderList {
    CameraView Camera;
    // Direction the light travels: from high behind the map camera, so the sides facing it are lit.
    glm::vec3 LightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.55f));
    std::vector<RenderItem> Items;
};

// Screen drawing commands, in drawing order (back to front), in window pixels with the
// origin at the top left.
struct UiRect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    bool Contains(float px, float py) const { return px >= X && py >= Y && px < X + Width && py < Y + Height; }
};

struct UiDrawCommand {
    // No text is drawn smaller than this, at any window or interface size: a text that does not
    // fit at it wraps or is shortened instead.
    static constexpr float MIN_FONT_PIXELS = 12.0f;
    enum class Kinds { Rect, Frame, Image, Text };
    enum class Aligns { Left, Center, Right };
    Kinds Kind = Kinds::Rect;
    UiRect Rect;
    glm::vec4 Color{1.0f};
    float Rounding = 0.0f;
    float Thickness = 1.0f;       // Frame: line width in pixels
    std::string ImagePath;        // Image: file path of a PNG or SVG picture
    std::string Text;             // Text: UTF-8
    float FontSize = 18.0f;       // Text: pixels, MIN_FONT_PIXELS at least
    Aligns Align = Aligns::Left;  // Text: horizontal alignment inside Rect; vertically centred
    bool Wrap = false;            // Text: wrap at Rect's width
    bool ShrinkToFit = false;     // Text: a smaller size (not below MIN_FONT_PIXELS) when it would overflow Rect
};

struct UiDrawList {
    std::vector<UiDrawCommand> Commands;
};
