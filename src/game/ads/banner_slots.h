// The three banner slots of the ad manager: the first and second small banner (each at its
// configured position) and the medium banner (placed by the caller). Each slot loads from
// its medium-eCPM unit first; when that fails it switches to low-eCPM mode for the rest of
// the run and loads the low-eCPM unit at once, through the slot's fallback hook list.
//
// Modes, loaded flags, statuses and hook lists are per-run statics (bannerSlotStates);
// the views belong to the slots. A load that makes a view for a field that still holds one
// destroys the old view first, so no banner is left on screen or behind. Callbacks and
// queued binding steps are tied to these slots' lifetime: once the slots are gone (their
// manager destroyed, or the slots replaced) the network calls none of them.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/ads/ad_events.h"
#include "game/ads/ad_slots.h"
#include "game/ads/hook_list.h"
#include "services/banner_view.h"

namespace game {

class AdsManager;

struct BannerSlotState {
    bool mediumMode = true;  // FirstBanner_Medium_Ecpm, SecondBanner_Medium_Ecpm, Big_Banner_ME
    bool lowMode = false;    // FirstBanner_Low_Ecpm, SecondBanner_Low_Ecpm, Big_Banner_LE
    bool loaded = false;     // isSmallBannerLoadedFirst, ...Second, isMediumBannerLoaded
    AdsStatus status = AdsStatus::NotLoaded;
    HookList fallback;  // First_Small_Banner_Low_Ecpm, Second_Small_banner_Low_Ecpm,
                        // MediumbannerLowEcpm
};

struct BannerSlotStates {
    BannerSlotState first, second, medium;
};
BannerSlotStates& bannerSlotStates(eng::World& world);

class BannerSlots {
  public:
    using View = std::shared_ptr<services::BannerView>;

    explicit BannerSlots(AdsManager& manager);

    void Load_Banner1();
    void Load_Banner2();
    void Load_M_Banner();

    void Show_Banner1();
    void Show_Banner2();
    void ShowMediumBanner(AdPosition pos);
    void Hide_Banner1();
    void Hide_Banner2();
    void HideMediumBannerEvent();
    void Destroy_Banner1();
    void Destroy_Banner2();
    void DestroyMediumBanner();

    // The callbacks attached to each view (the first banner's and the medium banner's are
    // posted to the network's queue by their load requests).
    void BindSmallBannerFirstMediumEcpm();
    void BindSmallBannerFirst();
    void BindSmallBannerSecondMediumEcpm();
    void BindSmallBannerSecondEcpm();
    void BindMediumBannerEvents_M_Ecpm();
    void BindMediumBannerEvents_L_Ecpm();

    View SmallBanner_L_Medium_Ecpm, SmallBanner_L_Low_ECPM;
    View SmallBanner_R_Medium_Ecpm, SmallBanner_R_Low_ECPM;
    View MediumBannerMediumEcpm, MediumBannerLowEcpm;

    struct Small;  // what tells the first small slot from the second (banner_slots.cpp)

  private:
    void loadSmall(const Small& s);
    void showSmall(const Small& s);
    void hideSmall(const Small& s);
    View make(View& field, const std::string& unit, services::BannerSize size, AdPosition pos);
    void post(void (BannerSlots::*bind)());
    BannerSlotStates& states();
    eng::LifeWatch life() const { return life_; }

    AdsManager& manager_;
    eng::LifeHandle life_ = std::make_shared<eng::LifeToken>();
};

}  // namespace game
