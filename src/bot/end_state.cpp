/*
 * Reads the scene after a task or at the hand-over and turns whatever is still visible, misplaced
 * or audible into fault lines. Both entry points build a Checker, let withManager find the
 * customer manager the scene holds, and pass it to the checks in its own type. checkTask picks
 * items, tools and bar by the task's name; the hand-over runs it again over a list of tasks,
 * without the bar, then adds the checks that belong to no single task. Faults gather in the
 * Checker and are moved out at the end, so a scene with neither manager gives an empty list.
 */
#include "bot/end_state.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_util.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace bot {

namespace {

using eng::GameObject;
using eng::Vec2;
using Items = std::vector<eng::Ref<GameObject>>;

constexpr float kSeenAlpha = 0.01f;       // a picture fainter than this is not seen
constexpr float kAtRest = 30.0f;          // screen pixels from its rest place a tool may be
// Wide enough for rounding, but narrower than the smallest step here (0.0143), so a single missed
// step still shows.
constexpr float kBarSlack = 0.01f;        // a bar's end may differ from its increments by this
constexpr float kBoyFoamFill = 0.0286f;   // the bar's step per foam layer washed, his
constexpr float kGirlFoamFill = 0.0143f;  // and hers
constexpr float kDropFill = 0.1f;         // per water drop wiped
constexpr float kPimpleFill = 0.125f;     // per pimple wiped clean

// Three decimals are for the message only: a step of 0.0286 reads as 0.029 there, while bar()
// compares the full values.
std::string number(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}

class Checker {
  public:
    // The layout is brought up to date once, before anything is measured. The checks move nothing,
    // so every position read later comes from this same pass.
    explicit Checker(eng::World& w) : w_(w) { w_.system<eng::InputSystem>().layout(); }

    std::vector<std::string> faults;

    void fault(const GameObject& o, const std::string& what) {
        faults.push_back("Scene \"" + w_.activeSceneName() + "\": object \"" + o.path() +
                         "\": " + what);
    }

    // Every picture on `o` or below it that is seen on the screen, except those whose
    // object is named `allowed`.
    void seen(const GameObject& o, std::vector<const GameObject*>& out,
              std::string_view allowed = {}) {
        // An inactive object hides everything below it, so the whole branch can be dropped here.
        if (!o.activeInHierarchy()) return;
        // The middle of the picture decides: one whose middle lies outside the screen counts as
        // unseen, even if an edge reaches in.
        if (const auto* p = o.get<eng::Picture>();
            p && p->color.a > kSeenAlpha && o.name() != allowed && onScreen(middleOf(o)))
            out.push_back(&o);
        // The children are walked whatever the object itself gave. `allowed` therefore exempts
        // only the objects of that name, and a visible child under one of them is still reported.
        for (const auto* c : o.children()) seen(*c, out, allowed);
    }
    // A dirt item (and what lies on it) is not seen.
    void gone(const GameObject* item, std::string_view what, std::string_view allowed = {}) {
        // An empty reference counts as gone, so an item that no longer exists gives no fault.
        if (!item) return;
        std::vector<const GameObject*> shown;
        seen(*item, shown, allowed);
        for (const auto* o : shown) fault(*o, std::string(what) + " is still to be seen");
    }
    void goneAll(const Items& items, std::string_view what, std::string_view allowed = {}) {
        for (const auto& i : items) gone(i.get(), what, allowed);
    }

    // A tool is back: hidden, off the screen, at its rest place, or at least not over the
    // customer.
    void back(const GameObject* tool) {
        // The tests run from the cheapest excuse to the last one, and the first that holds ends
        // the check. A fault needs a tool that is active, on the screen, away from its rest place
        // and over the customer.
        if (!tool || !tool->activeInHierarchy()) return;
        // The tool is judged by its own origin alone, not by the extent of its picture.
        const Vec2 tip = screenOf(*tool, {});
        if (!onScreen(tip)) return;
        // A tool without the drag script or without an OutPos has no rest place to compare with,
        // and goes straight on to the customer test.
        if (const auto* d = tool->get<game::MyDragScript>())
            if (const auto* rest = d->OutPos.get();
                rest && (screenOf(*rest, {}) - tip).length() <= kAtRest)
                return;
        if (!overCustomer(tip)) return;
        char at[64];
        std::snprintf(at, sizeof at, "rests over the customer at (%.0f, %.0f)",
                      static_cast<double>(tip.x), static_cast<double>(tip.y));
        fault(*tool, at);
    }

    // Nothing to check when the peak was not measured (below 0).
    void bar(const GameObject& owner, float peak, int steps, float step) {
        if (peak < 0) return;
        // The expected end is computed from the count of items, not assumed to be 1. Ten drops at
        // 0.1 should end at 1.0: a peak of 0.995 passes, while 0.98 is 0.02 short and becomes a
        // fault.
        const float end = static_cast<float>(steps) * step;
        if (std::fabs(peak - end) <= kBarSlack) return;
        fault(owner, "the progress bar peaked at " + number(peak) + ", its " +
                         std::to_string(steps) + " steps of " + number(step) + " end at " +
                         number(end));
    }

    // Nothing of the treatment is left for the player to pick up.
    void noToolOffered(const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        // A tool counts as offered only when all of these hold at once: its drag script is
        // enabled, Animbool is set and offDraf is not. Tools that are merely visible are left to
        // back().
        if (const auto* d = o.get<game::MyDragScript>();
            d && d->enabled() && d->Animbool && !d->offDraf)
            fault(o, "is left enabled and pulsing for the player");
        for (const auto* c : o.children()) noToolOffered(*c);
    }

    // A scene without a sound manager, or a manager without a tool source, has nothing that could
    // play and passes.
    void silent() {
        auto* sm = game::SoundManager::Instance(w_);
        const auto* src = sm ? sm->audio_src_Tool.get() : nullptr;
        if (src && src->isPlaying())
            fault(src->gameObject(), "the tool sound \"" + src->clip + "\" still plays");
    }

  private:
    // Goes from the object's local space to the world and then through the camera that serves the
    // object, so that objects under different cameras can be compared in the same screen pixels.
    Vec2 screenOf(const GameObject& o, Vec2 local) const {
        const Vec2 p = o.transform().transformPoint(local);
        return eng::worldToScreenPoint(eng::eventCameraOf(o),
                                       {p.x, p.y, o.transform().position().z});
    }
    // Uses the centre of the rect rather than the origin, which may lie at an edge. A rectMin of
    // (0, -50) with a size of (100, 100) gives the local point (50, 0).
    Vec2 middleOf(const GameObject& o) const {
        const auto& t = o.transform();
        return t.isRect() ? screenOf(o, t.rectMin() + t.rectSize() * 0.5f) : screenOf(o, {});
    }
    bool onScreen(Vec2 p) const {
        const Vec2 s = w_.system<eng::InputSystem>().screenSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.x && p.y <= s.y;
    }
    // Without a customer rect nothing can be over the customer, so back() then accepts any place.
    bool overCustomer(Vec2 p) const {
        const GameObject* c = w_.find("Canvas/Customer");
        if (!c || !c->transform().isRect()) return false;
        const auto& t = c->transform();
        const Vec2 a = screenOf(*c, t.rectMin()), b = screenOf(*c, t.rectMin() + t.rectSize());
        // Two opposite corners are projected, and a flipped scale can swap them on the screen; min
        // and max put them in order for the range test.
        return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
               p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
    }

    eng::World& w_;
};

template <class M>
const Items& twigsOf(const M& m) {
    // The two managers name this member differently. The requires test is settled at compile time,
    // and the branch that would not compile for M is discarded.
    if constexpr (requires { m._twizzer; })
        return m._twizzer.removeable_Items;
    else
        return m.twizzer.removeable_Items;
}
template <class M>
const GameObject* twigTweezersOf(const M& m) {
    if constexpr (requires { m._twizzer; })
        return m._twizzer.tool.get();
    else
        return m.twizzer.tool.get();
}

// Anything but Customer_Manager is treated as the girl's manager, so a third manager type would
// take her branches below.
template <class M>
constexpr bool kBoy = std::is_same_v<M, game::Customer_Manager>;

// The items and tools of one task, and its bar.
template <class M>
void checkTask(Checker& c, const M& m, std::string_view task, float barPeak) {
    // Bar faults are reported on the manager's object, as no item owns the bar.
    const GameObject& self = m.gameObject();
    if (task == "Twing_Leaf_Clean") {
        c.goneAll(twigsOf(m), "a twig or leaf");
        c.back(twigTweezersOf(m));
    } else if (task == "Dandruff_Removing") {
        c.goneAll(m.dandruff_Remove.removeable_Items, "a dandruff flake");
        c.back(m.dandruff_Remove.tool.get());
    } else if (task == "Web_Clean") {
        c.goneAll(m.web_Cleaner.removeable_Items, "a cobweb");
        c.back(m.web_Cleaner.tool.get());
    } else if (task == "Shampoo") {
        c.goneAll(m._shampoo.removeable_Items, "a shampoo drop");
        c.back(m._shampoo.tool.get());
    } else if (task == "LiceKilling") {
        c.goneAll(m._antilice_Shampoo.removeable_Items, "an anti-lice drop");
        c.back(m._antilice_Shampoo.tool.get());
    } else if (task == "Showering") {
        c.goneAll(m._shower.removeable_Items, "the foam");
        c.back(m._shower.tool.get());
        // Counts list entries, not living objects: a layer that has been removed but still has its
        // entry counts as a step.
        const int layers = static_cast<int>(m._shower.removeable_Items.size());
        if constexpr (kBoy<M>)
            c.bar(self, barPeak, layers, kBoyFoamFill);
        else
            c.bar(self, barPeak, layers, kGirlFoamFill);
    } else if (task == "Hair_Cleaning" || task == "Drying") {
        // Both tasks work through the same towel list and the same bar step; the dryer is looked
        // at only for Drying.
        c.goneAll(m._towel.removeable_Items, "a water drop on the hair");
        c.back(m._towel.tool.get());
        if (task == "Drying") c.back(m._hair_Dry.tool.get());
        c.bar(self, barPeak, static_cast<int>(m._towel.removeable_Items.size()), kDropFill);
    } else if (task == "Face_Clean") {
        // The drops on the face have a list of their own, though the tool is again the towel.
        c.goneAll(m.water_Drop, "a water drop on the face");
        c.back(m._towel.tool.get());
        c.bar(self, barPeak, static_cast<int>(m.water_Drop.size()), kDropFill);
    } else if (task == "Comb") {
        c.back(m.comb_Tool.get());
    } else if (task == "Pimple_Exit") {
        // Wiped clean, each pimple shows only its cleaned look until the laser takes it.
        c.goneAll(m._pimple_Remover.removeable_Items, "a squeezed pimple or its pus", "Cleaned");
        c.back(m._pimple_Remover.tool.get());
        c.back(m.cotton.get());
        c.bar(self, barPeak, static_cast<int>(m._pimple_Remover.removeable_Items.size()),
              kPimpleFill);
    } else if (task == "Pimple_Removing") {
        // The same list as for Pimple_Exit, but with no name exempted: a cleaned look that was
        // fine before the laser is a fault after it.
        c.goneAll(m._pimple_Remover.removeable_Items, "a pimple");
        c.back(m.laser_Tool.get());
    } else if (task == "Face_Wash") {
        c.goneAll(m._spray.removeable_Items, "the face mask");
        c.back(m._spray.tool.get());
    }
    // These members exist on one manager only, so the split has to happen at compile time. A name
    // from the other customer's tasks matches no branch and adds no fault, which lets the
    // hand-over send one list of names to either manager.
    if constexpr (kBoy<M>) {
        if (task == "Trimming") {
            c.back(m.trimmer.get());
        } else if (task == "Shaving_Cream") {
            c.back(m.shaving_Cream_Bottel.get());
        } else if (task == "Shaving") {
            c.back(m.razor.get());
        } else if (task == "Injury") {
            c.gone(m.injury.get(), "the cut or its cream");
            // The cream is reached through the script on the cut, so there is none to look for
            // when the cut is gone.
            if (const GameObject* cut = m.injury.get())
                if (const auto* script = cut->get<game::InjuryRemove>())
                    c.gone(script->rash_Cream_Pos.get(), "the rash cream");
            c.back(m.rash_Cream.get());
            c.back(m.cotton.get());
        } else if (task == "Face_Cream") {
            c.goneAll(m._cream.removeable_Items, "a cream dab");
            c.back(m._cream.tool.get());
            c.back(m.brush_For_Cream.get());
        }
    } else {
        if (task == "Hair_Cutting") {
            c.back(m._scissor.tool.get());
        } else if (task == "Face_Masking") {
            c.back(m.brush_For_Mask.get());
        } else if (task == "Hair_Styling") {
            c.back(m._straightner.get());
        }
    }
}

template <class M>
void checkHandOver(Checker& c, const M& m) {
    // Every task's items and tools, as at its end (the bars were checked as each ended).
    for (std::string_view task : {"Twing_Leaf_Clean", "Dandruff_Removing",
                                  "Web_Clean",        "Shampoo",
                                  "LiceKilling",      "Showering",
                                  "Hair_Cleaning",    "Drying",
                                  "Face_Clean",       "Comb",
                                  "Pimple_Removing",  "Face_Wash",
                                  "Trimming",         "Shaving_Cream",
                                  "Shaving",          "Injury",
                                  "Face_Cream",       "Hair_Cutting",
                                  "Face_Masking",     "Hair_Styling"}) {
        // A peak of -1 makes bar() return at once. Pimple_Exit is not in the list because
        // Pimple_Removing checks the same pimples more strictly.
        checkTask(c, m, task, -1);
    }
    // No branch of checkTask looks at the lice, so this is where they are checked.
    c.goneAll(m.lices, "a louse");
    // Starts from every root, so a tool left outside the customer's own branch is found too.
    for (const GameObject* root : m.world().roots()) c.noToolOffered(*root);
    c.silent();
}

// Calls f with the manager in its concrete type, so a generic lambda is compiled once for each
// customer. The result tells whether there was a manager at all.
template <class F>
bool withManager(eng::World& w, F f) {
    if (auto* g = w.findComponent<game::Girl_Customer_Manager>()) {
        f(*g);
        return true;
    }
    if (auto* b = w.findComponent<game::Customer_Manager>()) {
        f(*b);
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> taskEndFaults(eng::World& world, std::string_view task, float barPeak) {
    Checker c(world);
    withManager(world, [&](const auto& m) { checkTask(c, m, task, barPeak); });
    // A member of a local is not moved by a plain return; without the explicit move the list would
    // be copied.
    return std::move(c.faults);
}

std::vector<std::string> handOverFaults(eng::World& world) {
    Checker c(world);
    withManager(world, [&](const auto& m) { checkHandOver(c, m); });
    return std::move(c.faults);
}

}  // namespace bot
