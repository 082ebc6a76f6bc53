// Helpers for tests on the makeover part of the fixture scenes: tapping the list's choice
// buttons and the next button through the input layer, counting the sounds that played,
// painting the colour on (the surface's watcher told the paint is complete).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/shell/sound_index.h"
#include "services/ad_service.h"
#include "support/engine/fixture_objects.h"

namespace makeovertest {

inline eng::GameObject& obj(eng::World& w, std::string_view name) {
    auto* o = testsupport::findAny(w, name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
}

// The sounds and ads of a fixture world.
struct Counters {
    eng::World& w;
    eng::RecordingAudioBackend* rec = w.system<eng::AudioSystem>().recording();

    int sfx(int i) const { return rec->playCount("sfx/" + std::to_string(i)); }
    int tool(int i) const { return rec->playCount("tool/" + std::to_string(i)); }
    int praise() const {
        int n = 0;
        for (int i = game::sound::kPraiseFirst; i <= game::sound::kPraiseLast; ++i) n += sfx(i);
        return n;
    }
    int ads() const { return services::ads(w).count("Show_Ad_Inter"); }
};

// The hair-colour surface's watcher reports the paint complete (its first report is
// ignored, as every watcher's is).
inline void paintOn(eng::World& w) {
    auto* watcher = obj(w, "ScratchHair").get<game::ScratchDemoUI>();
    ASSERT_NE(watcher, nullptr);
    w.steps(2);  // the surface starts and sets itself up
    watcher->OnEraseProgress(0.0f);
    watcher->OnEraseProgress(0.0f);
}

inline bool shown(eng::World& w, std::string_view name) {
    return obj(w, name).activeInHierarchy();
}
inline const eng::SpriteId& spriteOf(eng::World& w, std::string_view name) {
    return obj(w, name).get<eng::Picture>()->sprite;
}
inline float alphaOf(eng::World& w, std::string_view name) {
    return obj(w, name).get<eng::Picture>()->alpha();
}
inline bool playing(eng::World& w, std::string_view name, std::string_view id) {
    auto* p = eng::findPreset(obj(w, name), id);
    return p && p->isPlaying();
}

}  // namespace makeovertest
