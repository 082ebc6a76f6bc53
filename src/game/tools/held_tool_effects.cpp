/*
 * Shows an effect object while a tool is held and silences the tool's sound once it is not. The
 * drag's press and release events set held_, and Update also ends the hold when offDraf is set.
 * While nothing is held, Update repeats the silencing each frame.
 */
#include "game/tools/held_tool_effects.h"

#include <cstddef>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"

namespace game {

void HeldToolEffects::Awake() {
    auto* d = drag.get();
    if (!d) return;
    d->PointerDown.AddListener(*this, [this] {
        held_ = true;
        if (auto* e = effect.get()) e->SetActive(true);
    });
    d->PointerUp.AddListener(*this, [this] { letGo(); });
}

void HeldToolEffects::Update() {
    const auto* d = drag.get();
    if (held_ && d && d->offDraf) letGo();
    // On its way back the tool may cross what starts its sound again.
    if (!held_) stopMine();
}

void HeldToolEffects::letGo() {
    held_ = false;
    if (auto* e = effect.get()) e->SetActive(false);
    stopMine();
}

// The tool audio source is shared, so it is stopped only while it plays this tool's own clip. A
// negative `sound` turns this off.
void HeldToolEffects::stopMine() {
    if (sound < 0) return;
    auto* sm = SoundManager::Instance(world());
    if (!sm) return;
    const auto* src = sm->audio_src_Tool.get();
    const auto i = static_cast<std::size_t>(sound);
    if (!src || i >= sm->ToolSoundClips.size()) return;
    if (src->isPlaying() && src->clip == sm->ToolSoundClips[i]) sm->PlayToolSound(sound, false);
}

void HeldToolEffects::check(eng::SceneCheck& check) const {
    check.require("drag", drag);
}

}  // namespace game
