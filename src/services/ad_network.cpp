/*
 * Serves ad requests by writing them down and answering later from step(). Posted steps wait in
 * one list by frame number, timed answers in another by due time and order of asking, and both are
 * worked off once per step before the ad on screen is ticked and abandoned banner drawings are
 * cleared. A load's outcome is drawn when it is asked for and only its delivery waits.
 */
#include "services/ad_network.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace services {

namespace {
// Must give keys that the setting's "formats" table uses, since a name not found there falls back
// to the defaults. Every size but MediumRectangle counts as "banner".
std::string formatOf(BannerSize size) {
    return size == BannerSize::MediumRectangle ? "medium_banner" : "banner";
}
// Mixed into the run's seed so the network's draws are a sequence of their own.
constexpr std::uint64_t kNetworkStream = 0x6164736e6574ULL;  // "adsnet"
}  // namespace

// "none" is built in and returns before any file is tried, so the optional always holds a setting
// here.
AdNetwork::AdNetwork(eng::World& world) : world_(world) {
    std::string unused;
    configure(*adNetworkSetting("none", unused), 1);
}

AdNetwork::~AdNetwork() = default;

// Reseeding restarts the sequence of draws. Answers already pending keep the outcome drawn for
// them earlier.
void AdNetwork::configure(AdNetworkSetting setting, std::uint64_t seed) {
    setting_ = std::move(setting);
    random_.seed(seed ^ kNetworkStream);
}

// The range excludes 1, so `draw01() < chance` always holds for a chance of 1 and never for 0.
double AdNetwork::draw01() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

// `order_` grows with each entry and settles which of two answers due at the same tick goes first.
void AdNetwork::schedule(double seconds, eng::LifeWatch owner, Step deliver) {
    const eng::Ticks due = world_.time().realNow() + eng::secondsToTicks(seconds);
    pending_.push_back({due, order_++, true, std::move(owner), std::move(deliver)});
}

// The call counts even without a callback, so initializeCalled() turns true. The adapter list is
// read at delivery, not now.
void AdNetwork::initialize(eng::LifeWatch owner, InitDone done) {
    ++initCalls_;
    if (!done) return;
    schedule(setting_.startSeconds, std::move(owner),
             [this, done = std::move(done)] { done(setting_.adapters); });
}

void AdNetwork::post(eng::LifeWatch owner, Step step) {
    if (!step) return;
    queue_.push_back({world_.time().frameCount(), std::move(owner), std::move(step)});
}

// Only a weak pointer is kept, so the caller's handle decides how long the view lives.
std::shared_ptr<BannerView> AdNetwork::createBannerView(std::string unit, BannerSize size,
                                                        int position) {
    auto view = std::make_shared<BannerView>(*this, std::move(unit), size, position);
    views_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::liveBannerViews() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : views_)
        if (auto v = w.lock(); v && !v->destroyed()) out.push_back(std::move(v));
    return out;
}

void AdNetwork::startLoad(const std::shared_ptr<BannerView>& view, const AdRequestObject& request) {
    (void)request;  // our house ads suit every audience, tagged or not
    const AdUnitFigures& f = setting_.figuresFor(formatOf(view->size()), view->unit());
    // A single-valued range takes no draw. With 0.1 to 4.0 and a draw of 0.5 the answer comes
    // after 0.1 + 3.9 * 0.5 = 2.05 s.
    const double latency =
        f.latencyMin + (f.latencyMax - f.latencyMin) * (f.latencyMax > f.latencyMin ? draw01() : 0);
    const bool filled = !setting_.publisher.adsOff && draw01() < f.fillChance;
    const std::string error = setting_.publisher.adsOff ? "Ads are turned off." : f.error;
    ++figures_.loads;
    ++(filled ? figures_.fills : figures_.failures);
    // The view's own callbacks check their owner; the answer needs only the view.
    const eng::Ticks due = world_.time().realNow() + eng::secondsToTicks(latency);
    // Not owned, so step() skips the owner check. The weak pointer keeps a waiting answer from
    // holding a dropped view alive.
    pending_.push_back(
        {due, order_++, false, {}, [weak = std::weak_ptr<BannerView>(view), filled, error] {
             if (auto v = weak.lock()) v->answer(filled, error);
         }});
}

void AdNetwork::adopt(std::weak_ptr<BannerView> view, eng::GameObject& drawn) {
    adopted_.push_back({std::move(view), &drawn});
}

void AdNetwork::step(eng::World&) {
    // The queue: steps posted before this frame, in order (a step may post again: next frame).
    const std::uint64_t frame = world_.time().frameCount();
    std::vector<Queued> due;
    // Entries to keep move to the front and due ones to the back, both in their old order. A step
    // stamped 10 stays through frame 10 and runs in frame 11. Due entries leave `queue_` before
    // any runs, because a running step may post and so grow the list.
    auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                       [frame](const Queued& q) { return q.frame >= frame; });
    std::move(split, queue_.end(), std::back_inserter(due));
    queue_.erase(split, queue_.end());
    for (auto& q : due)
        if (!q.owner.expired()) q.step();

    // Answers whose time has come, by due time then by order of asking.
    const eng::Ticks now = world_.time().realNow();
    std::vector<Pending> ready;
    auto later = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.due > now; });
    std::move(later, pending_.end(), std::back_inserter(ready));
    pending_.erase(later, pending_.end());
    // Due times 100, 100 and 90 with orders 7, 5 and 9 are delivered as 9, 5, 7.
    std::sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A load asked for by one of these callbacks waits for a later step even with no latency,
    // since `ready` is already fixed.
    for (auto& p : ready) {
        if (!p.owned || !p.owner.expired()) p.deliver();
    }

    if (showing_) showing_->tick();

    // Take down what dropped views drew.
    std::erase_if(adopted_, [this](Adopted& a) {
        auto* o = a.drawn.get();
        if (!o) return true;
        if (!a.view.expired()) return false;
        world_.destroy(*o);
        return true;
    });
    std::erase_if(views_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
}

AdNetwork& adNetwork(eng::World& world) {
    return world.system<AdNetwork>();
}

}  // namespace services
