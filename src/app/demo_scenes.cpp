/*
 * Builds three small scenes in code, from the same few helpers: a canvas root, then children
 * placed at an anchor or stretched over their parent. The two demo scenes share one builder and
 * are registered by name, while the bench scene is built by a direct call. Positions, angles and
 * speeds are computed from the loop index, with no random numbers, so each build gives the same
 * scene.
 */
#include "app/demo_scenes.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"

namespace frontend {

void Spinner::Update() {
    // The angle is worked out from the frame count instead of being added up, so rounding errors
    // do not pile up. The first Update shows startDegrees itself: 45 with a speed of -0.75 gives
    // 45, 44.25, 43.5.
    transform().setLocalRotationZ(startDegrees + degreesPerFrame * static_cast<float>(frames_));
    ++frames_;
}

namespace {

std::string numbered(const char* prefix, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

eng::GameObject& canvasRoot(eng::World& w, eng::Vec2 reference) {
    auto& root = w.createObject("Canvas");
    auto& c = root.add<eng::Canvas>();
    c.renderMode = eng::RenderMode::ScreenSpaceOverlay;
    c.referenceResolution = reference;
    root.transform().setSizeDelta(reference);
    return root;
}

eng::GameObject& rect(eng::World& w, eng::GameObject& parent, std::string name, eng::Vec2 anchor,
                      eng::Vec2 pos, eng::Vec2 size) {
    auto& o = w.createObject(std::move(name), &parent);
    auto& t = o.transform();
    // With both anchors on one point, the size delta is the full size and pos is the offset from
    // that point: the title's {0.5, 1} and {0, -120} mean 120 below the middle of the top edge.
    t.setAnchors(anchor, anchor);
    t.setSizeDelta(size);
    t.setAnchoredPosition(pos);
    return o;
}

eng::GameObject& stretch(eng::World& w, eng::GameObject& parent, std::string name) {
    auto& o = w.createObject(std::move(name), &parent);
    // Anchors on opposite corners with no size delta make the object exactly as large as its
    // parent.
    o.transform().setAnchors({0, 0}, {1, 1});
    o.transform().setSizeDelta({0, 0});
    return o;
}

void buildDemo(eng::World& w, bool moving) {
    auto& root = canvasRoot(w, {1920, 1080});
    auto& bg = stretch(w, root, "Background").add<eng::Picture>();
    bg.sprite = "demo/backdrop";
    const char* names[] = {"demo/star", "demo/comb", "demo/bubble", "demo/bubble_blue"};
    for (int i = 0; i < 8; ++i) {
        auto& o = rect(w, root, numbered("Item ", i), {0.5f, 0.5f},
                       {-700.0f + 200.0f * i, 120.0f * ((i % 2) ? 1 : -1)}, {160, 160});
        auto& p = o.add<eng::Picture>();
        p.sprite = names[i % 4];
        // The still scene gets no Spinner at all, so nothing in it changes from frame to frame.
        // When moving, neighbours turn opposite ways and later ones faster: 0.5 degrees a frame
        // for item 0, -2.25 for item 7.
        if (moving) {
            auto& s = o.add<Spinner>();
            s.startDegrees = 45.0f * i;
            s.degreesPerFrame = (i % 2 ? -1.0f : 1.0f) * (0.5f + 0.25f * i);
        }
    }
    auto& bar = rect(w, root, "Bar", {0.5f, 0.0f}, {0, 140}, {900, 60});
    auto& fill = bar.add<eng::Picture>();
    fill.color = {0.95f, 0.45f, 0.65f, 1};
    fill.type = eng::ImageType::Filled;
    fill.fillAmount = 0.7f;
    auto& title = rect(w, root, "Title", {0.5f, 1.0f}, {0, -120}, {1400, 120});
    auto& t = title.add<eng::Text>();
    t.text = moving ? "Salon" : "Salon (still)";
    t.fontSize = 96;
    t.color = {1, 1, 1, 1};
}

}  // namespace

void registerDemoScenes(eng::SceneRegistry& scenes) {
    scenes.add("Demo", [](eng::World& w) { buildDemo(w, true); });
    scenes.add("Still", [](eng::World& w) { buildDemo(w, false); });
}

void buildPeerScene(eng::World& w, int lineHeight) {
    constexpr int W = 1280, H = 720;
    auto& root = canvasRoot(w, {W, H});
    stretch(w, root, "Background").add<eng::Picture>().sprite = "bg";
    for (int i = 0; i < 300; ++i) {
        // Scatters the sprites with a margin of at least 32, half their side: x runs from 32 to
        // 1247, y from 32 to 687. Sprite 1 gets x = 421, y = 283, so 437 in the y-up canvas.
        const float x = 32.0f + (i * 389) % (W - 64), y = 32.0f + (i * 251) % (H - 64);
        // Top-left pixel positions; the canvas is y-up from its bottom left.
        auto& o = rect(w, root, numbered("Sprite ", i), {0, 0}, {x, H - y}, {64, 64});
        auto& p = o.add<eng::Picture>();
        p.sprite = numbered("s", i % 6);
        // Opacity from 0.5 to 1, rounded to a whole 255th: sprite 0 gives 127.5, stored as 128 /
        // 255.
        const double a = 0.5 + 0.5 * ((i * 37) % 101) / 100.0;
        p.color.a = static_cast<float>(static_cast<int>(a * 255.0 + 0.5)) / 255.0f;
        auto& s = o.add<Spinner>();
        // Clockwise on screen, as in the y-down reference versions.
        s.startDegrees = -static_cast<float>((i * 47) % 360);
        s.degreesPerFrame = -(0.5f + (i % 7) * 0.5f) * ((i % 2) ? -1.0f : 1.0f);
    }
    for (int j = 0; j < 50; ++j) {
        char label[32];
        std::snprintf(label, sizeof label, "Label %02d xyz", j);
        auto& o = w.createObject(label, &root);
        auto& t = o.transform();
        t.setAnchors({0, 1}, {0, 1});
        t.setPivot({0, 1});
        t.setSizeDelta({250, static_cast<float>(lineHeight)});
        // Five columns and ten rows. Columns are 254 apart for labels 250 wide; label 49 sits at x
        // = 1026 and ends at 1276, inside the 1280 canvas.
        t.setAnchoredPosition({10.0f + 254.0f * (j % 5), -(10.0f + 70.0f * (j / 5))});
        auto& text = o.add<eng::Text>();
        text.text = label;
        text.fontSize = 24;
        text.color = {1, 1, 1, 1};
        text.align = eng::TextAlign::Left;
    }
}

}  // namespace frontend
