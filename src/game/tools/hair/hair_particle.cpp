/*
 * Runs what happens when tools touch hair layers. HairParticle sends both ends of a contact to
 * react, which looks up the two object names in kPairs and switches sound, particles and snipping
 * together. Hair_Style answers only the start of a contact: each one shifts alpha on the layer's
 * own picture and on a style picture held by the manager, and those alphas are the only record of
 * progress. When they reach their limits it stores the choice, closes the styling entry and asks
 * the manager for the next tool.
 */
#include "game/tools/hair/hair_particle.h"

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/picture.h"
#include "game/makeover/girl_item_selection.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

using namespace tools;

namespace {

// One row of the contact table, matched on exact object names. `effects` is a pointer to member,
// so a constant row can name a field that react then reads from its own instance. A row with
// `snips` needs `effects` too, because react returns early without it.
struct CuttingPair {
    std::string_view layer;
    std::string_view tool;
    int sound;
    Particle_Item HairParticle::*effects;  // nullptr: sound only
    bool snips;
};

// (own object, tool object) -> what runs while they touch.
constexpr CuttingPair kPairs[] = {
    {"Beard", "Razor", sound::kToolRazor, nullptr, false},
    {"Beard", "Trimmer", sound::kToolTrimmer, &HairParticle::_beard, false},
    {"Beard", "Shaving_Cream_Bottel", sound::kToolSpray, nullptr, false},
    {"Rough_Hair", "Scissor", sound::kToolScissors, &HairParticle::_hair, true},
};

// From style alpha 0 and layer alpha 1, the style is full after about ten strokes, while the layer
// still has 1 - 12 x 0.08 = 0.04 after twelve. The layer therefore decides when the style is
// complete.
constexpr float kStyledStep = 0.1f;
constexpr float kUnstyledStep = 0.08f;
constexpr std::size_t kStylingPanel = 4;
constexpr const char* kWho = "Hair_Style";

// Also resets the tint to white. Alpha is not clamped here: 0.04 - 0.08 gives -0.04, which is why
// completion is tested with >= and <= rather than equality.
void whiten(eng::Picture& pic, float delta) {
    const float a = pic.color.a + delta;
    pic.color = eng::Color{1, 1, 1, a};
}

}  // namespace

// HairParticle is named in the member pointers above, so these live after the table.
void HairParticle::OnTriggerEnter2D(const eng::Contact& c) {
    react(c, true);
}
void HairParticle::OnTriggerExit2D(const eng::Contact& c) {
    react(c, false);
}

void HairParticle::react(const eng::Contact& c, bool touching) {
    for (const CuttingPair& pair : kPairs) {
        if (gameObject().name() != pair.layer || c.name() != pair.tool) continue;
        toolSound(world(), pair.sound, touching);
        if (!pair.effects) return;
        const Particle_Item& fx = this->*pair.effects;
        if (auto* ps = fx.hair_P.get()) touching ? ps->Play() : ps->Stop();
        if (pair.snips)
            if (auto* anim = fx.scissor_Anim.get()) {
                // The animator is enabled on touch but not disabled on leaving; speed 0 alone
                // holds the pose.
                if (touching) anim->setEnabled(true);
                anim->speed = touching ? 1.0f : 0.0f;
            }
        return;
    }
}

void Hair_Style::OnTriggerEnter2D(const eng::Contact& c) {
    if (styled_) return;  // the style is complete; a later contact changes nothing
    keepWhereLetGo(c.gameObject, kWho);
    if (auto* g = gcm.get()) {
        // The first tool used is the only one left to the player.
        const eng::Ref<eng::GameObject>* other = nullptr;
        // `other` points at the manager's reference, not at the object, so null means "not a
        // styling tool" and stays apart from a reference that is unset, which is logged.
        if (c.name() == "Straightner") other = &g->_curler;
        if (c.name() == "Curler") other = &g->_straightner;
        if (other) {
            if (auto* o = other->get()) {
                if (auto* drag = dragOf(*o, kWho)) drag->setEnabled(false);
            } else {
                report(gameObject(), kWho, "_curler or _straightner is not set, step skipped");
            }
        }
    }
    if (auto* own = pictureOn(&gameObject(), kWho)) StraightnerAndCurler_Hair(*own, c);
}

void Hair_Style::StraightnerAndCurler_Hair(eng::Picture& mask, const eng::Contact& col) {
    auto* g = gcm.get();
    if (!g) return;
    auto styled = [&](std::size_t i) -> eng::Picture* {
        if (i < g->hair_Style.size())
            if (auto* p = g->hair_Style[i].get()) return p;
        report(gameObject(), kWho, indexed("hair_Style", static_cast<int>(i)) + " is not set");
        return nullptr;
    };
    const bool straight = col.name() == "Straightner";
    const bool curly = col.name() == "Curler";
    if (straight || curly)
        if (auto* pic = styled(straight ? 0 : 1)) whiten(*pic, kStyledStep);
    // The layer fades on a contact with any tool, while a style gains only from the straightener
    // or the curler.
    whiten(mask, -kUnstyledStep);

    auto* s0 = styled(0);
    auto* s1 = styled(1);
    // One full style is enough, and a missing picture counts as not full.
    const bool styleIn = (s0 && s0->color.a >= 1.0f) || (s1 && s1->color.a >= 1.0f);
    if (!styleIn || mask.color.a > 0.0f) return;
    if (!straight && !curly) {
        // Another tool finished the strokes: no style to store, nothing to send away.
        report(gameObject(), kWho, "style complete without a styling tool, choice not stored");
    } else {
        if (auto* gis = GIS.get())
            gis->hair_Index = straight ? 0 : 1;
        else
            report(gameObject(), kWho, "GIS is not set, the choice is not stored");
        if (auto* drag = dragOf(col.gameObject, kWho)) drag->Drag_off(false);
    }
    // Set whether or not a choice was stored, and before the manager moves on, so a contact during
    // those calls would already find the style complete.
    styled_ = true;
    setEntryActive(g->tool_Table, static_cast<int>(kStylingPanel), false, "tool_Table",
                   gameObject(), kWho);
    g->Next_Tool_Active();
}

void Hair_Style::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
    check.require("GIS", GIS);
}

}  // namespace game
