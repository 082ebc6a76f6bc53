// A recorded play (salon --record FILE, played back by --replay FILE) and its text form.
//
// What a run needs to go again exactly as it went: how it started (the game's version, the
// scene, the seed, the ad network's setting, the consent answer, whether it was offline, the
// window's size, and every value the preference store held when it opened), then frame by
// frame what the loop consumed: the raw pointer events handed to the input system before the
// frame (screen points of the reference screen, bottom-left origin), the app's trips to the
// background and back, the back key, a switch of full screen, and the frame's real duration
// in ticks. Every so many frames the world's state hash after the frame, and at the end the
// number of frames and the final hash.
//
// The text, one item a line, words parted by one space:
//
//     salon-recording 1
//     game 1.0.0
//     scene Customer1
//     seed 7
//     ads fill
//     consent not-required
//     offline no
//     window 1280 720
//     pref int Fullscreen 0
//     play
//     pointer 1 mouse-down 960 540 left
//     frame 1 100000
//     pointer 2 touch-began 100.5 20 3
//     background 2
//     frame 2 99870
//     hash 2 0123456789abcdef
//     end 2 0123456789abcdef
//
// An event names the frame it arrives in (the next frame line's number), a hash line the
// frame just ended. Names and strings are written with every byte outside '!'..'~' and every
// '%' as %XX, and an empty one as '-' (so a lone '-' is written %2D). A file cut short (no
// end line: the game was killed) still plays as far as it goes.
//
// A recording is outside input: parseRecording checks the size, every line's length and
// characters, every number's range and the order of the lines, and names the line of the
// first fault. It never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input_system.h"

namespace frontend {

inline constexpr int kRecordingFormat = 1;
inline constexpr std::size_t kMaxRecordingBytes = 256u << 20;  // about 20 hours of play
inline constexpr std::size_t kMaxRecordingLine = 8192;
inline constexpr long kMaxRecordedFrames = 20'000'000;
inline constexpr std::size_t kMaxEventsPerFrame = 4096;
inline constexpr std::size_t kMaxRecordedPrefs = 10'000;
// A frame's real duration: at most an hour (a laptop closed mid-level), never negative.
inline constexpr eng::Ticks kMaxRecordedFrameTicks = eng::kTicksPerSecond * 3600;
// A pointer's place: finite and within this of the screen's origin (a released finger is put
// far off the screen, at -1e6).
inline constexpr float kMaxRecordedCoordinate = 1e7f;
inline constexpr std::int64_t kMaxRecordedFinger = std::int64_t{1} << 40;
inline constexpr int kMaxRecordedWindowSide = 16384;

struct RecordedPref {
    std::string key;
    std::variant<int, float, std::string> value;
    bool operator==(const RecordedPref&) const = default;
};

// How the run started.
struct RecordingHeader {
    std::string game;   // the game's version
    std::string scene;  // the scene it started in
    std::uint64_t seed = 1;
    std::string ads;  // --ads as given ("" : the default of a headless run)
    std::string consent = "not-required";
    bool offline = false;
    int windowWidth = 1920, windowHeight = 1080;
    std::vector<RecordedPref> prefs;  // the store's values as it opened, by key
    bool operator==(const RecordingHeader&) const = default;
};

struct RecordedEvent {
    enum class Kind : std::uint8_t { Pointer, Back, Background, Foreground, Fullscreen };
    Kind kind = Kind::Pointer;
    eng::RawPointerEvent pointer;  // Kind::Pointer
    bool on = false;               // Kind::Fullscreen: switched on (else off)
    bool operator==(const RecordedEvent& o) const;
};

struct RecordedFrame {
    eng::Ticks ticks = eng::kFixedStepTicks;  // the real duration the loop gave the world
    std::vector<RecordedEvent> events;        // what arrived before it, in order
    std::optional<std::uint64_t> hash;        // the state hash after it, where recorded
    bool operator==(const RecordedFrame&) const = default;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;  // frame 1 first
    // The final state hash (the end line); nothing when the file was cut short.
    std::optional<std::uint64_t> endHash;
    bool operator==(const Recording&) const = default;
};

// The text of the header, up to and with the "play" line.
std::string formatHeader(const RecordingHeader& header);
// The lines of frame `number` (its events, the frame, its hash line when it has one).
std::string formatFrame(long number, const RecordedFrame& frame);
// The end line: `frames` frames played, `hash` the state after the last.
std::string formatEnd(long frames, std::uint64_t hash);
// The whole text of a recording.
std::string formatRecording(const Recording& recording);

// A recording read back, or why not ("line 12: ..."; a file that is too big: no line).
struct ParsedRecording {
    std::optional<Recording> recording;
    std::string error;
};
ParsedRecording parseRecording(std::string_view text);

// A string as a word of the text, and back (nothing when the word is not well formed).
std::string encodeWord(std::string_view text);
std::optional<std::string> decodeWord(std::string_view word);

}  // namespace frontend
