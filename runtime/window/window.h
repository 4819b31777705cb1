#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace ka {

struct WindowSettings {
    std::string title = "Knockabout";
    /// Portrait, as the game is laid out for phones; in SDL's coordinates.
    int width = 540;
    int height = 960;
    /// Hidden windows still render (screenshots), they are just not shown.
    bool visible = true;
};

/// One SDL window with its GL context, current on the main thread for the
/// window's life. Closing it asks the application to quit; resizing it
/// updates Screen's size. Main thread only.
class Window {
public:
    /// Picks SDL's video driver unless SDL_VIDEODRIVER already names one:
    /// x11 when DISPLAY is set, else the EGL
    /// offscreen driver when `allowOffscreen`; false (with the reason) when
    /// no driver fits. Left alone, SDL tries Wayland first and complains.
    static bool ChooseVideoDriver(bool allowOffscreen, std::string* why);
    /// Opens the window and its context; nullptr with `error` set on failure.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles quit and resize events and hands every event to `onEvent`.
    void PumpEvents(const std::function<void(const SDL_Event&)>& onEvent);
    void SwapBuffers();

    /// Size in SDL's coordinates (mouse events use these).
    int Width() const;
    int Height() const;
    /// Size of the drawable in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    bool CloseRequested() const { return m_closeRequested; }

private:
    Window() = default;
    void UpdateScreenSize() const;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_closeRequested = false;
};

} // namespace ka
