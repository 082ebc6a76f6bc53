/*
 * Builds the two pages of the break from code and hands their references to the InterAd_Calling
 * that will switch them on. Small helpers make anchored rectangles, pictures and labels; page()
 * lays the shared canvas and backdrop, and buildPauseScreen fills each page before hiding it.
 */
#include "game/ads/pause_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "game/ads/inter_ad_calling.h"

namespace game {

namespace {
// Above the game, below the banners (which the fake-loading panel shows) and the ads.
constexpr int kPauseOrder = 29000;
const eng::Vec2 kReference{1920, 1080};
const eng::Color kPlum{0.45f, 0.12f, 0.45f, 1};

// Both anchors sit on one point, so `size` is the full size rather than a margin. The pivot equals
// the anchor, so `at` is the offset between matching points: with {0.5, 0}, from the parent's
// bottom centre to the child's.
eng::GameObject& rect(eng::World& world, const char* name, eng::GameObject& parent,
                      eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size) {
    auto& o = world.createObject(name, &parent);
    o.transform().makeRect();
    o.transform().setAnchors(anchor, anchor);
    o.transform().setPivot(anchor);
    o.transform().setSizeDelta(size);
    o.transform().setAnchoredPosition(at);
    return o;
}

// `hits` decides whether the picture catches taps; only the backdrop does.
eng::Picture& picture(eng::GameObject& o, const char* sprite, bool hits) {
    auto& p = o.add<eng::Picture>();
    p.sprite = sprite;
    p.raycastTarget = hits;
    return p;
}

void label(eng::GameObject& o, const char* text, int size, eng::Color color) {
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
}

// One of our customers, smiling, `height` pixels tall with its feet at `at`.
void customer(eng::World& world, eng::GameObject& parent, const char* kind, eng::Vec2 at,
              float height) {
    // The layers are laid out in a 900 by 1000 box, so a height of 760 gives a scale of 0.76 and a
    // box of 684 by 760.
    const float scale = height / 1000.0f;
    auto& box = rect(world, "Customer", parent, {0.5f, 0}, at, eng::Vec2{900, 1000} * scale);
    for (const char* layer : {"body", "head", "hair_clean", "eyes_happy", "lips_smile"}) {
        auto& o = world.createObject(layer, &box);
        o.transform().makeRect();
        // Anchors on opposite corners with a zero size delta stretch each layer over the whole
        // box, which keeps the face parts aligned at any height.
        o.transform().setAnchors({0, 0}, {1, 1});
        o.transform().setSizeDelta({0, 0});
        o.transform().setAnchoredPosition({0, 0});
        // Sprite names are built as kind/layer, for example "girl/body", so a new kind needs a
        // picture for each of the five layers.
        picture(o, (std::string(kind) + "/" + layer).c_str(), false);
    }
}

eng::GameObject& page(eng::World& world, eng::GameObject& parent, const char* name) {
    auto& root = world.createObject(name, &parent);
    root.transform().makeRect();
    root.transform().setSizeDelta(kReference);
    auto& canvas = root.add<eng::Canvas>();
    canvas.renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas.referenceResolution = kReference;
    canvas.sortingOrder = kPauseOrder;
    auto& back = rect(world, "Back", root, {0.5f, 0.5f}, {0, 0}, kReference);
    picture(back, "ads/pause_back", true);  // the game below takes no tap
    return root;
}
}  // namespace

void buildPauseScreen(eng::World& world, eng::GameObject& parent, InterAd_Calling& screen) {
    auto& loading = page(world, parent, "Loading");
    // At x -620 and 684 wide, she spans -962 to -278 and reaches behind the card, whose left edge
    // is at -450.
    customer(world, loading, "girl", {-620, 40}, 760);
    customer(world, loading, "boy", {620, 40}, 760);
    auto& card = rect(world, "Card", loading, {0.5f, 0.5f}, {0, 80}, {900, 495});
    picture(card, "ads/pause_card", false);
    auto& title = rect(world, "Title", card, {0.5f, 0.5f}, {0, 110}, {800, 130});
    label(title, "A short break", 104, kPlum);
    auto& line = rect(world, "Line", card, {0.5f, 0.5f}, {0, -10}, {800, 70});
    label(line, "Your salon friends are right back!", 44, {0.55f, 0.25f, 0.55f, 1});
    auto& frame = rect(world, "Bar", card, {0.5f, 0.5f}, {0, -130}, {700, 101});
    picture(frame, "ui/progress_frame", false);
    // The fill sits off centre to fit the frame's picture: it spans -328 to 278 inside a frame
    // from -350 to 350, leaving 22 on the left and 72 on the right.
    auto& fill = rect(world, "Fill", frame, {0.5f, 0.5f}, {-25, 0}, {606, 35});
    auto& bar = picture(fill, "ui/progress_fill", false);
    // The Filled type lets `fillAmount` reveal the picture by share; InterAd_Calling::Update
    // drives it from this empty start.
    bar.type = eng::ImageType::Filled;
    bar.fillAmount = 0;
    loading.SetActive(false);

    auto& fake = page(world, parent, "FakeLoading");
    auto& fakeCard = rect(world, "Card", fake, {0.5f, 0.5f}, {0, 120}, {900, 495});
    picture(fakeCard, "ads/pause_card", false);
    auto& fakeTitle = rect(world, "Title", fakeCard, {0.5f, 0.5f}, {0, 40}, {800, 130});
    label(fakeTitle, "Loading...", 96, kPlum);
    fake.SetActive(false);

    // `screen` only refers to these objects; they live in the world under `parent`.
    screen.Loading = &loading;
    screen.FakeLoading = &fake;
    screen.LoadingBar = &bar;
}

}  // namespace game
