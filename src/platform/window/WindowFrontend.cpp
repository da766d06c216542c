/*
 * Opens an SDL window with an OpenGL 3.3 core context and runs the frame cycle on it: events in,
 * picture out, screenshot on request. Open builds up in stages, undoing the earlier ones when a
 * stage fails, until a WindowFrontend takes over the window and context. PollEvents feeds SDL
 * events to the input reader and remembers a close request. Draw renders the world and then the
 * screens into an offscreen frame target, copies that to the window and swaps. _hasFrame links
 * Draw to SaveScreenshot, which reads the same target back.
 */
#include "platform/window/WindowFrontend.h"

#include "platform/Files.h"
#include "platform/window/FrameTarget.h"
#include "platform/window/GlApi.h"
#include "platform/window/SdlInputReader.h"
#include "platform/window/UiPainter.h"
#include "platform/window/WorldRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using OpenResult = Result<std::unique_ptr<WindowFrontend>>;

// Copies the text into a string, because SDL's own buffer can be overwritten by the next SDL call
// that fails.
std::string SdlError() { return SDL_GetError(); }

// SDL falls back to drivers that show nothing when there is no display.
bool IsInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The current context's version string; empty when the driver gives none.
std::string GlVersion() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? version : "";
}

// Needs a current context. A version text starting "4.6" or "3.3" passes and "3.2" does not; an
// empty text yields no numbers and counts as unsupported.
bool HasOpenGl33() {
    int major = 0;
    int minor = 0;
    return std::sscanf(GlVersion().c_str(), "%d.%d", &major, &minor) == 2 && (major > 3 || (major == 3 && minor >= 3));
}

}  // namespace

OpenResult WindowFrontend::Open(int width, int height, const std::string& title, bool hidden) {
    if (width <= 0 || height <= 0)
        return OpenResult::Fail("window size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
    // SIGINT and SIGTERM are the game's (StopRequest), not a quit event that looks like a finished run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return OpenResult::Fail("cannot open a window: no display available (" + SdlError() + ")");
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A visible window refuses an invisible driver unless the environment named it: "offscreen"
    // picked as a fallback fails here, while SDL_VIDEODRIVER=offscreen goes on.
    if (!hidden && IsInvisibleDriver(driver) && !(asked && std::strcmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::Fail("cannot open a window: no display available (is DISPLAY or WAYLAND_DISPLAY set?)");
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the world draws into its own frame target
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        // The reason is taken before the clean-up, whose own SDL calls could change the error
        // text.
        const std::string reason = "cannot create an OpenGL window: " + SdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::Fail(reason);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context || !HasOpenGl33()) {
        // GlVersion asks the current context, so the message has to be built before that context
        // is deleted.
        const std::string reason = "OpenGL 3.3 core profile is not available: " +
                                   (context ? "the driver offers version \"" + GlVersion() + "\"" : SdlError());
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::Fail(reason);
    }
    SDL_GL_SetSwapInterval(1);
    IMG_Init(IMG_INIT_PNG);

    // From here the frontend owns the window and context. If CreateRenderers fails, returning
    // destroys the frontend, and its destructor does the clean-up that the earlier failures do by
    // hand.
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend(window, context));
    Result<void> renderers = frontend->CreateRenderers();
    if (!renderers) return OpenResult::Fail(renderers.Error());
    return OpenResult::Ok(std::move(frontend));
}

Result<void> WindowFrontend::SetIcon(const std::string& pngPath) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) return Result<void>::Fail("the window icon " + pngPath + " cannot be read: " + SdlError());
    SDL_SetWindowIcon(_window, icon);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
    return Result<void>::Ok();
}

void WindowFrontend::SetWindowSize(int width, int height) { SDL_SetWindowSize(_window, width, height); }

Result<void> WindowFrontend::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return Result<void>::Fail("the window cannot change to " +
                                  std::string(fullscreen ? "full screen" : "a window") + ": " + SdlError());
    return Result<void>::Ok();
}

WindowFrontend::WindowFrontend(SDL_Window* window, void* context)
    : _window(window), _context(context), _input(std::make_unique<SdlInputReader>()) {}

Result<void> WindowFrontend::CreateRenderers() {
    // The world renderer is the step that can report failure, so it comes first; on failure the
    // other two pointers stay null, which the destructor's resets accept.
    Result<std::unique_ptr<WorldRenderer>> world = WorldRenderer::Create();
    if (!world) return Result<void>::Fail(world.Error());
    _world = std::move(*world);
    _target = std::make_unique<FrameTarget>();
    _screen = std::make_unique<UiPainter>();
    return Result<void>::Ok();
}

WindowFrontend::~WindowFrontend() {
    // The renderers free GL objects, so the context must be current and still alive. They are
    // reset by hand because members would otherwise be destroyed after this body, when the context
    // is already gone.
    SDL_GL_MakeCurrent(_window, _context);
    _screen.reset();
    _world.reset();
    _target.reset();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontend::PollEvents(InputState& input) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const glm::ivec2 drawable = Size();
    // A window of 800x600 points with a drawable of 1600x1200 pixels gives a factor of 2 on both
    // axes. The test for zero sizes avoids dividing by zero.
    const glm::vec2 pixelsPerPoint = windowWidth > 0 && windowHeight > 0
                                         ? glm::vec2(drawable) / glm::vec2(windowWidth, windowHeight)
                                         : glm::vec2(1.0f);

    _input->BeginEvents(input);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // _closed is never set back, so once a close was seen every later call returns false too.
        // The rest of the queue is still read in this call.
        if (event.type == SDL_QUIT) _closed = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(_window))
            _closed = true;
        // Only ever sets the flag; a focus loss stays visible in input even if focus returns later
        // in the same batch of events.
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED))
            input.FocusLost = true;
        _input->Read(event, input, pixelsPerPoint, drawable);
    }
    return !_closed;
}

glm::ivec2 WindowFrontend::Size() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {width, height};
}

void WindowFrontend::Draw(const RenderList& world, const UiDrawList& screen) {
    const glm::ivec2 size = Size();
    // Returning here leaves _hasFrame alone, so a screenshot taken while minimised can still use
    // the last frame drawn.
    if (size.x <= 0 || size.y <= 0 || (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0) return;
    SDL_GL_MakeCurrent(_window, _context);
    if (!_target->Begin(size)) {
        // Without a usable target there is nothing to read back, so SaveScreenshot must refuse
        // until a later Draw succeeds.
        _hasFrame = false;
        return;
    }
    // The world goes first because its Draw clears colour and depth, which would wipe out screens
    // painted earlier.
    _world->Draw(world, size);
    _screen->Paint(screen, size);
    _target->PresentToWindow();
    SDL_GL_SwapWindow(_window);
    _hasFrame = true;
}

Result<void> WindowFrontend::SaveScreenshot(const std::string& pngPath) {
    if (!_hasFrame) return Result<void>::Fail("no frame has been drawn yet");
    if (auto allowed = Files::MayWrite(pngPath); !allowed) return allowed;
    SDL_GL_MakeCurrent(_window, _context);
    // The surface made below borrows this memory instead of copying it, so pixels must live until
    // the PNG is written. Each row takes four bytes per pixel: 1920 pixels make a pitch of 7680.
    std::vector<std::uint8_t> pixels = _target->ReadPixels();
    // Uses the target's size rather than the window's, which may have changed since the last Draw
    // and would then not match the pixels.
    const glm::ivec2 size = _target->Size();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Result<void>::Fail("cannot hold the screenshot: " + SdlError());
    const int saved = IMG_SavePNG(surface, pngPath.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) return Result<void>::Fail("cannot write screenshot " + pngPath + ": " + IMG_GetError());
    return Result<void>::Ok();
}
