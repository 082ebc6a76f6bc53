// The ad slots served by the simulated ad network: the banner slots (game/ads/banner_slots.h)
// and the start-up state; the full-screen formats still answer "no ad" (AdSlots' base).
#pragma once

#include "game/ads/ad_slots.h"
#include "game/ads/banner_slots.h"

namespace game {

class AdsManager;

class NetworkSlots : public AdSlots {
  public:
    explicit NetworkSlots(AdsManager& manager) : manager_(manager), banners(manager) {}

    bool sdkStarted() const override;

    void Load_Banner1() override { banners.Load_Banner1(); }
    void Load_Banner2() override { banners.Load_Banner2(); }
    void Load_M_Banner() override { banners.Load_M_Banner(); }
    void Show_Banner1() override { banners.Show_Banner1(); }
    void Hide_Banner1() override { banners.Hide_Banner1(); }
    void Show_Banner2() override { banners.Show_Banner2(); }
    void Hide_Banner2() override { banners.Hide_Banner2(); }
    void ShowMediumBanner(AdPosition pos) override { banners.ShowMediumBanner(pos); }
    void HideMediumBannerEvent() override { banners.HideMediumBannerEvent(); }
    void Destroy_Banner1() override { banners.Destroy_Banner1(); }
    void Destroy_Banner2() override { banners.Destroy_Banner2(); }
    void DestroyMediumBanner() override { banners.DestroyMediumBanner(); }
    bool isSmallBannerLoadedFirst() const override;
    bool isSmallBannerLoadedSecond() const override;
    bool isMediumBannerLoaded() const override;

  private:
    AdsManager& manager_;

  public:
    BannerSlots banners;
};

}  // namespace game
