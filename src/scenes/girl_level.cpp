#include "scenes/girl_level.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/makeover/girl_item_selection.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/input_pointer_source.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_images.h"
#include "game/shell/long_lived.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/hair/hair_particle.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/girl/customer3_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/skip/task_skip.h"
#include "scenes/girl_level_check.h"
#include "scenes/level_pieces.h"
#include "scenes/scene_kit.h"

namespace scenes {

// --- her face and her dandruff button

void GirlFace::Start() {
    if (auto* m = gcm.get()) lastTask_ = static_cast<int>(m->select_Task);
}

void GirlFace::Update() {
    auto* m = gcm.get();
    auto* e = eyes.get();
    auto* l = lips.get();
    if (!m || !e || !l) return;
    const double now = eng::ticksToSeconds(world().time().now());
    const int task = static_cast<int>(m->select_Task);
    if (task != lastTask_) {
        lastTask_ = task;
        happyUntil_ = now + happySeconds;
    }
    bool squeezing = false;
    if (m->select_Task == game::Girl_Cleaning_Task::Pimple_Exit)
        for (const auto& p : m->_pimple_Remover.removeable_Items)
            if (const auto* a = p ? p->get<eng::Animator>() : nullptr; a && a->enabled())
                if (p->childCount() > 5 && p->child(5)->activeSelf()) squeezing = true;
    const bool relaxing = m->hand_Anim && m->hand_Anim->activeInHierarchy();
    if (now < happyUntil_) {
        e->sprite = "girl/eyes_happy";
        l->sprite = "girl/lips_smile";
    } else if (squeezing) {
        e->sprite = "girl/eyes_wince";
        l->sprite = "girl/lips_wince";
    } else {
        e->sprite = relaxing ? "girl/eyes_closed" : "girl/eyes_neutral";
        l->sprite = "girl/lips_neutral";
    }
}

void GirlFace::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
    check.require("eyes", eyes);
    check.require("lips", lips);
}

void GirlDandruffButton::OnEnable() {
    if (started_) return;
    if (auto* m = gcm.get()) {
        started_ = true;
        m->HandAnim();
    }
}

void GirlDandruffButton::Update() {
    auto* m = gcm.get();
    if (!m || !m->dandruff_Panel) return;
    if (m->dandruff_Panel->activeInHierarchy())
        panelSeen_ = true;
    else if (panelSeen_)
        gameObject().SetActive(false);
}

void GirlDandruffButton::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
}

GirlLevel customer2() {
    return {"Customer2", false, "girl/body"};
}
GirlLevel customer3() {
    return {"Customer3", true, "girl/body_alt"};
}

namespace {

using eng::Ref;
using game::Girl_Customer_Manager;
using game::MyDragScript;
using Objects = std::vector<Ref<GameObject>>;

// Where things sit on the 1920x1080 screen (anchored positions, centre origin, y up).
constexpr Vec2 kCustomerAt{0, -40};
constexpr Vec2 kCustomerSize{900, 1000};
constexpr Vec2 kPanelIn{740, 0};
constexpr Vec2 kPanelOut{1320, 0};
constexpr std::array<Vec2, 3> kSlots{{{0, 300}, {0, 0}, {0, -310}}};
constexpr Vec2 kBinIn{-560, -370};
constexpr Vec2 kBinOut{-560, -820};
constexpr Vec2 kOffLeft{-1200, 0};
constexpr const char* kBrush = "scratch/brush";

ToolPiece tweezersPiece(std::string name) {
    return {std::move(name), "Twizzer", "", {320, 120}, {14, 60}, 0.72f, {60, 60}};
}
const ToolPiece kWebCleaner{"WebCleaner", "Untagged", "tools/web_cleaner", {220, 380},
                            {110, 95},    0.7f,       {120, 120}};
const ToolPiece kShampoo{
    "Shampoo_Bottel", "Untagged", "tools/shampoo_bottle", {200, 340}, {150, 30}, 0.7f, {50, 50}};
const ToolPiece kAntilice{
    "AntiLice_Bottel", "Untagged", "tools/antilice_bottle", {200, 340}, {150, 30}, 0.7f, {50, 50}};
const ToolPiece kShower{"Shower",   "Untagged", "tools/shower", {300, 300},
                        {110, 280}, 0.75f,      {300, 220}};
const ToolPiece kTowel{"Towel",    "Untagged", "tools/towel", {300, 240},
                       {150, 120}, 0.7f,       {240, 180}};
const ToolPiece kDryer{"Hair_Dryer", "Untagged", "tools/hair_dryer", {340, 300},
                       {20, 120},    0.65f,      {180, 160}};
const ToolPiece kComb{"Comb", "Untagged", "tools/comb", {320, 140}, {160, 100}, 0.75f, {260, 60}};
const ToolPiece kSqueezer{"PimpleRemover", "PimpleRemover", "", {120, 340}, {60, 30}, 0.7f,
                          {40, 40}};
const ToolPiece kLaser{"Laser", "Laser", "", {100, 340}, {50, 10}, 0.7f, {40, 40}};
const ToolPiece kCotton{"Cotton", "Cotton", "tools/cotton_pad", {160, 160},
                        {80, 80}, 0.8f,     {110, 110}};
const ToolPiece kSpray{"Spray", "Untagged", "tools/spray_bottle", {220, 340}, {206, 52},
                       0.7f,    {60, 60}};
const ToolPiece kScissors{"Scissor", "Untagged", "tools/scissors_open", {320, 200}, {80, 100},
                          0.7f,      {110, 80}};
const ToolPiece kStraightener{
    "Straightner", "Untagged", "tools/straightener", {160, 380}, {80, 115}, 0.7f, {120, 120}};
const ToolPiece kCurler{"Curler",  "Untagged", "tools/curler", {140, 380},
                        {64, 120}, 0.7f,       {120, 120}};
const ToolPiece kMaskBrush{"Brush", "Untagged", "tools/mask_brush", {120, 360}, {60, 14},
                           0.7f,    {90, 90}};

struct Spot {
    float x, y;  // character coordinates
};
constexpr std::array<Spot, 7> kTwigSpots{
    {{300, 200}, {430, 160}, {590, 190}, {690, 560}, {212, 470}, {500, 250}, {250, 800}}};
constexpr std::array<float, 7> kTwigTurn{{-20, 10, 30, 70, -60, 0, 15}};
constexpr std::array<Vec2, 7> kTwigSizes{
    {{200, 120}, {160, 160}, {170, 160}, {140, 160}, {200, 140}, {180, 90}, {170, 150}}};
constexpr std::array<Spot, 2> kWebSpots{{{640, 330}, {250, 640}}};
constexpr std::array<Vec2, 2> kWebSizes{{{240 * 0.8f, 240 * 0.8f}, {220 * 0.85f, 220 * 0.85f}}};
constexpr std::array<Spot, 8> kDropSpots{{{320, 220},
                                          {390, 175},
                                          {460, 160},
                                          {530, 175},
                                          {600, 225},
                                          {250, 330},
                                          {650, 330},
                                          {450, 250}}};
constexpr std::array<Spot, 3> kLiceSpots{{{330, 260}, {470, 200}, {600, 700}}};
constexpr std::array<Spot, 10> kHairDropSpots{{{300, 250},
                                               {360, 190},
                                               {430, 160},
                                               {510, 170},
                                               {580, 210},
                                               {620, 290},
                                               {215, 600},
                                               {400, 260},
                                               {500, 250},
                                               {685, 620}}};
constexpr std::array<Spot, 5> kFaceDropSpots{
    {{330, 520}, {570, 520}, {450, 345}, {450, 690}, {560, 620}}};
constexpr std::array<Spot, 8> kPimpleSpots{{{450, 350},
                                            {450, 425},
                                            {300, 492},
                                            {350, 540},
                                            {400, 530},
                                            {600, 492},
                                            {550, 540},
                                            {500, 530}}};
// Foam blobs over her long hair (the foamy hair picture is one more layer).
constexpr std::array<Spot, 14> kFoamSpots{{{260, 180},
                                           {360, 130},
                                           {470, 120},
                                           {580, 150},
                                           {670, 230},
                                           {220, 320},
                                           {700, 360},
                                           {200, 480},
                                           {720, 500},
                                           {200, 640},
                                           {720, 660},
                                           {230, 800},
                                           {690, 800},
                                           {450, 230}}};
constexpr std::array<Vec2, 7> kFlakeSpots{
    {{-250, 130}, {-110, 210}, {50, 160}, {210, 190}, {-190, -10}, {60, 30}, {230, -30}}};
constexpr std::array<Vec2, 3> kFlakeSizes{{{90, 75}, {84, 84}, {90, 66}}};

Vec2 add(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec3 add3(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec2 at(Spot s) {
    return onCustomer(s.x, s.y);
}
ToolPiece withDrag(ToolPiece s) {
    s.dragEnabled = true;
    return s;
}

class GirlBuilder {
  public:
    GirlBuilder(eng::World& w, const GirlLevel& level) : w_(w), level_(level), kit_(w) {}

    void build() {
        game::addLongLivedObjects(w_);
        game::connectScratchInput(w_);
        w_.system<game::ScratchImages>().add(kBrush, game::AlphaImage::filled(56, 56, 255));

        auto& gcmObj = w_.createObject("Girl_Customer_Manager");
        gcm_ = &gcmObj.add<Girl_Customer_Manager>();
        gcmObj.add<GirlLevelCheck>().gcm = gcm_;
        if (level_.marker)
            gcm_->C3M = &w_.createObject("Customer3_Manager").add<game::Customer3_Manager>();
        gcm_->select_Task = level_.marker ? game::Girl_Cleaning_Task::Pimple_Exit
                                          : game::Girl_Cleaning_Task::Twing_Leaf_Clean;

        kit_.picture("Background", nullptr, "ui/salon_background", {0, 0}, {1920, 1080});
        makeover();
        customer_ = &kit_.node("Customer", nullptr, kCustomerAt, kCustomerSize);
        buildCustomer();
        dandruffButton();
        dandruffPanel();
        toolTable();
        floatingTools();
        loaded_ = &kit_.node("Loaded", nullptr, {0, 0}, {1920, 1080});
        loadedCopies();
        bins();
        tapArea();
        progressBar();
        skipButton();
        nextButton();
        bursts();
        wireTools();
        firstTask();
        eng::layoutCanvases(w_, w_.system<eng::InputSystem>().screenSize());
    }

  private:
    // --- the customer --------------------------------------------------------------------

    GameObject& layer(std::string name, const std::string& sprite, float alpha = 1.0f,
                      bool active = true, GameObject* parent = nullptr) {
        return kit_.picture(std::move(name), parent ? parent : customer_, sprite, {0, 0},
                            kCustomerSize, alpha, active);
    }

    GameObject& item(std::string name, GameObject* parent, const std::string& sprite, Vec2 pos,
                     Vec2 size, std::string tag, Vec2 area, float alpha = 1.0f,
                     bool active = true) {
        auto& o = kit_.picture(std::move(name), parent, sprite, pos, size, alpha, active);
        o.setTag(std::move(tag));
        Kit::box(o, area);
        return o;
    }

    Objects hints(const std::string& prefix, const std::vector<Vec2>& where, GameObject* parent,
                  float size = 130) {
        Objects out;
        for (std::size_t i = 0; i < where.size(); ++i)
            out.push_back(&kit_.hint(prefix + std::to_string(i), parent, where[i], size));
        return out;
    }

    void buildCustomer() {
        eng::AnimatorController zoom;
        const Vec3 near{1.6f, 1.6f, 1}, far{1, 1, 1};
        const Vec3 nearAt{kCustomerAt.x, kCustomerAt.y - 90, 0},
            farAt{kCustomerAt.x, kCustomerAt.y, 0};
        zoom.state("Idle", eng::ClipBuilder("Idle", 0));
        zoom.state("ZoomIn", eng::ClipBuilder("ZoomIn", 0.6f)
                                 .scale("", {{0, far}, {0.6f, near}})
                                 .position("", {{0, farAt}, {0.6f, nearAt}}));
        zoom.state("ZoomOut", eng::ClipBuilder("ZoomOut", 0.6f)
                                  .scale("", {{0, near}, {0.6f, far}})
                                  .position("", {{0, nearAt}, {0.6f, farAt}}));
        zoom.transitionFromAny("ZoomIn").onTrigger("ZoomIn");
        zoom.transitionFromAny("ZoomOut").onTrigger("ZoomOut");
        auto& zoomAnim = customer_->add<eng::Animator>(std::move(zoom));
        zoomAnim.setEnabled(false);
        gcm_->zoom_Anim = &zoomAnim;

        layer("Body", level_.body);
        layer("Head", "girl/head");
        pimples();
        faceMask();
        auto& face = customer_->add<GirlFace>();
        face.gcm = gcm_;
        face.eyes = layer("Eyes", "girl/eyes_neutral").get<eng::Picture>();
        face.lips = layer("Lips", "girl/lips_neutral").get<eng::Picture>();
        maskPatches();
        faceDrops();
        hair();
        webs();
        twigs();
        shampooDrops();
        antiliceDrops();
        lather();
        lice();
        hairDrops();
    }

    void pimples() {
        auto& group = kit_.node("Pimples", customer_, {0, 0}, kCustomerSize);
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kPimpleSpots.size(); ++i) {
            const Vec2 p = at(kPimpleSpots[i]);
            where.push_back(p);
            auto& pimple = kit_.node("Pimple" + std::to_string(i), &group, p, {64, 64});
            pimple.transform().setLocalScale({0.8f, 0.8f, 1});
            Kit::box(pimple, {60, 60});
            kit_.picture("Bump", &pimple, "items/pimple_bump", {0, 0}, {64, 64});
            kit_.picture("Squeezed", &pimple, "items/pimple_squeezed", {0, 0}, {64, 64}, 0.0f);
            kit_.picture("Cleaned", &pimple, "items/pimple_cleaned", {0, 0}, {64, 64}, 0.0f);
            kit_.picture("Lasered", &pimple, "items/pimple_lasered", {0, 0}, {64, 64}, 0.0f);
            kit_.picture("Pus", &pimple, "items/pimple_pus", {0, 0}, {64, 64}, 0.0f);
            auto& squeeze = kit_.picture("SqueezePos", &pimple, "tools/pimple_squeezer", {0, 0},
                                         {120, 340}, 1.0f, false);
            squeeze.transform().setPivot({0.5f, 1.0f - 30.0f / 340.0f});
            squeeze.transform().setAnchoredPosition({0, 0});
            squeeze.transform().setLocalScale({0.9f, 0.9f, 1});
            auto& laserPos = kit_.place("LaserPos", &pimple, {0, 190}, 180);
            eng::AnimatorController c;
            const Vec3 base = squeeze.transform().localPosition();
            c.state("Squeeze",
                    eng::ClipBuilder("Squeeze", 1.2f)
                        .position("SqueezePos",
                                  {{0, base}, {0.4f, add3(base, {0, -8, 0})}, {0.8f, base}})
                        .alpha("Bump", {{0.4f, 1}, {0.7f, 0}})
                        .alpha("Squeezed", {{0.4f, 0}, {0.7f, 1}})
                        .alpha("Pus", {{0.4f, 0}, {0.7f, 1}})
                        .active("SqueezePos", {{0, true}, {1.15f, false}})
                        .event(0.5f, "Pimple_Insect_Sound")
                        .event(1.2f, "OnAnimComplete"));
            auto& anim = pimple.add<eng::Animator>(std::move(c));
            anim.setEnabled(false);
            auto& script = pimple.add<game::PimpleRemove>();
            script.gcm = gcm_;
            script._Anim = &anim;
            script.tool_pos = &squeeze;
            script.laser_Tool_pos = &laserPos;
            gcm_->_pimple_Remover.removeable_Items.push_back(&pimple);
        }
        gcm_->_pimple_Remover.indicator = hints("PimpleHint", where, customer_, 90);
    }

    // A scratch surface carried by a full-size layer of the customer.
    game::ScratchDemoUI& surface(GameObject& o, const std::string& sprite, game::ScratchMode mode) {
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
        watcher.gcm = gcm_;
        watcher.GIS = gis_;
        return watcher;
    }

    // The green mask the brush paints on (shown when the mask task starts).
    void faceMask() {
        auto& mask = layer("GreenMask", "girl/face_mask", 1.0f, false);
        maskWatcher_ = &surface(mask, "girl/face_mask", game::ScratchMode::Restore);
        gcm_->green_ScratchCard = &mask;
    }

    void maskPatches() {
        const std::array<const char*, 2> sprites{"girl/mask_left", "girl/mask_right"};
        const std::array<Vec2, 2> centres{{onCustomer(347, 486), onCustomer(553, 486)}};
        for (int i = 0; i < 2; ++i) {
            auto& patch = kit_.picture("MaskPatch" + std::to_string(i), customer_, "", {0, 0},
                                       kCustomerSize, 0.0f, false);
            patch.setTag("FaceMask");
            Kit::box(patch, {200, 400}, false, centres[static_cast<std::size_t>(i)]);
            kit_.picture("Mask", &patch, sprites[static_cast<std::size_t>(i)], {0, 0},
                         kCustomerSize);
            auto& script = patch.add<game::RemoveMaskScript>();
            script.gcm = gcm_;
            script.sb_Pos = &kit_.place(
                "SprayPos" + std::to_string(i), customer_,
                add(centres[static_cast<std::size_t>(i)], {i == 0 ? -230.0f : -20.0f, 40}));
            masks_.push_back(&script);
            gcm_->_spray.removeable_Items.push_back(&patch);
        }
    }

    GameObject& drop(std::string name, const std::string& sprite, Vec2 p, Vec2 size, bool open) {
        auto& d = item(std::move(name), customer_, sprite, p, size, "WaterDrop",
                       {size.x + 20, size.y + 20}, 0.0f, false);
        d.get<eng::BoxArea>()->setEnabled(open);
        Kit::move(d, "Move", p, 0.5f, add(p, {0, 40}));
        Kit::fade(d, "Fade", 1.0f, 0.3f, 0.0f);
        d.add<game::WaterClean>().gcm = gcm_;
        return d;
    }

    void faceDrops() {
        for (std::size_t i = 0; i < kFaceDropSpots.size(); ++i)
            gcm_->water_Drop.push_back(&drop("FaceDrop" + std::to_string(i),
                                             "items/water_drop_face", at(kFaceDropSpots[i]),
                                             {36, 48}, false));
    }

    void hairDrops() {
        for (std::size_t i = 0; i < kHairDropSpots.size(); ++i) {
            auto& d = drop("HairDrop" + std::to_string(i), "items/water_drop_hair",
                           at(kHairDropSpots[i]), {48, 64}, true);
            d.add<RevealAgain>();
            gcm_->_towel.removeable_Items.push_back(&d);
        }
    }

    // Her hair, bottom to top: the cut (unstyled) hair with the dried and the styled pictures
    // over it, the wet look, the rough hair the scissors cut away, the dust layer.
    void hair() {
        auto& cut = layer("HairCut", "girl/hair_cut");
        cut.setTag("Hair");
        Kit::box(cut, {480, 600}, false, onCustomer(450, 420));
        auto& style = cut.add<game::Hair_Style>();
        style.gcm = gcm_;
        style.GIS = gis_;
        gcm_->after_Dry_Hair =
            layer("HairDried", "girl/hair_dried", 0.0f, true, &cut).get<eng::Picture>();
        gcm_->hair_Style.push_back(
            layer("HairStraight", "girl/hair_straight", 0.0f, true, &cut).get<eng::Picture>());
        gcm_->hair_Style.push_back(
            layer("HairCurly", "girl/hair_curly", 0.0f, true, &cut).get<eng::Picture>());

        // The wet hair the dryer works on; the shower reaches it after the lice.
        auto& wet = layer("HairWet", "girl/hair_wet", 0.0f);
        wet.setTag("Hair");
        Kit::box(wet, {480, 600}, false, onCustomer(450, 420));
        kit_.picture("DryerAir", &wet, "tools/dryer_air", onCustomer(450, 300), {200, 160}, 0.8f,
                     false);
        wet.add<game::HairDryScript>().gcm = gcm_;
        gcm_->_hair_Dry.removeable_Items = {&wet};
        gcm_->hair.push_back(wet.get<eng::Picture>());

        auto& rough = layer("Rough_Hair", "girl/hair_rough");
        const Vec2 c = onCustomer(450, 500);
        rough
            .add<eng::PolygonArea>(std::vector<Vec2>{add(c, {-300, -460}), add(c, {300, -460}),
                                                     add(c, {300, 440}), add(c, {-300, 440})})
            .setEnabled(false);
        auto& snips = kit_.burst("FallingHair", &rough, c, "items/hair_snip", 0, 120, 30);
        snips.looping = true;
        snips.bursts.clear();
        snips.rateOverTime = 30;
        snips.gravity = {0, -600};
        snips.shapeRadius = 120;
        rough.add<game::HairParticle>()._hair.hair_P = &snips;
        scissorsWatcher_ = &surface(rough, "girl/hair_rough", game::ScratchMode::Erase);
        gcm_->_scissor.removeable_Items.push_back(&rough);

        auto& dust = layer("DustLayer", "girl/hair_dirty_dusty");
        dust.setTag("Dust");
        const Vec2 d = onCustomer(450, 420);
        Kit::box(dust, {520, 640}, false, d);
        dust.add<eng::PolygonArea>(std::vector<Vec2>{add(d, {-260, -320}), add(d, {260, -320}),
                                                     add(d, {260, 320}), add(d, {-260, 320})})
            .setEnabled(false);
        dust.add<game::DustClean>().gcm = gcm_;
        gcm_->dust_layer = &dust;
    }

    void webs() {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kWebSpots.size(); ++i) {
            const Vec2 p = at(kWebSpots[i]);
            where.push_back(p);
            auto& web =
                item("Web" + std::to_string(i), customer_, "items/web_" + std::to_string(i + 1), p,
                     kWebSizes[i], "Web", {kWebSizes[i].x * 0.45f, kWebSizes[i].y * 0.45f});
            kit_.burst("WebBurst", &web, {0, 0}, "fx/web_bit", 14, 260, 34);
            web.add<game::WebClean>().gcm = gcm_;
            gcm_->web_Cleaner.removeable_Items.push_back(&web);
        }
        gcm_->web_Cleaner.indicator = hints("WebHint", where, customer_, 170);
        for (std::size_t i = 0; i < kWebSpots.size(); ++i)
            gcm_->web_Cleaner.indicator[i]->add<HintOfItem>().item =
                gcm_->web_Cleaner.removeable_Items[i];
    }

    eng::Animator& pickAnimation(GameObject& item, GameObject& grip, float seconds) {
        const Vec3 g = grip.transform().localPosition();
        eng::AnimatorController c;
        c.state("Pick", eng::ClipBuilder("Pick", seconds)
                            .position("Grip", {{0, g}, {seconds * 0.5f, add3(g, {0, 30, 0})}})
                            .alpha("", {{seconds - 0.2f, 1}, {seconds - 0.05f, 0}})
                            .active("Grip", {{0, true}, {seconds - 0.05f, false}})
                            .event(seconds * 0.4f, "Sound_Garbage"));
        auto& anim = item.add<eng::Animator>(std::move(c));
        anim.setEnabled(false);
        return anim;
    }

    GameObject& grip(GameObject& item, float itemScale) {
        auto& g =
            kit_.picture("Grip", &item, "tools/tweezers_closed", {0, 0}, {320, 120}, 1.0f, false);
        g.transform().setPivot({14.0f / 320.0f, 0.5f});
        g.transform().setAnchoredPosition({0, 0});
        g.transform().setLocalScale({0.72f / itemScale, 0.72f / itemScale, 1});
        return g;
    }

    void twigs() {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kTwigSpots.size(); ++i) {
            const Vec2 p = at(kTwigSpots[i]);
            where.push_back(p);
            auto& twig = item("Twig" + std::to_string(i), customer_,
                              "items/twig_" + std::to_string(i + 1), p, kTwigSizes[i], "Untagged",
                              {kTwigSizes[i].x * 0.6f, kTwigSizes[i].y * 0.6f});
            twig.transform().setLocalScale({0.8f, 0.8f, 1});
            twig.transform().setLocalRotationZ(-kTwigTurn[i]);
            auto& g = grip(twig, 0.8f);
            g.transform().setLocalRotationZ(kTwigTurn[i]);
            auto& script = twig.add<game::Twing_Leaf_Remove>();
            script.gcm = gcm_;
            script.twizzer_Pos = &g;
            script._Anim = &pickAnimation(twig, g, 2.4f);
            gcm_->_twizzer.removeable_Items.push_back(&twig);
        }
        gcm_->twizzer_Objects = gcm_->_twizzer.removeable_Items;
        gcm_->_twizzer.indicator = hints("TwigHint", where, customer_, 150);
    }

    void dispenserTargets(const std::string& prefix, const std::string& sprite,
                          game::Girl_Tool_Items& rec) {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kDropSpots.size(); ++i) {
            const Vec2 p = at(kDropSpots[i]);
            where.push_back(p);
            auto& d = item(prefix + std::to_string(i), customer_, sprite, p, {80, 60},
                           "ShampooDrop", {100, 80}, 0.0f);
            d.add<game::Shampoo_Bottel_Pos>().sb_Pos = &kit_.place("Stand", &d, {0, 130});
            rec.removeable_Items.push_back(&d);
        }
        rec.indicator = hints(prefix + "Hint", where, customer_, 100);
    }

    void shampooDrops() { dispenserTargets("ShampooDrop", "items/shampoo_drop", gcm_->_shampoo); }
    void antiliceDrops() {
        dispenserTargets("AntiliceDrop", "items/antilice_drop", gcm_->_antilice_Shampoo);
    }

    // The lather: the foamy hair and the foam blobs the rubbing hand works up, one animation;
    // every one of them is a layer the shower washes away.
    void lather() {
        auto& group = kit_.node("Lather", customer_, {0, 0}, kCustomerSize);
        auto clip = eng::ClipBuilder("HandAnimForFoam", 8.0f);
        auto wash = [&](GameObject& o) {
            o.add<game::WashHair>().gcm = gcm_;
            gcm_->_shower.removeable_Items.push_back(&o);
        };
        auto& foamy = item("FoamyHair", &group, "girl/hair_foamy", {0, 0}, kCustomerSize, "Foam",
                           {480, 600}, 0.0f);
        foamy.get<eng::BoxArea>()->setOffset(onCustomer(450, 420));
        wash(foamy);
        clip.alpha("FoamyHair", {{0.5f, 0}, {4.0f, 1}});
        const std::array<const char*, 4> foam{"items/foam_1", "items/foam_2", "items/foam_3",
                                              "items/foam_4"};
        const std::array<Vec2, 4> foamSize{{{120, 100}, {90, 80}, {100, 70}, {70, 70}}};
        for (std::size_t i = 0; i < kFoamSpots.size(); ++i) {
            const std::string name = "Foam" + std::to_string(i);
            auto& blob = item(name, &group, foam[i % 4], at(kFoamSpots[i]), foamSize[i % 4], "Foam",
                              {70, 60}, 0.0f);
            wash(blob);
            const float t = 0.5f + 6.5f * static_cast<float>(i) / kFoamSpots.size();
            clip.alpha(name, {{t, 0}, {t + 1.0f, 1}});
        }
        auto& hand = kit_.picture("Hand", &group, "ui/hand_rub", onCustomer(450, 260), {240, 260},
                                  1.0f, false);
        gcm_->hand_Anim = &hand;
        std::vector<eng::Keyframe> path;
        for (int k = 0; k <= 16; ++k) {
            const float x = k % 2 ? 600.0f : 300.0f, y = 200.0f + 60.0f * static_cast<float>(k % 4);
            const Vec2 q = onCustomer(x, y);
            path.push_back({0.5f * static_cast<float>(k), {q.x, q.y, 0}});
        }
        clip.position("Hand", path)
            .event(0.5f, "Shampoo_Sound")
            .event(3.0f, "Shampoo_Sound")
            .event(5.5f, "Shampoo_Sound")
            .event(8.0f, "AnimComplete");
        eng::AnimatorController c;
        c.state("HandAnimForFoam", clip);
        auto& anim = group.add<eng::Animator>(std::move(c));
        anim.setEnabled(false);
        auto& done = group.add<game::HandAnimComplete>();
        done.gcm = gcm_;
        done.shampoo_Layer_Anim = &anim;
        gcm_->shampooAnim = &anim;
        lather_ = &anim;

        auto& antilice = kit_.node("AntiliceLather", customer_, {0, 0}, {10, 10});
        eng::AnimatorController s;
        s.state("Work", eng::ClipBuilder("Work", 8.0f));
        auto& sa = antilice.add<eng::Animator>(std::move(s));
        sa.setEnabled(false);
        antiliceAnim_ = &sa;
    }

    void lice() {
        for (std::size_t i = 0; i < kLiceSpots.size(); ++i) {
            auto& louse = item("Louse" + std::to_string(i), customer_,
                               i % 2 ? "items/louse_2" : "items/louse_1", at(kLiceSpots[i]),
                               {80, 80}, "Lice", {70, 70});
            louse.transform().setLocalScale({0.7f, 0.7f, 1});
            louse.get<eng::BoxArea>()->setEnabled(false);
            gcm_->lices.push_back(&louse);
        }
    }

    // --- dandruff ------------------------------------------------------------------------

    void dandruffButton() {
        auto& button = kit_.touchable("DandruffButton", nullptr, "ui/dandruff_button", {360, 380},
                                      {200, 200}, false);
        button.transform().setLocalScale({0.8f, 0.8f, 1});
        auto& b = button.add<eng::Button>();
        b.onClick.AddListener(*gcm_, [gcm = gcm_] { gcm->OnClickDandruff(); });
        button.add<GirlDandruffButton>().gcm = gcm_;
        auto& ind = kit_.picture("DandruffInd", &button, "ui/hand_point", {40, -110}, {200, 240});
        gcm_->dandruff_Ind = &ind;
        gcm_->hand_Sprite = {"ui/hand_point", "ui/hand_press"};
    }

    void dandruffPanel() {
        auto& panel = kit_.picture("DandruffPanel", nullptr, "girl/closeup/dandruff_panel",
                                   {-40, 20}, {860, 760}, 1.0f, false);
        Kit::scaleTo(panel, "Scale", {1, 1, 1}, 0.4f, Vec3{0.1f, 0.1f, 1});
        gcm_->dandruff_Panel = &panel;
        panel_ = &panel;
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kFlakeSpots.size(); ++i) {
            const Vec2 size = kFlakeSizes[i % 3];
            auto& flake = item("Flake" + std::to_string(i), &panel,
                               "items/dandruff_" + std::to_string(i % 3 + 1), kFlakeSpots[i], size,
                               "Untagged", {size.x * 0.8f, size.y * 0.8f});
            where.push_back(kFlakeSpots[i]);
            auto& g = grip(flake, 1.0f);
            auto& script = flake.add<game::Twing_Leaf_Remove>();
            script.gcm = gcm_;
            script.twizzer_Pos = &g;
            script._Anim = &pickAnimation(flake, g, 2.9f);
            gcm_->dandruff_Remove.removeable_Items.push_back(&flake);
        }
        gcm_->dandruff_Remove.indicator = hints("FlakeHint", where, &panel, 120);
        gcm_->dandruff_Remove.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(true);
        gcm_->dandruff_Remove.indicator[0]->SetActive(true);
        auto& tweezers = kit_.tool(tweezersPiece("Dandruff_Twizzer"), panel, {300, -270});
        kit_.picture("Tweezers", &tweezers, "tools/tweezers_open", {0, 0}, {320, 120});
        Kit::box(tweezers, {60, 60});
        gcm_->dandruff_Remove.tool = &tweezers;
        gcm_->dandruff_Remove.tool_Pos = Kit::drag(tweezers).OutPos;
    }

    // --- the tool table --------------------------------------------------------------------

    GameObject& panel(int n) { return *gcm_->tool_Table[static_cast<std::size_t>(n)].get(); }

    void toolTable() {
        auto& table = kit_.node("ToolTable", nullptr, {0, 0}, {1920, 1080});
        for (int i = 0; i < static_cast<int>(Girl_Customer_Manager::kToolTablePanels); ++i) {
            const bool shown = i == 0;
            auto& p = kit_.picture("Panel" + std::to_string(i), &table, "ui/tool_table",
                                   shown ? kPanelIn : kPanelOut, {420, 980}, 1.0f, shown);
            p.transform().setLocalScale({0.95f, 0.95f, 1});
            Kit::move(p, "1stMove", kPanelIn, 0.5f, kPanelOut);
            Kit::move(p, "2ndMove", kPanelOut, 0.5f, kPanelIn);
            Kit::scaleTo(p, "firstMove", {0.95f, 0.95f, 1}, 0.3f, Vec3{1.0f, 1.0f, 1});
            gcm_->tool_Table.push_back(&p);
        }
        // The variant's hair tasks come one panel later; its twig tweezers share the first
        // panel with the pimple tools.
        const bool v = level_.marker;
        GameObject& twigs = panel(0);
        GameObject& wash = panel(v ? 1 : 0);
        auto& tweezers = kit_.tool(tweezersPiece("Twizzer"), twigs, kSlots[v ? 2 : 0]);
        kit_.picture("Sparkle", &tweezers, "fx/sparkle", {-120, 10}, {64, 64});
        kit_.picture("Tweezers", &tweezers, "tools/tweezers_open", {0, 0}, {320, 120});
        Kit::box(tweezers, {60, 60});
        gcm_->_twizzer.tool = &tweezers;
        gcm_->_twizzer.tool_Pos = Kit::drag(tweezers).OutPos;
        gcm_->web_Cleaner.tool = &kit_.tool(kWebCleaner, wash, kSlots[v ? 0 : 1]);
        gcm_->_shampoo.tool = &dispenser(kShampoo, wash, kSlots[v ? 1 : 2], "tools/shampoo_cap",
                                         "tools/shampoo_stream");

        GameObject& cutting = panel(v ? 2 : 1);
        auto& scissors = kit_.tool(kScissors, cutting, kSlots[0]);
        auto& closed = kit_.picture("Closed", &scissors, "tools/scissors_closed", {0, 0},
                                    {320, 200}, 1.0f, false);
        eng::AnimatorController snip;
        snip.state("Snip", eng::ClipBuilder("Snip", 0.3f)
                               .active("Closed", {{0, false}, {0.15f, true}, {0.29f, false}})
                               .loop(true));
        auto& snipAnim = scissors.add<eng::Animator>(std::move(snip));
        snipAnim.setEnabled(false);
        (void)closed;
        gcm_->_scissor.removeable_Items[0]->get<game::HairParticle>()->_hair.scissor_Anim =
            &snipAnim;
        gcm_->_scissor.tool = &scissors;
        gcm_->_antilice_Shampoo.tool = &dispenser(kAntilice, cutting, kSlots[1],
                                                  "tools/antilice_cap", "tools/antilice_stream");

        GameObject& drying = panel(v ? 3 : 2);
        gcm_->_hair_Dry.tool = &kit_.tool(kDryer, drying, kSlots[0]);
        auto& air = kit_.picture("Air", gcm_->_hair_Dry.tool.get(), "tools/dryer_air", {-250, 40},
                                 {200, 160}, 0.8f);
        air.transform().setPivot({195.0f / 200.0f, 0.5f});
        gcm_->comb_Tool = &kit_.tool(kComb, drying, kSlots[1]);

        GameObject& pimples = panel(v ? 0 : 3);
        // Enabled from the start: the move to the squeezing only makes it pulse.
        auto& squeezer = kit_.tool(withDrag(kSqueezer), pimples, kSlots[0]);
        kit_.picture("Sparkle", &squeezer, "fx/sparkle", {0, 130}, {64, 64});
        kit_.picture("Squeezer", &squeezer, "tools/pimple_squeezer", {0, 0}, {120, 340});
        Kit::box(squeezer, {40, 40});
        gcm_->_pimple_Remover.tool = &squeezer;
        auto& laser = kit_.tool(kLaser, pimples, kSlots[1]);
        kit_.picture("Sparkle", &laser, "fx/sparkle", {0, 120}, {64, 64});
        kit_.picture("Pen", &laser, "tools/laser_pen", {0, 0}, {100, 340});
        auto& beam = kit_.picture("Beam", &laser, "tools/laser_beam", {0, 160}, {60, 200});
        beam.transform().setPivot({0.5f, 0.0f});
        beam.transform().setAnchoredPosition({0, 160});
        beam.transform().setLocalScale({0, 0, 1});
        Kit::box(laser, {40, 40});
        gcm_->laser_Tool = &laser;

        GameObject& face = panel(4);
        auto& spray = kit_.tool(kSpray, face, kSlots[0]);
        auto& nozzle = kit_.picture("Nozzle", &spray, "tools/spray_nozzle", {0, 0}, {220, 340});
        auto& mist =
            kit_.picture("Mist", &spray, "tools/spray_mist", {0, 0}, {200, 160}, 1.0f, false);
        mist.transform().setPivot({0, 0.5f});
        mist.transform().setAnchoredPosition({96, 118});
        const Vec3 n = nozzle.transform().localPosition();
        auto& push = Kit::move(nozzle, "Push", {n.x, n.y - 12}, 0.12f, Vec2{n.x, n.y});
        Kit::move(nozzle, "PushOut", {n.x, n.y}, 0.12f, Vec2{n.x, n.y - 12});
        auto& puff = Kit::scaleTo(mist, "Puff", {1, 1, 1}, 0.3f, Vec3{0.3f, 0.3f, 1});
        for (auto* m : masks_) {
            m->cap_Anim = &push;
            m->drop_Anim = &puff;
        }
        gcm_->_spray.tool = &spray;
        gcm_->_straightner = &kit_.tool(kStraightener, face, kSlots[1]);
        gcm_->_curler = &kit_.tool(kCurler, face, kSlots[2]);
    }

    GameObject& dispenser(const ToolPiece& piece, GameObject& parent, Vec2 slot,
                          const std::string& cap, const std::string& stream) {
        auto& t = kit_.tool(piece, parent, slot);
        auto& c = kit_.picture("Cap", &t, cap, {0, 0}, piece.size);
        const Vec3 lp = c.transform().localPosition();
        auto& push = Kit::move(c, "Push", {lp.x, lp.y - 12}, 0.1f, Vec2{lp.x, lp.y});
        push.loops = 2;
        push.pingPong = true;
        const Vec2 nozzle{piece.tip.x - piece.size.x * 0.5f, piece.size.y * 0.5f - piece.tip.y};
        auto& s = kit_.picture("Stream", &t, stream, nozzle, {60, 160}, 1.0f, false);
        s.transform().setPivot({0.5f, 1.0f});
        s.transform().setAnchoredPosition(nozzle);
        auto& flow = Kit::scaleTo(s, "Flow", {1, 1, 1}, 0.2f, Vec3{1, 0.2f, 1});
        eng::AnimatorController hide;
        hide.state("Pour", eng::ClipBuilder("Pour", 0.6f).active("", {{0, true}, {0.6f, false}}));
        s.add<eng::Animator>(std::move(hide));
        if (piece.name == kShampoo.name) {
            auto& d = t.add<game::ShampooCleaning>();
            d.gcm = gcm_, d.cap_Anim = &push, d.drop_Anim = &flow;
        } else {
            auto& d = t.add<game::AntiliceCleaning>();
            d.gcm = gcm_, d.cap_Anim = &push, d.drop_Anim = &flow;
            antilice_ = &d;
        }
        return t;
    }

    // Tools that come and go by themselves ("In"), beside the customer.
    void floatingTools() {
        auto& side = kit_.node("SideTools", nullptr, {0, 0}, {1920, 1080});
        auto floating = [&](const ToolPiece& piece, Vec2 spot, bool withIn) -> GameObject& {
            auto& t = kit_.tool(piece, side, spot);
            const Vec3 rest = t.transform().localPosition();
            if (withIn) Kit::move(t, "In", {rest.x, rest.y}, 0.6f, add({rest.x, rest.y}, kOffLeft));
            return t;
        };
        auto& shower = floating(kShower, {-770, 230}, true);
        auto& water = kit_.burst("Water", &shower, {0, 0}, "fx/water_particle", 0, 500, 22);
        water.bursts.clear();
        water.looping = true;
        water.rateOverTime = 60;
        water.direction = -90;
        water.spread = 40;
        water.gravity = {0, -900};
        water.endColor = {1, 1, 1, 0.2f};
        gcm_->shower_P = &water;
        lousePlace_ = &kit_.place("LouseCatch", &shower, {-40, 40});
        gcm_->_shower.tool = &shower;
        Kit::drag(shower).isCollider = true;
        shower.get<eng::PolygonArea>()->setEnabled(false);
        gcm_->_towel.tool = &floating(kTowel, {-770, -60}, true);
        auto& cotton = floating(withDrag(kCotton), {-800, -300}, true);
        cotton.SetActive(false);
        gcm_->cotton = &cotton;
        gcm_->cotton_Ind = &kit_.hint("CottonInd", &side, {-800, -300}, 170);

        // The mask pot stands by the customer with its brush; with the third customer it
        // slides in when the mask's turn comes.
        auto& pot = kit_.picture("GreenMaskPot", &side, "tools/mask_pot", {-560, -300}, {220, 200});
        Kit::move(pot, "In", {-560, -300}, 0.6f, add({-560, -300}, kOffLeft));
        gcm_->green_Mask_Pot = &pot;
        // The brush rests in the pot (its drag is off until the mask's turn).
        gcm_->brush_For_Mask = &kit_.tool(kMaskBrush, pot, {30, 120});
    }

    GameObject& copy(std::string name, Vec2 where, const std::string& sprite, Vec2 size,
                     float itemScale) {
        auto& c = kit_.touchable(std::move(name), loaded_, "", where, {320, 120}, false);
        c.get<eng::Picture>()->color.a = 0.0f;
        c.setTag("Twizzer");
        c.transform().setPivot({14.0f / 320.0f, 0.5f});
        c.transform().setAnchoredPosition(where);
        c.transform().setLocalScale({0.72f, 0.72f, 1});
        c.add<eng::CanvasGroup>();
        c.add<eng::MovingBody>();
        Kit::box(c, {90, 90}, true);
        kit_.picture("LowerArm", &c, "tools/tweezers_arm_lower", {0, 0}, {320, 120});
        auto& held = kit_.picture("Item", &c, sprite, {-146, -10}, size);
        held.transform().setLocalScale({itemScale / 0.72f, itemScale / 0.72f, 1});
        auto& upper =
            kit_.picture("UpperArm", &c, "tools/tweezers_arm_upper", {145, 0}, {320, 120});
        upper.transform().setPivot({305.0f / 320.0f, 0.5f});
        upper.transform().setAnchoredPosition({145, 0});
        upper.transform().setLocalRotationZ(-8);
        auto& d = c.add<MyDragScript>();
        d.canvas = &kit_.canvasComponent();
        d.Position = game::OnUpPosition::CurrentPosition;
        d.OutPos = &kit_.place(c.name() + "_Out", loaded_, {-560, -900});
        return c;
    }

    void loadedCopies() {
        for (std::size_t i = 0; i < kTwigSpots.size(); ++i) {
            auto& c = copy("TwigCopy" + std::to_string(i), add(kCustomerAt, at(kTwigSpots[i])),
                           "items/twig_" + std::to_string(i + 1), kTwigSizes[i], 0.8f);
            gcm_->twizzer_For_Bustbin.push_back(&c);
            gcm_->twizzer_Upper_Part.push_back(c.child(2));
        }
        const Vec2 panelAt = panel_->transform().anchoredPosition();
        for (std::size_t i = 0; i < kFlakeSpots.size(); ++i) {
            auto& c = copy("FlakeCopy" + std::to_string(i), add(panelAt, kFlakeSpots[i]),
                           "items/dandruff_" + std::to_string(i % 3 + 1), kFlakeSizes[i % 3], 1.0f);
            gcm_->dandruff_Twizzer_For_Bustbin.push_back(&c);
            gcm_->dandruff_Twizzer_Upper_Part.push_back(c.child(2));
        }
    }

    void bins() {
        const std::array<const char*, 2> names{"DustBin", "DustBin2"};
        for (int k = 0; k < 2; ++k) {
            auto& bin = kit_.picture(names[static_cast<std::size_t>(k)], nullptr,
                                     "tools/dustbin_open", kBinOut, {260, 320});
            bin.transform().setLocalScale({0.8f, 0.8f, 1});
            Kit::move(bin, "In", kBinIn, 0.5f, kBinOut);
            Kit::move(bin, "Out", kBinOut, 0.5f, kBinIn, eng::Ease::InQuad);
            auto& mouth = kit_.node("DropArea", &bin, {0, 38}, {200, 120});
            Kit::box(mouth, {220, 160});
            auto& script = mouth.add<game::C3_DustBin>();
            script.gcm = gcm_;
            script.twizzer_Pos2 = &kit_.place("Hold", &bin, {-40, 200}, -35);
            script.dust_Pos = &kit_.place("Bottom", &bin, {0, -40});
            auto& puff = kit_.burst("Puff", &bin, {0, 60}, "fx/dust_puff", 12, 240, 50);
            if (k == 0) {
                script.twizzer_Pos1 = gcm_->_twizzer.tool->get<MyDragScript>()->OutPos;
                gcm_->dustBin = &bin;
                gcm_->dustBin_P = &puff;
                gcm_->DBS = &script;
            } else {
                script.twizzer_Pos1 = gcm_->dandruff_Remove.tool->get<MyDragScript>()->OutPos;
                gcm_->dustBin2 = &bin;
                gcm_->dustBin2_P = &puff;
            }
        }
    }

    void tapArea() {
        auto& tap = kit_.touchable("TapToPlay", nullptr, "ui/tap_hold_button", {0, -330},
                                   {280, 280}, false);
        auto& ttp = tap.add<game::TapToPlay>();
        ttp.gcm = gcm_;
        ttp.shampoo_Layer_Anim = lather_;
        tap.add<game::TapToPlayAntilice>().antilice_Shampoo_Layer_Anim = antiliceAnim_;
        auto& caption = kit_.node("TapAndHoldTxt", nullptr, {0, -500}, {700, 70}, false);
        auto& text = caption.add<eng::Text>();
        text.text = "Tap and hold!";
        text.fontSize = 52;
        text.color = {0.55f, 0.1f, 0.45f, 1};
        ttp.tapAndHoldTxt = &text;
        gcm_->tapToPlay = &tap;
        gcm_->tapAndHoldTxt = &text;
        if (antilice_) antilice_->ttp = &ttp;
    }

    void progressBar() {
        auto& bar = kit_.picture("ProgressBar", nullptr, "ui/progress_frame", {0, 470}, {760, 110},
                                 1.0f, false);
        auto& fill = kit_.picture("Fill", &bar, "ui/progress_fill", {-27, 0}, {658, 38});
        auto& pic = *fill.get<eng::Picture>();
        pic.type = eng::ImageType::Filled;
        pic.fillMethod = eng::FillMethod::Horizontal;
        pic.fillAmount = 0;
        gcm_->emptybar = &bar;
        gcm_->fillbar = &pic;
    }

    void skipButton() {
        auto& skip =
            kit_.touchable("SkipButton", nullptr, "ui/skip_button", {-780, 440}, {260, 140}, false);
        skip.transform().setLocalScale({0.85f, 0.85f, 1});
        skip.add<eng::Button>().onClick.AddListener(*gcm_,
                                                    [gcm = gcm_] { game::SkipCurrentTool(*gcm); });
        gcm_->_skip_Btn = &skip;
    }

    void nextButton() {
        auto& next =
            kit_.touchable("NextBtn", nullptr, "ui/skip_button", {780, -440}, {260, 140}, false);
        Kit::move(next, "Out", {780, -700}, 0.4f, Vec2{780, -440});
        gcm_->next_btn = &next;
    }

    void bursts() {
        auto& group = kit_.node("TaskBursts", nullptr, {0, 100}, {10, 10});
        gcm_->task_P.push_back(&kit_.burst("Stars", &group, {0, 0}, "fx/star", 24, 700, 60));
        gcm_->task_P.push_back(&kit_.burst("Hearts", &group, {0, 0}, "fx/heart", 20, 600, 54));
        auto& confetti = kit_.burst("Confetti", &group, {0, 0}, "fx/confetti_1", 40, 800, 36);
        confetti.startColor = {1, 0.6f, 0.8f, 1};
        confetti.startColor2 = {0.6f, 0.8f, 1, 1};
        gcm_->task_P.push_back(&confetti);
    }

    // The makeover's item list and its panels, brought in when her hair is styled.
    void makeover() {
        auto& gisObj = w_.createObject("Girl_Item_Selection");
        gis_ = &gisObj.add<game::Girl_Item_Selection>();
        // Waiting off the screen's right edge: her last row only slides it in.
        auto& scroller =
            kit_.picture("ItemScroller", nullptr, "ui/item_list_panel", kPanelOut, {420, 980});
        auto& scroll = scroller.add<eng::ScrollRect>();
        scroll.content = &kit_.node("EmptyContent", &scroller, {0, 0}, {420, 980});
        Kit::move(scroller, "In", kPanelIn, 0.6f, kPanelOut);
        Kit::move(scroller, "Out", kPanelOut, 0.6f, kPanelIn);
        for (int i = 0; i < 5; ++i)
            gis_->content.push_back(
                &kit_.node("Content" + std::to_string(i), &scroller, {0, 0}, {420, 980}, false));
        gis_->itemScroller = &scroll;
        gis_->gcm = gcm_;
        gcm_->GIS = gis_;
    }

    void wireTools() {
        auto scratch = [](const Ref<GameObject>& tool, game::ScratchDemoUI* watcher) {
            auto& d = Kit::drag(*tool.get());
            d._Scratch = watcher;
            d._scratch_Card = watcher->Card;
            watcher->_Drag = &d;
        };
        scratch(gcm_->_scissor.tool, scissorsWatcher_);
        scratch(gcm_->brush_For_Mask, maskWatcher_);
        for (auto& louse : gcm_->lices) louse->add<game::LiceScript>().lice_Pos = lousePlace_;
    }

    void firstTask() {
        if (level_.marker) {
            Kit::drag(*gcm_->_pimple_Remover.tool.get()).setEnabled(true);
            Kit::drag(*gcm_->_pimple_Remover.tool.get()).Animbool = true;
            gcm_->_pimple_Remover.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(true);
            gcm_->_pimple_Remover.indicator[0]->SetActive(true);
        } else {
            Kit::drag(*gcm_->_twizzer.tool.get()).Animbool = true;
            Kit::drag(*gcm_->_twizzer.tool.get()).setEnabled(true);
            gcm_->_twizzer.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(true);
            gcm_->_twizzer.indicator[0]->SetActive(true);
        }
    }

    eng::World& w_;
    const GirlLevel& level_;
    Kit kit_;
    Girl_Customer_Manager* gcm_ = nullptr;
    game::Girl_Item_Selection* gis_ = nullptr;
    GameObject* customer_ = nullptr;
    GameObject* panel_ = nullptr;
    GameObject* loaded_ = nullptr;
    GameObject* lousePlace_ = nullptr;
    eng::Animator* lather_ = nullptr;
    eng::Animator* antiliceAnim_ = nullptr;
    game::AntiliceCleaning* antilice_ = nullptr;
    game::ScratchDemoUI* scissorsWatcher_ = nullptr;
    game::ScratchDemoUI* maskWatcher_ = nullptr;
    std::vector<game::RemoveMaskScript*> masks_;
};

}  // namespace

void buildGirlLevel(eng::World& world, const GirlLevel& level) {
    GirlBuilder(world, level).build();
}

}  // namespace scenes
