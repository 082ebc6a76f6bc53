/*
 * Loads, shows, hides and destroys the manager's banner views, with one shared body for the two
 * small slots and separate code for the medium one. A load picks the unit from the slot's mode,
 * makes the view, arranges its callbacks and starts the request. The answer comes back through
 * those callbacks, which set the status and the loaded flag that the next load consults. When a
 * medium-eCPM view fails, its callback swaps the two modes and fires the hook list, which leads
 * back into the same load method. Shows read the same modes to pick the view.
 */
#include "game/ads/banner_slots.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "services/ad_network.h"

namespace game {

using services::AdError;
using services::BannerCallbacks;
using services::BannerSize;

// The states live in the world's statics and not in the slots, so a new BannerSlots given to the
// manager finds the modes and loaded flags its predecessor left.
BannerSlotStates& bannerSlotStates(eng::World& world) {
    return world.statics<BannerSlotStates>();
}

// What tells the first small slot from the second.
struct BannerSlots::Small {
    // Each member pointer is resolved at the time of use against the current states, slots or
    // manager. The table itself holds no run data, so one constant entry can serve any BannerSlots
    // object.
    BannerSlotState BannerSlotStates::*state;
    View BannerSlots::*medium;
    View BannerSlots::*low;
    std::string AD_IDs::*mediumUnit;
    std::string AD_IDs::*lowUnit;
    AdPosition AdsManager::*position;
    void (BannerSlots::*load)();
    // Key of the fallback hook. The medium-eCPM loaded callbacks remove the hook by the same
    // literal, so a name changed here and not there would leave the hook in the list.
    std::string_view loadName;
    void (BannerSlots::*bindMedium)();
    void (BannerSlots::*bindLow)();
    bool first;  // the first slot posts its binding and writes its debug lines
};

namespace {
const BannerSlots::Small* firstSlot();
const BannerSlots::Small* secondSlot();
}  // namespace

BannerSlots::BannerSlots(AdsManager& manager) : manager_(manager) {}

BannerSlotStates& BannerSlots::states() {
    return bannerSlotStates(manager_.world());
}

// The queued step carries no view. The bind method reads its field when it runs and attaches to
// the view held there at that moment.
void BannerSlots::post(void (BannerSlots::*bind)()) {
    services::adNetwork(manager_.world()).post(life(), [this, bind] { (this->*bind)(); });
}

// Fills the slot's field in place and also returns a shared reference to the same view, so the
// caller can go on to load it without reading the field again.
BannerSlots::View BannerSlots::make(View& field, const std::string& unit, BannerSize size,
                                    AdPosition pos) {
    if (field) field->destroy();  // a view made over a live one would stay on screen
    field =
        services::adNetwork(manager_.world()).createBannerView(unit, size, static_cast<int>(pos));
    return field;
}

// --- small banners

void BannerSlots::loadSmall(const Small& s) {
    BannerSlotState& st = states().*s.state;
    // In this file only a failure callback clears loaded, so after a success further load requests
    // end here. A request made offline is dropped, not kept for later.
    if (st.loaded || st.status == AdsStatus::Loading || !manager_.online()) return;
    auto& network = services::adNetwork(manager_.world());
    const AD_IDs& ids = manager_.AD_NETWORK_ID;
    if (st.mediumMode) {
        View view =
            make(this->*s.medium, ids.*s.mediumUnit, BannerSize::Standard, manager_.*s.position);
        const auto request = network.newRequest();
        // Added before the load starts, so a failure finds its way back into this method. By then
        // the failure callback has set lowMode, and the hook's call takes the other branch.
        st.fallback.add(this, s.loadName, [this, load = s.load] { (this->*load)(); });
        // The first slot's callbacks are attached from the network's queue, the second slot's at
        // once, before its load begins.
        if (s.first)
            post(s.bindMedium);
        else
            (this->*s.bindMedium)();
        if (s.first) manager_.log().write("Loading banner ad.");
        view->load(request);
    } else if (st.lowMode) {
        // No hook is added for the low-eCPM unit, because there is no further unit to fall back
        // to.
        View view = make(this->*s.low, ids.*s.lowUnit, BannerSize::Standard, manager_.*s.position);
        const auto request = network.newRequest();
        if (s.first)
            post(s.bindLow);
        else
            (this->*s.bindLow)();
        if (s.first) manager_.log().write("Loading banner ad.");
        view->load(request);
    }
}

// Both views are hidden whatever the mode: after a switch to low mode the failed medium-eCPM view
// is still held in its field.
void BannerSlots::hideSmall(const Small& s) {
    if (const View& v = this->*s.medium) v->hide();
    if (const View& v = this->*s.low) v->hide();
}

// Hiding comes before the initialised check, so a show request made too early still takes both
// views off the screen. After that only the view of the current mode is shown. If that view has
// not been made yet, nothing appears and no load is started.
void BannerSlots::showSmall(const Small& s) {
    hideSmall(s);
    if (!manager_.initialized()) return;
    const BannerSlotState& st = states().*s.state;
    // Read at each show, so a banner1 or banner2 position changed after the view was made takes
    // effect here.
    const int pos = static_cast<int>(manager_.*s.position);
    if (st.mediumMode) {
        if (const View& v = this->*s.medium) {
            v->hide();
            v->show();
            v->setPosition(pos);
        }
    } else if (st.lowMode) {
        if (const View& v = this->*s.low) {
            v->hide();
            v->show();
            v->setPosition(pos);
        }
    } else {
        (this->*s.load)();
    }
}

void BannerSlots::Load_Banner1() {
    loadSmall(*firstSlot());
}
void BannerSlots::Load_Banner2() {
    loadSmall(*secondSlot());
}
void BannerSlots::Show_Banner1() {
    showSmall(*firstSlot());
}
void BannerSlots::Show_Banner2() {
    showSmall(*secondSlot());
}
void BannerSlots::Hide_Banner1() {
    hideSmall(*firstSlot());
}
void BannerSlots::Hide_Banner2() {
    hideSmall(*secondSlot());
}

void BannerSlots::Destroy_Banner1() {
    if (SmallBanner_L_Medium_Ecpm) SmallBanner_L_Medium_Ecpm->destroy();
    if (SmallBanner_L_Low_ECPM) SmallBanner_L_Low_ECPM->destroy();
}
void BannerSlots::Destroy_Banner2() {
    if (SmallBanner_R_Medium_Ecpm) SmallBanner_R_Medium_Ecpm->destroy();
    if (SmallBanner_R_Low_ECPM) SmallBanner_R_Low_ECPM->destroy();
}

// Attaches the answers of the first slot's medium-eCPM view. Both test mediumMode before they
// touch the state: once a failure has moved the slot to low mode, the state describes the low-eCPM
// view, and a late answer from this one must not alter it. The failure line is logged in either
// mode.
void BannerSlots::BindSmallBannerFirstMediumEcpm() {
    if (!SmallBanner_L_Medium_Ecpm) return;
    BannerCallbacks cb;
    cb.owner = life();
    cb.loaded = [this] {
        auto& st = states().first;
        if (!st.mediumMode) return;
        st.status = AdsStatus::Loaded;
        st.fallback.remove(this, "Load_Banner1");
        st.loaded = true;
    };
    cb.failed = [this](const AdError& e) {
        auto& st = states().first;
        if (st.mediumMode) {
            // The order matters. The hook leads back into loadSmall, which must find loaded false,
            // a status other than Loading and the modes already swapped from medium true, low
            // false to medium false, low true. Fired while mediumMode was still true, it would ask
            // for the same medium-eCPM unit again.
            st.status = AdsStatus::NoInventory;
            st.loaded = false;
            st.mediumMode = false;
            st.lowMode = true;
            st.fallback.fire();
        }
        manager_.log().write("Banner view failed to load an ad with error : " + e.message);
    };
    SmallBanner_L_Medium_Ecpm->attach(std::move(cb));
}

// Attaches the answers of the last unit the first slot can try. A failure fires no hook. It leaves
// loaded false, so a later Load_Banner1 can ask for the low-eCPM unit again.
void BannerSlots::BindSmallBannerFirst() {
    if (!SmallBanner_L_Low_ECPM) return;
    BannerCallbacks cb;
    cb.owner = life();
    cb.loaded = [this] {
        auto& st = states().first;
        if (!st.lowMode) return;
        st.status = AdsStatus::Loaded;
        st.loaded = true;
    };
    cb.failed = [this](const AdError& e) {
        auto& st = states().first;
        st.status = AdsStatus::NoInventory;
        st.loaded = false;
        manager_.log().write("Banner view failed to load an ad with error : " + e.message);
    };
    SmallBanner_L_Low_ECPM->attach(std::move(cb));
}

// Makes the same switch as the first slot, on the second slot's state. Here a failure outside
// medium mode does nothing, and no failure is logged.
void BannerSlots::BindSmallBannerSecondMediumEcpm() {
    if (!SmallBanner_R_Medium_Ecpm) return;
    BannerCallbacks cb;
    cb.owner = life();
    cb.loaded = [this] {
        auto& st = states().second;
        if (!st.mediumMode) return;
        st.status = AdsStatus::Loaded;
        st.fallback.remove(this, "Load_Banner2");
        st.loaded = true;
    };
    cb.failed = [this](const AdError&) {
        auto& st = states().second;
        if (!st.mediumMode) return;
        st.status = AdsStatus::NoInventory;
        st.loaded = false;
        st.mediumMode = false;
        st.lowMode = true;
        st.fallback.fire();
    };
    SmallBanner_R_Medium_Ecpm->attach(std::move(cb));
}

void BannerSlots::BindSmallBannerSecondEcpm() {
    if (!SmallBanner_R_Low_ECPM) return;
    BannerCallbacks cb;
    cb.owner = life();
    cb.loaded = [this] {
        auto& st = states().second;
        if (!st.lowMode) return;
        st.status = AdsStatus::Loaded;
        st.loaded = true;
    };
    cb.failed = [this](const AdError&) {
        auto& st = states().second;
        // The status records the failure in either mode, while loaded is cleared only when the
        // slot is in low mode.
        st.status = AdsStatus::NoInventory;
        if (st.lowMode) st.loaded = false;
    };
    SmallBanner_R_Low_ECPM->attach(std::move(cb));
}

// --- medium banner

void BannerSlots::Load_M_Banner() {
    BannerSlotState& st = states().medium;
    if (st.loaded || st.status == AdsStatus::Loading || !manager_.online()) return;
    eng::World& w = manager_.world();
    View view;
    if (st.mediumMode) {
        // The hook's later call comes back to this method and, with the modes swapped, lands in
        // the low-eCPM branch.
        st.fallback.add(this, "Load_M_Banner", [this] { Load_M_Banner(); });
        LogSender(w, AdEvents::MediumBanner_Load_MediumEcpm);
        // The position given here is provisional: the view is hidden below, and ShowMediumBanner
        // sets the caller's position when it is shown.
        view = make(MediumBannerMediumEcpm, manager_.AD_NETWORK_ID.Big_Banner_ME,
                    BannerSize::MediumRectangle, AdPosition::BottomLeft);
        post(&BannerSlots::BindMediumBannerEvents_M_Ecpm);
    } else if (st.lowMode) {
        LogSender(w, AdEvents::MediumBanner_Load_LowEcpm);
        view = make(MediumBannerLowEcpm, manager_.AD_NETWORK_ID.Big_Banner_LE,
                    BannerSize::MediumRectangle, AdPosition::BottomLeft);
        post(&BannerSlots::BindMediumBannerEvents_L_Ecpm);
    } else {
        // Without a mode no view has been made, and the calls below would go through a null
        // pointer.
        return;
    }
    view->load(services::adNetwork(w).newRequest());
    view->hide();  // seen only through ShowMediumBanner
}

// Shows the view of the current mode at the caller's position. Before initialisation, or while
// that view has not been made, it does nothing, and a show event is sent only when there is a view
// to show.
void BannerSlots::ShowMediumBanner(AdPosition pos) {
    if (!manager_.initialized()) return;
    const BannerSlotState& st = states().medium;
    eng::World& w = manager_.world();
    const View* view = nullptr;
    if (st.mediumMode && MediumBannerMediumEcpm) {
        LogSender(w, AdEvents::MediumBanner_Show_MediumEcpm);
        view = &MediumBannerMediumEcpm;
    } else if (st.lowMode && MediumBannerLowEcpm) {
        LogSender(w, AdEvents::MediumBanner_Show_LowEcpm);
        view = &MediumBannerLowEcpm;
    }
    if (!view) return;
    (*view)->hide();
    (*view)->show();
    (*view)->setPosition(static_cast<int>(pos));
}

void BannerSlots::HideMediumBannerEvent() {
    if (MediumBannerMediumEcpm) MediumBannerMediumEcpm->hide();
    if (MediumBannerLowEcpm) MediumBannerLowEcpm->hide();
}

void BannerSlots::DestroyMediumBanner() {
    if (MediumBannerMediumEcpm) MediumBannerMediumEcpm->destroy();
    if (MediumBannerLowEcpm) MediumBannerLowEcpm->destroy();
}

// Attaches the answers of the medium banner's medium-eCPM view. As in the small slots, a loaded or
// failed answer that arrives after the switch to low mode is ignored and sends no event.
void BannerSlots::BindMediumBannerEvents_M_Ecpm() {
    if (!MediumBannerMediumEcpm) return;
    BannerCallbacks cb;
    cb.owner = life();
    cb.loaded = [this] {
        auto& st = states().medium;
        if (!st.mediumMode) return;
        st.status = AdsStatus::Loaded;
        LogSender(manager_.world(), AdEvents::MediumBanner_Loaded_MediumEcpm);
        st.fallback.remove(this, "Load_M_Banner");
        st.loaded = true;
    };
    cb.failed = [this](const AdError&) {
        auto& st = states().medium;
        if (!st.mediumMode) return;
        // The small slots record NoInventory at this point. The load guard stops only on Loading,
        // so either value lets the fallback load through.
        st.status = AdsStatus::NotLoaded;
        LogSender(manager_.world(), AdEvents::MediumBanner_NoInventory_MediumEcpm);
        st.mediumMode = false;
        st.lowMode = true;
        st.loaded = false;
        st.fallback.fire();
    };
    cb.opened = [this] {
        auto& st = states().medium;
        if (st.mediumMode) {
            LogSender(manager_.world(), AdEvents::MediumBanner_Displayed_MediumEcpm);
            st.fallback.remove(this, "Load_M_Banner");
        }
        manager_.log().write("Banner view full screen content opened.");
    };
    cb.closed = [this] {
        states().medium.fallback.remove(this, "Load_M_Banner");
        manager_.log().write("Banner view full screen content closed.");
    };
    MediumBannerMediumEcpm->attach(std::move(cb));
}

// The low-eCPM load adds no hook, so no callback here removes or fires one. A failure ends the
// attempt with loaded false, and the next Load_M_Banner can try this unit again.
void BannerSlots::BindMediumBannerEvents_L_Ecpm() {
    if (!MediumBannerLowEcpm) return;
    BannerCallbacks cb;
    cb.owner = life();
    cb.loaded = [this] {
        auto& st = states().medium;
        if (!st.lowMode) return;
        LogSender(manager_.world(), AdEvents::MediumBanner_Loaded_LowEcpm);
        st.status = AdsStatus::Loaded;
        st.loaded = true;
    };
    cb.failed = [this](const AdError&) {
        auto& st = states().medium;
        if (!st.lowMode) return;
        LogSender(manager_.world(), AdEvents::MediumBanner_NoInventory_LowEcpm);
        st.status = AdsStatus::NotLoaded;
        st.loaded = false;
    };
    cb.opened = [this] {
        if (states().medium.lowMode)
            LogSender(manager_.world(), AdEvents::MediumBanner_Displayed_LowEcpm);
    };
    MediumBannerLowEcpm->attach(std::move(cb));
}

namespace {
// The values are matched to the members of Small by position, so both lists must keep the same
// order. The two view fields have one type, and so do the two units and the two bind methods. A
// swapped pair would still compile and would, for instance, request the low-eCPM unit in medium
// mode.
const BannerSlots::Small kFirst{&BannerSlotStates::first,
                                &BannerSlots::SmallBanner_L_Medium_Ecpm,
                                &BannerSlots::SmallBanner_L_Low_ECPM,
                                &AD_IDs::Banner_1_ME,
                                &AD_IDs::Banner_1_LE,
                                &AdsManager::banner1,
                                &BannerSlots::Load_Banner1,
                                "Load_Banner1",
                                &BannerSlots::BindSmallBannerFirstMediumEcpm,
                                &BannerSlots::BindSmallBannerFirst,
                                true};
// Follows the same order as kFirst. The false at the end makes loadSmall bind directly and write
// no loading line.
const BannerSlots::Small kSecond{&BannerSlotStates::second,
                                 &BannerSlots::SmallBanner_R_Medium_Ecpm,
                                 &BannerSlots::SmallBanner_R_Low_ECPM,
                                 &AD_IDs::Banner_2_ME,
                                 &AD_IDs::Banner_2_LE,
                                 &AdsManager::banner2,
                                 &BannerSlots::Load_Banner2,
                                 "Load_Banner2",
                                 &BannerSlots::BindSmallBannerSecondMediumEcpm,
                                 &BannerSlots::BindSmallBannerSecondEcpm,
                                 false};
const BannerSlots::Small* firstSlot() {
    return &kFirst;
}
const BannerSlots::Small* secondSlot() {
    return &kSecond;
}
}  // namespace

}  // namespace game
