// A small photo scene: the long-lived objects (the sound manager), an overlay canvas with a
// backdrop, the camera and next buttons, the flash, the picture a picked photo shows on, the
// photographer and the in-game gallery, over a gallery in a fresh folder with a fixed clock
// (14:05:09 on 3 March 2024).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "game/photo/camera_script.h"
#include "game/photo/gallery_screen.h"
#include "game/photo/take_screenshot.h"
#include "game/shell/long_lived.h"
#include "services/gallery/file_gallery.h"
#include "services/gallery/gallery_service.h"
#include "support/engine/temp_dir.h"

namespace photo_test {

// std::tm counts years from 1900 and months from zero, so 2024 is stored as 124 and March as 2.
// The fields not set here, the weekday and day of the year among them, stay zero.
inline std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

// Constructing the fixture only registers the scene; the object pointers stay null until start()
// loads it and build() fills them. Member order matters: `finger` is built from `world`, and `dir`
// comes first so that the folder object outlives the world during destruction. The registered
// lambdas capture `this`, so the fixture has to stay at one address.
struct PhotoScene {
    prefs_test::TempDir dir;
    eng::World world;
    eng::ScriptedInput finger{world};
    services::FileGallery* files = nullptr;
    eng::GameObject* canvas = nullptr;
    eng::Button* camera = nullptr;
    eng::Button* next = nullptr;
    eng::GameObject* blink = nullptr;
    eng::Picture* screenImg = nullptr;
    game::CameraScript* cs = nullptr;
    game::TakeScreenshot* shot = nullptr;
    game::GalleryScreen* gallery = nullptr;
    // What each capture saw: whether the camera, the next button and the flash were shown.
    std::vector<std::string> captured;

    explicit PhotoScene(std::string album = "SalonGame", std::string prefix = "Salon_") {
        eng::setUpEngine(world);
        auto g = std::make_unique<services::FileGallery>(dir.path / "Pictures");
        // The raw pointer is taken before the move, because `g` is null once the gallery service
        // has been given the ownership.
        files = g.get();
        services::gallery(world).install(std::move(g));
        services::gallery(world).setClock(fixedTime);
        // The lambda copies both names, since it runs when the scene is loaded, after the
        // constructor's parameters are gone.
        world.scenes().add("Photo",
                           [this, album, prefix](eng::World& w) { build(w, album, prefix); });
    }

    void build(eng::World& w, const std::string& album, const std::string& prefix) {
        game::addLongLivedObjects(w);  // the sound manager plays the shutter
        canvas = &w.createObject("Canvas");
        auto& c = canvas->add<eng::Canvas>();
        c.renderMode = eng::RenderMode::ScreenSpaceOverlay;
        canvas->transform().setSizeDelta({1920, 1080});
        auto& backdrop = w.createObject("Backdrop", canvas);
        backdrop.transform().setSizeDelta({1920, 1080});
        backdrop.add<eng::Picture>().color = {0.2f, 0.5f, 0.8f, 1};
        auto& customer = w.createObject("Customer", canvas);
        customer.transform().setSizeDelta({600, 800});
        customer.add<eng::Picture>().color = {1.0f, 0.6f, 0.3f, 1};
        auto& reveal = w.createObject("Reveal", canvas);
        camera = &button(w, reveal, "Camera", {600, -300}, {1, 0, 0, 1});
        next = &button(w, reveal, "Next", {800, -300}, {0, 1, 0, 1});
        cs = &reveal.add<game::CameraScript>();
        // The script gets the same two buttons that the fixture keeps, so a test and the script
        // look at the same objects.
        cs->_camera = camera;
        cs->_next = next;
        camera->onClick.AddListener(*cs, [this] { cs->OnClickCamera(); });
        blink = &w.createObject("Blink", canvas);
        blink->transform().setSizeDelta({1920, 1080});
        blink->add<eng::Picture>();  // plain white
        // The flash starts hidden, so a capture reports it only if something has switched it on by
        // then.
        blink->SetActive(false);
        auto& img = w.createObject("ScreenImg", canvas);
        img.transform().setSizeDelta({960, 540});
        screenImg = &img.add<eng::Picture>();
        // The whole object is hidden, not just the picture component that `screenImg` points to.
        img.SetActive(false);
        auto& holder = w.createObject("Photo", canvas);
        shot = &holder.add<game::TakeScreenshot>();
        shot->blink = blink;
        // The constructor's `album` and `prefix` end up here, as the script's GameName and
        // ScreenShotName.
        shot->GameName = album;
        shot->ScreenShotName = prefix;
        shot->ScreenImg = screenImg;
        shot->CS = cs;
        gallery = &game::GalleryScreen::build(*canvas);
        // The gallery button rides with the camera, as in the levels.
        auto& galleryButton = w.createObject("Gallery_Btn", &camera->gameObject());
        galleryButton.transform().setSizeDelta({120, 120});
        // The offset is relative to the camera button, the parent, so hiding the camera hides this
        // button too.
        galleryButton.transform().setAnchoredPosition({-200, 0});
        galleryButton.add<eng::Picture>().color = {0, 0, 1, 1};
        galleryButton.add<eng::Button>().onClick.AddListener(*shot,
                                                             [this] { shot->GetFromGaller(); });
    }

    static eng::Button& button(eng::World& w, eng::GameObject& parent, const char* name,
                               eng::Vec2 at, eng::Color color) {
        auto& o = w.createObject(name, &parent);
        o.transform().setSizeDelta({160, 160});
        o.transform().setAnchoredPosition(at);
        o.add<eng::Picture>().color = color;
        return o.add<eng::Button>();
    }

    // Loads the scene; every capture notes what it saw and returns a grey screen, or what
    // `screen` gives.
    bool start(std::function<eng::RgbImage()> screen = {}) {
        // The result is used without a null check, so the world has to run on the headless
        // platform.
        auto* headless = eng::platform(world).headless();
        // The source is installed before the load, so it is in place for the scene's first frame.
        // It dereferences pointers that build() sets, so a capture can only be taken once they are
        // filled. With everything shown the entry is "camera next flash"; with both buttons hidden
        // it is just "flash"; the camera alone gives "camera " with its trailing space.
        headless->setScreenSource([this, screen] {
            captured.push_back(
                std::string(camera->gameObject().activeInHierarchy() ? "camera " : "") +
                (next->gameObject().activeInHierarchy() ? "next " : "") +
                (blink->activeInHierarchy() ? "flash" : ""));
            // An empty std::function tests false, so calling start() without an argument falls
            // through to the grey picture.
            if (screen) return screen();
            eng::RgbImage img;
            img.width = 64;
            img.height = 36;
            // Three bytes per pixel: 64 * 36 * 3 = 6912 bytes, each set to 128 for an even mid
            // grey.
            img.pixels.assign(64 * 36 * 3, 128);
            return img;
        });
        return world.loadSceneNow("Photo");
    }

    // The path for the constructor's default album name; it does not check that the folder exists.
    std::filesystem::path album() const { return dir.path / "Pictures" / "SalonGame"; }

    // Matches a whole message exactly. The list is held in one variable so that begin and end
    // belong to the same container.
    bool logged(const std::string& line) {
        const auto lines = world.log().messages();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Matches any part of a message. An empty `part` is found in the first message, but an empty
    // log still gives false.
    bool logHas(const std::string& part) {
        for (const auto& l : world.log().messages())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace photo_test
