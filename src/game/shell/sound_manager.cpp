/*
 * Plays sounds through three audio sources and keeps the two volume levels in the preferences.
 * Awake settles which object is the run's instance; OnEnable then brings the stored levels to the
 * sources, and a duplicate stops there without touching them. Callers reach the instance through
 * Instance(world) and pass slot indexes, which are checked against the clip lists before use. A
 * missing source or a bad index in a play call leads to a log line and no sound.
 */
#include "game/shell/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {
struct SoundManagerStatics {
    eng::Ref<SoundManager> instance;
};

// std::to_string writes six decimals: "0.500000" becomes "0.5", and "1.000000" becomes "1." and
// then "1". Stripping zeros stops at the point, so the zeros of a whole number such as 100
// survive.
std::string formatLevel(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

SoundManager* SoundManager::Instance(eng::World& world) {
    return world.statics<SoundManagerStatics>().instance.get();
}

void SoundManager::Awake() {
    auto& statics = world().statics<SoundManagerStatics>();
    if (!statics.instance)
        statics.instance = this;
    else
        world().destroy(gameObject());
    world().keepOnLoad(gameObject());
}

void SoundManager::OnEnable() {
    if (Instance(world()) != this) return;  // a duplicate about to go
    auto& prefs = eng::prefs(world());
    if (prefs.hasKey(kSoundKey)) {
        // Goes through the setter to reach the sources, which also writes the same value back to
        // the preferences.
        Sound_vol(prefs.getFloat(kSoundKey));
    } else {
        // On a first run only the preference is written; the sources keep the volume they already
        // have.
        prefs.setFloat(kSoundKey, 1.0f);
        log().write(formatLevel(prefs.getFloat(kSoundKey)));
    }
    if (prefs.hasKey(kMusicKey)) {
        BGSound(prefs.getFloat(kMusicKey));
    } else {
        prefs.setFloat(kMusicKey, 1.0f);
        log().write(formatLevel(prefs.getFloat(kMusicKey)));
    }
}

void SoundManager::PlaySingleSound(int i, bool CompPlay) {
    auto* src = audio_src_Other.get();
    if (!src) {
        log().write("SoundManager: audio_src_Other is not set");
        return;
    }
    // Tested before the index, so a busy source returns quietly even for a slot that does not
    // exist.
    if (CompPlay && src->isPlaying()) return;
    if (i < 0 || static_cast<std::size_t>(i) >= SoundClips.size()) {
        log().write("SoundManager: no one-shot clip " + std::to_string(i));
        return;
    }
    src->PlayOneShot(SoundClips[static_cast<std::size_t>(i)], 1.0f);
}

void SoundManager::PlayClip(std::string_view clip) {
    auto* src = audio_src_Other.get();
    if (!src) {
        log().write("SoundManager: audio_src_Other is not set");
        return;
    }
    src->PlayOneShot(clip, 1.0f);
}

void SoundManager::PlayToolSound(int i, bool isPlay) {
    auto* src = audio_src_Tool.get();
    if (!src) {
        log().write("SoundManager: audio_src_Tool is not set");
        return;
    }
    // Stopping comes before the index check, so a caller may pass any i to stop.
    if (!isPlay) {
        src->Stop();
        return;
    }
    // A bad index returns before the source is touched, so a tool loop already playing goes on.
    if (i < 0 || static_cast<std::size_t>(i) >= ToolSoundClips.size()) {
        log().write("SoundManager: no tool clip " + std::to_string(i));
        return;
    }
    src->clip = ToolSoundClips[static_cast<std::size_t>(i)];
    src->Play();
}

void SoundManager::StopSingleSound() {
    if (auto* src = audio_src_Other.get()) src->Stop();
}

void SoundManager::Sound_vol(float val) {
    // The level is stored even when a source is missing, so it is there for the next OnEnable to
    // apply.
    eng::prefs(world()).setFloat(kSoundKey, val);
    if (auto* src = audio_src_Other.get()) src->setVolume(val);
    if (auto* src = audio_src_Tool.get()) src->setVolume(val);
}

void SoundManager::BGSound(float val) {
    eng::prefs(world()).setFloat(kMusicKey, val);
    if (auto* src = audio_src_Bg.get()) src->setVolume(val);
}

float SoundManager::SoundCheck(bool isSound) {
    // Gives no default of its own; OnEnable of the live instance has made sure both keys exist.
    return eng::prefs(world()).getFloat(isSound ? kSoundKey : kMusicKey);
}

void SoundManager::check(eng::SceneCheck& check) const {
    check.require("audio_src_Bg", audio_src_Bg);
    check.require("audio_src_Tool", audio_src_Tool);
    check.require("audio_src_Other", audio_src_Other);
    if (SoundClips.size() < kSoundClipCount) check.fail("SoundClips", "needs at least 26 entries");
    if (ToolSoundClips.size() < kToolSoundClipCount)
        check.fail("ToolSoundClips", "needs at least 10 entries");
}

}  // namespace game
