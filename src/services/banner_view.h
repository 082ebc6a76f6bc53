// A banner view of the simulated ad network, as an ad SDK hands one out: made for one ad
// unit, size and position; loaded with a request; shown, hidden, moved and destroyed; and
// reporting loaded, failed to load, and full-screen content opened and closed.
//
// A view is visible from its creation until hidden. It draws nothing until an ad has
// loaded into it; then it draws a house ad (services/house_ad.h) at its position inside the
// picture. A tap on a drawn banner opens its full-screen content (a panel with a close
// button), which reports opened, and closed when the panel is closed.
//
// Callbacks are attached with their owner; they are called from the network's step and only
// while the owner lives. A destroyed view keeps its handle but does nothing more.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
}

namespace services {

class AdNetwork;
struct AdRequestObject;

enum class BannerSize { Standard, MediumRectangle };

// A size in the SDK's density-independent units (320x50 and 300x250) and in reference pixels
// of our 1920x1080 picture (kReferencePerDp of them to the unit).
inline constexpr float kReferencePerDp = 1.6f;
eng::Vec2 bannerSizeDp(BannerSize size);
eng::Vec2 bannerSizeReference(BannerSize size);

struct AdError {
    std::string message;
};

struct BannerCallbacks {
    eng::LifeWatch owner;
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed;
    std::function<void()> opened;
    std::function<void()> closed;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    BannerView(AdNetwork& network, std::string unit, BannerSize size, int position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Replaces the attached callbacks.
    void attach(BannerCallbacks callbacks);
    void load(const AdRequestObject& request);
    void show();
    void hide();
    void setPosition(int position);
    void destroy();

    // The full-screen content, as a tap on the drawn banner opens it (and its close button
    // closes it).
    void openFullScreen();
    void closeFullScreen();

    const std::string& unit() const { return unit_; }
    BannerSize size() const { return size_; }
    int position() const { return position_; }
    bool visible() const { return visible_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    bool callbacksAttached() const { return static_cast<bool>(callbacks_.loaded); }
    int loadCalls() const { return loadCalls_; }
    bool fullScreenOpen() const { return static_cast<bool>(panel_); }
    // The drawn house ad (nullptr until loaded) and the open panel.
    eng::GameObject* drawn() const { return drawn_.get(); }
    eng::GameObject* panel() const { return panel_.get(); }

  private:
    friend class AdNetwork;
    void answer(bool filled, const std::string& error);
    void updateDrawn();

    AdNetwork* network_;
    std::string unit_;
    BannerSize size_;
    int position_;
    bool visible_ = true;
    bool loaded_ = false;
    bool destroyed_ = false;
    int loadCalls_ = 0;
    BannerCallbacks callbacks_;
    eng::Ref<eng::GameObject> drawn_;
    eng::Ref<eng::GameObject> panel_;
};

}  // namespace services
