/*
 * Presses the camera button, reads from the world's log how the photo went, then opens the gallery
 * and follows the newest thumbnail while its photo is shown and hidden. One object serves one run:
 * a stage polls its condition frame by frame within a budget, and a failure ends the run with its
 * reason, so later stages rely on what earlier ones established. The finger, the world and the
 * count of still frames are shared by the stages. The query near the end lets a caller find out
 * whether a run can start.
 */
#include "bot/photo_play.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform_services.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"
#include "game/photo/camera_script.h"
#include "game/photo/gallery_screen.h"
#include "game/photo/take_screenshot.h"

namespace bot {
namespace {

constexpr int kFlyInFrames = 600;   // the camera flies in within this
constexpr int kPhotoFrames = 300;   // the photo is taken and the buttons are back within this
constexpr int kGalleryFrames = 60;  // the gallery opens and reads the first thumbnail
// The photo goes after 1 s, which is 60 frames of 1/60 s, so this leaves twice the time needed.
constexpr int kShownFrames = 120;   // the picked photo goes again

class PhotoPlay {
  public:
    PhotoPlay(eng::World& w, const std::function<void(eng::World&)>& step)
        : w_(w), step_(step), finger_(w) {}

    PhotoReport run() {
        auto* shot = game::TakeScreenshot::instance(w_);
        auto* cs = shot ? shot->CS.get() : nullptr;
        auto* camera = cs ? cs->_camera.get() : nullptr;
        if (!camera) return fail("the scene has no camera button wired to a TakeScreenshot");
        if (!until(kFlyInFrames, [&] { return ready(*camera); }))
            return fail("the camera button did not fly in");
        // Must be taken before the tap: lines of an earlier photo lie below this mark and cannot
        // pass for the new one.
        const std::size_t logged = w_.log().messages().size();
        finger_.tap(camera->gameObject());
        std::string name, notSaved;
        // The log line alone is not enough, as the gallery button is a child of the camera and can
        // be tapped only once the camera is active again. Rescanning from the same mark on each
        // poll does no harm, since the results are just overwritten.
        if (!until(kPhotoFrames, [&] {
                scanLog(logged, name, notSaved);
                return (!name.empty() || !notSaved.empty()) &&
                       camera->gameObject().activeInHierarchy();
            }))
            return fail("no photo was taken, or the buttons did not come back");
        // Tested before the name is used, so a refusal wins when the log holds both.
        if (!notSaved.empty()) return fail(notSaved);
        if (camera->interactable) return fail("the camera can be pressed again after its photo");
        PhotoReport r;
        r.photo = name;

        eng::GameObject* galleryButton = nullptr;
        // Looks at direct children only; with several buttons among them the last one is taken.
        for (auto* child : camera->gameObject().children())
            if (child->get<eng::Button>()) galleryButton = child;
        auto* gallery = w_.findComponent<game::GalleryScreen>();
        if (!galleryButton || !gallery) return fail("there is no gallery button or gallery screen");
        finger_.tap(*galleryButton);
        // Waiting for the first cell as well lets the code below use the front entry and
        // dereference the cell.
        if (!until(kGalleryFrames, [&] { return gallery->isOpen() && gallery->cell(0); }))
            return fail("the gallery did not open with the photo in it");
        // A substring match, because the gallery's entry may carry a directory before the logged
        // name. The report then takes the whole entry.
        if (gallery->shown().front().find(name) == std::string::npos)
            return fail("the gallery's newest photo is not the one just taken");
        r.photo = gallery->shown().front();
        step(10);
        finger_.tap(*gallery->cell(0));
        auto* img = shot->ScreenImg.get();
        if (!img || !img->gameObject().activeInHierarchy())
            return fail("the picked photo is not shown");
        if (!until(kShownFrames, [&] { return !img->gameObject().activeInHierarchy(); }))
            return fail("the picked photo was not hidden again");
        r.ok = true;
        w_.log().write("bot: took the photo " + name + ", saw it again in the gallery");
        return r;
    }

  private:
    // Starts a fresh report, so a failure after the photo was taken returns no photo name.
    PhotoReport fail(std::string why) {
        w_.log().write("bot: photo: " + why);
        PhotoReport r;
        r.problem = std::move(why);
        return r;
    }

    // The button is on the screen, pressable, and has kept still for a few frames (it has
    // flown in).
    bool ready(const eng::Button& b) {
        if (!b.gameObject().activeInHierarchy() || !b.IsInteractable()) {
            still_ = 0;
            return false;
        }
        const eng::Vec2 at = finger_.screenPointOf(b.gameObject());
        const eng::ScreenSize screen = eng::platform(w_).screenSize();
        if (at.x < 0 || at.y < 0 || at.x > screen.width || at.y > screen.height) {  // not in yet
            still_ = 0;
            return false;
        }
        // The first sight on the screen counts 1 and four more polls at the same point reach 5. A
        // move restarts at 1, because the new point is itself a first sight. The old point is not
        // read while the count is 0.
        still_ = (still_ > 0 && at.x == last_.x && at.y == last_.y) ? still_ + 1 : 1;
        last_ = at;
        return still_ >= 5;
    }

    void scanLog(std::size_t from, std::string& name, std::string& notSaved) {
        const auto lines = w_.log().messages();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.rfind("Photo not saved: ", 0) == 0) notSaved = l;
            // A file name is told from a sentence that ends in one by having no space. The last
            // match wins.
            if (l.size() > 4 && l.compare(l.size() - 4, 4, ".png") == 0 &&
                l.find(' ') == std::string::npos)
                name = l;
        }
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) step_ ? step_(w_) : w_.step();
    }

    // The condition is tested before the first frame and once more after the loop, so it may run
    // again after it has come true and must stand that; the still count merely goes from 5 to 6.
    template <class F>
    bool until(int frames, F done) {
        for (int i = 0; i < frames && !done(); ++i) step(1);
        return done();
    }

    eng::World& w_;
    // Kept by reference: the caller's function must outlive the play.
    const std::function<void(eng::World&)>& step_;
    eng::ScriptedInput finger_;
    eng::Vec2 last_;
    int still_ = 0;
};

}  // namespace

bool revealShowsCamera(eng::World& world) {
    auto* shot = game::TakeScreenshot::instance(world);
    auto* cs = shot ? shot->CS.get() : nullptr;
    auto* camera = cs ? cs->_camera.get() : nullptr;
    if (!camera || !camera->gameObject().activeInHierarchy() || !camera->IsInteractable())
        return false;
    // A running tween counts as flying in even while the button is still outside the screen;
    // without one, its point must lie on the screen, edges included.
    if (eng::tweens(world).countOf(&camera->gameObject()) > 0) return true;
    const eng::Vec2 at = eng::ScriptedInput(world).screenPointOf(camera->gameObject());
    const eng::ScreenSize screen = eng::platform(world).screenSize();
    return at.x >= 0 && at.y >= 0 && at.x <= screen.width && at.y <= screen.height;
}

PhotoReport playPhoto(eng::World& world, const std::function<void(eng::World&)>& step) {
    return PhotoPlay(world, step).run();
}

}  // namespace bot
