/*
 * Chooses SDL's video driver, opens one window with an OpenGL context, and turns SDL events into
 * engine state. The driver choice works through the SDL_VIDEODRIVER environment variable, so it
 * has to be made before Open starts SDL video. After that the caller pumps events and swaps
 * buffers, and the destructor undoes what Open managed to create. Drawable size flows to Screen
 * once at opening and again on each size change.
 */
#include "runtime/window/window.h"

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <cstdlib>

namespace ka {

bool Window::ChooseVideoDriver(bool allowOffscreen, std::string* why) {
#ifdef __EMSCRIPTEN__
    // In a page there is one driver, the canvas.
    (void)allowOffscreen;
    (void)why;
    return true;
#endif
    // A driver the user named is theirs to choose.
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return true;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        // The last argument overwrites: SDL_VIDEODRIVER can still be set but empty here, and
        // without it that empty value would stay.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return true;
    }
    if (allowOffscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return true;
    }
    if (why) *why = "DISPLAY is not set";
    return false;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    // The message is built while the half-made Window still exists, so SDL_GetError is read before
    // the destructor makes SDL calls of its own.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    // Created only once SDL video has started, because ~Window stops it; the failure return above
    // therefore has nothing to undo.
    std::unique_ptr<Window> w(new Window);
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL applies GL attributes when the window and context are created, so all of them are set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    w->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!w->m_window) return fail("cannot open a window"); // ~Window ends SDL video
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) return fail("cannot create an OpenGL 3.3 core context");
    // The swap interval below belongs to the current context, so the context is made current
    // first.
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    // The frame loop paces itself; waiting on vsync as well would halve the rate.
    SDL_GL_SetSwapInterval(0);
    w->UpdateScreenSize();
    Log::Info("window", "opened " + std::to_string(w->PixelWidth()) + "x" +
                            std::to_string(w->PixelHeight()) + " on " +
                            SDL_GetCurrentVideoDriver());
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null after a failed Open.
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateScreenSize() const {
    // Screen's size is written only when there is a current engine; a window opened without one
    // skips it.
    if (Engine::HasCurrent()) Screen::SetSize(PixelWidth(), PixelHeight());
}

void Window::PumpEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            m_closeRequested = true;
            if (Engine::HasCurrent()) Application::Quit();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateScreenSize();
        }
        // Runs after the handling above, so a callback for a resize already sees the new Screen
        // size. Quit and close events are passed on too.
        if (onEvent) onEvent(e);
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w;
}
int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return h;
}
// On a high-DPI display this can exceed Width: at a scale of 2, a 540 wide window has 1080 pixels.
int Window::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}
int Window::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

} // namespace ka
