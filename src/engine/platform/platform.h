// What the game asks of the device it runs on: network reachability, opening a web link,
// quitting, the screen's size and safe area, the screen's sleep timeout, a capture of the
// screen, and the app going to the background and coming back.
//
// The game reaches the current backend through PlatformServices; HeadlessPlatform serves
// tests and headless runs, the front-end installs one for the real window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

enum class Reachability : std::uint8_t {
    NotReachable,  // no network
    Carrier,       // mobile carrier data
    LocalArea,     // wifi or cable
};

// The screen's sleep timeout in seconds, or one of these.
inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSleepSetting = -2;

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// A rectangle in screen pixels, origin at the lower left.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// An image of 8-bit RGB pixels without alpha, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

enum class AppState : std::uint8_t { Background = 0, Foreground = 1 };

class Platform {
  public:
    virtual ~Platform() = default;

    virtual Reachability reachability() const = 0;
    // Opens a web link in the system's browser.
    virtual void openUrl(std::string_view url) = 0;
    // Asks the app to quit; the main loop ends the run when it sees the request.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;

    virtual ScreenSize screenSize() const = 0;
    // The part of the screen clear of notches and rounded corners.
    virtual ScreenRect safeArea() const = 0;

    virtual int sleepTimeout() const = 0;
    virtual void setSleepTimeout(int seconds) = 0;

    // The whole screen as it was last shown.
    virtual RgbImage captureScreen() = 0;

    // Changes of the app's state since the last call, oldest first.
    virtual std::vector<AppState> takeAppStateChanges() = 0;
};

}  // namespace eng
