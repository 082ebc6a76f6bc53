/*
 * Builds the pieces that customer levels share: the customer itself, its layers, and the pimples,
 * drops, webs, twigs, flakes, lice and lathers placed on it. customer() has to run first, because
 * it sets the `customer_` and `size_` that most other methods hang their objects on and measure
 * by. Positions come from the layout and are mostly turned into the customer's coordinates by
 * onCustomer, then small builders such as item(), drop() and grip() assemble picture, tag, touch
 * box and script. Where hints are made, they come back in the same order as their items. The
 * Animator components added here start disabled, so their clips wait for other code to enable
 * them.
 */
#include "scenes/customer_pieces.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/picture.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/fade/reveal_again.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/hints/hint_of_item.h"

namespace scenes {

// Stores the customer and its size for the methods below; calling them earlier would give them a
// null parent and no valid size.
GameObject& CustomerPieces::customer() {
    const LayoutEntry placed = kit_.placed(nullptr, "Customer");
    size_ = placed.vec2("size");
    customer_ = &kit_.node("Customer", nullptr, placed.vec2("at"), size_);
    return *customer_;
}

// The parent picks which layout group the name is looked up in, not the coordinates of the result,
// which are the customer's. A child placed with it therefore needs a parent that lines up with the
// customer, as the "Pimples" group does at {0, 0} with the customer's size.
Vec2 CustomerPieces::spot(const std::string& name, GameObject* parent) const {
    return onCustomer(kit_.placed(parent ? parent : customer_, name).vec2("spot"));
}

// Keeps the whole layout entry beside the common values, so that a caller can read extra ones, as
// twigs() does with "scale" and "turn".
CustomerPieces::Placed CustomerPieces::placed(std::string name, GameObject* parent) const {
    const LayoutEntry e = kit_.placed(parent ? parent : customer_, name);
    return {std::move(name), onCustomer(e.vec2("spot")), e.vec2("size"), e.text("sprite"), e};
}

// The sprite is looked up before the call that moves `name` away; inside one argument list the
// order of the two would not be fixed. The picture covers the whole customer, whatever the layout
// entry says about size.
GameObject& CustomerPieces::layer(std::string name, float alpha, bool active, GameObject* parent) {
    GameObject* on = parent ? parent : customer_;
    const std::string sprite = kit_.placed(on, name).text("sprite");
    return kit_.picture(std::move(name), on, sprite, {0, 0}, size_, alpha, active);
}

// The touch area is given apart from the picture's size, so it can be smaller (a web uses 0.45 of
// its size) or larger (a drop adds 20 each way).
GameObject& CustomerPieces::item(std::string name, GameObject* parent, const std::string& sprite,
                                 Vec2 pos, Vec2 size, std::string tag, Vec2 area, float alpha,
                                 bool active) {
    auto& o = kit_.picture(std::move(name), parent, sprite, pos, size, alpha, active);
    o.setTag(std::move(tag));
    Kit::box(o, area);
    return o;
}

// Hint i belongs to position i, which lets callers pair hints with items by index. The positions
// are in the coordinates of `parent`.
Objects CustomerPieces::hints(const std::string& prefix, const std::vector<Vec2>& where,
                              GameObject* parent, float size) {
    Objects out;
    for (std::size_t i = 0; i < where.size(); ++i)
        out.push_back(&kit_.hint(prefix + std::to_string(i), parent, where[i], size));
    return out;
}

// The keys are absolute and built from where the customer stands at this call, so it must already
// be in its final place. Growing to 1.6 while sinking by 90 keeps the point 150 above the pivot
// still: 150 * 1.6 - 90 = 150. Idle has no tracks and leaves the customer alone until a trigger
// comes.
eng::Animator& CustomerPieces::zoom() {
    const Vec2 customerAt = customer_->transform().anchoredPosition();
    eng::AnimatorController zoom;
    const Vec3 near{1.6f, 1.6f, 1}, far{1, 1, 1};
    const Vec3 nearAt{customerAt.x, customerAt.y - 90, 0}, farAt{customerAt.x, customerAt.y, 0};
    zoom.state("Idle", eng::ClipBuilder("Idle", 0));
    zoom.state("ZoomIn", eng::ClipBuilder("ZoomIn", 0.6f)
                             .scale("", {{0, far}, {0.6f, near}})
                             .position("", {{0, farAt}, {0.6f, nearAt}}));
    zoom.state("ZoomOut", eng::ClipBuilder("ZoomOut", 0.6f)
                              .scale("", {{0, near}, {0.6f, far}})
                              .position("", {{0, nearAt}, {0.6f, farAt}}));
    // Each zoom clip starts at the values where the other ends, so alternating the two triggers
    // after finished clips gives no jump.
    zoom.transitionFromAny("ZoomIn").onTrigger("ZoomIn");
    zoom.transitionFromAny("ZoomOut").onTrigger("ZoomOut");
    auto& zoomAnim = customer_->add<eng::Animator>(std::move(zoom));
    zoomAnim.setEnabled(false);
    return zoomAnim;
}

// Each pimple holds its stages as stacked child pictures, and the squeeze clip swaps them by
// alpha. The clip finds the children by name, so renaming "Bump", "Squeezed", "Pus" or
// "SqueezePos" means changing its tracks as well.
Hinted CustomerPieces::pimples(std::size_t count) {
    Hinted out;
    auto& group = kit_.node("Pimples", customer_, {0, 0}, size_);
    std::vector<Vec2> where;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "Pimple" + std::to_string(i);
        const Vec2 p = spot(name, &group);
        where.push_back(p);
        auto& pimple = kit_.node(name, &group, p, {64, 64});
        // The scale also applies to the children: the squeezer's own 0.9 comes out as 0.8 * 0.9 =
        // 0.72 on the customer.
        pimple.transform().setLocalScale({0.8f, 0.8f, 1});
        Kit::box(pimple, {60, 60});
        kit_.picture("Bump", &pimple, "items/pimple_bump", {0, 0}, {64, 64});
        kit_.picture("Squeezed", &pimple, "items/pimple_squeezed", {0, 0}, {64, 64}, 0.0f);
        kit_.picture("Cleaned", &pimple, "items/pimple_cleaned", {0, 0}, {64, 64}, 0.0f);
        kit_.picture("Lasered", &pimple, "items/pimple_lasered", {0, 0}, {64, 64}, 0.0f);
        kit_.picture("Pus", &pimple, "items/pimple_pus", {0, 0}, {64, 64}, 0.0f);
        // Where the squeezer works (its picture shows the squeeze) and where the laser stands.
        auto& squeeze = kit_.picture("SqueezePos", &pimple, "tools/pimple_squeezer", {0, 0},
                                     {120, 340}, 1.0f, false);
        // Moves the pivot to a point 30 units below the top edge of the 340 high picture, about
        // 0.91 of its height. The position is set again afterwards so that this point, not the
        // picture's middle, lies on the pimple.
        squeeze.transform().setPivot({0.5f, 1.0f - 30.0f / 340.0f});
        squeeze.transform().setAnchoredPosition({0, 0});
        squeeze.transform().setLocalScale({0.9f, 0.9f, 1});
        auto& laserPos = kit_.place("LaserPos", &pimple, {0, 190}, 180);
        eng::AnimatorController c;
        // Read after pivot, position and scale are final, because the clip's keys are absolute and
        // an earlier value would make the squeezer jump when the clip starts.
        const Vec3 base = squeeze.transform().localPosition();
        // The squeezer dips 8 units by 0.4 s and is back at 0.8 s; between 0.4 and 0.7 s the bump
        // gives way to the squeezed picture and the pus. The tool goes off at 1.15 s, just before
        // the completion event at 1.2 s.
        c.state("Squeeze", eng::ClipBuilder("Squeeze", 1.2f)
                               .position("SqueezePos",
                                         {{0, base}, {0.4f, base + Vec3{0, -8, 0}}, {0.8f, base}})
                               .alpha("Bump", {{0.4f, 1}, {0.7f, 0}})
                               .alpha("Squeezed", {{0.4f, 0}, {0.7f, 1}})
                               .alpha("Pus", {{0.4f, 0}, {0.7f, 1}})
                               .active("SqueezePos", {{0, true}, {1.15f, false}})
                               .event(0.5f, "Pimple_Insect_Sound")
                               .event(1.2f, "OnAnimComplete"));
        auto& anim = pimple.add<eng::Animator>(std::move(c));
        anim.setEnabled(false);
        auto& script = own_(pimple.add<game::PimpleRemove>());
        script._Anim = &anim;
        script.tool_pos = &squeeze;
        script.laser_Tool_pos = &laserPos;
        out.items.push_back(&pimple);
    }
    // The hints hang on the customer rather than on the group, and can reuse the pimples'
    // positions because the group has no offset.
    out.hints = hints("PimpleHint", where, customer_, 90);
    return out;
}

// Puts card, progress, manager and watcher on one object and wires them by reference, each made
// before the ones that point to it. The mode goes to both manager and watcher, and the two must
// agree. The watcher is returned as the handle to the whole set.
game::ScratchDemoUI& CustomerPieces::surface(GameObject& o, const std::string& sprite,
                                             game::ScratchMode mode) {
    auto& card = o.add<game::ScratchCard>();
    card.InputEnabled = false;  // on only while its tool is held
    card.MainCamera = &kit_.camera();
    auto& progress = o.add<game::EraseProgress>();
    progress.Card = &card;
    auto& manager = o.add<game::ScratchCardManager>();
    manager.Card = &card;
    manager.MainCamera = &kit_.camera();
    manager.RenderType = game::ScratchCardRenderType::CanvasRenderer;
    manager.ImageCard = &o;
    manager.ScratchSurfaceSprite = sprite;
    manager.ScratchSurfaceSpriteHasAlpha = true;
    manager.EraseTexture = kBrush;
    manager.Mode = mode;
    auto& watcher = o.add<game::ScratchDemoUI>();
    watcher.Card = &card;
    watcher.CardManager = &manager;
    watcher.EraseProgress = &progress;
    watcher.SelectMode = mode;
    return own_(watcher);
}

// The number of patches is fixed at two because the spray position is chosen per patch. Each patch
// is as large as the customer and stands at {0, 0}, so its smaller touch box has to be shifted to
// the patch's centre.
MaskPatches CustomerPieces::maskPatches() {
    MaskPatches out;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string name = "MaskPatch" + std::to_string(i);
        const Vec2 centre = spot(name);
        auto& patch = kit_.picture(name, customer_, "", {0, 0}, size_, 0.0f, false);
        patch.setTag("FaceMask");
        Kit::box(patch, kit_.placed(customer_, name).vec2("area"), false, centre);
        kit_.picture("Mask", &patch, kit_.placed(&patch, "Mask").text("sprite"), {0, 0}, size_);
        auto& script = own_(patch.add<game::RemoveMaskScript>());
        // The first spray stand lies 230 to the left of its centre, the second 20, both 40 up: a
        // centre of {100, 50} gives {-130, 90} for the first and {80, 90} for the second.
        script.sb_Pos = &kit_.place("SprayPos" + std::to_string(i), customer_,
                                    centre + Vec2{i == 0 ? -230.0f : -20.0f, 40});
        out.scripts.push_back(&script);
        out.patches.push_back(&patch);
    }
    return out;
}

// A drop starts inactive and fully transparent. Its touch box is 20 larger than the picture each
// way, so a 36 by 48 drop gets 56 by 68, and `open` decides whether that box is enabled from the
// start.
GameObject& CustomerPieces::drop(std::string name, const std::string& sprite, Vec2 p, Vec2 size,
                                 bool open) {
    auto& d = item(std::move(name), customer_, sprite, p, size, "WaterDrop",
                   {size.x + 20, size.y + 20}, 0.0f, false);
    d.get<eng::BoxArea>()->setEnabled(open);
    Kit::move(d, "Move", p, 0.5f, p + Vec2{0, 40});
    Kit::fade(d, "Fade", 1.0f, 0.3f, 0.0f);
    own_(d.add<game::WaterClean>());
    return d;
}

// These drops start with their touch box disabled, so other code has to enable it before they can
// be touched.
Objects CustomerPieces::faceDrops(std::size_t count) {
    Objects out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "FaceDrop" + std::to_string(i);
        out.push_back(&drop(name, "items/water_drop_face", spot(name), {36, 48}, false));
    }
    return out;
}

// Unlike the face drops, these have their touch box enabled from the start, and each also carries
// a RevealAgain.
Objects CustomerPieces::hairDrops(std::size_t count) {
    Objects out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "HairDrop" + std::to_string(i);
        auto& d = drop(name, "items/water_drop_hair", spot(name), {48, 64}, true);
        d.add<game::RevealAgain>();
        out.push_back(&d);
    }
    return out;
}

Hinted CustomerPieces::webs(std::size_t count) {
    Hinted out;
    std::vector<Vec2> where;
    for (std::size_t i = 0; i < count; ++i) {
        const Placed p = placed("Web" + std::to_string(i));
        where.push_back(p.at);
        auto& web = item(p.name, customer_, p.sprite, p.at, p.size, "Web", p.size * 0.45f);
        kit_.burst("WebBurst", &web, {0, 0}, "fx/web_bit", 14, 260, 34);
        own_(web.add<game::WebClean>());
        out.items.push_back(&web);
    }
    // The hints exist only after this call, so tying each one to its web takes a second loop. It
    // relies on both lists having `count` entries in the same order.
    out.hints = hints("WebHint", where, customer_, 170);
    for (std::size_t i = 0; i < count; ++i)
        out.hints[i]->add<game::HintOfItem>().item = out.items[i];
    return out;
}

// The pick: the grip's tweezers close and pull, then the item and the grip vanish (the
// item's own object stays on: its script runs the routine that shows the loaded copy).
eng::Animator& CustomerPieces::pickAnimation(GameObject& item, GameObject& grip, float seconds) {
    // The grip's rest position becomes the first key, so the grip must be fully placed before this
    // is called.
    const Vec3 g = grip.transform().localPosition();
    eng::AnimatorController c;
    // With 2.4 seconds the pull reaches its 30 units at 1.2, the sound event comes at 0.96, the
    // item fades from 2.2 to 2.35 and the grip goes off at 2.35. The fixed 0.2 at the end means
    // `seconds` must be larger than that for the keys to stay in range.
    c.state("Pick", eng::ClipBuilder("Pick", seconds)
                        .position("Grip", {{0, g}, {seconds * 0.5f, g + Vec3{0, 30, 0}}})
                        .alpha("", {{seconds - 0.2f, 1}, {seconds - 0.05f, 0}})
                        .active("Grip", {{0, true}, {seconds - 0.05f, false}})
                        .event(seconds * 0.4f, "Sound_Garbage"));
    auto& anim = item.add<eng::Animator>(std::move(c));
    anim.setEnabled(false);
    return anim;
}

// Dividing by the item's scale cancels what the grip inherits, so the tweezers look equally large
// on all items: on one scaled to 1.2 the grip gets 0.6, and 1.2 * 0.6 = 0.72. `itemScale` must not
// be zero.
GameObject& CustomerPieces::grip(GameObject& item, float itemScale) {
    auto& g = kit_.picture("Grip", &item, "tools/tweezers_closed", {0, 0}, {320, 120}, 1.0f, false);
    // The pivot lies 14 units in from the left edge at half height; setting the position
    // afterwards brings that point onto the item's centre.
    g.transform().setPivot({14.0f / 320.0f, 0.5f});
    g.transform().setAnchoredPosition({0, 0});
    g.transform().setLocalScale({0.72f / itemScale, 0.72f / itemScale, 1});
    return g;
}

Hinted CustomerPieces::twigs(std::size_t count) {
    Hinted out;
    std::vector<Vec2> where;
    for (std::size_t i = 0; i < count; ++i) {
        const Placed p = placed("Twig" + std::to_string(i));
        // "scale" is read without asking whether it is there, so each twig's layout entry needs
        // it, while "turn" may be left out.
        const float scale = p.entry.number("scale");
        where.push_back(p.at);
        auto& twig = item(p.name, customer_, p.sprite, p.at, p.size, "Untagged", p.size * 0.6f);
        twig.transform().setLocalScale({scale, scale, 1});
        const bool turned = p.entry.has("turn");
        const float turn = turned ? p.entry.number("turn") : 0.0f;
        if (turned) twig.transform().setLocalRotationZ(-turn);
        auto& g = grip(twig, scale);
        // The opposite turn cancels the twig's, so the tweezers stay level: with a turn of 30 the
        // twig stands at -30 and the grip at -30 + 30 = 0. The pull in the pick clip still follows
        // the twig's own turned and scaled axes.
        if (turned) g.transform().setLocalRotationZ(turn);
        auto& script = own_(twig.add<game::Twing_Leaf_Remove>());
        script.twizzer_Pos = &g;
        script._Anim = &pickAnimation(twig, g, 2.4f);
        out.items.push_back(&twig);
    }
    out.hints = hints("TwigHint", where, customer_, 150);
    return out;
}

// Flakes are placed by "at" directly in the panel's coordinates, without onCustomer. Their hints
// get the panel as parent for the same reason and move with it.
Hinted CustomerPieces::flakes(GameObject& panel, std::size_t count) {
    Hinted out;
    std::vector<Vec2> hintAt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "Flake" + std::to_string(i);
        const LayoutEntry placed = kit_.placed(&panel, name);
        const Vec2 at = placed.vec2("at"), size = placed.vec2("size");
        auto& flake = item(name, &panel, placed.text("sprite"), at, size, "Untagged", size * 0.8f);
        hintAt.push_back(at);
        auto& g = grip(flake, 1.0f);
        auto& script = own_(flake.add<game::Twing_Leaf_Remove>());
        script.twizzer_Pos = &g;
        script._Anim = &pickAnimation(flake, g, 2.9f);
        out.items.push_back(&flake);
    }
    out.hints = hints("FlakeHint", hintAt, &panel, 120);
    return out;
}

// The targets start transparent but with their touch box in place, 20 larger than the picture each
// way. `prefix` names both the layout entries and the hints. The stand is a child of its target,
// so `standAbove` is measured from the target's centre and the stand follows it.
Hinted CustomerPieces::dispenserTargets(const std::string& prefix, std::size_t count,
                                        const std::string& tag, float standAbove) {
    Hinted out;
    std::vector<Vec2> where;
    for (std::size_t i = 0; i < count; ++i) {
        const Placed p = placed(prefix + std::to_string(i));
        where.push_back(p.at);
        auto& d = item(p.name, customer_, p.sprite, p.at, p.size, tag, p.size + Vec2{20, 20}, 0.0f);
        auto& pos = own_(d.add<game::Shampoo_Bottel_Pos>());
        pos.sb_Pos = &kit_.place("Stand", &d, {0, standAbove});
        out.items.push_back(&d);
    }
    out.hints = hints(prefix + "Hint", where, customer_, 100);
    return out;
}

// The touch box is a fixed 70 by 70 and doesn't follow the size that the layout gives the picture.
Objects CustomerPieces::lice(std::size_t count) {
    Objects out;
    for (std::size_t i = 0; i < count; ++i) {
        const Placed p = placed("Louse" + std::to_string(i));
        auto& louse = item(p.name, customer_, p.sprite, p.at, p.size, "Lice", {70, 70});
        louse.transform().setLocalScale({0.7f, 0.7f, 1});
        out.push_back(&louse);
    }
    return out;
}

// The layout entry is looked up under the lather but its spot is in the customer's coordinates, so
// the lather must line up with the customer. The name has been moved into `p` and is read from
// there.
GameObject& CustomerPieces::foam(std::string name, GameObject& lather, Vec2 area) {
    const Placed p = placed(std::move(name), &lather);
    return item(p.name, &lather, p.sprite, p.at, p.size, "Foam", area, 0.0f);
}

// Adds the hand's path and events to the clip the caller passes in, then makes that clip the
// group's single state. The path is in the customer's coordinates, so the group must line up with
// the customer.
CustomerPieces::Rubbing CustomerPieces::rubbingHand(GameObject& group, eng::ClipBuilder& clip,
                                                    const std::string& state, Strokes strokes) {
    auto& hand =
        kit_.picture("Hand", &group, "ui/hand_rub", onCustomer(450, 260), {240, 260}, 1.0f, false);
    std::vector<eng::Keyframe> path;
    // Seventeen keys half a second apart end at 16 * 0.5 = 8 s, the moment of the AnimComplete
    // event, so a change to one needs the other. Even keys lie left and odd ones right, while the
    // height cycles through the rows: with 4 rows, key 5 comes at 2.5 s on the right at 200 + 1 *
    // step. `strokes.rows` must not be zero.
    for (int k = 0; k <= 16; ++k) {
        const float x = k % 2 ? strokes.right : strokes.left,
                    y = 200.0f + strokes.step * static_cast<float>(k % strokes.rows);
        const Vec2 q = onCustomer(x, y);
        path.push_back({0.5f * static_cast<float>(k), {q.x, q.y, 0}});
    }
    clip.position("Hand", path)
        .event(0.5f, "Shampoo_Sound")
        .event(3.0f, "Shampoo_Sound")
        .event(5.5f, "Shampoo_Sound")
        .event(8.0f, "AnimComplete");
    eng::AnimatorController c;
    c.state(state, clip);
    auto& anim = group.add<eng::Animator>(std::move(c));
    anim.setEnabled(false);
    auto& done = own_(group.add<game::HandAnimComplete>());
    done.shampoo_Layer_Anim = &anim;
    return {hand, anim};
}

// Turns a one-off burst into a steady fall: the bursts are cleared, and looping with a rate of 30
// per second takes their place.
eng::ParticleSystem& CustomerPieces::fallingHair(GameObject& o, Vec2 at,
                                                 const std::string& sprite) {
    auto& fall = kit_.burst("FallingHair", &o, at, sprite, 0, 120, 30);
    fall.looping = true;
    fall.bursts.clear();
    fall.rateOverTime = 30;
    fall.gravity = {0, -600};
    fall.shapeRadius = 120;
    return fall;
}

eng::Animator& CustomerPieces::antiliceLather() {
    auto& antilice = kit_.node("AntiliceLather", customer_, {0, 0}, {10, 10});
    eng::AnimatorController s;
    // The clip has no tracks or events, so playing it changes nothing in the picture; it just
    // lasts 8 s, as long as the rubbing hand's path.
    s.state("Work", eng::ClipBuilder("Work", 8.0f));
    auto& sa = antilice.add<eng::Animator>(std::move(s));
    sa.setEnabled(false);
    return sa;
}

}  // namespace scenes
