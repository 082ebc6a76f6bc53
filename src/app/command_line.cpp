/*
 * Turns the program's arguments into RunOptions and finds the folder of the built assets. CLI11
 * writes option values into the caller's RunOptions as it parses, with small validators refusing
 * bad text before it is converted; some checks, and the settings that follow from other options,
 * come after the parse. parseCommandLine returns an exit code when the run should end there, after
 * help or a bad argument, and nullopt when it should go on. The caller's options may already be
 * changed when a code comes back.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/app.h"
#include "engine/core/number_text.h"
#include "engine/core/printable.h"
#include "services/consent_service.h"

#ifndef SALON_BUILD_ASSET_DIR
#define SALON_BUILD_ASSET_DIR ""
#endif

namespace frontend {
namespace fs = std::filesystem;

namespace {

// The bounds of the numeric options, checked on the text before any conversion.
constexpr double kMaxSeconds = 10'000'000;  // about 115 days of game time
// The same span as kMaxSeconds at 60 frames a second: 10,000,000 * 60 = 600,000,000.
constexpr long long kMaxFrames = 600'000'000;
constexpr double kMaxTaskSeconds = 1'000'000;

// Why `text` is not a number above 0 and at most `max` (NaN, infinities and anything else
// refused with a short message, not the bounds of the type); empty when it is one.
std::string notPositiveUpTo(const std::string& text, double max, double* value = nullptr) {
    double v = 0;
    // The test is !(v > 0) rather than v <= 0 because ordered comparisons with NaN are false:
    // written the other way, a NaN would pass both bounds. Infinity falls to v > max.
    if (!eng::readNumber(text, v) || !(v > 0) || v > max)
        return std::string("should be a number above 0 and at most ")
            .append(std::to_string(static_cast<long long>(max)))
            .append(", is '")
            .append(eng::printable(text))
            .append("'");
    // Written only once the text has passed, so a refused value leaves the caller's default alone.
    if (value) *value = v;
    return {};
}

// CLI11 takes an empty string from a validator as a pass and other text as the error message. max
// is captured by value because the option keeps the validator and runs it after this function has
// returned.
CLI::Validator positiveUpTo(double max) {
    return CLI::Validator([max](std::string& text) { return notPositiveUpTo(text, max); }, "");
}

// A whole number from 1 to `max`.
CLI::Validator countUpTo(long long max) {
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            long long v = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, v);
            // from_chars stops at the first character it cannot use, so at != end refuses trailing
            // text: "12x" yields 12 with the x left over, "1e3" yields 1. Empty text, a leading
            // '+' or space, and a number too big for long long come back as an error code.
            if (ec != std::errc() || at != end || v < 1 || v > max)
                return std::string("should be a whole number from 1 to ")
                    .append(std::to_string(max))
                    .append(", is '")
                    .append(eng::printable(text))
                    .append("'");
            return {};
        },
        "");
}

}  // namespace

namespace {

// --speed N: a finite number from 1 to 64 (NaN and infinity pass a plain range check).
std::string checkSpeed(std::string& text) {
    const std::string why =
        std::string("N must be a finite number from 1 to 64, is '").append(text).append("'");
    double n = 0;
    // isfinite is asked separately because NaN is neither below 1 nor above 64 and would get
    // through the two comparisons. Both ends are allowed: 1 and 64 pass, 64.5 does not.
    if (!CLI::detail::lexical_cast(text, n) || !std::isfinite(n) || n < 1 || n > 64) return why;
    return {};
}

// --consent MODE: one of the consent service's modes.
std::string checkConsent(std::string& text) {
    // The service decides which names are valid; the list in the message below is a separate copy,
    // so a mode added to the service has to be added there and in the help of --consent.
    if (services::consentModeNamed(text)) return {};
    return std::string(
               "MODE must be not-required, accept, refuse, given, update-error or form-error, "
               "is '")
        .append(text)
        .append("'");
}

// --present HOW: how a window's frames reach the screen.
std::string checkPresent(std::string& text) {
    if (text == "auto" || text == "swap" || text == "surface") return {};
    return std::string("should be auto, swap or surface, is '").append(text).append("'");
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& o,
                                    std::ostream& out, std::ostream& err) {
    // An option has to be added before another names it as text in excludes(): CLI11 looks the
    // name up at that moment and throws when it is not there. That fixes part of the order below,
    // such as --autoplay before --monkey and --headless before --window.
    CLI::App app{
        "Salon: a salon-and-makeover game. With no options it opens the game in a window."};
    app.add_flag("--headless", o.headless,
                 "No window: run the fixed step as fast as the machine goes");
    auto* sceneOption = app.add_option("--scene", o.scene, "Start in the scene with this name");
    app.add_option("--watch", o.watchDir,
                   "Read the level layouts from this folder (say, the source tree's "
                   "assets/layout) and, in a window, build the scene again whenever one changes");
    // Kept as a pointer for the options that exclude it. CLI11 applies an exclusion both ways, so
    // stating it on the later option is enough.
    auto* sec = app.add_option("--seconds", o.seconds, "Stop after this much game time (seconds)")
                    ->check(positiveUpTo(kMaxSeconds));
    app.add_option("--frames", o.frames, "Stop after this many frames")
        ->check(countUpTo(kMaxFrames))
        ->excludes(sec);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--shots", o.shotsDir,
                   "Write one PNG per second of game time into this folder (with --autoplay: "
                   "one per finished task)");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for preferences, the log and photos (default: $XDG_DATA_HOME/salon, "
                   "else ~/.local/share/salon; required when neither is an absolute path)");
    app.add_option("--seed", o.seed, "Seed of the game's random numbers");
    app.add_option("--log", o.logFile,
                   "Write the debug log to this file (default: log.txt in the data dir)");
    app.add_option("--bench", o.bench, "Run a benchmark scene and print its RESULT line")
        ->check(CLI::IsMember({"peer-scene"}));
    app.add_option("--assets", o.assetsDir, "Folder of the built sprites and font");
    app.add_option("--size", o.width, "Width of the headless frame (height follows 16:9)")
        ->check(CLI::Range(16, 7680));
    app.add_flag("--autoplay", o.autoplay,
                 "A bot plays the level to the makeover (headless: as fast as the machine goes)");
    // Game time one task may take before the bot gives up (kept out of the help).
    // (A hidden option has no name for CLI11's messages: it is checked after the parse.)
    std::string taskSeconds;
    auto* taskOption = app.add_option("--task-seconds", taskSeconds)->group("");
    app.add_option("--speed", o.speed,
                   "Window runs, for tests: play at N times the game's pace (1 to 64), N fixed "
                   "steps a presented frame (headless runs go as fast as the machine does)")
        ->check(CLI::Validator(checkSpeed, "N", "speed"));
    // Excludes --seconds because a window run puts the monkey's time into o.seconds after the
    // parse, which would overwrite a value given by the user.
    auto* monkey = app.add_option("--monkey", o.monkeySeconds,
                                  "Random play for this much game time (taps, drags, holds, "
                                  "several fingers, buttons, back, background), checking the "
                                  "game's invariants after every frame; headless unless --window")
                       ->check(positiveUpTo(kMaxSeconds))
                       ->excludes(sec)
                       ->excludes("--autoplay");
    app.add_option("--hashes", o.hashesFile,
                   "Headless --monkey: write the world's state hash after every frame to this "
                   "file (one line a frame), to compare runs and builds")
        ->needs(monkey);
    app.add_flag("--window", o.window, "--monkey: play in a window at the game's pace")
        ->needs(monkey)
        ->excludes("--headless");
    app.add_option("--frame-stats", o.frameStats,
                   "Write the time of each drawn frame (building the draw list, drawing, "
                   "inside present) and the pixels it filled, and of each screenshot, to this "
                   "file, with a summary at the end (also in the log)");
    // Every picture drawn every frame, none from the cached composition, at the full rate
    // when idle too (kept out of the help: for comparing the two).
    app.add_flag("--draw-whole", o.drawWhole)->group("");
    // How a window's frames reach the screen: auto (only what changed, through the window's
    // surface, where OpenGL draws in software), swap (OpenGL's swap, every frame whole),
    // surface (the window's surface wherever it can be had); kept out of the help: for
    // comparing them.
    app.add_option("--present", o.present)->group("");  // checked below
    app.add_flag("--list-scenes", o.listScenes, "Print the names of the scenes and stop");
    app.add_flag("--dump-scene", o.dumpScene,
                 "Print every object, component and value of the scene as built, and stop (with "
                 "--autoplay: as the bot leaves it)");
    app.add_option("--ads", o.ads,
                   "The ad network: none (nothing fills), fill (every ad after 0.5 s), flaky "
                   "(half fail, 0.1 to 4 s), or a JSON setting file (docs/ads.md); default fill "
                   "in a window, none headless");
    app.add_flag("--offline", o.offline, "The device has no network (no ad loads)");
    app.add_option("--consent", o.consent,
                   "Consent: not-required, accept, refuse (a form asks, the bot answers "
                   "so), given (required and already given: no form), update-error, form-error")
        ->check(CLI::Validator(checkConsent, "MODE", "consent"));
    app.add_flag("--gl", o.gl,
                 "Headless: draw with offscreen OpenGL where it can be had (default: software)");
    auto* replay =
        app.add_option("--replay", o.replayFile,
                       "Play a recorded play (--record) again headless and check that it ends in "
                       "the same state (its state hash is printed); exit 10 when it went another "
                       "way, with the frame")
            ->excludes(sceneOption)
            ->excludes("--seed")
            ->excludes("--ads")
            ->excludes("--offline")
            ->excludes("--consent")
            ->excludes(sec)
            ->excludes("--frames")
            ->excludes("--autoplay")
            ->excludes(monkey)
            ->excludes("--speed")
            ->excludes("--watch")
            ->excludes("--dump-scene")
            ->excludes("--bench");
    app.add_option("--record", o.recordFile,
                   "Write the input of this play to this file (pointer events and keys with "
                   "their frame, each frame's time, the seed, the scene and the settings), for "
                   "--replay: a bug report is one file")
        ->excludes(replay)
        ->excludes("--watch")
        ->excludes("--dump-scene")
        ->excludes("--list-scenes")
        ->excludes("--bench");
    app.footer(
        "Headless runs stop after 5 seconds of game time unless --seconds or --frames says "
        "otherwise.\n"
        "--bench peer-scene reads bg.png, s0.png..s5.png and DejaVuSans.ttf from $PEER_ASSETS.\n"
        "Exit codes: 0 done, 2 bad argument (or no data folder: neither XDG_DATA_HOME nor HOME\n"
        "is an absolute path and there is no --data-dir), 3 unknown or broken scene, 4 missing or\n"
        "corrupt asset, 5 no display, 6 a file or output could not be written (or the data\n"
        "folder may not be used), 7 the bot got stuck on a task,\n"
        "8 the bot's level did not end clean (each thing left behind is printed),\n"
        "9 the monkey found a broken invariant (the seed and the frame are printed),\n"
        "10 a replay went another way than its recording (the frame is printed),\n"
        "130 and 143 a headless run stopped by SIGINT or SIGTERM (in a window they close it: 0).");
    // CallForHelp is itself a ParseError in CLI11, so it must be caught first; in the other order
    // --help would print an error and return kExitUsage.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // The message may quote arguments as typed (checkSpeed and checkConsent insert them raw),
        // so the whole text goes through eng::printable here.
        err << "salon: " << eng::printable(e.what()) << "\n"
            << "Run 'salon --help' for the options.\n";
        return kExitUsage;
    }
    if (taskOption->count() > 0) {
        if (const std::string why = notPositiveUpTo(taskSeconds, kMaxTaskSeconds, &o.taskSeconds);
            !why.empty()) {
            err << "salon: --task-seconds: " << why << "\n"
                << "Run 'salon --help' for the options.\n";
            return kExitUsage;
        }
    }
    // Runs whether or not the option was given, so the default in RunOptions must itself be one of
    // the three words. The copy is needed because checkPresent takes a non-const reference, the
    // shape of a CLI11 validator.
    if (std::string how = o.present; !checkPresent(how).empty()) {
        err << "salon: --present: " << eng::printable(checkPresent(how)) << "\n"
            << "Run 'salon --help' for the options.\n";
        return kExitUsage;
    }
    // count() tells a --scene given with an empty name, which is an error, from no --scene at all,
    // which passes with o.scene as it came.
    if (sceneOption->count() > 0 && o.scene.empty()) {
        err << "salon: --scene: the scene's name is empty\n"
            << "Run 'salon --help' for the options.\n";
        return kExitUsage;
    }
    // Settings that follow from --monkey. An --ads value from the user stays, even "none"; "flaky"
    // fills in only when there was no value.
    if (monkey->count() > 0) {
        if (!o.window) o.headless = true;
        // In a window the loop stops itself after the monkey's time.
        if (o.window) o.seconds = o.monkeySeconds;
        // Ads that fail, fill late or fill at once: every path of the game's requests.
        if (o.ads.empty()) o.ads = "flaky";
    }
    // --window cannot contradict this: it needs --monkey, which --replay excludes.
    if (replay->count() > 0) o.headless = true;
    // Whole-number arithmetic, multiplied first to lose less: 1280 gives 720, 100 gives 56
    // (dividing first would give 54). The allowed widths, 16 to 7680, give heights from 9 to 4320.
    o.height = o.width * 9 / 16;
    return std::nullopt;
}

// The first source that answers wins: the override, then $SALON_ASSETS when it is not empty, then
// an assets folder beside the program, then the folder set at build time. Only the one beside the
// program is looked up on disk, so a wrong path elsewhere shows up when the sprites are loaded.
std::string findAssetDir(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (const char* e = std::getenv("SALON_ASSETS"); e && *e) return e;
    std::error_code ec;
    // On Linux this link names the running program's file, so the search does not depend on the
    // working directory. The error_code forms do not throw; where the link cannot be read, the
    // build folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside / "sprites", ec)) return beside.string();
    }
    return SALON_BUILD_ASSET_DIR;
}

}  // namespace frontend
