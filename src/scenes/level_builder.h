// What the boy's and the girl's level builders share: the kit over the level's layout, the
// manager the scripts report to, the shared pieces, the objects one step hands to a later
// one, and the steps that build alike for both and hand their pieces to the manager (the
// boy's Customer_Manager and the girl's Girl_Customer_Manager name those fields alike).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "game/tools/forgiving_drop.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/put_away.h"
#include "game/treatment/hints/hint_of_item.h"
#include "game/ui/bar_done.h"
#include "game/ui/hand_indicator.h"
#include "game/ui/idle_hand.h"
#include "scenes/customer_pieces.h"
#include "scenes/level_owner.h"
#include "scenes/salon_pieces.h"
#include "scenes/scene_kit.h"

namespace scenes {

class LevelBuilder {
  protected:
    LevelBuilder(eng::World& w, const Layout& layout) : w_(w), kit_(w, layout) {}

    // How many twigs and dandruff flakes each level has.
    static constexpr std::size_t kTweezedItems = 7;

    // A record takes its items and their hints.
    template <class Rec>
    static void fill(Rec& rec, Hinted h) {
        rec.removeable_Items = std::move(h.items);
        rec.indicator = std::move(h.hints);
    }

    // The dandruff button and the hand over it; `blink` adds what makes the hand blink.
    template <class M>
    void dandruffButton(M& m, const std::function<void(GameObject&)>& blink) {
        m.dandruff_Ind = &salon_.dandruffButton(blink).hand;
        m.hand_Sprite = {"ui/hand_point", "ui/hand_press"};
    }

    // The dandruff close-up with its flakes (the first one waits, open, in the closed
    // panel: nothing opens it) and its tweezers.
    template <class M>
    GameObject& dandruffPanel(M& m) {
        auto& panel = salon_.dandruffPanel();
        m.dandruff_Panel = &panel;
        fill(m.dandruff_Remove, parts_.flakes(panel, kTweezedItems));
        m.dandruff_Remove.removeable_Items[0]->template get<eng::BoxArea>()->setEnabled(true);
        m.dandruff_Remove.indicator[0]->SetActive(true);
        auto& tweezers = salon_.dandruffTweezers(panel);
        m.dandruff_Remove.tool = &tweezers;
        return tweezers;
    }

    // The shower (its water is the level's to keep), the towel and the cotton pad.
    template <class M>
    SalonPieces::SideTools sideTools(M& m) {
        auto side = salon_.sideTools();
        lousePlace_ = &side.louseCatch;
        m._shower.tool = &side.shower;
        m._towel.tool = &side.towel;
        m.cotton = &side.cotton;
        m.cotton_Ind = &side.cottonHint;
        return side;
    }

    // The loaded tweezers for the twigs on the customer and for the flakes in the close-up.
    template <class M>
    void loadedCopies(M& m, const Objects& twigs) {
        auto copies = salon_.loadedCopies(twigs, m.dandruff_Remove.removeable_Items);
        m.twizzer_For_Bustbin = copies.twigs;
        m.twizzer_Upper_Part = copies.twigArms;
        m.dandruff_Twizzer_For_Bustbin = copies.flakes;
        m.dandruff_Twizzer_Upper_Part = copies.flakeArms;
    }

    // The two bins, the twig tweezers and the dandruff tweezers going back to their rest
    // places; returns the first bin's script.
    template <class Script, class M>
    Script& bins(M& m, GameObject& twigTweezers) {
        auto bins = salon_.bins<Script>({Kit::drag(twigTweezers).OutPos.get(),
                                         Kit::drag(*m.dandruff_Remove.tool.get()).OutPos.get()});
        m.dustBin = &bins[0].bin;
        m.dustBin_P = &bins[0].puff;
        m.dustBin2 = &bins[1].bin;
        m.dustBin2_P = &bins[1].puff;
        return bins[0].script;
    }

    // The tap area, the progress bar and the skip button.
    template <class M>
    void tapBarAndSkip(M& m) {
        auto tap = salon_.tapArea(lather_, antiliceAnim_, antilice_);
        m.tapToPlay = &tap.tap;
        m.tapAndHoldTxt = &tap.caption;
        auto bar = salon_.progressBar();
        m.emptybar = &bar.bar;
        m.fillbar = &bar.fill;
        auto& done = kit_.node("BarDone", nullptr, {0, 0}, {10, 10}).add<game::BarDone>();
        done.bar = &bar.bar;
        done.full = &bar.full;
        done.pop = &bar.pop;
        done.sparkle = &bar.sparkle;
        done.task = [manager = eng::Ref<M>(&m)] {
            return manager ? static_cast<int>(manager->select_Task) : -1;
        };
        m._skip_Btn = &salon_.skipButton();
    }

    template <class M>
    void bursts(M& m) {
        for (auto* p : salon_.bursts()) m.task_P.push_back(p);
    }

    // The rubbing hand over the lather; returns its animation.
    template <class M>
    eng::Animator& rubbingHand(M& m, GameObject& group, eng::ClipBuilder& clip,
                               const std::string& state, CustomerPieces::Strokes strokes) {
        auto rubbing = parts_.rubbingHand(group, clip, state, strokes);
        m.hand_Anim = &rubbing.hand;
        m.shampooAnim = &rubbing.anim;
        lather_ = &rubbing.anim;
        return rubbing.anim;
    }

    // The first task's tool and item are ready as the level opens.
    template <class Rec>
    static void openFirst(const Rec& rec) {
        scenes::openFirst(*rec.tool.get(), *rec.removeable_Items[0].get(), *rec.indicator[0].get());
    }

    // A tool let go near one of `targets` snaps onto it; let go where it does nothing, it
    // wobbles. One that works only while held (`snaps` false) only wobbles, and with no
    // targets anything it touches counts as its work.
    static void forgiving(const eng::Ref<GameObject>& tool, Objects targets, bool snaps = true) {
        GameObject* t = tool.get();
        if (!t) return;
        auto& f = t->add<game::ForgivingDrop>();
        f.drag = &Kit::drag(*t);
        f.targets = std::move(targets);
        f.snaps = snaps;
    }
    static Objects join(Objects a, const Objects& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // The tools both customers share, made forgiving; `twigs` is the twig tweezers' record.
    template <class M, class Rec>
    void forgivingTools(M& m, const Rec& twigs) {
        forgiving(twigs.tool, twigs.removeable_Items);
        forgiving(m.dandruff_Remove.tool, m.dandruff_Remove.removeable_Items);
        forgiving(m.web_Cleaner.tool, m.web_Cleaner.removeable_Items);
        forgiving(m._shampoo.tool, m._shampoo.removeable_Items);
        forgiving(m._antilice_Shampoo.tool, m._antilice_Shampoo.removeable_Items);
        forgiving(m._shower.tool, {}, false);
        forgiving(m._towel.tool, join(m._towel.removeable_Items, m.water_Drop));
        forgiving(m._hair_Dry.tool, {}, false);
        forgiving(m.comb_Tool, {}, false);
        forgiving(m._pimple_Remover.tool, m._pimple_Remover.removeable_Items);
        forgiving(m.laser_Tool, m._pimple_Remover.removeable_Items);
        forgiving(m._spray.tool, m._spray.removeable_Items);
        // The loaded tweezers go into either bin's mouth.
        Objects mouths;
        for (GameObject* bin : {m.dustBin.get(), m.dustBin2.get()})
            if (bin && bin->childCount() > 0) mouths.emplace_back(bin->child(0));
        for (const auto& copy : join(m.twizzer_For_Bustbin, m.dandruff_Twizzer_For_Bustbin))
            forgiving(copy, mouths);
    }

    // The tools on the tool table leave it once their work is done.
    void putAwayShelfTools() {
        if (GameObject* table = w_.find("Canvas/ToolTable")) putAway(*table);
    }
    static void putAway(GameObject& o) {
        if (auto* d = o.get<game::MyDragScript>()) {
            auto& p = o.add<game::PutAway>();
            p.drag = d;
            p.group = o.get<eng::CanvasGroup>();
        }
        for (GameObject* c : o.children()) putAway(*c);
    }

    // The hand that shows a lost player the current task's tool, travelling from it to the
    // customer's head; built last, so it is drawn over everything.
    void idleHand() {
        auto& hints = kit_.node("IdleHint", nullptr, {0, 0}, {10, 10});
        auto& handObj =
            kit_.picture("Hand", &hints, "ui/hand_point", {0, 0}, {200, 240}, 1.0f, false);
        handObj.transform().setPivot({86.0f / 200.0f, 1.0f - 12.0f / 240.0f});  // the fingertip
        handObj.transform().setLocalScale({0.8f, 0.8f, 1});
        auto& hand = handObj.add<game::HandIndicator>();
        hand.Hand = handObj.get<eng::Picture>();
        hand.hand_Sp = {"ui/hand_point", "ui/hand_press"};
        auto& idle = hints.add<game::IdleHand>();
        idle.hand = &hand;
        idle.goal = &kit_.place("HintGoal", customer_, onCustomer(450, 300));
        collectTools(kit_.canvas(), idle);
    }
    // Every tool, and every hint ring over an item, under `o`.
    static void collectTools(GameObject& o, game::IdleHand& idle) {
        if (auto* d = o.get<game::MyDragScript>()) idle.tools.emplace_back(d);
        if (o.get<game::PulseOnShow>()) idle.marks.emplace_back(&o);
        for (GameObject* c : o.children()) collectTools(*c, idle);
    }

    eng::World& w_;
    Kit kit_;
    Owner owner_;
    CustomerPieces parts_{kit_, owner_};
    SalonPieces salon_{kit_, owner_};
    GameObject* customer_ = nullptr;
    GameObject* lousePlace_ = nullptr;
    eng::Animator* lather_ = nullptr;
    eng::Animator* antiliceAnim_ = nullptr;
    game::AntiliceCleaning* antilice_ = nullptr;
    std::vector<game::RemoveMaskScript*> masks_;
};

}  // namespace scenes
