#include "scenes/boy_level.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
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
#include "game/makeover/item_selection.h"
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
#include "game/treatment/customer4_manager.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/skip/task_skip.h"
#include "scenes/level_pieces.h"
#include "scenes/scene_kit.h"

namespace scenes {

BoyLevel customer1() {
    return {"Customer1", false, "boy/body"};
}
BoyLevel customer4() {
    return {"Customer4", true, "boy/body_alt"};
}

namespace {

using eng::Ref;
using game::Customer_Manager;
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
constexpr float kItemScale = 0.9f;
constexpr const char* kBrush = "scratch/brush";

// The tools, as drawn (sizes and tips from the art notes).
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
const ToolPiece kCreamTube{"Cream", "Untagged", "tools/cream_tube", {140, 340}, {70, 14},
                           0.7f,    {50, 50}};
const ToolPiece kBrushTool{"Brush", "Untagged", "tools/cream_brush", {120, 360}, {60, 12},
                           0.7f,    {90, 90}};
const ToolPiece kSpray{"Spray", "Untagged", "tools/spray_bottle", {220, 340}, {206, 52},
                       0.7f,    {60, 60}};
const ToolPiece kTrimmer{"Trimmer", "Untagged", "tools/trimmer", {140, 340},
                         {70, 14},  0.7f,       {110, 60}};
const ToolPiece kFoamCan{"Shaving_Cream_Bottel",
                         "Untagged",
                         "tools/shaving_cream_can",
                         {160, 340},
                         {112, 27},
                         0.7f,
                         {90, 90}};
const ToolPiece kRazor{"Razor", "Untagged", "tools/razor", {200, 340}, {100, 26}, 0.7f, {150, 50}};
const ToolPiece kRashTube{"RashCream", "Injury", "tools/rash_cream_tube", {140, 340}, {70, 14},
                          0.7f,        {50, 50}};

struct Spot {
    float x, y;  // character coordinates
};
constexpr std::array<Spot, 7> kTwigSpots{
    {{300, 220}, {420, 170}, {560, 200}, {620, 300}, {270, 330}, {480, 260}, {360, 280}}};
constexpr std::array<Vec2, 7> kTwigSizes{
    {{200, 120}, {160, 160}, {170, 160}, {140, 160}, {200, 140}, {180, 90}, {170, 150}}};
constexpr std::array<Spot, 3> kWebSpots{{{320, 240}, {590, 215}, {450, 150}}};
constexpr std::array<Vec2, 3> kWebSizes{{{240, 240}, {220, 220}, {280, 180}}};
constexpr std::array<Spot, 7> kDropSpots{
    {{320, 220}, {390, 180}, {460, 160}, {530, 175}, {600, 230}, {350, 290}, {560, 290}}};
constexpr std::array<Spot, 3> kLiceSpots{{{330, 260}, {470, 200}, {590, 280}}};
constexpr std::array<Spot, 10> kHairDropSpots{{{300, 250},
                                               {360, 190},
                                               {430, 160},
                                               {510, 170},
                                               {580, 210},
                                               {620, 290},
                                               {280, 340},
                                               {400, 260},
                                               {500, 250},
                                               {630, 380}}};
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
constexpr std::array<Spot, 5> kDabSpots{
    {{450, 350}, {320, 530}, {580, 530}, {450, 490}, {450, 680}}};
// Dandruff flakes, in the close-up panel's own space.
constexpr std::array<Vec2, 7> kFlakeSpots{
    {{-250, 130}, {-110, 210}, {50, 160}, {210, 190}, {-190, -10}, {60, 30}, {230, -30}}};
constexpr std::array<Vec2, 3> kFlakeSizes{{{90, 75}, {84, 84}, {90, 66}}};
constexpr Spot kInjurySpot{585, 615};

Vec2 add(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 at(Spot s) {
    return onCustomer(s.x, s.y);
}

class BoyBuilder {
  public:
    BoyBuilder(eng::World& w, const BoyLevel& level) : w_(w), level_(level), kit_(w) {}

    void build() {
        game::addLongLivedObjects(w_);
        game::connectScratchInput(w_);
        // The brush every scratch surface rubs with: a full-strength square.
        w_.system<game::ScratchImages>().add(kBrush, game::AlphaImage::filled(56, 56, 255));

        auto& cmObj = w_.createObject("Customer_Manager");
        cm_ = &cmObj.add<Customer_Manager>();
        cmObj.add<BoyLevelCheck>().cm = cm_;
        if (level_.marker)
            cm_->C4M = &w_.createObject("Customer4_Manager").add<game::Customer4_Manager>();
        cm_->select_Task =
            level_.marker ? game::CleaningTask::Pimple_Exit : game::CleaningTask::Twing_Leaf_Clean;

        kit_.picture("Background", nullptr, "ui/salon_background", {0, 0}, {1920, 1080});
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
        bursts();
        makeover();
        wireTools();
        firstTask();
        // The scratch surfaces measure themselves through the canvas when they start, in the
        // first frame, before that frame's input phase lays the canvases out: lay them out now.
        eng::layoutCanvases(w_, w_.system<eng::InputSystem>().screenSize());
    }

  private:
    // --- the customer --------------------------------------------------------------------

    GameObject& layer(std::string name, const std::string& sprite, float alpha = 1.0f,
                      bool active = true) {
        return kit_.picture(std::move(name), customer_, sprite, {0, 0}, kCustomerSize, alpha,
                            active);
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
        cm_->zoom_Anim = &zoomAnim;

        layer("Body", level_.body);
        layer("Head", "boy/head");
        pimples();
        cm_->trimming_Layer = &layer("TrimmingLayer", "boy/beard_trimmed");
        beard();
        shavingFoam();
        faceCream();
        injury();
        auto& eyes = layer("Eyes", "boy/eyes_neutral");
        cm_->lips = layer("Lips", "boy/lips_neutral").get<eng::Picture>();
        cm_->lips_SP = {"boy/lips_neutral", "boy/lips_wince", "boy/lips_smile"};
        auto& face = customer_->add<FaceReactions>();
        face.cm = cm_;
        face.eyes = eyes.get<eng::Picture>();
        face.neutral = "boy/eyes_neutral";
        face.happy = "boy/eyes_happy";
        face.wince = "boy/eyes_wince";
        maskPatches();
        faceDrops();

        cm_->hair.push_back(layer("HairClean", "boy/hair_clean").get<eng::Picture>());
        cm_->hair.push_back(layer("HairWet", "boy/hair_wet", 0.0f).get<eng::Picture>());
        auto& dust = layer("DustLayer", "boy/hair_dirty_dusty");
        dust.setTag("Dust");
        Kit::box(dust, {420, 260}, false, add(onCustomer(450, 250), {0, 0}));
        dust.add<game::DustClean>().cm = cm_;
        cm_->dust_layer = &dust;
        auto& wetHair = kit_.node("WetHair", customer_, onCustomer(450, 250), {420, 260});
        wetHair.setTag("Hair");
        Kit::box(wetHair, {420, 260});
        cm_->_hair_Dry.removeable_Items = {&wetHair};

        webs();
        twigs();
        shampooDrops();
        antiliceDrops();
        lather();
        lice();
        hairDrops();
        creamDabs();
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
            // Where the squeezer works (its picture shows the squeeze) and where the laser stands.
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
            script.cm = cm_;
            script._Anim = &anim;
            script.tool_pos = &squeeze;
            script.laser_Tool_pos = &laserPos;
            cm_->_pimple_Remover.removeable_Items.push_back(&pimple);
        }
        cm_->_pimple_Remover.indicator = hints("PimpleHint", where, customer_, 90);
    }

    static Vec3 add3(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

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
        watcher.cm = cm_;
        return watcher;
    }

    void beard() {
        auto& beard = layer("Beard", "boy/beard");
        const Vec2 c = onCustomer(450, 590);
        beard
            .add<eng::PolygonArea>(std::vector<Vec2>{add(c, {-200, -120}), add(c, {200, -120}),
                                                     add(c, {200, 110}), add(c, {-200, 110})})
            .setEnabled(false);
        auto& hairFall = kit_.burst("FallingHair", &beard, c, "fx/hair_bit", 0, 120, 30);
        hairFall.looping = true;
        hairFall.bursts.clear();
        hairFall.rateOverTime = 30;
        hairFall.gravity = {0, -600};
        hairFall.shapeRadius = 120;
        beard.add<game::HairParticle>()._beard.hair_P = &hairFall;
        beardWatcher_ = &surface(beard, "boy/beard", game::ScratchMode::Erase);
        cm_->beard = &beard;
    }

    void shavingFoam() {
        auto& applied = layer("ShavingCream", "boy/shaving_cream", 1.0f, false);
        foamWatcher_ = &surface(applied, "boy/shaving_cream", game::ScratchMode::Restore);
        cm_->shaving_Cream = &applied;
        auto& shaved = layer("ShavingCream1", "boy/shaving_cream", 1.0f, false);
        razorWatcher_ = &surface(shaved, "boy/shaving_cream", game::ScratchMode::Erase);
        cm_->shaving_Cream1 = &shaved;
    }

    void faceCream() {
        auto& cream = layer("FaceCream", "boy/face_cream_spread");
        creamWatcher_ = &surface(cream, "boy/face_cream_spread", game::ScratchMode::Restore);
        cm_->scratchCard = &cream;
    }

    void injury() {
        const Vec2 p = at(kInjurySpot);
        auto& cut = kit_.picture("Injury", customer_, "items/injury_cut", p, {120, 80}, 0.0f);
        Kit::box(cut, {130, 100});
        kit_.node("Mark", &cut, {0, 0}, {10, 10});
        kit_.hint("CutHint", &cut, {0, 0}, 150);
        auto& pos = kit_.place("RashCreamPos", customer_, add(p, {-10, 40}));
        kit_.picture("Nozzle", &pos, "items/rash_cream_nozzle", {0, 0}, {40, 40}, 0.0f);
        auto& blob =
            kit_.picture("Blob", &pos, "items/rash_cream_blob", {10, -40}, {60, 50}, 1.0f, false);
        Kit::scaleTo(blob, "Scale", {1, 1, 1}, 0.4f, Vec3{0.2f, 0.2f, 1});
        kit_.picture("Spread", &pos, "items/rash_cream_spread", {10, -40}, {140, 90}, 0.0f);
        auto& script = cut.add<game::InjuryRemove>();
        script.cm = cm_;
        script.rash_Cream_Pos = &pos;
        cm_->injury = &cut;
    }

    void maskPatches() {
        const std::array<const char*, 2> sprites{"boy/mask_green", "boy/mask_white"};
        const std::array<float, 2> side{-110, 110};
        for (int i = 0; i < 2; ++i) {
            auto& patch = kit_.picture("MaskPatch" + std::to_string(i), customer_, "", {0, 0},
                                       kCustomerSize, 0.0f, false);
            patch.setTag("FaceMask");
            const Vec2 centre = add(onCustomer(450, 450), {side[i], 0});
            Kit::box(patch, {200, 420}, false, centre);
            kit_.picture("Mask", &patch, sprites[i], {0, 0}, kCustomerSize);
            auto& script = patch.add<game::RemoveMaskScript>();
            script.cm = cm_;
            script.sb_Pos = &kit_.place("SprayPos" + std::to_string(i), customer_,
                                        add(centre, {i == 0 ? -230.0f : -20.0f, 40}));
            masks_.push_back(&script);
            cm_->_spray.removeable_Items.push_back(&patch);
        }
    }

    GameObject& drop(std::string name, const std::string& sprite, Vec2 p, Vec2 size, bool open) {
        auto& d = item(std::move(name), customer_, sprite, p, size, "WaterDrop",
                       {size.x + 20, size.y + 20}, 0.0f, false);
        d.get<eng::BoxArea>()->setEnabled(open);
        Kit::move(d, "Move", p, 0.5f, add(p, {0, 40}));
        Kit::fade(d, "Fade", 1.0f, 0.3f, 0.0f);
        d.add<game::WaterClean>().cm = cm_;
        return d;
    }

    void faceDrops() {
        for (std::size_t i = 0; i < kFaceDropSpots.size(); ++i)
            cm_->water_Drop.push_back(&drop("FaceDrop" + std::to_string(i), "items/water_drop_face",
                                            at(kFaceDropSpots[i]), {36, 48}, false));
    }

    void hairDrops() {
        for (std::size_t i = 0; i < kHairDropSpots.size(); ++i) {
            auto& d = drop("HairDrop" + std::to_string(i), "items/water_drop_hair",
                           at(kHairDropSpots[i]), {48, 64}, true);
            d.add<RevealAgain>();
            cm_->_towel.removeable_Items.push_back(&d);
        }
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
            web.add<game::WebClean>().cm = cm_;
            cm_->web_Cleaner.removeable_Items.push_back(&web);
        }
        cm_->web_Cleaner.indicator = hints("WebHint", where, customer_, 170);
        for (std::size_t i = 0; i < kWebSpots.size(); ++i)
            cm_->web_Cleaner.indicator[i]->add<HintOfItem>().item =
                cm_->web_Cleaner.removeable_Items[i];
    }

    // The pick: the grip's tweezers close and pull, then the item and the grip vanish (the
    // item's own object stays on: its script runs the routine that shows the loaded copy).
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
            twig.transform().setLocalScale({kItemScale, kItemScale, 1});
            auto& g = grip(twig, kItemScale);
            auto& script = twig.add<game::Twing_Leaf_Remove>();
            script.cm = cm_;
            script.twizzer_Pos = &g;
            script._Anim = &pickAnimation(twig, g, 2.4f);
            cm_->twizzer.removeable_Items.push_back(&twig);
        }
        cm_->twizzer_Objects = cm_->twizzer.removeable_Items;
        cm_->twizzer.indicator = hints("TwigHint", where, customer_, 150);
    }

    void dispenserTargets(const std::string& prefix, const std::string& sprite,
                          game::tool_Items& rec, const std::string& tag, Vec2 size,
                          float standAbove) {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kDropSpots.size(); ++i) {
            const Vec2 p = at(kDropSpots[i]);
            where.push_back(p);
            auto& d = item(prefix + std::to_string(i), customer_, sprite, p, size, tag,
                           {size.x + 20, size.y + 20}, 0.0f);
            auto& pos = d.add<game::Shampoo_Bottel_Pos>();
            pos.cm = cm_;
            pos.sb_Pos = &kit_.place("Stand", &d, {0, standAbove});
            rec.removeable_Items.push_back(&d);
        }
        rec.indicator = hints(prefix + "Hint", where, customer_, 100);
    }

    void shampooDrops() {
        dispenserTargets("ShampooDrop", "items/shampoo_drop", cm_->_shampoo, "ShampooDrop",
                         {80, 60}, 130);
    }
    void antiliceDrops() {
        dispenserTargets("AntiliceDrop", "items/antilice_drop", cm_->_antilice_Shampoo,
                         "ShampooDrop", {80, 60}, 130);
    }

    // The lather: the rubbing hand and the 35 foam blobs it works up, one animation.
    void lather() {
        auto& group = kit_.node("Lather", customer_, {0, 0}, kCustomerSize);
        auto clip = eng::ClipBuilder("HandAnimForShampoo", 8.0f);
        const std::array<const char*, 4> foam{"items/foam_1", "items/foam_2", "items/foam_3",
                                              "items/foam_4"};
        const std::array<Vec2, 4> foamSize{{{120, 100}, {90, 80}, {100, 70}, {70, 70}}};
        for (int i = 0; i < game::Customer_Manager::kWashedLayers; ++i) {
            const int col = i % 7, row = i / 7;
            const float x = 270.0f + 60.0f * static_cast<float>(col) + (row % 2 ? 25.0f : 0.0f);
            const float y =
                150.0f + 50.0f * static_cast<float>(row) + static_cast<float>((i * 37) % 17);
            const std::string name = "Foam" + std::to_string(i);
            auto& blob = item(name, &group, foam[static_cast<std::size_t>(i % 4)], onCustomer(x, y),
                              foamSize[static_cast<std::size_t>(i % 4)], "Foam", {60, 50}, 0.0f);
            blob.add<game::WashHair>().cm = cm_;
            cm_->_shower.removeable_Items.push_back(&blob);
            const float t =
                0.5f + 6.5f * static_cast<float>(i) / game::Customer_Manager::kWashedLayers;
            clip.alpha(name, {{t, 0}, {t + 1.0f, 1}});
        }
        auto& hand = kit_.picture("Hand", &group, "ui/hand_rub", onCustomer(450, 260), {240, 260},
                                  1.0f, false);
        cm_->hand_Anim = &hand;
        std::vector<eng::Keyframe> path;
        for (int k = 0; k <= 16; ++k) {
            const float x = k % 2 ? 560.0f : 340.0f, y = 200.0f + 40.0f * static_cast<float>(k % 3);
            const Vec2 q = onCustomer(x, y);
            path.push_back({0.5f * static_cast<float>(k), {q.x, q.y, 0}});
        }
        clip.position("Hand", path)
            .event(0.5f, "Shampoo_Sound")
            .event(3.0f, "Shampoo_Sound")
            .event(5.5f, "Shampoo_Sound")
            .event(8.0f, "AnimComplete");
        eng::AnimatorController c;
        c.state("HandAnimForShampoo", clip);
        auto& anim = group.add<eng::Animator>(std::move(c));
        anim.setEnabled(false);
        auto& done = group.add<game::HandAnimComplete>();
        done.cm = cm_;
        done.shampoo_Layer_Anim = &anim;
        cm_->shampooAnim = &anim;
        lather_ = &anim;

        auto& soak = group.add<WorkInDrops>();
        soak.cm = cm_;
        soak.rubbing = &anim;

        // The anti-lice shampoo works in under the same lather; its own clip only keeps time.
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
            cm_->lices.push_back(&louse);
        }
    }

    void creamDabs() {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kDabSpots.size(); ++i) {
            const Vec2 p = at(kDabSpots[i]);
            where.push_back(p);
            auto& d = item("CreamDab" + std::to_string(i), customer_, "items/cream_dab", p,
                           {72, 64}, "Cream", {80, 72}, 0.0f, i == 0);
            auto& pos = d.add<game::Shampoo_Bottel_Pos>();
            pos.cm = cm_;
            pos.sb_Pos = &kit_.place("Stand", &d, {0, 60});
            cm_->_cream.removeable_Items.push_back(&d);
        }
        cm_->_cream.indicator = hints("CreamHint", where, customer_, 100);
    }

    // --- dandruff ------------------------------------------------------------------------

    void dandruffButton() {
        auto& button = kit_.touchable("DandruffButton", nullptr, "ui/dandruff_button", {360, 380},
                                      {200, 200}, false);
        button.transform().setLocalScale({0.8f, 0.8f, 1});
        auto& b = button.add<eng::Button>();
        b.onClick.AddListener(*cm_, [cm = cm_] { cm->OnClickDandruff(); });
        button.add<HandBlinkOnShow>().cm = cm_;
        auto& ind = kit_.picture("DandruffInd", &button, "ui/hand_point", {40, -110}, {200, 240});
        cm_->dandruff_Ind = &ind;
        cm_->hand_Sprite = {"ui/hand_point", "ui/hand_press"};
    }

    void dandruffPanel() {
        auto& panel = kit_.picture("DandruffPanel", nullptr, "ui/dandruff_panel", {-40, 20},
                                   {860, 760}, 1.0f, false);
        Kit::scaleTo(panel, "Scale", {1, 1, 1}, 0.4f, Vec3{0.1f, 0.1f, 1});
        cm_->dandruff_Panel = &panel;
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
            script.cm = cm_;
            script.twizzer_Pos = &g;
            script._Anim = &pickAnimation(flake, g, 2.9f);
            cm_->dandruff_Remove.removeable_Items.push_back(&flake);
        }
        cm_->dandruff_Remove.indicator = hints("FlakeHint", where, &panel, 120);
        // Nothing opens the first flake: it waits, open, in the closed panel.
        cm_->dandruff_Remove.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(true);
        cm_->dandruff_Remove.indicator[0]->SetActive(true);
        auto& tweezers = kit_.tool(tweezersPiece("Dandruff_Twizzer"), panel, {300, -270});
        kit_.picture("Tweezers", &tweezers, "tools/tweezers_open", {0, 0}, {320, 120});
        Kit::box(tweezers, {60, 60});
        cm_->dandruff_Remove.tool = &tweezers;
    }

    // --- the tool table --------------------------------------------------------------------

    GameObject& panel(int n) {
        auto& p = *cm_->tool_Table[static_cast<std::size_t>(n)].get();
        return p;
    }

    void toolTable() {
        auto& table = kit_.node("ToolTable", nullptr, {0, 0}, {1920, 1080});
        for (int i = 0; i < 6; ++i) {
            const bool shown = i == 0;
            auto& p = kit_.picture("Panel" + std::to_string(i), &table, "ui/tool_table",
                                   shown ? kPanelIn : kPanelOut, {420, 980}, 1.0f, shown);
            p.transform().setLocalScale({0.95f, 0.95f, 1});
            Kit::move(p, "1stMove", kPanelIn, 0.5f, kPanelOut);
            Kit::move(p, "2ndMove", kPanelOut, 0.5f, kPanelIn);
            Kit::scaleTo(p, "firstMove", {0.95f, 0.95f, 1}, 0.3f, Vec3{1.0f, 1.0f, 1});
            cm_->tool_Table.push_back(&p);
        }
        // Which panel holds which tools: the variant's hair tasks come one panel later.
        const bool v = level_.marker;
        // The twig tweezers stay on the first panel; in the variant they share it with the
        // pimple tools, and the cobweb cleaner and the shampoo come on the next one.
        GameObject& twigs = panel(0);
        GameObject& wash = panel(v ? 1 : 0);
        cm_->twizzer.tool = &kit_.tool(tweezersPiece("Twizzer"), twigs, kSlots[v ? 2 : 0]);
        kit_.picture("Sparkle", cm_->twizzer.tool.get(), "fx/sparkle", {-120, 10}, {64, 64});
        kit_.picture("Tweezers", cm_->twizzer.tool.get(), "tools/tweezers_open", {0, 0},
                     {320, 120});
        Kit::box(*cm_->twizzer.tool.get(), {60, 60});
        cm_->web_Cleaner.tool = &kit_.tool(kWebCleaner, wash, kSlots[v ? 0 : 1]);
        cm_->_shampoo.tool = &dispenser(kShampoo, wash, kSlots[v ? 1 : 2], "tools/shampoo_cap",
                                        "tools/shampoo_stream");

        GameObject& afterWash = panel(v ? 2 : 1);
        cm_->_antilice_Shampoo.tool = &dispenser(kAntilice, afterWash, kSlots[0],
                                                 "tools/antilice_cap", "tools/antilice_stream");
        cm_->_hair_Dry.tool = &kit_.tool(kDryer, afterWash, kSlots[1]);
        auto& air = kit_.picture("Air", cm_->_hair_Dry.tool.get(), "tools/dryer_air", {-250, 40},
                                 {200, 160}, 0.8f);
        air.transform().setPivot({195.0f / 200.0f, 0.5f});

        GameObject& comb = panel(v ? 3 : 2);
        cm_->comb_Tool = &kit_.tool(withDrag(kComb), comb, kSlots[0]);

        GameObject& pimples = panel(v ? 0 : 3);
        auto& squeezer = kit_.tool(withDrag(kSqueezer), pimples, kSlots[0]);
        kit_.picture("Sparkle", &squeezer, "fx/sparkle", {0, 130}, {64, 64});
        kit_.picture("Squeezer", &squeezer, "tools/pimple_squeezer", {0, 0}, {120, 340});
        Kit::box(squeezer, {40, 40});
        cm_->_pimple_Remover.tool = &squeezer;
        auto& laser = kit_.tool(kLaser, pimples, kSlots[1]);
        kit_.picture("Sparkle", &laser, "fx/sparkle", {0, 120}, {64, 64});
        kit_.picture("Pen", &laser, "tools/laser_pen", {0, 0}, {100, 340});
        auto& beam = kit_.picture("Beam", &laser, "tools/laser_beam", {0, 160}, {60, 200});
        beam.transform().setPivot({0.5f, 0.0f});
        beam.transform().setAnchoredPosition({0, 160});
        beam.transform().setLocalScale({0, 0, 1});
        Kit::box(laser, {40, 40});
        cm_->laser_Tool = &laser;
        cm_->trimmer = &kit_.tool(kTrimmer, v ? comb : pimples, v ? kSlots[1] : kSlots[2]);

        GameObject& shave = panel(4);
        cm_->shaving_Cream_Bottel = &kit_.tool(kFoamCan, shave, kSlots[0]);
        cm_->razor = &kit_.tool(kRazor, shave, kSlots[1]);
        auto& tube = kit_.tool(kRashTube, shave, kSlots[2]);
        kit_.picture("NozzleCream", &tube, "items/rash_cream_nozzle", {0, 160}, {40, 40});
        Kit::box(tube, {50, 50});
        cm_->rash_Cream = &tube;

        GameObject& face = panel(5);
        auto& creamTube =
            dispenser(kCreamTube, face, kSlots[0], "tools/cream_tube_cap", "items/cream_dab");
        cm_->_cream.tool = &creamTube;
        auto& spray = kit_.tool(kSpray, face, kSlots[1]);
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
        cm_->_spray.tool = &spray;
    }

    static ToolPiece withDrag(ToolPiece s) {
        s.dragEnabled = true;
        return s;
    }

    // A dispensing tool: its cap presses ("Push") and its stream shows on each drop.
    GameObject& dispenser(const ToolPiece& piece, GameObject& parent, Vec2 slot,
                          const std::string& cap, const std::string& stream) {
        auto& t = kit_.tool(piece, parent, slot);
        auto& c = kit_.picture("Cap", &t, cap, {0, 0}, piece.size);
        const Vec3 lp = c.transform().localPosition();
        auto& push = Kit::move(c, "Push", {lp.x, lp.y - 12}, 0.1f, Vec2{lp.x, lp.y});
        push.loops = 2;
        push.pingPong = true;
        const Vec2 nozzle{piece.tip.x - piece.size.x * 0.5f, piece.size.y * 0.5f - piece.tip.y};
        auto& s =
            kit_.picture("Stream", &t, stream, nozzle,
                         stream == "items/cream_dab" ? Vec2{50, 44} : Vec2{60, 160}, 1.0f, false);
        s.transform().setPivot({0.5f, 1.0f});
        s.transform().setAnchoredPosition(nozzle);
        auto& flow = Kit::scaleTo(s, "Flow", {1, 1, 1}, 0.2f, Vec3{1, 0.2f, 1});
        eng::AnimatorController hide;
        hide.state("Pour", eng::ClipBuilder("Pour", 0.6f).active("", {{0, true}, {0.6f, false}}));
        s.add<eng::Animator>(std::move(hide));
        if (piece.name == kShampoo.name) {
            auto& d = t.add<game::ShampooCleaning>();
            d.cm = cm_, d.cap_Anim = &push, d.drop_Anim = &flow;
        } else if (piece.name == kAntilice.name) {
            auto& d = t.add<game::AntiliceCleaning>();
            d.cm = cm_, d.cap_Anim = &push, d.drop_Anim = &flow;
            antilice_ = &d;
        } else {
            auto& d = t.add<game::CreamScript>();
            d.cm = cm_, d.cap_Anim = &push, d.drop_Anim = &flow;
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
        cm_->_shower.tool_P = &water;
        lousePlace_ = &kit_.place("LouseCatch", &shower, {-40, 40});
        cm_->_shower.tool = &shower;
        // The shower sprays only while held (its area is switched off when a shower ends).
        Kit::drag(shower).isCollider = true;
        shower.get<eng::PolygonArea>()->setEnabled(false);
        cm_->_towel.tool = &floating(kTowel, {-770, -60}, true);
        auto& cotton = floating(withDrag(kCotton), {-800, -300}, true);
        cotton.SetActive(false);
        cm_->cotton = &cotton;
        cm_->cotton_Ind = &kit_.hint("CottonInd", &side, {-800, -300}, 170);
        auto& brush = floating(withDrag(kBrushTool), {-620, -260}, true);
        brush.SetActive(false);
        cm_->brush_For_Cream = &brush;
    }

    // The loaded tweezers the player carries to a bin: the item as second child, the upper
    // arm (turned shut) on top.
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
                           "items/twig_" + std::to_string(i + 1), kTwigSizes[i], kItemScale);
            cm_->twizzer_For_Bustbin.push_back(&c);
            cm_->twizzer_Upper_Part.push_back(c.child(2));
        }
        const Vec2 panelAt = panel_->transform().anchoredPosition();
        for (std::size_t i = 0; i < kFlakeSpots.size(); ++i) {
            auto& c = copy("FlakeCopy" + std::to_string(i), add(panelAt, kFlakeSpots[i]),
                           "items/dandruff_" + std::to_string(i % 3 + 1), kFlakeSizes[i % 3], 1.0f);
            cm_->dandruff_Twizzer_For_Bustbin.push_back(&c);
            cm_->dandruff_Twizzer_Upper_Part.push_back(c.child(2));
        }
    }

    void bins() {
        const std::array<const char*, 2> names{"DustBin", "DustBin2"};
        for (int k = 0; k < 2; ++k) {
            auto& bin = kit_.picture(names[k], nullptr, "tools/dustbin_open", kBinOut, {260, 320});
            bin.transform().setLocalScale({0.8f, 0.8f, 1});
            Kit::move(bin, "In", kBinIn, 0.5f, kBinOut);
            Kit::move(bin, "Out", kBinOut, 0.5f, kBinIn, eng::Ease::InQuad);
            auto& mouth = kit_.node("DropArea", &bin, {0, 38}, {200, 120});
            Kit::box(mouth, {220, 160});
            auto& script = mouth.add<game::DustBinScript>();
            script.cm = cm_;
            script.twizzer_Pos2 = &kit_.place("Hold", &bin, {-40, 200}, -35);
            script.dust_Pos = &kit_.place("Bottom", &bin, {0, -40});
            auto& puff = kit_.burst("Puff", &bin, {0, 60}, "fx/dust_puff", 12, 240, 50);
            if (k == 0) {
                script.twizzer_Pos1 = cm_->twizzer.tool->get<MyDragScript>()->OutPos;
                cm_->dustBin = &bin;
                cm_->dustBin_P = &puff;
                cm_->dbs = &script;
            } else {
                script.twizzer_Pos1 = cm_->dandruff_Remove.tool->get<MyDragScript>()->OutPos;
                cm_->dustBin2 = &bin;
                cm_->dustBin2_P = &puff;
            }
        }
    }

    void tapArea() {
        auto& tap = kit_.touchable("TapToPlay", nullptr, "ui/tap_hold_button", {0, -330},
                                   {280, 280}, false);
        auto& ttp = tap.add<game::TapToPlay>();
        ttp.cm = cm_;
        ttp.shampoo_Layer_Anim = lather_;
        tap.add<game::TapToPlayAntilice>().antilice_Shampoo_Layer_Anim = antiliceAnim_;
        auto& caption = kit_.node("TapAndHoldTxt", nullptr, {0, -500}, {700, 70}, false);
        auto& text = caption.add<eng::Text>();
        text.text = "Tap and hold!";
        text.fontSize = 52;
        text.color = {0.55f, 0.1f, 0.45f, 1};
        ttp.tapAndHoldTxt = &text;
        cm_->tapToPlay = &tap;
        cm_->tapAndHoldTxt = &text;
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
        cm_->emptybar = &bar;
        cm_->fillbar = &pic;
    }

    void skipButton() {
        auto& skip =
            kit_.touchable("SkipButton", nullptr, "ui/skip_button", {-780, 440}, {260, 140}, false);
        skip.transform().setLocalScale({0.85f, 0.85f, 1});
        skip.add<eng::Button>().onClick.AddListener(*cm_,
                                                    [cm = cm_] { game::SkipCurrentTool(*cm); });
        cm_->_skip_Btn = &skip;
    }

    void bursts() {
        auto& group = kit_.node("TaskBursts", nullptr, {0, 100}, {10, 10});
        cm_->task_P.push_back(&kit_.burst("Stars", &group, {0, 0}, "fx/star", 24, 700, 60));
        cm_->task_P.push_back(&kit_.burst("Hearts", &group, {0, 0}, "fx/heart", 20, 600, 54));
        auto& confetti = kit_.burst("Confetti", &group, {0, 0}, "fx/confetti_1", 40, 800, 36);
        confetti.startColor = {1, 0.6f, 0.8f, 1};
        confetti.startColor2 = {0.6f, 0.8f, 1, 1};
        cm_->task_P.push_back(&confetti);
    }

    void makeover() {
        auto& isObj = w_.createObject("ItemSelection");
        auto& is = isObj.add<game::ItemSelection>();
        auto& scroller = kit_.picture("ItemScroller", nullptr, "ui/item_list_panel", kPanelOut,
                                      {420, 980}, 1.0f, false);
        auto& scroll = scroller.add<eng::ScrollRect>();
        scroll.content = &kit_.node("Content", &scroller, {0, 0}, {420, 980});
        Kit::move(scroller, "In", kPanelIn, 0.6f, kPanelOut);
        Kit::move(scroller, "Out", kPanelOut, 0.6f, kPanelIn);
        is.itemScroller = &scroll;
        is.cm = cm_;
        cm_->IS = &is;
    }

    // The scratching tools know their watchers; the lice are caught on the shower head.
    void wireTools() {
        auto scratch = [](const Ref<GameObject>& tool, game::ScratchDemoUI* watcher) {
            auto& d = Kit::drag(*tool.get());
            d._Scratch = watcher;
            d._scratch_Card = watcher->Card;
            watcher->_Drag = &d;
        };
        scratch(cm_->trimmer, beardWatcher_);
        scratch(cm_->shaving_Cream_Bottel, foamWatcher_);
        scratch(cm_->razor, razorWatcher_);
        scratch(cm_->brush_For_Cream, creamWatcher_);
        for (auto& louse : cm_->lices) louse->add<game::LiceScript>().lice_Pos = lousePlace_;
    }

    // The first task's tool and items are active as the level opens.
    void firstTask() {
        if (level_.marker) {
            Kit::drag(*cm_->_pimple_Remover.tool.get()).setEnabled(true);
            Kit::drag(*cm_->_pimple_Remover.tool.get()).Animbool = true;
            cm_->_pimple_Remover.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(true);
            cm_->_pimple_Remover.indicator[0]->SetActive(true);
        } else {
            Kit::drag(*cm_->twizzer.tool.get()).Animbool = true;
            Kit::drag(*cm_->twizzer.tool.get()).setEnabled(true);
            cm_->twizzer.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(true);
            cm_->twizzer.indicator[0]->SetActive(true);
        }
    }

    eng::World& w_;
    const BoyLevel& level_;
    Kit kit_;
    Customer_Manager* cm_ = nullptr;
    GameObject* customer_ = nullptr;
    GameObject* panel_ = nullptr;
    GameObject* loaded_ = nullptr;
    GameObject* lousePlace_ = nullptr;
    eng::Animator* lather_ = nullptr;
    eng::Animator* antiliceAnim_ = nullptr;
    game::AntiliceCleaning* antilice_ = nullptr;
    game::ScratchDemoUI* beardWatcher_ = nullptr;
    game::ScratchDemoUI* foamWatcher_ = nullptr;
    game::ScratchDemoUI* razorWatcher_ = nullptr;
    game::ScratchDemoUI* creamWatcher_ = nullptr;
    std::vector<game::RemoveMaskScript*> masks_;
};

}  // namespace

void buildBoyLevel(eng::World& world, const BoyLevel& level) {
    BoyBuilder(world, level).build();
}

}  // namespace scenes
