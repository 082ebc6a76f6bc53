// A small headless drawing fixture: an offscreen display of a given reference size with a
// few plain sprites, and helpers to build UI rectangles and read screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "frontend/display.h"
#include "frontend/sprites.h"
#include "support/frontend/asset_dir.h"

namespace frontend::testing {

inline Image solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes a pixel, so the 8 x 8 sprite takes 256. The cast comes first so that the product
    // is computed in size_t.
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy(rgba.begin(), rgba.end(), img.at(x, y));
    return img;
}

// Left half red, right half blue.
inline Image halves(int w, int h) {
    Image img = solid(w, h, {255, 0, 0, 255});
    // Green and alpha are already right in the red image, so only red and blue change. With w =
    // 16, columns 8 to 15 turn blue; an odd width gives its middle column to the blue side.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = 0;
            p[2] = 255;
        }
    return img;
}

inline std::string fontPath() {
    return builtAssetDir() + "/fonts/DejaVuSans.ttf";
}

// Display, reference size and root rectangle all measure w x h, so one canvas unit is one screen
// pixel. Call draw() before px(), which reads the last captured frame.
struct Fixture {
    explicit Fixture(int w = 200, int h = 100) {
        sprites.add("red", solid(8, 8, {255, 0, 0, 255}));
        sprites.add("halves", halves(16, 8));
        sprites.pack();
        DisplayConfig c;
        c.headless = true;
        c.width = w;
        c.height = h;
        std::string error;
        display = Display::open(c, sprites, world.log(), error);
        EXPECT_TRUE(display) << error;
        display->renderer().setReferenceSize({static_cast<float>(w), static_cast<float>(h)});
        auto& root = world.createObject("Canvas");
        auto& canvas = root.add<eng::Canvas>();
        canvas.renderMode = eng::RenderMode::ScreenSpaceOverlay;
        canvas.referenceResolution = {static_cast<float>(w), static_cast<float>(h)};
        root.transform().setSizeDelta(canvas.referenceResolution);
        // The local reference hides the member of the same name, hence the this->.
        this->root = &root;
    }

    // A rectangle with its bottom-left corner at (x, y) in screen pixels (y up).
    eng::GameObject& rect(const std::string& name, float x, float y, float w, float h,
                          eng::GameObject* parent = nullptr) {
        auto& o = world.createObject(name, parent ? parent : root);
        // Anchoring to the parent's bottom-left corner with a centred pivot means the anchored
        // position is that of the centre. A rectangle at x = 10 with w = 40 therefore gets 30.
        o.transform().setAnchors({0, 0}, {0, 0});
        o.transform().setPivot({0.5f, 0.5f});
        o.transform().setSizeDelta({w, h});
        eng::GameObject* p = parent ? parent : root;
        if (p == root) {
            o.transform().setAnchoredPosition({x + w / 2, y + h / 2});
        } else {
            // Under any other parent, (x, y) is the local position of the centre, with no half
            // size added.
            o.transform().setLocalPosition({x, y, 0});
        }
        return o;
    }
    eng::Picture& picture(const std::string& name, float x, float y, float w, float h,
                          const std::string& sprite = "", eng::Color color = {1, 1, 1, 1}) {
        auto& p = rect(name, x, y, w, h).add<eng::Picture>();
        p.sprite = sprite;
        p.color = color;
        return p;
    }

    void draw() {
        display->draw(world);
        frame = display->renderer().readPixels();
    }
    // Pixel at screen point (x, y), y up.
    std::array<int, 3> px(int x, int y) const {
        // Image rows run from the top down, so in a frame 100 high y = 0 reads row 99.
        const auto* p = frame.at(x, frame.height - 1 - y);
        return {p[0], p[1], p[2]};
    }

    // The display is opened with this world's log and the sprites, so it is declared after both
    // and destroyed before them.
    eng::World world;
    SpriteRegistry sprites;
    std::unique_ptr<Display> display;
    eng::GameObject* root = nullptr;
    Image frame;
};

}  // namespace frontend::testing
