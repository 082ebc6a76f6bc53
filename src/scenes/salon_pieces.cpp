/*
 * Builds the objects around the customer in code: each builder makes pictures and tools through
 * the kit, adds their areas, tweens and scripts, and returns references for the caller to wire up.
 * Nothing here plays a tween; they are only named and given their ends. The builders share just
 * the kit and the owner, and the bins, the dandruff button, the tap area and the skip button read
 * the owner while being built, so it must be set before them. openLevel comes before the builders
 * and closeLevel after them, once there is something to lay out.
 */
#include "scenes/salon_pieces.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "game/scratch/input_pointer_source.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_images.h"
#include "game/shell/long_lived.h"
#include "game/shell/sound_index.h"
#include "game/tools/caught_lice.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/dispense/pour_tilt.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/held_tool_effects.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/skip/task_skip.h"

namespace scenes {

void openLevel(eng::World& world) {
    game::addLongLivedObjects(world);
    game::connectScratchInput(world);
    // The brush every scratch surface rubs with: a full-strength square.
    world.system<game::ScratchImages>().add(kBrush, game::AlphaImage::filled(56, 56, 255));
}

void closeLevel(eng::World& world) {
    eng::layoutCanvases(world, world.system<eng::InputSystem>().screenSize());
}

// Links both ways, so neither script has to search for the other. The card is read from the
// watcher at this moment, so watcher.Card must be set before the call, and the tool reference must
// not be empty.
void watch(const eng::Ref<GameObject>& tool, game::ScratchDemoUI& watcher) {
    auto& d = Kit::drag(*tool.get());
    d._Scratch = &watcher;
    d._scratch_Card = watcher.Card;
    watcher._Drag = &d;
}

// The item must already carry a BoxArea, because the result of the lookup is used without a check.
void openFirst(GameObject& tool, GameObject& item, GameObject& hint) {
    Kit::drag(tool).Animbool = true;
    Kit::drag(tool).setEnabled(true);
    item.get<eng::BoxArea>()->setEnabled(true);
    hint.SetActive(true);
}

Objects SalonPieces::toolTable(int panels) {
    Objects out;
    auto& table = kit_.node("ToolTable", nullptr, {0, 0}, {1920, 1080});
    for (int i = 0; i < panels; ++i) {
        // Panel 0 starts shown at its in place; the others start hidden at the out place, which is
        // where their "1stMove" begins.
        const bool shown = i == 0;
        auto& p = kit_.picture("Panel" + std::to_string(i), &table, "ui/tool_table",
                               shown ? kPanelIn : kPanelOut, {420, 980}, 1.0f, shown);
        p.transform().setLocalScale({0.95f, 0.95f, 1});
        // In a swap the old panel is gone before the new one comes.
        Kit::move(p, "1stMove", kPanelIn, 0.4f, kPanelOut).delay = 0.3f;
        // Lasts 0.3 seconds, the same as the delay of "1stMove". Change the two together: when
        // both moves start at once, a shorter delay makes the panels overlap and a longer one
        // leaves the table empty for a while.
        Kit::move(p, "2ndMove", kPanelOut, 0.3f, kPanelIn, eng::Ease::InQuad);
        // Ends at 0.95, the scale the panel rests at, so the panel shrinks slightly into place
        // from full size.
        Kit::scaleTo(p, "firstMove", {0.95f, 0.95f, 1}, 0.3f, Vec3{1.0f, 1.0f, 1});
        out.push_back(&p);
    }
    return out;
}

GameObject& SalonPieces::tweezers(GameObject& panel) {
    auto& t = kit_.tool(kTweezers, panel);
    kit_.picture("Sparkle", &t, "fx/sparkle", {-120, 10}, {64, 64});
    kit_.picture("Tweezers", &t, "tools/tweezers_open", {0, 0}, {320, 120});
    return t;
}

GameObject& SalonPieces::dryer(GameObject& panel) {
    auto& dryer = kit_.tool(kDryer, panel);
    auto& air = kit_.picture("Air", &dryer, "tools/dryer_air", {-250, 40}, {200, 160}, 0.8f, false);
    // The pivot lies 195 of 200 units across, 5 from the right edge, so scaling or turning the air
    // holds it at that end.
    air.transform().setPivot({195.0f / 200.0f, 0.5f});
    auto& held = dryer.add<game::HeldToolEffects>();
    held.drag = &Kit::drag(dryer);
    held.effect = &air;
    held.sound = game::sound::kToolHairDryer;
    return dryer;
}

SalonPieces::PimpleTools SalonPieces::pimpleTools(GameObject& panel) {
    // The squeezer sits in a holder far to the panel's left: the move that sends it away (to
    // local x -1500 in its parent) then takes it off the screen, with the panel in or out.
    auto& holder = kit_.node("SqueezerHolder", &panel,
                             kit_.placed(&panel, "SqueezerHolder").vec2("at"), {10, 10});
    auto& squeezer = kit_.tool(kSqueezer, holder);
    kit_.picture("Sparkle", &squeezer, "fx/sparkle", {0, 130}, {64, 64});
    kit_.picture("Squeezer", &squeezer, "tools/pimple_squeezer", {0, 0}, {120, 340});
    auto& laser = kit_.tool(kLaser, panel);
    kit_.picture("Sparkle", &laser, "fx/sparkle", {0, 120}, {64, 64});
    kit_.picture("Pen", &laser, "tools/laser_pen", {0, 0}, {100, 340});
    auto& beam = kit_.picture("Beam", &laser, "tools/laser_beam", {0, 160}, {60, 200});
    // With the pivot at the bottom middle and the place given again after it, the beam stands on
    // {0, 160} and grows upward from there. Its scale of 0 keeps it unseen until something scales
    // it up.
    beam.transform().setPivot({0.5f, 0.0f});
    beam.transform().setAnchoredPosition({0, 160});
    beam.transform().setLocalScale({0, 0, 1});
    return {squeezer, laser};
}

GameObject& SalonPieces::spray(GameObject& panel,
                               const std::vector<game::RemoveMaskScript*>& masks) {
    auto& spray = kit_.tool(kSpray, panel);
    auto& nozzle = kit_.picture("Nozzle", &spray, "tools/spray_nozzle", {0, 0}, {220, 340});
    auto& mist = kit_.picture("Mist", &spray, "tools/spray_mist", {0, 0}, {200, 160}, 1.0f, false);
    // The pivot is the middle of the left edge, so the puff spreads to the right from {96, 118}
    // instead of growing around its own centre.
    mist.transform().setPivot({0, 0.5f});
    mist.transform().setAnchoredPosition({96, 118});
    // Both nozzle moves take their ends from this rest place: "Push" stops 12 units below it,
    // exactly where "PushOut" starts, so playing one after the other shows no jump.
    const Vec3 n = nozzle.transform().localPosition();
    auto& push = Kit::move(nozzle, "Push", {n.x, n.y - 12}, 0.12f, Vec2{n.x, n.y});
    Kit::move(nozzle, "PushOut", {n.x, n.y}, 0.12f, Vec2{n.x, n.y - 12});
    auto& puff = Kit::scaleTo(mist, "Puff", {1, 1, 1}, 0.3f, Vec3{0.3f, 0.3f, 1});
    // All the masks share the same two presets, so whichever patch is sprayed moves this one
    // nozzle and this one mist.
    for (auto* m : masks) {
        m->cap_Anim = &push;
        m->drop_Anim = &puff;
    }
    return spray;
}

SalonPieces::Dispensing SalonPieces::dispenser(const ToolPiece& piece, GameObject& parent,
                                               const std::string& cap, const std::string& stream,
                                               Vec2 streamSize) {
    auto& t = kit_.tool(piece, parent);
    const ToolArt art = kit_.art(piece.name);
    auto& c = kit_.picture("Cap", &t, cap, {0, 0}, art.size);
    const Vec3 lp = c.transform().localPosition();
    auto& push = Kit::move(c, "Push", {lp.x, lp.y - 12}, 0.1f, Vec2{lp.x, lp.y});
    // Two loops with ping-pong make one whole press: 0.1 seconds down by 12 units, then 0.1
    // seconds back up to the rest place.
    push.loops = 2;
    push.pingPong = true;
    // The art gives its tip from the top left corner with y going down; children are placed from
    // the middle with y going up. For art of 200x300 with the tip at {50, 20} this gives {50 -
    // 100, 150 - 20} = {-50, 130}.
    const Vec2 nozzle{art.tip.x - art.size.x * 0.5f, art.size.y * 0.5f - art.tip.y};
    auto& s = kit_.picture("Stream", &t, stream, nozzle, streamSize, 1.0f, false);
    // The pivot is the middle of the top edge, so the stream hangs from the nozzle and "Flow"
    // stretches it downward, from a fifth of its length to all of it.
    s.transform().setPivot({0.5f, 1.0f});
    s.transform().setAnchoredPosition(nozzle);
    auto& flow = Kit::scaleTo(s, "Flow", {1, 1, 1}, 0.2f, Vec3{1, 0.2f, 1});
    eng::AnimatorController hide;
    // The clip switches off at 0.6 seconds, well after the 0.2 seconds "Flow" takes, so the stream
    // reaches its full length before it goes.
    hide.state("Pour", eng::ClipBuilder("Pour", 0.6f).active("", {{0, true}, {0.6f, false}}));
    s.add<eng::Animator>(std::move(hide));
    auto& tilt = t.add<game::PourTilt>();
    tilt.drag = &Kit::drag(t);
    tilt.stream = &s;
    return {t, push, flow};
}

GameObject& SalonPieces::floating(GameObject& side, const ToolPiece& piece) {
    auto& t = kit_.tool(piece, side);
    // The rest place is read from the tool as the kit has just placed it, so this must happen
    // before anything moves the tool. "In" then starts kOffLeft away from it and ends on it.
    const Vec2 rest = t.transform().localPosition().xy();
    Kit::move(t, "In", rest, 0.6f, rest + kOffLeft);
    return t;
}

SalonPieces::SideTools SalonPieces::sideTools() {
    auto& side = kit_.node("SideTools", nullptr, {0, 0}, {1920, 1080});
    auto& shower = floating(side, kShower);
    // The lice it catches ride under the head: the head is drawn by a child over the catch,
    // and the tool's own picture only catches the finger.
    auto& louseCatch = kit_.place("LouseCatch", &shower, {-40, 40});
    louseCatch.add<game::CaughtLice>();
    auto& own = *shower.get<eng::Picture>();
    kit_.picture("Head", &shower, own.sprite, {0, 0}, shower.transform().sizeDelta());
    own.color.a = 0.0f;
    auto& water = kit_.burst("Water", &shower, {0, 0}, "fx/water_particle", 0, 500, 22);
    // Turns the kit's burst into a steady stream: the bursts are dropped and 60 particles a second
    // come out instead. Direction and gravity both point down.
    water.bursts.clear();
    water.looping = true;
    water.rateOverTime = 60;
    water.direction = -90;
    water.spread = 40;
    water.gravity = {0, -900};
    water.endColor = {1, 1, 1, 0.2f};
    // The shower sprays only while held (its area is switched off when a shower ends).
    Kit::drag(shower).isCollider = true;
    shower.get<eng::PolygonArea>()->setEnabled(false);
    auto& towel = floating(side, kTowel);
    auto& cotton = floating(side, kCotton);
    cotton.SetActive(false);
    // The hint hangs under the side node and not under the cotton, so hiding or showing one leaves
    // the other as it is.
    auto& cottonHint =
        kit_.hint("CottonInd", &side, kit_.placed(&side, "CottonInd").vec2("at"), 170);
    return {side, shower, water, louseCatch, towel, cotton, cottonHint};
}

// The loaded tweezers: the item as second child, the upper arm (turned shut) on top.
GameObject& SalonPieces::copy(GameObject& loaded, std::string name, const GameObject& item) {
    // Where the item lies on the screen (its parent lies on the canvas), drawn as it is.
    const Vec2 where =
        item.parent()->transform().anchoredPosition() + item.transform().anchoredPosition();
    const std::string& sprite = item.get<eng::Picture>()->sprite;
    const Vec2 size = item.transform().sizeDelta();
    // Only x is read, so the item is taken to be scaled evenly.
    const float itemScale = item.transform().localScale().x;
    auto& c = kit_.touchable(std::move(name), &loaded, "", where, {320, 120}, false);
    // The root picture is invisible but still there as the area the finger touches; what the
    // player sees is the three child pictures below.
    c.get<eng::Picture>()->color.a = 0.0f;
    c.setTag("Twizzer");
    // The pivot is 14 units from the left edge, at the tips. The item is placed at x -146 from the
    // middle, and -160 + 14 is that same x, so the held item appears where the original lay.
    c.transform().setPivot({14.0f / 320.0f, 0.5f});
    c.transform().setAnchoredPosition(where);
    c.transform().setLocalScale({0.72f, 0.72f, 1});
    c.add<eng::CanvasGroup>();
    c.add<eng::MovingBody>();
    Kit::box(c, {90, 90}, true);
    kit_.picture("LowerArm", &c, "tools/tweezers_arm_lower", {0, 0}, {320, 120});
    auto& held = kit_.picture("Item", &c, sprite, {-146, -10}, size);
    // Divided by the copy's own 0.72 so the item keeps its size on the screen: an item at scale
    // 0.9 gets 1.25 here, and 1.25 * 0.72 is 0.9 again.
    held.transform().setLocalScale({itemScale / 0.72f, itemScale / 0.72f, 1});
    auto& upper = kit_.picture("UpperArm", &c, "tools/tweezers_arm_upper", {145, 0}, {320, 120});
    // The hinge at 305 of 320 lies 145 right of the middle (305 - 160). Placing it at 145
    // therefore keeps the arm lined up with the lower one, and the turn of -8 swings only its left
    // end shut.
    upper.transform().setPivot({305.0f / 320.0f, 0.5f});
    upper.transform().setAnchoredPosition({145, 0});
    upper.transform().setLocalRotationZ(-8);
    auto& d = c.add<game::MyDragScript>();
    d.canvas = &kit_.canvasComponent();
    d.Position = game::OnUpPosition::CurrentPosition;
    // The name is taken from the object, since the parameter was moved from when the object was
    // made.
    d.OutPos = &kit_.place(c.name() + "_Out", &loaded, {-560, -900});
    return c;
}

SalonPieces::Loaded SalonPieces::loadedCopies(const Objects& twigs, const Objects& flakes) {
    Loaded out;
    auto& loaded = kit_.node("Loaded", nullptr, {0, 0}, {1920, 1080});
    // Copy i belongs to twig i and its arm goes in at the same index, so the lists stay parallel.
    // Each entry is dereferenced and must not be null; an empty list simply gives no copies.
    for (std::size_t i = 0; i < twigs.size(); ++i) {
        auto& c = copy(loaded, "TwigCopy" + std::to_string(i), *twigs[i].get());
        out.twigs.push_back(&c);
        // Child 2 is "UpperArm", the third picture that copy() adds. A child put in before it
        // would shift this index.
        out.twigArms.push_back(c.child(2));
    }
    for (std::size_t i = 0; i < flakes.size(); ++i) {
        auto& c = copy(loaded, "FlakeCopy" + std::to_string(i), *flakes[i].get());
        out.flakes.push_back(&c);
        out.flakeArms.push_back(c.child(2));
    }
    return out;
}

template <class Script>
std::array<SalonPieces::Bin<Script>, 2> SalonPieces::bins(const std::array<GameObject*, 2>& back) {
    auto one = [&](const char* name, GameObject* tweezersBack) -> Bin<Script> {
        auto& bin = kit_.picture(name, nullptr, "tools/dustbin_open", kBinOut, {260, 320});
        bin.transform().setLocalScale({0.8f, 0.8f, 1});
        Kit::move(bin, "In", kBinIn, 0.5f, kBinOut);
        Kit::move(bin, "Out", kBinOut, 0.5f, kBinIn, eng::Ease::InQuad);
        auto& mouth = kit_.node("DropArea", &bin, {0, 38}, {200, 120});
        Kit::box(mouth, {220, 160});
        // The script passes through the owner as it is added, so the level's manager must be set
        // by now.
        auto& script = own_(mouth.add<Script>());
        script.twizzer_Pos2 = &kit_.place("Hold", &bin, {-40, 200}, -35);
        script.dust_Pos = &kit_.place("Bottom", &bin, {0, -40});
        auto& puff = kit_.burst("Puff", &bin, {0, 60}, "fx/dust_puff", 12, 240, 50);
        script.twizzer_Pos1 = tweezersBack;
        return {bin, script, puff};
    };
    const Bin<Script> first = one("DustBin", back[0]);
    return {first, one("DustBin2", back[1])};
}

// The template's body is in this source file, so each script type that levels use needs its
// instantiation here; a further type would compile in its level but fail to link.
template std::array<SalonPieces::Bin<game::DustBinScript>, 2> SalonPieces::bins(
    const std::array<GameObject*, 2>&);
template std::array<SalonPieces::Bin<game::C3_DustBin>, 2> SalonPieces::bins(
    const std::array<GameObject*, 2>&);

SalonPieces::DandruffButton SalonPieces::dandruffButton(
    const std::function<void(GameObject&)>& blink) {
    auto& button = kit_.placedTouchable("DandruffButton", nullptr, false);
    button.transform().setLocalScale({0.8f, 0.8f, 1});
    auto& b = button.add<eng::Button>();
    // visit hands over the manager in its own type, so one generic body serves every manager that
    // has OnClickDandruff. The listener keeps a copied pointer, because the reference m ends with
    // the visit.
    own_.visit([&](auto& m) { b.onClick.AddListener(m, [mp = &m] { mp->OnClickDandruff(); }); });
    // Runs before the hand is made, so the callback cannot look the hand up yet and is given the
    // button instead.
    blink(button);
    auto& hand = kit_.picture("DandruffInd", &button, "ui/hand_point", {40, -110}, {200, 240});
    return {button, hand};
}

GameObject& SalonPieces::dandruffPanel() {
    auto& panel = kit_.placedPicture("DandruffPanel", nullptr, 1.0f, false);
    Kit::scaleTo(panel, "Scale", {1, 1, 1}, 0.4f, Vec3{0.1f, 0.1f, 1});
    return panel;
}

GameObject& SalonPieces::dandruffTweezers(GameObject& panel) {
    // This pair carries the same "Twizzer" tag as the pair on the tool table, so a check by tag
    // takes them alike; the object names differ.
    auto& tweezers = kit_.tool(kDandruffTweezers, panel);
    kit_.picture("Tweezers", &tweezers, "tools/tweezers_open", {0, 0}, {320, 120});
    return tweezers;
}

SalonPieces::TapArea SalonPieces::tapArea(eng::Animator* lather, eng::Animator* antiliceLather,
                                          game::AntiliceCleaning* antilice) {
    auto& tap = kit_.placedTouchable("TapToPlay", nullptr, false);
    auto& ttp = own_(tap.add<game::TapToPlay>());
    ttp.shampoo_Layer_Anim = lather;
    // Both tap scripts sit on the one area, each with its own lather animator. Only the first
    // passes through the owner and gets the caption.
    tap.add<game::TapToPlayAntilice>().antilice_Shampoo_Layer_Anim = antiliceLather;
    // The caption has no parent here, so showing the tap area does not bring it up; it is switched
    // on separately.
    auto& caption = kit_.node("TapAndHoldTxt", nullptr, {0, -500}, {700, 70}, false);
    auto& text = caption.add<eng::Text>();
    text.text = "Tap and hold!";
    text.fontSize = 52;
    text.color = {0.55f, 0.1f, 0.45f, 1};
    ttp.tapAndHoldTxt = &text;
    // A caller without the antilice step passes null, and then there is nothing to link.
    if (antilice) antilice->ttp = &ttp;
    return {tap, ttp, text};
}

namespace {
// The bar's fill, as the frame's child.
eng::Picture& barFill(Kit& kit, GameObject& frame, float amount) {
    auto& fill = kit.picture("Fill", &frame, "ui/progress_fill", {-27, 0}, {658, 38});
    auto& pic = *fill.get<eng::Picture>();
    // The picture keeps its size and is only cut off by the amount: 0.5 shows 329 of its 658
    // units.
    pic.type = eng::ImageType::Filled;
    pic.fillMethod = eng::FillMethod::Horizontal;
    pic.fillAmount = amount;
    return pic;
}
// The layout may stand the bar up ("turn") and size it ("scale").
void turnAndScale(const LayoutEntry& e, GameObject& o) {
    // Both entries are optional; without them the object keeps the turn and scale it was built
    // with.
    if (e.has("turn")) o.transform().setLocalRotationZ(e.number("turn"));
    if (e.has("scale")) {
        const float k = e.number("scale");
        o.transform().setLocalScale({k, k, 1});
    }
}
}  // namespace

SalonPieces::ProgressBar SalonPieces::progressBar() {
    const LayoutEntry e = kit_.placed(nullptr, "ProgressBar");
    auto& bar = kit_.placedPicture("ProgressBar", nullptr, 1.0f, false);
    turnAndScale(e, bar);
    auto& pic = barFill(kit_, bar, 0);
    // The done moment's full bar, over the bar, with a sparkle at its star.
    auto& full = kit_.picture("FullBar", nullptr, e.text("sprite"), e.vec2("at"), e.vec2("size"),
                              1.0f, false);
    // The full bar takes the same layout entry as the bar, so it covers it exactly however the
    // layout turns or sizes it.
    turnAndScale(e, full);
    barFill(kit_, full, 1);
    // Read after the layout's scale is applied, so "Pop" ends on that scale. With a layout scale
    // of 0.8 it shrinks from 1.0 to 0.8; read earlier, it would end at the wrong size.
    const Vec3 k = full.transform().localScale();
    auto& pop = Kit::scaleTo(full, "Pop", k, 0.35f, Vec3{k.x * 1.25f, k.y * 1.25f, 1});
    // As a child of the full bar, the sparkle turns, scales and hides with it, and {320, 0} stays
    // at the same end of the bar.
    auto& sparkle = kit_.burst("Sparkle", &full, {320, 0}, "fx/star", 14, 420, 46);
    return {bar, pic, full, pop, sparkle};
}

GameObject& SalonPieces::skipButton() {
    auto& skip = kit_.placedTouchable("SkipButton", nullptr, false);
    skip.transform().setLocalScale({0.85f, 0.85f, 1});
    auto& b = skip.add<eng::Button>();
    // As with the dandruff button, the manager arrives in its own type, which SkipCurrentTool is
    // called with at each press.
    own_.visit(
        [&](auto& m) { b.onClick.AddListener(m, [mp = &m] { game::SkipCurrentTool(*mp); }); });
    return skip;
}

// The list runs stars, hearts, confetti. All three sit at the group's own place, so moving the
// group moves them together.
std::vector<eng::ParticleSystem*> SalonPieces::bursts() {
    auto& group = kit_.node("TaskBursts", nullptr, {0, 100}, {10, 10});
    std::vector<eng::ParticleSystem*> out;
    out.push_back(&kit_.burst("Stars", &group, {0, 0}, "fx/star", 24, 700, 60));
    out.push_back(&kit_.burst("Hearts", &group, {0, 0}, "fx/heart", 20, 600, 54));
    auto& confetti = kit_.burst("Confetti", &group, {0, 0}, "fx/confetti_1", 40, 800, 36);
    confetti.startColor = {1, 0.6f, 0.8f, 1};
    confetti.startColor2 = {0.6f, 0.8f, 1, 1};
    out.push_back(&confetti);
    return out;
}

}  // namespace scenes
