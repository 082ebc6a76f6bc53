/*
 * Builds the overlays of the house ads from engine objects. Every builder makes a root canvas,
 * hangs one child rectangle on it and fills that child with pictures, labels and a button. The
 * banner takes its size from the caller and scales its contents from it, while the panel and the
 * page use fixed measures in a 1920x1080 reference frame. A tap does nothing here beyond calling
 * the function that the caller passed in, so closing, showing and destroying an overlay stay with
 * the caller.
 */
#include "services/house_ad.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"

namespace services {

namespace {
// Above everything the game draws; the full-screen content above the banners.
constexpr int kBannerOrder = 30000;
// The orders are one step apart, so the stacking of banner, panel and page does not depend on
// which of them is created first.
constexpr int kPanelOrder = 30001;
constexpr int kPageOrder = 30002;
// Serves as the canvas's reference resolution and as the root's size, so offsets and sizes below
// are units of this frame and not screen pixels.
const eng::Vec2 kReference{1920, 1080};
// The customer's layers, bottom to top, in the art's 900x1000 box.
constexpr std::array<const char*, 5> kGirl = {"girl/body", "girl/head", "girl/hair_clean",
                                              "girl/eyes_happy", "girl/lips_smile"};
// Keep the order of kGirl: customer() creates the layers as they are listed here.
constexpr std::array<const char*, 5> kBoy = {"boy/body", "boy/head", "boy/hair_clean",
                                             "boy/eyes_happy", "boy/lips_smile"};
// Only the height is compared with the wanted height; the width follows from it.
const eng::Vec2 kCustomerBox{900, 1000};
// The same layers made into one small picture by the asset build, for the banners: drawing
// the full-size layers that small would keep a whole atlas page of them up in every level.
constexpr std::array<const char*, 2> kGirlSmall = {"ads/girl_banner", "ads/girl_mrec"};
// Index 0 is for the wide banner and index 1 for the medium rectangle; smallCustomer() picks by
// its `tall`.
constexpr std::array<const char*, 2> kBoySmall = {"ads/boy_banner", "ads/boy_mrec"};

// The first step of each builder: the overlays share render mode and reference size and differ in
// name and order alone.
eng::GameObject& overlayRoot(eng::World& world, const std::string& name, int order) {
    auto& root = world.createObject(name);
    root.transform().makeRect();
    root.transform().setSizeDelta(kReference);
    auto& canvas = root.add<eng::Canvas>();
    canvas.renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas.referenceResolution = kReference;
    canvas.sortingOrder = order;
    world.keepOnLoad(root);
    return root;
}

// Anchor and pivot are the same point, so `at` is the distance from that point of the parent to
// the same point of the child. With anchor {1, 1} and `at` {-40, -40} the child's top-right corner
// sits 40 units left of and below the parent's.
eng::GameObject& rect(eng::World& world, const std::string& name, eng::GameObject& parent,
                      eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size) {
    auto& o = world.createObject(name, &parent);
    o.transform().makeRect();
    o.transform().setAnchors(anchor, anchor);
    o.transform().setPivot(anchor);
    o.transform().setSizeDelta(size);
    o.transform().setAnchoredPosition(at);
    return o;
}

// Decorations pass false for `hits`, which keeps them out of the tap test and leaves the tap to
// the picture beneath them.
eng::Picture& picture(eng::GameObject& o, const std::string& sprite, bool hits) {
    auto& p = o.add<eng::Picture>();
    p.sprite = sprite;
    p.raycastTarget = hits;
    return p;
}

// The customer's layers stacked in a box of `height` reference pixels centred at `at`.
void customer(eng::World& world, eng::GameObject& parent, int which, eng::Vec2 anchor, eng::Vec2 at,
              float height) {
    // A height of 800 gives a scale of 0.8 and so a box of 720x800.
    const float scale = height / kCustomerBox.y;
    auto& box = rect(world, "Customer", parent, anchor, at, kCustomerBox * scale);
    // Any value but 1 shows the girl, so an unknown customer still gives a whole picture.
    for (const char* layer : which == 1 ? kBoy : kGirl) {
        // The child is named after the part behind the slash: "girl/hair_clean" becomes
        // "hair_clean".
        auto& o =
            world.createObject(std::string(layer).substr(std::string(layer).find('/') + 1), &box);
        o.transform().makeRect();
        // Anchors in opposite corners with no extra size stretch the layer over the whole box, so
        // the layers stay aligned at any scale.
        o.transform().setAnchors({0, 0}, {1, 1});
        o.transform().setSizeDelta({0, 0});
        o.transform().setAnchoredPosition({0, 0});
        picture(o, layer, false);
    }
}

// The customer as one small picture in a box of `height` reference pixels centred at `at`
// (the medium rectangle's picture is the bigger one).
void smallCustomer(eng::World& world, eng::GameObject& parent, int which, bool tall,
                   eng::Vec2 anchor, eng::Vec2 at, float height) {
    // Keeps the 9:10 shape of the layered customer: a wide banner 100 high asks for 92 and gets a
    // box 82.8 wide.
    const float scale = height / kCustomerBox.y;
    auto& box = rect(world, "Customer", parent, anchor, at, kCustomerBox * scale);
    picture(box, (which == 1 ? kBoySmall : kGirlSmall)[tall ? 1 : 0], false);
}

// Expects an object that rect() has already placed and sized; settings other than text, size and
// colour keep the engine's defaults.
void label(eng::GameObject& o, const std::string& text, int size, eng::Color color) {
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
}
}  // namespace

// The result is a fraction of the parent: x runs from 0 at the left to 1 at the right, y from 0 at
// the bottom to 1 at the top.
eng::Vec2 adPositionAnchor(int position) {
    switch (position) {
        case 0:
            return {0.5f, 1};
        case 1:
            return {0.5f, 0};
        case 2:
            return {0, 1};
        case 3:
            return {1, 1};
        case 4:
            return {0, 0};
        case 5:
            return {1, 0};
        // The centre, 6, has no case of its own and lands here together with unknown values.
        default:
            return {0.5f, 0.5f};
    }
}

eng::GameObject& buildHouseBanner(eng::World& world, eng::Vec2 size, int position, int customer_,
                                  std::function<void()> onTap) {
    auto& root = overlayRoot(world, "HouseAdBanner", kBannerOrder);
    auto& banner = rect(world, "Banner", root, {0.5f, 0.5f}, {0, 0}, size);
    // Has to come after the banner child is made, because it does nothing on a root without
    // children. What is added to the banner later is anchored to it and needs no placing of its
    // own.
    placeHouseBanner(root, position);
    // A height above half the width selects the medium layout: 300x250 does (250 > 150), 320x50
    // does not (50 < 160).
    const bool tall = size.y > size.x * 0.5f;
    picture(banner, tall ? "ads/mrec_back" : "ads/banner_back", true);
    // The button sits on the banner object itself, whose picture takes hits; the pictures inside
    // are made with hits off, so the whole area acts as one button.
    auto& button = banner.add<eng::Button>();
    button.onClick.AddListener(std::move(onTap));
    if (tall) {
        // The customer covers the height from 4% to 76% and the line from 79% to 95%, so the two
        // do not meet.
        smallCustomer(world, banner, customer_, true, {0.5f, 0}, {0, size.y * 0.04f},
                      size.y * 0.72f);
        auto& line = rect(world, "Line", banner, {0.5f, 1}, {0, -size.y * 0.05f},
                          {size.x * 0.9f, size.y * 0.16f});
        label(line, "New friends in the salon!", static_cast<int>(size.y * 0.08f),
              {0.45f, 0.12f, 0.45f, 1});
    } else {
        smallCustomer(world, banner, customer_, false, {0, 0.5f}, {size.y * 0.5f, 0},
                      size.y * 0.92f);
        // The line starts 1.6 heights from the left and ends 0.6 heights before the right edge. At
        // 728x90 that is 144 to 674, between the customer, who ends near 120, and the "Ad" mark,
        // which starts near 679.
        auto& line = rect(world, "Line", banner, {0.5f, 0.5f}, {size.y * 0.5f, 0},
                          {size.x - size.y * 2.2f, size.y * 0.7f});
        label(line, "New friends in the salon!", static_cast<int>(size.y * 0.34f),
              {0.45f, 0.12f, 0.45f, 1});
    }
    // The "Ad" mark in the top-right corner.
    const float mark = std::max(size.y * (tall ? 0.1f : 0.36f), 28.0f);
    // A wide banner 90 high gets a mark of 48.6x32.4; below a height of about 78 the minimum of 28
    // takes over, so the mark stays readable.
    auto& badge = rect(world, "AdMark", banner, {1, 1}, {0, 0}, {mark * 1.5f, mark});
    picture(badge, "ads/ad_mark", false);
    auto& letters = rect(world, "Text", badge, {0.5f, 0.5f}, {0, 0}, {mark * 1.5f, mark});
    label(letters, "Ad", static_cast<int>(mark * 0.62f), {1, 1, 1, 1});
    return root;
}

// Relies on the banner being the root's first child, which is how buildHouseBanner() lays it out.
void placeHouseBanner(eng::GameObject& root, int position) {
    if (root.childCount() == 0) return;
    // The banner keeps its centre pivot (its pictures are placed from it) and is moved so
    // that its edge meets the anchor's corner or side of the picture.
    auto& banner = *root.children().front();
    const eng::Vec2 anchor = adPositionAnchor(position);
    const eng::Vec2 size = banner.transform().sizeDelta();
    banner.transform().setAnchors(anchor, anchor);
    // With the pivot in the centre, the centre must lie half a size inside the anchor:
    // bottom-right {1, 0} and 320x50 give an offset of {-160, 25}.
    banner.transform().setAnchoredPosition(
        {(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y});
}

eng::GameObject& buildHouseAdPanel(eng::World& world, int customer_,
                                   std::function<void()> onClose) {
    auto& root = overlayRoot(world, "HouseAdPanel", kPanelOrder);
    auto& shade = rect(world, "Shade", root, {0.5f, 0.5f}, {0, 0}, kReference);
    picture(shade, "ads/panel_back", true);  // catches every tap below it
    // The customer reaches from 60 to 860 and the line's lower edge is at 900, which leaves 40
    // units between them.
    customer(world, shade, customer_, {0.5f, 0}, {0, 60}, 800);
    auto& line = rect(world, "Line", shade, {0.5f, 1}, {0, -60}, {1400, 120});
    label(line, "Come and meet them in the salon!", 72, {0.45f, 0.12f, 0.45f, 1});
    auto& mark = rect(world, "AdMark", shade, {0, 1}, {40, -40}, {120, 80});
    picture(mark, "ads/ad_mark", false);
    auto& letters = rect(world, "Text", mark, {0.5f, 0.5f}, {0, 0}, {120, 80});
    label(letters, "Ad", 50, {1, 1, 1, 1});
    auto& close = rect(world, "Close", shade, {1, 1}, {-40, -40}, {130, 130});
    // Takes hits like the shade behind it; it is the child's own picture that the button needs to
    // be pressed.
    picture(close, "ads/close_button", true);
    close.add<eng::Button>().onClick.AddListener(std::move(onClose));
    return root;
}

// The pointers in the result refer to objects owned by the world, so they are good only while the
// root exists. The caller runs the countdown and decides when the close button appears.
FullScreenPage buildFullScreenAdPage(eng::World& world, int customer_, bool rewarded,
                                     bool closeFromStart, std::function<void()> onClose) {
    FullScreenPage page;
    auto& root = overlayRoot(world, "HouseAdPage", kPageOrder);
    page.root = &root;
    auto& shade = rect(world, "Shade", root, {0.5f, 0.5f}, {0, 0}, kReference);
    picture(shade, "ads/panel_back", true);  // the game below takes no tap
    customer(world, shade, customer_, {0.5f, 0}, {-300, 40}, 880);
    // 1 - customer_ swaps 0 and 1, so both customers are shown. The boxes are 792 wide with
    // centres 600 apart and thus overlap by 192.
    customer(world, shade, 1 - customer_, {0.5f, 0}, {300, 40}, 880);
    auto& line = rect(world, "Line", shade, {0.5f, 1}, {0, -50}, {1500, 110});
    label(line, rewarded ? "Watch to the end for your surprise!" : "Come and play in the salon!",
          70, {0.45f, 0.12f, 0.45f, 1});
    auto& sub = rect(world, "SubLine", shade, {0.5f, 1}, {0, -150}, {1300, 70});
    label(sub, "New friends are waiting for their makeover", 44, {0.55f, 0.25f, 0.55f, 1});
    auto& mark = rect(world, "AdMark", shade, {0, 1}, {40, -40}, {120, 80});
    picture(mark, "ads/ad_mark", false);
    auto& letters = rect(world, "Text", mark, {0.5f, 0.5f}, {0, 0}, {120, 80});
    label(letters, "Ad", 50, {1, 1, 1, 1});
    // Stands to the left of the close button with a gap of 30: the button covers 40 to 170 units
    // from the right edge and the timer begins at 200.
    auto& timer = rect(world, "Timer", shade, {1, 1}, {-200, -40}, {130, 130});
    picture(timer, "ads/ad_mark", false);
    auto& count = rect(world, "Text", timer, {0.5f, 0.5f}, {0, 0}, {130, 130});
    // Empty until the caller writes the remaining time through page.countdown.
    label(count, "", 64, {1, 1, 1, 1});
    page.countdown = count.get<eng::Text>();
    page.timer = &timer;
    auto& close = rect(world, "Close", shade, {1, 1}, {-40, -40}, {130, 130});
    picture(close, "ads/close_button", true);
    close.add<eng::Button>().onClick.AddListener(std::move(onClose));
    // The listener is already attached at this point, so showing the button later takes no more
    // than activating it.
    close.SetActive(closeFromStart);
    page.close = &close;
    return page;
}

}  // namespace services
