// The platform of the real window: the screen is the reference screen the renderer
// letterboxes, a capture draws the world as it stands at that size, and the window's trips to
// the background and back (minimise and restore) arrive through the event adapter. A web link
// opens with the desktop's opener (link_opener.h); in the bot's and random-input runs links
// and quitting are only recorded (setRecordOnly).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "frontend/link_opener.h"

namespace frontend {

class WindowPlatform : public eng::Platform {
  public:
    WindowPlatform(eng::ScreenSize screen, std::function<eng::RgbImage()> capture)
        : screen_(screen), capture_(std::move(capture)) {}

    eng::Reachability reachability() const override { return eng::Reachability::LocalArea; }
    void openUrl(std::string_view url) override;
    void quit() override {
        if (recordOnly_)
            ++recordedQuits_;
        else
            quit_ = true;
    }
    bool quitRequested() const override { return quit_; }
    eng::ScreenSize screenSize() const override { return screen_; }
    eng::ScreenRect safeArea() const override {
        return {0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    }
    int sleepTimeout() const override { return sleep_; }
    void setSleepTimeout(int seconds) override;
    eng::RgbImage captureScreen() override { return capture_ ? capture_() : eng::RgbImage{}; }
    std::vector<eng::AppState> takeAppStateChanges() override {
        std::vector<eng::AppState> out;
        out.swap(changes_);
        return out;
    }

    // From the window.
    void appState(eng::AppState s) { changes_.push_back(s); }
    // Links and quitting recorded, not performed.
    void setRecordOnly(bool on) { recordOnly_ = on; }
    const std::vector<std::string>& recordedLinks() const { return recordedLinks_; }
    int recordedQuits() const { return recordedQuits_; }
    // Where a link that could not be opened is reported.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

  private:
    eng::ScreenSize screen_;
    std::function<eng::RgbImage()> capture_;
    std::vector<eng::AppState> changes_;
    int sleep_ = eng::kSystemSleepSetting;
    bool quit_ = false;
    bool recordOnly_ = false;
    std::vector<std::string> recordedLinks_;
    int recordedQuits_ = 0;
    LinkOpener opener_;
    std::function<void(const std::string&)> log_;
};

}  // namespace frontend
