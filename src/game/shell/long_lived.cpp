/*
 * Assembles the sound manager and the ad manager in code, each with its child objects. Both go
 * through the same order: create the root, switch it off, add children and components, fill in the
 * fields, switch it on. The clip names are built once into two constant arrays, which fill the
 * sound manager's slot lists and also answer the index lookups.
 */
#include "game/shell/long_lived.h"

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/ads/ad_ids.h"
#include "game/ads/ads_manager.h"
#include "game/ads/analytics_events.h"
#include "game/ads/inter_ad_calling.h"
#include "game/ads/pause_screen.h"
#include "game/shell/sound_clips.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {
// N comes from the sound manager's own slot counts, so each list is exactly as long as its check()
// demands.
template <std::size_t N>
std::array<std::string, N> names(std::string (*clip)(std::size_t)) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = clip(i);
    return out;
}
// Filled during static initialisation, so another file's static initialisers cannot count on
// finding the names here.
const auto kSoundNames = names<SoundManager::kSoundClipCount>(oneShotClip);
const auto kToolNames = names<SoundManager::kToolSoundClipCount>(toolClip);
}  // namespace

// 25 gives "sfx/25", while -1 or 26 gives an empty string rather than null. The pointer leads into
// a constant array, so it stays valid while the program runs and the caller must not free it.
const char* soundClipName(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kSoundNames.size()) return "";
    return kSoundNames[static_cast<std::size_t>(index)].c_str();
}

const char* toolSoundClipName(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kToolNames.size()) return "";
    return kToolNames[static_cast<std::size_t>(index)].c_str();
}

void addLongLivedObjects(eng::World& world) {
    // Built inactive and switched on once set up, so their start-up sees every reference.
    auto& soundObj = world.createObject("SoundManager");
    soundObj.SetActive(false);
    auto& bg = world.createObject("Music", &soundObj).add<eng::AudioSource>();
    bg.clip = std::string(kMusicClip);
    bg.loop = true;
    bg.playOnAwake = true;
    auto& tool = world.createObject("ToolSound", &soundObj).add<eng::AudioSource>();
    tool.loop = true;
    auto& other = world.createObject("Effects", &soundObj).add<eng::AudioSource>();
    auto& sound = soundObj.add<SoundManager>();
    sound.audio_src_Bg = &bg;
    sound.audio_src_Tool = &tool;
    sound.audio_src_Other = &other;
    sound.SoundClips.assign(kSoundNames.begin(), kSoundNames.end());
    sound.ToolSoundClips.assign(kToolNames.begin(), kToolNames.end());
    soundObj.SetActive(true);

    auto& adsObj = world.createObject("AdsManager");
    adsObj.SetActive(false);
    auto& screenObj = world.createObject("InterAd_Calling", &adsObj);
    auto& screen = screenObj.add<InterAd_Calling>();
    buildPauseScreen(world, screenObj, screen);
    world.createObject("Analytics_Events", &adsObj).add<Analytics_Events>();
    // Added after the pause screen, because Fake_load needs the address of that component.
    auto& ads = adsObj.add<AdsManager>();
    ads.Fake_load = &screen;
    const AdUnitConfig& config = adUnitConfig(world);
    ads.Ad_Ids = config.production;
    ads.Test_Ads = config.testAds;
    ads.Test_Ids = config.test;
    ads.banner1 = config.banner1;
    ads.banner2 = config.banner2;
    adsObj.SetActive(true);
}

}  // namespace game
