/*
 * Turns a frame's list of screen commands into Dear ImGui draw calls and renders them through
 * ImGui's OpenGL 3 backend. Paint opens an ImGui frame, walks the commands in list order so later
 * ones cover earlier ones, and hands pictures to DrawImage and text to DrawText. Text is first
 * broken into lines by the shared layout, which measures through FontMetrics with the same font
 * library that supplies the drawing font. The ImGui context is made current on entry to Paint and
 * in the destructor, since ImGui works on one global current context.
 */
#include "platform/window/UiPainter.h"

#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

ImU32 ToImColor(glm::vec4 color) { return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)); }

// NaN and infinite coordinates are refused along with empty or negative sizes, so the corner
// arithmetic in Paint and DrawImage starts from finite numbers.
bool IsDrawable(const UiRect& rect) {
    return std::isfinite(rect.X) && std::isfinite(rect.Y) && std::isfinite(rect.Width) && std::isfinite(rect.Height) &&
           rect.Width > 0.0f && rect.Height > 0.0f;
}

// Rounds to the nearest whole pixel, halves upwards: 10.4 gives 10 and 10.5 gives 11.
float Snap(float pixels) { return std::floor(pixels + 0.5f); }

}  // namespace

UiPainter::UiPainter() : _context(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    _fonts = std::make_unique<FontLibrary>();
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiPainter::~UiPainter() {
    ImGui::SetCurrentContext(_context);
    // The backend keeps its state in the ImGui context, so it must shut down before
    // DestroyContext. _textures is a member and goes after this body, so the GL context must
    // outlive the whole painter.
    ImGui_ImplOpenGL3_Shutdown();
    _fonts.reset();
    ImGui::DestroyContext(_context);
}

void UiPainter::Paint(const UiDrawList& screen, glm::ivec2 viewport) {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = 1.0f / 60.0f;  // nothing on the screens animates through ImGui
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();

    ImDrawList& list = *ImGui::GetForegroundDrawList();
    for (const UiDrawCommand& command : screen.Commands) {
        if (!IsDrawable(command.Rect)) continue;
        const ImVec2 min(command.Rect.X, command.Rect.Y);
        const ImVec2 max(command.Rect.X + command.Rect.Width, command.Rect.Y + command.Rect.Height);
        const float rounding = std::isfinite(command.Rounding) ? std::max(command.Rounding, 0.0f) : 0.0f;
        switch (command.Kind) {
            case UiDrawCommand::Kinds::Rect: list.AddRectFilled(min, max, ToImColor(command.Color), rounding); break;
            case UiDrawCommand::Kinds::Frame:
                if (std::isfinite(command.Thickness) && command.Thickness > 0.0f)
                    list.AddRect(min, max, ToImColor(command.Color), rounding, 0, command.Thickness);
                break;
            case UiDrawCommand::Kinds::Image: DrawImage(list, command); break;
            case UiDrawCommand::Kinds::Text: DrawText(list, command); break;
        }
    }

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The font texture is replaced only after RenderDrawData, because the draw data just rendered
    // still refers to the old one.
    if (_fonts->Refresh()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

void UiPainter::DrawImage(ImDrawList& list, const UiDrawCommand& command) {
    const TextureCache::Texture* texture =
        _textures.Find(command.ImagePath, glm::vec2(command.Rect.Width, command.Rect.Height));
    if (!texture) return;
    const ImVec2 min(command.Rect.X, command.Rect.Y);
    const ImVec2 max(command.Rect.X + command.Rect.Width, command.Rect.Y + command.Rect.Height);
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->Id));
    if (command.Rounding > 0.0f)
        list.AddImageRounded(id, min, max, ImVec2(0, 0), ImVec2(1, 1), ToImColor(command.Color), command.Rounding);
    else
        list.AddImage(id, min, max, ImVec2(0, 0), ImVec2(1, 1), ToImColor(command.Color));
}

namespace {
// The window fonts' measures for laying out text.
class FontMetrics : public TextMetrics {
public:
    explicit FontMetrics(FontLibrary& fonts) : _fonts(fonts) {}
    float Width(const char* begin, const char* end, float size) const override {
        return _fonts.Pick(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
    }
    const char* WrapPosition(const char* begin, const char* end, float size, float width) const override {
        ImFont* font = _fonts.Pick(size);
        // ImGui wants a scale here, not a size: text of 18 pixels from a font built at 24 gives
        // 0.75.
        return font->CalcWordWrapPositionA(size / font->FontSize, begin, end, width);
    }

private:
    FontLibrary& _fonts;
};
}  // namespace

void UiPainter::DrawText(ImDrawList& list, const UiDrawCommand& command) {
    if (command.Text.empty() || !std::isfinite(command.FontSize) || command.FontSize <= 0.0f) return;
    _layout.LayOut(command, FontMetrics(*_fonts));
    const float size = _layout.Size();
    ImFont* font = _fonts->Pick(size);
    const std::vector<TextLayout::Line>& lines = _layout.Lines();

    const UiRect& rect = command.Rect;
    const ImU32 color = ToImColor(command.Color);
    // Centres the block of lines vertically: with Y 100, height 60 and two lines of size 20, y
    // starts at 110. A block taller than the rectangle sticks out equally above and below.
    float y = Snap(rect.Y + (rect.Height - size * static_cast<float>(lines.size())) * 0.5f);
    for (const TextLayout::Line& line : lines) {
        float x = rect.X;
        if (command.Align == UiDrawCommand::Aligns::Center) x += (rect.Width - line.Width) * 0.5f;
        if (command.Align == UiDrawCommand::Aligns::Right) x += rect.Width - line.Width;
        // An empty line draws nothing but still moves y down, which keeps blank lines in the text.
        if (line.Begin < line.End) list.AddText(font, size, ImVec2(Snap(x), y), color, line.Begin, line.End);
        y += size;
    }
}
