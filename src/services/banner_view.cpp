/*
 * Runs one banner from load request to destruction, drawing it as a game object and opening a
 * panel over the game when it is tapped. load hands the view to the network, and answer takes the
 * result back. The flags loaded_, visible_ and destroyed_ decide what updateDrawn does, so show,
 * hide and a filled load may come in any order. After destroy the calls that change the view
 * return early.
 */
#include "services/banner_view.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "services/ad_network.h"
#include "services/house_ad.h"

namespace services {

eng::Vec2 bannerSizeDp(BannerSize size) {
    return size == BannerSize::MediumRectangle ? eng::Vec2{300, 250} : eng::Vec2{320, 50};
}

// At 1.6 per unit, 320x50 becomes 512x80 and 300x250 becomes 480x400.
eng::Vec2 bannerSizeReference(BannerSize size) {
    return bannerSizeDp(size) * kReferencePerDp;
}

BannerView::BannerView(AdNetwork& network, std::string unit, BannerSize size, int position)
    : network_(&network), unit_(std::move(unit)), size_(size), position_(position) {}

BannerView::~BannerView() = default;  // the network takes down what a dropped view drew

void BannerView::attach(BannerCallbacks callbacks) {
    if (destroyed_) return;
    callbacks_ = std::move(callbacks);
}

void BannerView::load(const AdRequestObject& request) {
    if (destroyed_) return;
    ++loadCalls_;
    // shared_from_this needs the view to be held by a shared_ptr already.
    network_->startLoad(shared_from_this(), request);
}

void BannerView::show() {
    if (destroyed_) return;
    visible_ = true;
    updateDrawn();
}

void BannerView::hide() {
    if (destroyed_) return;
    visible_ = false;
    updateDrawn();
}

void BannerView::setPosition(int position) {
    if (destroyed_) return;
    position_ = position;
    // With nothing drawn yet the stored position is enough, as updateDrawn reads it when it builds
    // the banner.
    if (auto* o = drawn_.get()) placeHouseBanner(*o, position);
}

void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
    if (auto* o = drawn_.get()) network_->world_.destroy(*o);
    if (auto* o = panel_.get()) network_->world_.destroy(*o);
    callbacks_ = {};
}

void BannerView::openFullScreen() {
    if (destroyed_ || !loaded_ || panel_) return;
    // A standard banner at position 3 gets customer 1, at position 4 customer 0.
    const int customer = size_ == BannerSize::MediumRectangle ? 0 : position_ % 2;
    // The weak pointer keeps the button from holding the view alive; once the view is gone a press
    // does nothing.
    auto& panel = buildHouseAdPanel(network_->world_, customer, [weak = weak_from_this()] {
        if (auto view = weak.lock()) view->closeFullScreen();
    });
    panel_ = &panel;
    network_->adopt(weak_from_this(), panel);
    if (callbacks_.opened && !callbacks_.owner.expired()) callbacks_.opened();
}

void BannerView::closeFullScreen() {
    auto* o = panel_.get();
    if (!o) return;
    network_->world_.destroy(*o);
    // Cleared before the callback, so that fullScreenOpen is already false there and the panel can
    // be opened again.
    panel_ = nullptr;
    if (callbacks_.closed && !callbacks_.owner.expired()) callbacks_.closed();
}

void BannerView::answer(bool filled, const std::string& error) {
    if (destroyed_) return;
    if (filled) {
        loaded_ = true;
        updateDrawn();
        if (callbacks_.loaded && !callbacks_.owner.expired()) callbacks_.loaded();
    } else {
        // A failed load leaves loaded_ as it was, so an ad from an earlier load stays up.
        const AdError e{error};
        if (callbacks_.failed && !callbacks_.owner.expired()) callbacks_.failed(e);
    }
}

void BannerView::updateDrawn() {
    if (!loaded_ || destroyed_) return;
    if (!drawn_) {
        // The object is built the first time the view is both loaded and visible; afterwards
        // hiding and showing only switch it off and on.
        if (!visible_) return;
        const int customer = size_ == BannerSize::MediumRectangle ? 0 : position_ % 2;
        auto& drawn = buildHouseBanner(network_->world_, bannerSizeReference(size_), position_,
                                       customer, [weak = weak_from_this()] {
                                           if (auto view = weak.lock()) view->openFullScreen();
                                       });
        drawn_ = &drawn;
        network_->adopt(weak_from_this(), drawn);
    }
    if (auto* o = drawn_.get()) o->SetActive(visible_);
}

}  // namespace services
