// A bin scene for the tweezers and the skip: seven items, the tweezers, seven loaded copies
// and the bin, on the boy's or the girl's manager, in the twig or the dandruff task.
#pragma once

#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/tweezers_side.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "support/game/tool_scene.h"

namespace tooltest {

inline eng::TweenPreset& binPreset(eng::GameObject& o, const char* id, eng::Vec3 end) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = id;
    p.property = eng::TweenProperty::LocalPosition;
    p.end = end;
    p.duration = 0.3f;
    return p;
}

// Seven items, the tweezers, seven loaded copies and the bin, on the boy's or girl's
// manager, in the twig task or the dandruff task.
template <class M>
struct Bin {
    // Declared first because the members below are created from it while the struct is being
    // initialised.
    Scene s;
    M& m;
    bool dandruff;
    eng::GameObject& tweezers = s.tool("Twizzer", "Twizzer");
    eng::GameObject& binObj = s.object("DustBin", nullptr, {0, 10});
    eng::GameObject* area = nullptr;
    eng::GameObject& skip = s.object("SkipBtn");
    eng::GameObject& panel = s.object("DandruffPanel");
    std::vector<eng::GameObject*> items, copies;

    static constexpr int kItems = 7;

    explicit Bin(bool inDandruff) : m(manager()), dandruff(inDandruff) {
        using Task = decltype(m.select_Task);
        m.select_Task = dandruff ? Task::Dandruff_Removing : Task::Twing_Leaf_Clean;
        // These references choose the lists of the current task once, so the item loop below is
        // the same for twigs and dandruff.
        auto& rec = dandruff ? m.dandruff_Remove : game::twigRecord(m);
        auto& pictures = dandruff ? m.dandruff_Twizzer_For_Bustbin : m.twizzer_For_Bustbin;
        auto& jaws = dandruff ? m.dandruff_Twizzer_Upper_Part : m.twizzer_Upper_Part;
        rec.tool = &tweezers;
        rec.tool_Pos = &s.object("TweezersRest", nullptr, {-10, 0});
        s.object("Grip", &tweezers);
        s.object("Tip", &tweezers);
        rec.indicator = hints(s, "Hint", kItems);
        // Hint 0 is left as it was made; hints 1 to 6 start hidden.
        for (int i = 1; i < kItems; ++i) rec.indicator[i]->SetActive(false);
        for (int i = 0; i < kItems; ++i) {
            auto& item = s.layer("Item" + std::to_string(i), "Twig", {3.0f * i, 0});
            // Only the first item can be touched at the start, matching the one hint left on.
            item.get<eng::BoxArea>()->setEnabled(i == 0);
            auto& pick = item.add<game::Twing_Leaf_Remove>();
            // The boy's and girl's managers are different types held in different fields, so the
            // branch has to be chosen at compile time.
            if constexpr (game::isBoy<M>)
                pick.cm = &m;
            else
                pick.gcm = &m;
            auto& grip = s.object("Grip" + std::to_string(i), &item, {3.0f * i, 0.5f});
            grip.SetActive(false);
            pick.twizzer_Pos = &grip;
            pick._Anim = &item.add<eng::Animator>(
                eng::AnimatorController().state("Pick", eng::ClipBuilder("Pick", 1)));
            // Switched off so that the Pick clip doesn't run by itself from the first frame.
            item.get<eng::Animator>()->setEnabled(false);
            rec.removeable_Items.emplace_back(item);
            items.push_back(&item);
            m.twizzer_Objects.emplace_back(item);

            auto& copy = s.tool("Copy" + std::to_string(i), "Twizzer");
            copy.transform().setPosition({3.0f * i, -10, 0});
            auto& jaw = s.object("Jaw", &copy);
            jaw.transform().setLocalRotationZ(30);
            s.picture(s.object("Held", &copy, {3.0f * i, -10}));
            copy.SetActive(false);
            // Index i means the same item in every list filled here: removeable_Items, items, the
            // pictures, the jaws and copies. Keep the pushes in step, since pick() and drop() rely
            // on it.
            pictures.emplace_back(copy);
            jaws.emplace_back(jaw);
            copies.push_back(&copy);
        }
        // In ends at y = 10, where the bin was created, and Out ends at y = 30, away from the
        // items.
        binPreset(binObj, "In", {0, 10, 0});
        binPreset(binObj, "Out", {0, 30, 0});
        area = &s.layer("DropArea", "Bin", {0, 10}, 1, &binObj);
        area->get<eng::BoxArea>()->setEnabled(false);
        auto& burst = s.object("Burst").add<eng::ParticleSystem>();
        if (dandruff) {
            m.dustBin2 = &binObj;
            m.dustBin2_P = &burst;
        } else {
            m.dustBin = &binObj;
            m.dustBin_P = &burst;
        }
        if constexpr (game::isBoy<M>) {
            auto& script = area->add<game::DustBinScript>();
            script.cm = &m;
            m.dbs = &script;
            setPlaces(script);
        } else {
            auto& script = area->add<game::C3_DustBin>();
            script.gcm = &m;
            m.DBS = &script;
            setPlaces(script);
        }
        skip.SetActive(false);
        m._skip_Btn = &skip;
        m.dandruff_Panel = &panel;
        for (int p = 0; p < 2; ++p)
            m.tool_Table.emplace_back(s.object("Panel" + std::to_string(p)));
        m.tool_Table[1]->SetActive(false);
        // The first frame runs only after all references are set, so component code run in it
        // finds the scene complete.
        s.w.step();
    }

    // Called from the initialiser list before the members after m exist, so it may use nothing but
    // s.
    M& manager() {
        if constexpr (game::isBoy<M>)
            return s.boy();
        else
            return s.girl();
    }
    // A template because the two bin scripts are separate types that share these field names.
    template <class B>
    void setPlaces(B& script) {
        script.twizzer_Pos1 = &s.object("Pos1", nullptr, {-6, 0});
        script.twizzer_Pos2 = &s.object("Pos2", nullptr, {0, 13});
        script.dust_Pos = &s.object("DustPos", nullptr, {0, 10});
    }
    auto& record() { return dandruff ? m.dandruff_Remove : game::twigRecord(m); }

    // Tweezers onto item i; waits until its loaded copy is shown.
    void pick(int i) {
        s.put(tweezers, *items[i]);
        // The wait is 2.9 s in the twig task and 3.4 s in the dandruff task, plus three frames of
        // slack.
        s.wait(0.4 + (dandruff ? 3.0 : 2.5) + 3 * kFrame);
        // A failed ASSERT leaves only this function, so the calling test carries on with its next
        // line.
        ASSERT_TRUE(copies[i]->activeSelf()) << "copy " << i;
    }
    // Copy i onto the bin; returns the game time at which the item landed.
    double drop(int i) {
        // Counted before the copy is put down, so that a sound played during the put itself is
        // also noticed.
        const int before = s.oneShots(0);
        s.put(*copies[i], *area);
        // A landing shows as a rise in this count. The check comes before the step, so the time
        // returned is that of the frame in which the rise was seen. After 120 frames without one,
        // the test fails and gets 0.
        for (int f = 0; f < 120; ++f) {
            if (s.oneShots(0) > before) return s.w.time().time();
            s.w.step();
        }
        ADD_FAILURE() << "item " << i << " never landed";
        return 0;
    }
    // Waits for the tweezers to come back after a drop.
    void back() { s.wait(0.5 + 0.2 + 3 * kFrame); }
};

// Handles items 0 to upTo - 1 in order and appends each landing time to landings, if given. With
// upTo = 3, back() runs after items 0 and 1 but not after 2, so the caller regains control right
// at the last landing, before the tweezers have returned.
template <class M>
void pickAndDrop(Bin<M>& b, int upTo, std::vector<double>* landings = nullptr) {
    for (int i = 0; i < upTo; ++i) {
        b.pick(i);
        const double t = b.drop(i);
        if (landings) landings->push_back(t);
        if (i + 1 < upTo) b.back();
    }
}

}  // namespace tooltest
