// The platform of tests and headless runs: a screen of a set size, a network that is
// whatever the test says, and a record of links opened and quit requests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
  public:
    HeadlessPlatform() = default;

    Reachability reachability() const override { return reachability_; }
    void openUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
    void quit() override { ++quitRequests_; }
    bool quitRequested() const override { return quitRequests_ > 0; }
    ScreenSize screenSize() const override { return screen_; }
    ScreenRect safeArea() const override;
    int sleepTimeout() const override { return sleepTimeout_; }
    void setSleepTimeout(int seconds) override { sleepTimeout_ = seconds; }
    RgbImage captureScreen() override;
    std::vector<AppState> takeAppStateChanges() override;

    // --- set up by tests
    void setReachability(Reachability r) { reachability_ = r; }
    void setScreenSize(ScreenSize size) { screen_ = size; }
    // Without a safe area set (or after clearSafeArea), the whole screen is safe.
    void setSafeArea(ScreenRect area) { safeArea_ = area; }
    void clearSafeArea() { safeArea_.reset(); }
    // What a capture returns; by default a black image of the screen's size.
    void setScreenSource(std::function<RgbImage()> source) { source_ = std::move(source); }
    // The app goes to the background or comes back; delivered at the start of the next frame.
    void sendToBackground() { changes_.push_back(AppState::Background); }
    void bringToForeground() { changes_.push_back(AppState::Foreground); }

    // --- records
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    int quitRequests() const { return quitRequests_; }
    int captures() const { return captures_; }

  private:
    Reachability reachability_ = Reachability::LocalArea;
    ScreenSize screen_{1920, 1080};
    std::optional<ScreenRect> safeArea_;
    int sleepTimeout_ = kSystemSleepSetting;
    std::function<RgbImage()> source_;
    std::vector<AppState> changes_;
    std::vector<std::string> openedUrls_;
    int quitRequests_ = 0;
    int captures_ = 0;
};

}  // namespace eng
