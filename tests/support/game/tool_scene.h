// Small scenes for the tool and layer scripts: the two long-lived objects, a bare treatment
// manager (boy or girl) with only the fields a test fills, layers with a picture and a box
// area, and tools that are moving bodies with a drag component. Contacts are real: a tool
// is moved onto a layer and the world steps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "game/ads/ads_manager.h"
#include "game/shell/long_lived.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace tooltest {

constexpr double kFrame = 1.0 / 60.0;
constexpr eng::Vec2 kAway{-40, -40};

class Scene {
  public:
    eng::World w;

    Scene() {
        eng::setUpEngine(w);
        game::addLongLivedObjects(w);
        w.step();
    }

    // --- managers (bare: the test fills the fields it needs)
    game::Customer_Manager& boy() {
        if (!boy_) boy_ = &w.createObject("Customer_Manager").add<game::Customer_Manager>();
        return *boy_;
    }
    game::Girl_Customer_Manager& girl() {
        if (!girl_)
            girl_ = &w.createObject("Girl_Customer_Manager").add<game::Girl_Customer_Manager>();
        return *girl_;
    }

    // --- objects
    eng::GameObject& object(std::string name, eng::GameObject* parent = nullptr,
                            eng::Vec2 at = {}) {
        auto& o = w.createObject(std::move(name), parent);
        o.transform().setPosition({at.x, at.y, 0});
        return o;
    }
    // A layer (or item, or bin area): picture, tag, a 1x1 box area at `at`.
    eng::GameObject& layer(std::string name, std::string tag, eng::Vec2 at, float alpha = 1,
                           eng::GameObject* parent = nullptr) {
        auto& o = object(std::move(name), parent, at);
        o.setTag(std::move(tag));
        o.add<eng::Picture>().color.a = alpha;
        o.add<eng::BoxArea>(eng::Vec2{1, 1});
        return o;
    }
    eng::Picture& picture(eng::GameObject& o, float alpha = 1) {
        auto* p = o.get<eng::Picture>();
        if (!p) p = &o.add<eng::Picture>();
        p->color.a = alpha;
        return *p;
    }
    // A tool the player can move: a moving body with a box area and a drag component.
    eng::GameObject& tool(std::string name, std::string tag = "Untagged") {
        auto& o = object(std::move(name), nullptr, kAway);
        o.setTag(std::move(tag));
        o.add<eng::MovingBody>();
        o.add<eng::BoxArea>(eng::Vec2{1, 1});
        o.add<eng::CanvasGroup>();
        o.add<game::MyDragScript>();
        return o;
    }
    game::MyDragScript& drag(eng::GameObject& tool) { return *tool.get<game::MyDragScript>(); }

    // --- contacts
    void put(eng::GameObject& tool, const eng::GameObject& onto) {
        tool.transform().setPosition(onto.transform().position());
        w.step();
    }
    void away(eng::GameObject& tool) {
        tool.transform().setPosition({kAway.x, kAway.y, 0});
        w.step();
    }
    void wait(double seconds) { w.runSeconds(seconds); }

    // --- sound
    game::SoundManager& sound() { return *game::SoundManager::Instance(w); }
    bool toolSoundOn() { return sound().audio_src_Tool->isPlaying(); }
    std::string toolClip() { return sound().audio_src_Tool->clip; }
    bool toolSoundIs(int index) {
        return toolSoundOn() && toolClip() == game::toolSoundClipName(index);
    }
    // How many times one-shot `index` has been played so far.
    int oneShots(int index) {
        auto* rec = w.system<eng::AudioSystem>().recording();
        int n = 0;
        for (const auto& c : rec->calls())
            if (c.op == eng::RecordingAudioBackend::Op::Play &&
                c.clip == game::soundClipName(index))
                ++n;
        return n;
    }

    bool logged(std::string_view text) const {
        for (const auto& m : const_cast<eng::World&>(w).log().messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    int loggedCount(std::string_view text) {
        int n = 0;
        for (const auto& m : w.log().messages())
            if (m.find(text) != std::string::npos) ++n;
        return n;
    }

  private:
    game::Customer_Manager* boy_ = nullptr;
    game::Girl_Customer_Manager* girl_ = nullptr;
};

// An indicator list of `n` hint objects.
inline std::vector<eng::Ref<eng::GameObject>> hints(Scene& s, const std::string& prefix, int n) {
    std::vector<eng::Ref<eng::GameObject>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(s.object(prefix + std::to_string(i)));
    return out;
}

inline float alphaOf(const eng::GameObject& o) {
    return o.get<eng::Picture>()->color.a;
}

}  // namespace tooltest
