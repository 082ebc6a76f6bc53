/*
 * Lets the bot play the loaded game and gives the scratch surfaces the alpha of their pictures.
 * The bot advances the world through the step callback built in runAutoplay, which checks the
 * limits, keeps the pace, decides on drawing and counts frames, while further callbacks print
 * progress and take screenshots. A limit, a quit or a signal throws StopPlay out of that callback,
 * through the bot, to the catch around the play call. The frame count and the ioOk flag are shared
 * by reference among the callbacks and playWholeGame. Scratch pictures are found by walking the
 * scene's objects, so registration needs the scene loaded first.
 */
#include "app/autoplay.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/headless_loop.h"
#include "app/screenshot.h"
#include "app/shot_writer.h"
#include "app/stop_signals.h"
#include "app/web/browser_turn.h"
#include "app/web/page_events.h"
#include "bot/ad_closer.h"
#include "bot/bot.h"
#include "bot/game_play.h"
#include "bot/photo_play.h"
#include "engine/core/game_object.h"
#include "engine/core/printable.h"
#include "engine/core/world.h"
#include "engine/debug/world_dump.h"
#include "engine/platform/platform_services.h"
#include "frontend/display.h"
#include "frontend/draw_system.h"
#include "frontend/image.h"
#include "frontend/sprites.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_images.h"
#include "game/scratch/scratch_materials.h"
#include "game/shell/level_progress.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

// What a picture is used for. It decides which ids scratchSurfacePictures returns and whether a
// missing file can be excused.
enum class Role { Surface, Brush };

// Walks an object and its descendants, adding each picture id once however many components name
// it.
void collectScratchPictures(const eng::GameObject& o, std::map<std::string, Role>& out) {
    auto note = [&](const std::string& id, Role role) {
        if (id.empty()) return;
        // Emplace leaves an existing entry alone, so a surface role has to be written over a brush
        // role by hand. An id seen as brush and then as surface ends as surface, and so does one
        // seen the other way round: the result does not depend on the order of the walk.
        auto [it, added] = out.emplace(id, role);
        if (!added && role == Role::Surface) it->second = Role::Surface;
    };
    for (const auto* m : o.getAll<game::ScratchCardManager>()) {
        note(m->ScratchSurfaceSprite, Role::Surface);
        note(m->EraseTexture, Role::Brush);
    }
    for (const auto* c : o.getAll<game::ScratchCard>()) {
        // The materials may be null, and an unset one adds nothing.
        if (c->ScratchSurface) note(c->ScratchSurface->mainTexture, Role::Surface);
        if (c->Eraser) note(c->Eraser->mainTexture, Role::Brush);
    }
    // The makeover's colour surface takes the chosen style's paste picture later on.
    for (const auto* is : o.getAll<game::ItemSelection>())
        for (const auto& id : is->default_Hair_Sp) note(id, Role::Surface);
    for (const auto* gis : o.getAll<game::Girl_Item_Selection>())
        for (const auto& id : gis->default_Hair_Sp) note(id, Role::Surface);
    for (const eng::GameObject* child : o.children()) collectScratchPictures(*child, out);
}

// The PNG's alpha, rows bottom to top as the masks hold them.
// The alpha of a whole picture, rows bottom-up as the scratch surfaces keep them, from its
// kept pixels and where they lie in it (its margins are clear).
game::AlphaImage alphaOf(const Image& kept, const Placement& where) {
    // Negative sizes become 0 before the cast to an unsigned size, where they would turn into a
    // huge allocation.
    const int width = std::max(0, where.fullWidth), height = std::max(0, where.fullHeight);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height, 0);
    // Without a fourth channel there is no alpha to copy and the mask stays fully clear.
    if (kept.channels == 4) {
        // Clips the kept pixels to the right edge of the whole picture. With a full width of 100,
        // an offset of 90 and 20 kept columns, only 10 are copied; the loop below stops at the
        // bottom edge likewise.
        const int w = std::min(kept.width, width - where.offsetX);
        for (int y = 0; y < kept.height && where.offsetY + y < height && w > 0; ++y) {
            // Flips the rows: in a picture 10 high with offsetY 2, kept row 0 lands in mask row 10
            // - 1 - 2 - 0 = 7.
            std::uint8_t* row =
                &texels[static_cast<std::size_t>(height - 1 - where.offsetY - y) * width +
                        where.offsetX];
            const std::uint8_t* src = kept.at(0, y);
            for (int x = 0; x < w; ++x) row[x] = src[x * 4 + 3];
        }
    }
    return game::AlphaImage::of(width, height, std::move(texels));
}

// Thrown from a frame to end the play early (time limit reached, window closed).
struct StopPlay {};

}  // namespace

// The roles are settled over all roots before filtering, so a picture that is a brush in one place
// and a surface in another is included.
std::set<std::string> scratchSurfacePictures(const eng::World& world) {
    std::map<std::string, Role> wanted;
    for (const eng::GameObject* r : world.roots()) collectScratchPictures(*r, wanted);
    std::set<std::string> out;
    for (const auto& [id, role] : wanted)
        if (role == Role::Surface) out.insert(id);
    return out;
}

std::set<std::string> scratchPictures(const eng::World& world) {
    std::map<std::string, Role> wanted;
    for (const eng::GameObject* r : world.roots()) collectScratchPictures(*r, wanted);
    std::set<std::string> out;
    for (const auto& entry : wanted) out.insert(entry.first);
    return out;
}

// Stops at the first picture that fails; those handled before it stay registered.
bool registerScratchPictures(eng::World& world, const std::string& spriteDir, std::string& error,
                             SpriteRegistry* sprites) {
    std::map<std::string, Role> wanted;
    for (const eng::GameObject* r : world.roots()) collectScratchPictures(*r, wanted);
    auto& images = world.system<game::ScratchImages>();
    // Read on every core first; what was not held before is let go once registered.
    std::set<std::string> readHere;
    // Only pictures the registry knows but does not hold are noted in readHere. That set later
    // decides which images may be taken away and let go, so pictures already held for drawing stay
    // as they were.
    if (sprites) {
        for (const auto& [id, role] : wanted)
            if (sprites->contains(id) && !sprites->loaded(id)) readHere.insert(id);
        std::string ignored;  // (a picture that cannot be read is named below)
        sprites->load(readHere, ignored);
    }
    for (const auto& [id, role] : wanted) {
        const fs::path file = fs::path(spriteDir) / (id + ".png");
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            // A missing file is excused only for a brush that ScratchImages already has. A surface
            // picture without a file fails even if an image of that id is registered.
            if (role == Role::Brush && images.find(id)) continue;  // the scene made its own
            error = "missing scratch " + std::string(role == Role::Brush ? "brush" : "picture") +
                    " '" + id + "': no " + file.string();
            return false;
        }
        Image img;  // the kept pixels, `where` in the whole picture
        Placement where;
        std::string why;
        bool read = false;
        if (sprites && sprites->contains(id)) {  // read already for drawing, most likely
            // (Those read only for this are let go below: theirs are taken, not copied.)
            img = readHere.count(id) != 0 ? sprites->takeKeptImage(id, where)
                                          : sprites->keptImage(id, where);
            read = !img.empty();
            if (!read) why = "cannot read '" + file.string() + "'";
        } else {
            // A picture the registry does not know is read whole, so its placement has no margins
            // and its full size is the image's own.
            read = readWholePng(file.string(), img, why);
            where = Placement{img.width, img.height, 0, 0};
        }
        // Alpha is taken from the fourth channel, so a picture with any other channel count is
        // refused here rather than registered as fully clear.
        if (!read || img.empty() || img.channels != 4) {
            error = "cannot read the scratch picture '" + id +
                    "': " + (why.empty() ? file.string() + " is empty" : why);
            return false;
        }
        game::ScratchImage entry;
        entry.alpha = alphaOf(img, where);
        // The size is that of the whole picture, margins included, not of the kept pixels. A 40x30
        // kept part of a 100x80 picture registers as 100x80.
        entry.pixelSize = {static_cast<float>(entry.alpha.width),
                           static_cast<float>(entry.alpha.height)};
        // Logged before the entry is moved into the store, while its size can still be read.
        world.log().write("scratch: " + id + " " + std::to_string(entry.alpha.width) + "x" +
                          std::to_string(entry.alpha.height) + " from " + file.string());
        images.add(id, std::move(entry));
    }
    if (sprites) sprites->letGoOfHeld(readHere);
    return true;
}

namespace {

// The whole game from the screen the run shows, to the map with four open cards.
int playWholeGame(eng::World& world, Display& display, const RunOptions& o,
                  const bot::BotOptions& bo, std::ostream& out, std::ostream& err,
                  const long& frames, bool& ioOk) {
    bot::GameOptions go;
    go.level = bo;
    // Any consent mode but "refuse" makes the bot accept, the default "not-required" included.
    go.acceptConsent = o.consent != "refuse";
    go.onLevel = [&](const std::string& scene, const bot::BotReport& report) {
        out << "salon: " << scene << " played in " << report.gameSeconds << " s of game time\n";
    };
    bot::GameReport report;
    bool stoppedEarly = false;
    try {
        report = bot::playGame(world, go);
    } catch (const StopPlay&) {
        // The assignment never happened, so the report keeps its initial values and the branches
        // below must look at stoppedEarly first.
        stoppedEarly = true;
    }
    // Tested before the report, because a signal also ends the play through StopPlay and would
    // otherwise pass for an ordinary early stop. In a window the value is 0 and the test falls
    // through.
    if (const int signal = o.headless ? StopSignals::received() : 0)
        return stoppedBySignal(world, signal, frames);
    for (const auto& f : report.endFaults) {
        err << "salon: left behind: " << f << "\n";
        world.log().write("end state: " + f);
    }
    char line[160];
    if (stoppedEarly) {
        std::snprintf(line, sizeof line,
                      "salon: autoplay stopped after %.2f s of game time (%ld frames)",
                      world.time().time(), frames);
    } else if (!report.ok) {
        err << "salon: " << report.problem << "\n";
        return kExitBot;
    } else {
        std::snprintf(line, sizeof line,
                      "salon: autoplay played the whole game in %.2f s of game time (%ld frames)",
                      world.time().time(), frames);
    }
    world.log().write(line);
    out << line << "\n";
    if (o.dumpScene) out << eng::dumpWorld(world);
    if (ioOk && !o.screenshot.empty()) {
        std::string why;
        if (!writePngFile(o.screenshot, display.captureScreen(world), why)) {
            err << "salon: " << eng::printable(why) << "\n";
            ioOk = false;
        }
    }
    // A failed output outranks faults left in the scene; those have been written out above either
    // way.
    if (!ioOk) return kExitIo;
    return report.endFaults.empty() ? kExitOk : kExitEndState;
}

}  // namespace

// The outcome is settled in a fixed order: a signal, then a bot that got stuck, then a failed
// screenshot, then faults left behind. A stop by limit or by closing the window is no failure in
// itself.
int runAutoplay(eng::World& world, Display& display, const RunOptions& o, std::ostream& out,
                std::ostream& err) {
    auto& services = world.system<eng::PlatformServices>();
    auto& drawer = world.system<DrawSystem>();
    const bool window = !o.headless;
    // A frame count wins over seconds, and -1 means no limit. Seconds round up to whole steps, so
    // 2.01 s gives 120.6 and thus 121 frames; the small subtraction keeps a product a hair above
    // 66 from becoming 67.
    const long frameLimit = o.frames    ? *o.frames
                            : o.seconds ? static_cast<long>(std::ceil(*o.seconds * 60.0 - 1e-6))
                                        : -1;
    long frames = 0;
    bool ioOk = true;
    int shotIndex = 0;
    ShotWriter shots(world.log(), err);
    bool stoppedEarly = false;

    if (window) {
        // The drawer may hold this callback after the function returns, so it captures only the
        // caller's display and options, never a local. Its own flag makes the time since the run's
        // start be told once, after the first present.
        drawer.draw = [&display, &o, first = true](eng::World& w) mutable {
            display.draw(w);
            display.present();
            if (first)
                web::firstFrameDrawn(std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now() - o.started)
                                         .count());
            first = false;
        };
    } else {
        drawer.draw = [&display](eng::World& w) { display.draw(w); };
    }
    // Headless steps draw nothing; a picture is made only when a screenshot asks for one.
    world.setDrawing(window);

    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16'667);
    // With --speed N a step is due each 1/(60 N) s, and one step in N is presented.
    const double speed = o.speed.value_or(1.0);
    // At speed 2 a step is due about every 8333 microseconds, at speed 0.5 about every 33334.
    const auto kStep = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::micro>(16'667.0 / speed));
    auto nextFrame = Clock::now();
    constexpr int kMaxUndrawn = 5;
    int undrawn = 0;
    // Kept as a fraction so that uneven speeds average out: at speed 3 steps 0, 3 and 6 are due
    // for presenting, at speed 2.5 steps 0, 3, 5 and 8.
    double presentAt = 0;  // the step count at which the next frame is presented

    bot::BotOptions bo;
    bo.taskSeconds = o.taskSeconds;
    bo.seed = o.seed;
    bo.err = &err;
    // The checks come before the step, so the frame count holds completed steps only and a limit
    // of 0 stops before the first one. The callback refers to locals of this function and must not
    // be called after it returns.
    bo.step = [&](eng::World& w) {
        if (frameLimit >= 0 && frames >= frameLimit) throw StopPlay{};
        if (services.quitRequested()) throw StopPlay{};
        if (!window && StopSignals::received()) throw StopPlay{};
        if (window) {
            SDL_Event e;
            // Empties the queue at each step; events other than a quit or Escape are dropped here.
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
                    throw StopPlay{};
            // The game's real speed: one fixed step each 1/60 s (N times that with --speed,
            // each Nth step presented). Where drawing a frame takes longer than that (a slow
            // virtual display), a few frames in a row go undrawn to keep the pace.
            if constexpr (web::kInBrowser) {
                // The browser paces the game: one presented step each animation frame.
                const bool draw = static_cast<double>(frames) + 1e-9 >= presentAt;
                // Only a presented step waits for the browser. At speed 3 the two steps between
                // run straight through, which gives the faster pace without any sleep.
                if (draw) {
                    presentAt += speed;
                    web::waitForAnimationFrame();
                }
                w.setDrawing(draw);
                w.step();
                ++frames;
                return;
            }
            // The deadline moves on from the last deadline, not from the current time, so small
            // oversleeps do not add up.
            nextFrame += kStep;
            const auto now = Clock::now();
            // Measured before any sleep: behind means more than one 60 Hz frame late, whatever the
            // speed.
            const bool behind = now > nextFrame + kFrame;
            // Ahead of the deadline the loop sleeps; slightly late it goes straight on and catches
            // up. Only beyond 30 frames, about half a second, is the lost time given up by
            // restarting the deadline from now.
            if (nextFrame > now)
                std::this_thread::sleep_for(nextFrame - now);
            else if (now - nextFrame > 30 * kFrame)
                nextFrame = now;  // fell far behind (a stall): do not race to catch up
            bool draw = false;
            // The tiny margin keeps rounding in the summed fractions from putting a due frame off
            // by a whole step.
            if (static_cast<double>(frames) + 1e-9 >= presentAt) {
                presentAt += speed;
                // While behind, up to five due frames in a row are skipped and the sixth is drawn,
                // so a slow display still shows movement. Steps that were not due leave the count
                // alone.
                draw = !behind || undrawn >= kMaxUndrawn;
                undrawn = draw ? 0 : undrawn + 1;
            }
            w.setDrawing(draw);
        }
        w.step();
        ++frames;
    };
    bo.onTaskFinished = [&](std::string_view task) {
        out << "salon: " << task << " finished at " << world.time().time() << " s\n";
        // After one failed screenshot no more are tried, and the run goes on to end with kExitIo.
        if (o.shotsDir.empty() || !ioOk) return;
        char name[96];
        // The precision argument is needed because a string_view has no terminating null. The
        // number is shared with the makeover shots, so the files sort in the order they were
        // taken, such as 01_ for a task and then 02_makeover_.
        std::snprintf(name, sizeof name, "%02d_%.*s.png", ++shotIndex,
                      static_cast<int>(task.size()), task.data());
        const std::string path = (fs::path(o.shotsDir) / name).string();
        if (!shots.write(display.captureScreen(world), path)) ioOk = false;
    };

    // Works like the task callback and draws from the same counter; only the label in the name
    // differs.
    bo.onMakeoverShot = [&](std::string_view label) {
        out << "salon: makeover " << label << " shown at " << world.time().time() << " s\n";
        if (o.shotsDir.empty() || !ioOk) return;
        char name[96];
        std::snprintf(name, sizeof name, "%02d_makeover_%.*s.png", ++shotIndex,
                      static_cast<int>(label.size()), label.data());
        const std::string path = (fs::path(o.shotsDir) / name).string();
        if (!shots.write(display.captureScreen(world), path)) ioOk = false;
    };

    // The first pause screen and the first page of each full-screen format, as a player saw it.
    std::set<std::string, std::less<>> adShots;
    bo.onFullScreen = [&](std::string_view what) {
        // Emplace reports whether the name is new, so each kind of screen is captured once. It is
        // tested last, so a name is noted only when a shot will really be tried.
        if (o.shotsDir.empty() || !ioOk || !adShots.emplace(what).second) return;
        const std::string path =
            (fs::path(o.shotsDir) / std::string("ad_").append(what).append(".png")).string();
        std::string why;
        if (!writePngFile(path, display.captureScreen(world), why)) {
            err << "salon: " << eng::printable(why) << "\n";
            world.log().write("screenshot: " + eng::printable(why));
            ioOk = false;
        }
    };

    // Not in a level (the game from launch, or a screen named with --scene): the whole game.
    bool inLevel = false;
    for (int id = 0; id < game::kLevelCount; ++id)
        inLevel = inLevel || game::levelSceneOf(id) == world.activeSceneName();
    // The bot options carry callbacks that refer to locals here, which works because the call
    // finishes before they go. Its frame count is passed by reference for the same reason: the
    // step callback keeps raising it during the play.
    if (!inLevel) return playWholeGame(world, display, o, bo, out, err, frames, ioOk);

    bot::BotReport report;
    try {
        report = bot::playLevel(world, bo);
    } catch (const StopPlay&) {
        stoppedEarly = true;
    }
    // Comes before the report is judged, as a play cut short by a signal has not finished its
    // tasks either.
    if (const int signal = window ? 0 : StopSignals::received())
        return stoppedBySignal(world, signal, frames);
    if (!stoppedEarly && (!report.finished || !report.makeoverDone)) {
        err << "salon: " << report.message << "\n";
        world.log().write(report.message);
        return kExitBot;
    }
    // At the end of the reveal: the photo, and the gallery that shows it again.
    if (!stoppedEarly && bot::revealShowsCamera(world)) {
        // The photo is played with the same step callback, wrapped so that ads are closed on the
        // way; limits and quits therefore still throw StopPlay and need their own catch.
        bot::PhotoReport photo;
        try {
            photo = bot::playPhoto(world, bot::closingAds(world, bo.step, bo.onFullScreen));
        } catch (const StopPlay&) {
            stoppedEarly = true;
        }
        if (!stoppedEarly && !photo.ok) {
            err << "salon: the photo: " << photo.problem << "\n";
            return kExitBot;
        }
        if (photo.ok) out << "salon: photo " << photo.photo << "\n";
    }
    char line[160];
    if (stoppedEarly) {
        std::snprintf(line, sizeof line,
                      "salon: autoplay stopped after %.2f s of game time (%ld frames)",
                      world.time().time(), frames);
    } else {
        // Two lines share one buffer: the hand-over line uses figures the report stored and is
        // written out at once, then the buffer is filled again with the present time and frame
        // count, which include the steps of the photo.
        std::snprintf(line, sizeof line,
                      "salon: autoplay reached the makeover after %.2f s of game time (%ld frames)",
                      report.handOverSeconds, report.handOverFrames);
        world.log().write(line);
        out << line << "\n";
        std::snprintf(line, sizeof line,
                      "salon: autoplay saw the reveal end after %.2f s of game time (%ld frames)",
                      world.time().time(), frames);
    }
    world.log().write(line);
    out << line << "\n";
    // What the level left behind that a child would see.
    for (const auto& f : report.endFaults) {
        err << "salon: left behind: " << f << "\n";
        world.log().write("end state: " + f);
    }
    if (o.dumpScene) out << eng::dumpWorld(world);
    if (ioOk && !o.screenshot.empty() && !shots.write(display.captureScreen(world), o.screenshot))
        ioOk = false;
    // Finish runs before ioOk is read and even after an earlier failure, so that its result still
    // counts towards the exit code.
    if (!shots.finish()) ioOk = false;
    if (!ioOk) return kExitIo;
    return report.endFaults.empty() ? kExitOk : kExitEndState;
}

}  // namespace frontend
