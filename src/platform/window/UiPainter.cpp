#include "platform/window/UiPainter.h"

#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

ImU32 ToImColor(glm::vec4 color) { return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)); }

bool IsDrawable(const UiRect& rect) {
    return std::isfinite(rect.X) && std::isfinite(rect.Y) && std::isfinite(rect.Width) && std::isfinite(rect.Height) &&
           rect.Width > 0.0f && rect.Height > 0.0f;
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character after the one at text.
const char* NextCharacter(const char* text, const char* end) {
    ++text;
    while (text < end && IsUtf8Continuation(*text)) ++text;
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The width of the widest word of the text at the size: what a wrapped text needs not to break a
// word inside.
float WidestWord(ImFont* font, float size, const std::string& text) {
    float widest = 0.0f;
    const char* at = text.c_str();
    const char* const end = at + text.size();
    while (at < end) {
        while (at < end && (IsBlank(*at) || *at == '\n')) ++at;
        const char* const word = at;
        while (at < end && !IsBlank(*at) && *at != '\n') ++at;
        if (at > word) widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0.0f, word, at).x);
    }
    return widest;
}

float Snap(float pixels) { return std::floor(pixels + 0.5f); }

}  // namespace

UiPainter::UiPainter() : _context(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    _fonts = std::make_unique<FontLibrary>();
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiPainter::~UiPainter() {
    ImGui::SetCurrentContext(_context);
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

// Lines break at '\n' and, when wrapping, between words at the rectangle's width. Each line is
// aligned on its own; the block is centred vertically in the rectangle (and may overflow it, unless
// the text shrinks to fit).
void UiPainter::LayOutLines(ImFont* font, float size, const UiDrawCommand& command) {
    const float scale = size / font->FontSize;
    const float wrapWidth = command.Wrap ? command.Rect.Width : 0.0f;
    _lines.clear();
    const char* text = command.Text.c_str();
    const char* const end = text + command.Text.size();
    while (text <= end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        if (!lineEnd) lineEnd = end;
        const char* cut = lineEnd;
        if (wrapWidth > 0.0f && text < lineEnd) {
            cut = font->CalcWordWrapPositionA(scale, text, lineEnd, wrapWidth);
            while (cut < lineEnd && IsUtf8Continuation(*cut)) ++cut;
            if (cut <= text) cut = NextCharacter(text, lineEnd);
        }
        const char* shownEnd = cut;
        while (shownEnd > text && IsBlank(shownEnd[-1])) --shownEnd;
        const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text, shownEnd).x;
        _lines.push_back({text, shownEnd, width});
        if (cut == lineEnd) {
            if (lineEnd == end) break;
            text = lineEnd + 1;  // past the '\n'
        } else {
            text = cut;
            while (text < lineEnd && IsBlank(*text)) ++text;
            if (text == lineEnd) {  // only blanks were left: the wrap already ended this line
                if (lineEnd == end) break;
                text = lineEnd + 1;
            }
        }
    }
}

// A text that still runs past its rectangle at the smallest size the game draws is wrapped onto
// as many lines as the rectangle holds (a word too long for a line breaks after a hyphen, never
// inside), and what still does not fit is shortened with "…".
void UiPainter::FitAtSmallestSize(ImFont* font, float size, const UiDrawCommand& command) {
    const UiRect& rect = command.Rect;
    if (size > UiDrawCommand::MIN_FONT_PIXELS || rect.Width <= 0.0f) return;
    const std::size_t room = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(rect.Height / size + 0.25f)));
    auto fits = [&] {
        if (_lines.size() > room) return false;
        return std::none_of(_lines.begin(), _lines.end(), [&](const Line& line) { return line.Width > rect.Width; });
    };
    if (fits()) return;
    _fitted = command;
    if (room >= 2) {
        // Words that are too long for a line on their own break after their hyphens.
        if (WidestWord(font, size, _fitted.Text) > rect.Width) {
            std::string broken;
            broken.reserve(_fitted.Text.size() + 4);
            for (std::size_t i = 0; i < _fitted.Text.size(); ++i) {
                broken += _fitted.Text[i];
                if (_fitted.Text[i] == '-' && i + 1 < _fitted.Text.size() && !IsBlank(_fitted.Text[i + 1]))
                    broken += ' ';
            }
            _fitted.Text = std::move(broken);
        }
        _fitted.Wrap = WidestWord(font, size, _fitted.Text) <= rect.Width;
    } else {
        _fitted.Wrap = false;
    }
    LayOutLines(font, size, _fitted);
    if (fits()) return;
    const bool cut = _lines.size() > room;
    if (cut) _lines.resize(room);
    static constexpr const char* ELLIPSIS = "\u2026";
    const float ellipsis = font->CalcTextSizeA(size, FLT_MAX, 0.0f, ELLIPSIS).x;
    _shortened.clear();
    _shortened.reserve(_lines.size());
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        Line& line = _lines[i];
        const bool last = i + 1 == _lines.size();
        if (line.Width <= rect.Width && !(cut && last)) continue;
        const char* end = line.End;
        float width = line.Width;
        while (end > line.Begin && width + ellipsis > rect.Width) {
            --end;
            while (end > line.Begin && IsUtf8Continuation(*end)) --end;
            width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.Begin, end).x;
        }
        _shortened.push_back(std::string(line.Begin, end) + ELLIPSIS);
        line.Begin = _shortened.back().c_str();
        line.End = line.Begin + _shortened.back().size();
        line.Width = width + ellipsis;
    }
}

void UiPainter::DrawText(ImDrawList& list, const UiDrawCommand& command) {
    if (command.Text.empty() || !std::isfinite(command.FontSize) || command.FontSize <= 0.0f) return;
    float size = command.FontSize;
    ImFont* font = _fonts->Pick(size);
    LayOutLines(font, size, command);
    if (command.ShrinkToFit) {
        // One smaller pass: the widest line and the block's height both inside the rectangle.
        float widest = 0.0f;
        for (const Line& line : _lines) widest = std::max(widest, line.Width);
        // A wrapped text shrinks rather than breaking a word inside ("Steps forwa / rd").
        if (command.Wrap) widest = std::max(widest, WidestWord(font, size, command.Text));
        float factor = 1.0f;
        if (widest > command.Rect.Width && widest > 0.0f) factor = command.Rect.Width / widest;
        float height = size * static_cast<float>(_lines.size());
        if (height > command.Rect.Height && height > 0.0f) factor = std::min(factor, command.Rect.Height / height);
        if (factor < 1.0f) {
            size = std::max(std::min(size, UiDrawCommand::MIN_FONT_PIXELS), std::floor(size * factor));
            font = _fonts->Pick(size);
            LayOutLines(font, size, command);
        }
    }
    FitAtSmallestSize(font, size, command);

    const UiRect& rect = command.Rect;
    const ImU32 color = ToImColor(command.Color);
    float y = Snap(rect.Y + (rect.Height - size * static_cast<float>(_lines.size())) * 0.5f);
    for (const Line& line : _lines) {
        float x = rect.X;
        if (command.Align == UiDrawCommand::Aligns::Center) x += (rect.Width - line.Width) * 0.5f;
        if (command.Align == UiDrawCommand::Aligns::Right) x += rect.Width - line.Width;
        if (line.Begin < line.End) list.AddText(font, size, ImVec2(Snap(x), y), color, line.Begin, line.End);
        y += size;
    }
}
