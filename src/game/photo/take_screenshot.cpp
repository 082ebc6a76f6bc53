/*
 * Saves captures of the screen to the gallery and shows picked photos for a moment. A capture is
 * one coroutine spread over several frames: grab and save, flash, wait, then bring the buttons
 * back. A pick runs apart from it, from the gallery's answer through a load to a picture that a
 * second coroutine hides again. Scene references are read after each wait, because their objects
 * may go while a routine sleeps.
 */
#include "game/photo/take_screenshot.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/runtime_images.h"
#include "game/photo/camera_script.h"
#include "services/gallery/gallery_service.h"
#include "services/gallery/photo_names.h"

namespace game {

namespace {
// Kept in the world's statics and not in a C++ static, so that two worlds do not share an
// instance.
struct TakeScreenshotStatics {
    eng::Ref<TakeScreenshot> instance;
};

// A picked photo is shown at most this large (its longest side).
constexpr int kPickedSide = 1024;
}  // namespace

TakeScreenshot* TakeScreenshot::instance(eng::World& world) {
    return world.statics<TakeScreenshotStatics>().instance.get();
}

void TakeScreenshot::Awake() {
    world().statics<TakeScreenshotStatics>().instance = this;
}

void TakeScreenshot::TakeAShot() {
    StartCoroutine(CaptureIt(), "CaptureIt");
}

eng::Routine TakeScreenshot::CaptureIt() {
    co_await eng::WaitForEndOfFrame{};
    const eng::RgbImage screen = eng::platform(world()).captureScreen();
    auto& gallery = services::gallery(world());
    const std::string fileName = services::photoFileName(ScreenShotName, gallery.now());
    eng::prefs(world()).setString("ImageName", ScreenShotName);
    services::SavedPhoto saved;
    // An empty capture is not handed to the gallery; it sets only the error text that the failure
    // branch below logs.
    if (screen.empty())
        saved.error = "the screen could not be captured";
    else
        saved = gallery.save(screen, GameName, fileName);
    co_await eng::WaitForEndOfFrame{};
    if (saved.ok) {
        auto* flash = blink.get();
        if (flash) flash->SetActive(true);
        co_await eng::WaitForEndOfFrame{};
        // The reference is read again because the flash object may have been destroyed during the
        // wait. The older pointer `flash` is only compared with null after this point.
        if (auto* f = blink.get()) f->SetActive(false);
        if (!flash) log().write("TakeScreenshot: blink is not set; no flash");
        // Logs what follows the last slash: "a/b/x.png" gives "x.png", and a path without a slash
        // is logged whole.
        const auto slash = saved.path.find_last_of('/');
        log().write(slash == std::string::npos ? saved.path : saved.path.substr(slash + 1));
    } else {
        log().write("Photo not saved: " + saved.error);
    }
    co_await eng::WaitForSeconds{1};
    auto* cs = CS.get();
    if (!cs) {
        log().write("TakeScreenshot: CS is not set; the buttons stay hidden");
        co_return;
    }
    // Pressing is turned off before the button is shown, so it does not appear in a pressable
    // state. Either button may be unset and is then skipped without a log line.
    if (auto* camera = cs->_camera.get()) {
        camera->interactable = false;  // one photo a reveal
        camera->gameObject().SetActive(true);
    }
    if (auto* next = cs->_next.get()) next->gameObject().SetActive(true);
}

void TakeScreenshot::GetFromGaller() {
    services::gallery(world()).pick(GameName, "", "image/*",
                                    [this, alive = lifeWatch()](std::optional<std::string> path) {
                                        // This test has to come before the log line too, since
                                        // log() is called on `this`. A pick answered with nothing
                                        // still writes "Image path: ", with no path after it.
                                        if (alive.expired()) return;
                                        log().write("Image path: " + path.value_or(""));
                                        if (path) showPicked(*path);
                                    });
}

void TakeScreenshot::showPicked(const std::string& path) {
    auto* gallery = services::gallery(world()).gallery();
    services::PngLimits limits;
    limits.fitSide = kPickedSide;
    eng::RgbaImage image;
    std::string why;
    // A missing gallery and a photo that does not load end the same way, before ScreenImg or the
    // stored image is touched.
    if (!gallery || !gallery->load(path, limits, image, why)) {
        log().write("Couldn't load texture from " + path);
        return;
    }
    auto* img = ScreenImg.get();
    if (!img) {
        log().write("TakeScreenshot: ScreenImg is not set; the photo is not shown");
        return;
    }
    world().system<eng::RuntimeImages>().set(kPickedSprite, std::move(image));
    img->sprite = kPickedSprite;
    img->gameObject().SetActive(true);
    StartCoroutine(ObjectActivation(eng::Ref<eng::GameObject>(&img->gameObject()), 1.0f, false),
                   "ObjectActivation");
}

// The parameters are taken by value because they must live in the coroutine across the wait; a
// reference to the caller's temporary would dangle by the time the routine resumes.
eng::Routine TakeScreenshot::ObjectActivation(eng::Ref<eng::GameObject> Obj, float _Delay,
                                              bool activateNow) {
    co_await eng::WaitForSeconds{_Delay};
    if (auto* o = Obj.get()) o->SetActive(activateNow);
}

void TakeScreenshot::check(eng::SceneCheck& check) const {
    check.require("blink", blink);
    check.require("ScreenImg", ScreenImg);
    check.require("CS", CS);
    // An empty answer from unsafeNamePart means the name is accepted; otherwise it holds the
    // reason that the check reports.
    if (auto why = services::unsafeNamePart(GameName, false); !why.empty())
        check.fail("GameName", "(the album) " + why);
    if (auto why = services::unsafeNamePart(ScreenShotName, true); !why.empty())
        check.fail("ScreenShotName", "(the file names' prefix) " + why);
}

}  // namespace game
