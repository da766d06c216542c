#pragma once

#include "platform/Input.h"
#include "platform/RenderList.h"
#include "platform/Result.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;
class FrameTarget;
class WorldRenderer;
class SdlInputReader;
class UiPainter;

// The game's window: an SDL2 window with an OpenGL 3.3 core context, its input, and drawing of
// the world and the screens. One at a time; everything runs on the main thread.
class WindowFrontend {
public:
    // Opens a resizable window (vsync on) of width x height window points. hidden=true keeps it
    // off-screen (it still renders; for screenshots) and then also works without a display through
    // SDL's off-screen driver. Fails with the reason: no display, no OpenGL 3.3, bad size.
    static Result<std::unique_ptr<WindowFrontend>> Open(int width, int height, const std::string& title, bool hidden);
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;
    ~WindowFrontend();

    // Call after input.BeginFrame(): turns this frame's events into input (positions in drawable
    // pixels, the same space as Size() and the screen commands). Returns false once the player
    // has closed the window.
    bool PollEvents(InputState& input);
    // Drawable size in pixels.
    glm::ivec2 Size() const;
    // Draws the world, then the screen commands over it, and presents the frame.
    // Draws nothing while the window is minimised.
    void Draw(const RenderList& world, const UiDrawList& screen);
    // Writes what the last Draw showed as a PNG file.
    Result<void> SaveScreenshot(const std::string& pngPath);
    // Shows the picture (a PNG file) as the window's icon in the title bar and the task switcher.
    // Fails with the reason when the file cannot be read; the window keeps its old icon.
    Result<void> SetIcon(const std::string& pngPath);
    // Fills the screen the window is on (at the desktop's resolution) or goes back to a window.
    Result<void> SetFullscreen(bool fullscreen);
    // Resizes the window (in window points); a full-screen window takes the size when it goes back.
    void SetWindowSize(int width, int height);

private:
    WindowFrontend(SDL_Window* window, void* context);
    Result<void> CreateRenderers();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    std::unique_ptr<SdlInputReader> _input;
    std::unique_ptr<FrameTarget> _target;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<UiPainter> _screen;
    bool _closed = false;
    bool _hasFrame = false;
};
