#pragma once
// Application-wide settings: frame rate, screen sleep, quitting, platform.

#include "platform/rect_transform.h"

namespace ka {

/// Distances in from each edge of the screen, in pixels.
struct ScreenInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const ScreenInsets&) const = default;
};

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
    /// The part of the screen no notch, camera hole or rounded corner cuts
    /// into, in pixels, origin at the bottom left.
    static Rect SafeArea();
    static ScreenInsets SafeAreaInsets();
    static void SetSafeAreaInsets(ScreenInsets insets);
    /// The rows at the top and bottom of the safe area that adverts hold
    /// now (a banner's strip), in pixels; whoever draws the adverts sets them.
    static ScreenInsets AdStrips();
    static void SetAdStrips(float top, float bottom);
    /// The safe area less the adverts' strips: where the game's own
    /// controls go, so that a tap meant for the game is never an ad click.
    static Rect UiArea();
    /// Whether the screen is wider than it is tall (a phone held sideways).
    static bool IsLandscape() { return Width() > Height(); }
};

} // namespace ka
