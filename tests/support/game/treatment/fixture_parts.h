// The parts of the small customer scenes that the boy's and the girl's fixtures build alike,
// on the manager's fields of the same names (Customer_Manager or Girl_Customer_Manager).
// Each part creates its objects in the order written, so both scenes keep their object
// order.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "game/treatment/shared/handlers.h"
#include "support/game/treatment/fixture_builder.h"

namespace game::treatment {

// The record's n items "<prefix>0" ... with the tag, and as many hints "<hintPrefix>0" ...
template <class Record>
void fillRecord(FixtureBuilder& b, Record& rec, const std::string& prefix, const std::string& tag,
                int n, const std::string& hintPrefix) {
    rec.removeable_Items = b.items(prefix, tag, n);
    rec.indicator = b.hints(hintPrefix, n);
}

// The record's task comes first: its items open (every item, or the first) and the first
// hint shows.
template <class Record>
void openAtStart(Record& rec, bool everyItem) {
    if (everyItem)
        for (auto& item : rec.removeable_Items)
            item->template get<eng::BoxArea>()->setEnabled(true);
    else
        rec.removeable_Items[0]->template get<eng::BoxArea>()->setEnabled(true);
    rec.indicator[0]->SetActive(true);
}

// The twigs and leaves of the tweezers' record `rec` (its tool made already) with their
// hints, and the tweezers' loaded pictures; with `twigsFirst` they are open at the start.
template <class M, class Record>
void addTwigs(FixtureBuilder& b, M& m, Record& rec, int twigs, bool twigsFirst) {
    fillRecord(b, rec, "Twig", "Untagged", twigs, "TwigHint");
    m.twizzer_Objects = rec.removeable_Items;
    b.loadedTweezers("TwizzerLoaded", twigs, m.twizzer_For_Bustbin, m.twizzer_Upper_Part);
    if (twigsFirst) openAtStart(rec, true);
}

// The web cleaner with its `webs` webs, the shampoo with its spot, the shampoo layer's
// animator, the hand and "tap to play" hints and their caption.
template <class M>
void addWebsAndShampoo(FixtureBuilder& b, M& m, int webs) {
    m.web_Cleaner.tool = &b.tool("WebCleaner");
    fillRecord(b, m.web_Cleaner, "Web", "Web", webs, "WebHint");

    m._shampoo.tool = &b.tool("Shampoo_Bottel");
    fillRecord(b, m._shampoo, "ShampooSpot", "ShampooDrop", 1, "ShampooHint");
    m.shampooAnim = &b.ui("ShampooLayer").add<eng::Animator>(FixtureBuilder::idleController());
    m.hand_Anim = &b.ui("HandAnim", nullptr, {}, false);
    m.tapToPlay = &b.ui("TapToPlay", nullptr, {}, false);
    m.tapAndHoldTxt = &b.world().createObject("TapAndHoldTxt", &b.canvas()).add<eng::Text>();
}

// The dandruff close-up panel, the dandruff button with its blinking hand hint, and the
// tweezers' loaded pictures for the flakes.
template <class M>
void addDandruffPanel(FixtureBuilder& b, M& m, int flakes) {
    auto& panel = b.ui("DandruffPanel", nullptr, {}, false);
    FixtureBuilder::preset(panel, "Scale", {1, 1, 1}, 0.3f, eng::TweenProperty::Scale).start =
        eng::Vec3{0, 0, 1};
    m.dandruff_Panel = &panel;
    auto& button = b.ui("DandruffButton", nullptr, {200, 200}, false);
    button.add<eng::Button>();
    m.dandruff_Ind = &b.ui("DandruffInd", &button);
    m.hand_Sprite = {"hand_0", "hand_1"};
    b.loadedTweezers("DandruffLoaded", flakes, m.dandruff_Twizzer_For_Bustbin,
                     m.dandruff_Twizzer_Upper_Part);
}

// The squeezer (three parts, the first showing), the pimples (each with its parts
// "<partName>0" to 4 and its squeeze animator) with their hints, and the laser. With
// `openFirst` the first pimple is open and its hint shows.
template <class M>
void addPimples(FixtureBuilder& b, M& m, bool squeezerDragEnabled, const std::string& partName,
                bool openFirst) {
    auto& squeezer = b.tool("PimpleRemover", "PimpleRemover", squeezerDragEnabled);
    squeezer.add<eng::BoxArea>(eng::Vec2{60, 60});
    for (int i = 0; i < 3; ++i) b.ui("SqueezerPart" + std::to_string(i), &squeezer, {}, i == 0);
    auto& rec = m._pimple_Remover;
    rec.tool = &squeezer;
    constexpr int kPimples = kLastPimpleCleaned + 1;
    for (int i = 0; i < kPimples; ++i) {
        auto& pimple = b.item("Pimple" + std::to_string(i), "Untagged",
                              {-150.0f + 40.0f * static_cast<float>(i), -200});
        for (int c = 0; c < 5; ++c) b.ui(partName + std::to_string(c), &pimple);
        pimple.add<eng::Animator>(FixtureBuilder::idleController());
        rec.removeable_Items.push_back(&pimple);
    }
    rec.indicator = b.hints("PimpleHint", kPimples);
    if (openFirst) openAtStart(rec, false);
    m.laser_Tool = &b.tool("Laser", "Laser");
}

// The twig and the dandruff dustbins (each with its drop area, presets and burst), the
// celebration bursts, the progress bar (empty) and the skip button.
template <class M>
void addBinsAndBar(FixtureBuilder& b, M& m) {
    for (int k = 0; k < 2; ++k) {
        auto& bin = b.ui(k == 0 ? "DustBin" : "DustBin2", nullptr, {800, -600});
        b.item("DropArea", "Untagged", {}, true, &bin);
        FixtureBuilder::preset(bin, "In", {800, -300, 0});
        FixtureBuilder::preset(bin, "Out", {800, -600, 0});
        auto& burst = b.particles("Burst", &bin);
        (k == 0 ? m.dustBin : m.dustBin2) = &bin;
        (k == 0 ? m.dustBin_P : m.dustBin2_P) = &burst;
    }
    for (int i = 0; i < 3; ++i) m.task_P.push_back(&b.particles("TaskBurst" + std::to_string(i)));

    auto& bar = b.ui("EmptyBar", nullptr, {0, 480}, false);
    auto& fill = *b.ui("FillBar", &bar).get<eng::Picture>();
    fill.type = eng::ImageType::Filled;
    fill.fillAmount = 0;
    m.emptybar = &bar;
    m.fillbar = &fill;
    m._skip_Btn = &b.ui("SkipBtn", nullptr, {700, 400}, false);
}

// The cotton that wipes the squeezed pimples (hidden until it comes in) and its hint.
template <class M>
void addCotton(FixtureBuilder& b, M& m) {
    auto& cotton = b.tool("Cotton", "Cotton");
    cotton.SetActive(false);
    FixtureBuilder::preset(cotton, "In", {-300, 400, 0});
    m.cotton = &cotton;
    m.cotton_Ind = &b.ui("CottonInd", nullptr, {}, false);
}

}  // namespace game::treatment
