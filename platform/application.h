#pragma once
// Application-wide settings: frame rate, screen sleep, quitting, platform.

namespace ka {

class Application {
public:
    /// Frames per second the real clock aims at; -1 is the platform default (60).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    /// Whether the game runs on a phone (false on the desktop).
    static bool IsMobilePlatform() { return false; }
};

class Screen {
public:
    /// Never dim the screen; the only value the game sets.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int value);
    /// The window's size in pixels (the default portrait size when headless).
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

} // namespace ka
