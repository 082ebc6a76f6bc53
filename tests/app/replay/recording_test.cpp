// The text of a recorded play: what is written reads back the same, and a hostile or damaged
// file is refused with the line of its first fault, never read half.
#include "app/replay/recording.h"

#include <gtest/gtest.h>

#include <string>

namespace frontend {
namespace {

using Kind = RecordedEvent::Kind;

// The event's own kind is not set here, so it stays what RecordedEvent starts with; the kind
// passed in is that of the pointer.
RecordedEvent pointer(eng::RawPointerKind kind, float x, float y, std::int64_t finger = 0,
                      eng::PointerButton button = eng::PointerButton::Left) {
    RecordedEvent e;
    e.pointer = {kind, finger, {x, y}, button};
    return e;
}

RecordedEvent simple(Kind kind, bool on = false) {
    RecordedEvent e;
    e.kind = kind;
    e.on = on;
    return e;
}

// Puts values at the edges of the format into one recording, so that comparing it after a round
// trip covers them together: names that need escaping, each type of preference, frames with and
// without events, and hashes both present and absent.
Recording sample() {
    Recording r;
    r.header.game = "1.0.0";
    r.header.scene = "Customer 1\nforged";  // a space and a control character in a name
    // The largest 64-bit number; the refused seed in the table of hostile files is exactly one
    // more.
    r.header.seed = 18446744073709551615ull;
    r.header.ads = "";
    r.header.consent = "refuse";
    r.header.offline = true;
    r.header.windowWidth = 1280;
    r.header.windowHeight = 720;
    // The values are an int, a float and strings, and 0.1f has no exact decimal form, so the text
    // must hold enough digits to give back the same float.
    r.header.prefs = {{"Fullscreen", 1},
                      {"Music volume", 0.1f},
                      {"Name", std::string("-")},
                      {"Empty", std::string()},
                      {"100%", std::string("a%b c")}};
    RecordedFrame f1;
    // The longest frame allowed is an hour, 21600000000 ticks, which makes 6000000 ticks a second;
    // 100000 ticks are therefore 1/60 of a second.
    f1.ticks = 100000;
    f1.events = {pointer(eng::RawPointerKind::MouseDown, 960.125f, 540.f),
                 pointer(eng::RawPointerKind::MouseUp, -1e6f, -1e6f, 0, eng::PointerButton::Right)};
    RecordedFrame f2;
    f2.ticks = 0;
    // The finger number does not fit in 32 bits, and the one below is negative; both have to
    // survive the text.
    f2.events = {pointer(eng::RawPointerKind::TouchBegan, 0.1f, 1e-7f, 12345678901),
                 pointer(eng::RawPointerKind::TouchCancelled, 3.4f, -7.f, -2),
                 simple(Kind::Background),
                 simple(Kind::Foreground),
                 simple(Kind::Back),
                 simple(Kind::Fullscreen, true),
                 simple(Kind::Fullscreen, false)};
    // Only this frame has a hash, since a hash is optional for a frame. Its leading zero must be
    // written out, because a hash of fewer than 16 digits is refused.
    f2.hash = 0x0123456789abcdefull;
    RecordedFrame f3;
    f3.ticks = 99'871;
    r.frames = {f1, f2, f3};
    r.endHash = 0xfedcba9876543210ull;
    return r;
}

TEST(RecordingText, WhatIsWrittenReadsBackTheSame) {
    const Recording r = sample();
    const std::string text = formatRecording(r);
    // The escaped name must stand right behind the 6 characters of "scene ". If neither text were
    // found, the two sides would be npos and 5, so the check cannot pass by accident.
    EXPECT_EQ(text.find("Customer%201%0Aforged"), text.find("scene ") + 6) << text;
    const ParsedRecording back = parseRecording(text);
    ASSERT_TRUE(back.recording) << back.error;
    EXPECT_EQ(*back.recording, r);
    // Written piece by piece as a run goes, it is the same text.
    std::string pieces = formatHeader(r.header);
    // Frames are numbered from 1, hence the increment before each use; the end line then carries
    // the number of the last frame, here 3.
    long n = 0;
    for (const auto& f : r.frames) pieces += formatFrame(++n, f);
    pieces += formatEnd(n, *r.endHash);
    EXPECT_EQ(pieces, text);
}

TEST(RecordingText, AFileCutShortPlaysAsFarAsItGoes) {
    Recording r = sample();
    // Without an end hash the recording stands for a run that did not get to finish.
    r.endHash.reset();
    std::string text = formatRecording(r);
    text += "pointer 4 mouse-down 1 2 left\n";  // the run was killed before frame 4 ended
    const ParsedRecording back = parseRecording(text);
    ASSERT_TRUE(back.recording) << back.error;
    // The event for frame 4 has no frame line to close it, so it is dropped and the three whole
    // frames remain. The same leftover followed by an end line is refused, as the table of hostile
    // files shows.
    EXPECT_EQ(back.recording->frames.size(), 3u);
    EXPECT_FALSE(back.recording->endHash);
}

TEST(RecordingText, WordsEscapeEveryByteThatIsNotPlainText) {
    // The last two strings are given their lengths, as a string built from a plain literal would
    // stop at a NUL. The empty string and "-" must both come back as themselves, so they need
    // different spellings.
    for (const std::string& s :
         {std::string(), std::string("-"), std::string("a b"), std::string("%"),
          std::string("\x01\xff\x7f", 3), std::string("\0z", 2)}) {
        SCOPED_TRACE(s);
        const std::string w = encodeWord(s);
        // Spaces part the words of a line and newlines part the lines, so neither may appear
        // inside an encoded word.
        EXPECT_EQ(w.find_first_of(" \n\r\t"), std::string::npos);
        EXPECT_EQ(decodeWord(w), s);
    }
    // An escape is a percent sign and exactly two hex digits; "%+1" is there because common number
    // parsers accept a sign. The empty word is refused too, so an empty string must be encoded as
    // something.
    for (const char* bad : {"", "%", "%4", "%zz", "a b", "%+1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(decodeWord(bad));
    }
}

constexpr const char* kStart =
    "salon-recording 1\ngame 1\nscene Customer1\nseed 1\nwindow 1280 720\nplay\n";

TEST(RecordingText, HostileFilesAreRefusedNamingTheLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // the start of the message
    };
    const std::string start = kStart;
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"another file", "\x89PNG\r\n", "line 1: the line holds a byte"},
        {"another text", "hello world\n", "line 1: this is no recording"},
        {"a newer format", "salon-recording 2\n", "line 1: the recording is of format 2"},
        {"a huge format", "salon-recording 99999999999999999999\n", "line 1: the format"},
        {"no play line", "salon-recording 1\ngame 1\n", "line 2: the recording ends before"},
        {"no scene", "salon-recording 1\ngame 1\nseed 1\nwindow 1 1\nplay\n",
         "line 5: the start does not say 'scene'"},
        {"a key twice", "salon-recording 1\nseed 1\nseed 2\n", "line 3: 'seed' is given twice"},
        {"an unknown key", "salon-recording 1\nshell rm\n", "line 2: 'shell' is not a line"},
        {"a seed past 64 bits", "salon-recording 1\nseed 18446744073709551616\n",
         "line 2: the seed should be"},
        {"a negative seed", "salon-recording 1\nseed -1\n", "line 2: the seed should be"},
        {"a window of 0", "salon-recording 1\nwindow 0 720\n", "line 2: the window's width"},
        {"a huge window", "salon-recording 1\nwindow 1280 99999\n", "line 2: the window's height"},
        {"a bad escape", "salon-recording 1\nscene A%G0\n", "line 2: the scene is not"},
        {"a NUL byte", std::string("salon-recording 1\nscene A\0B\n", 27),
         "line 2: the line holds a byte"},
        {"a raw high byte", "salon-recording 1\nscene caf\xc3\xa9\n", "line 2: the line holds"},
        {"two spaces", "salon-recording 1\nseed  1\n", "line 2: words are parted"},
        {"an empty line", "salon-recording 1\n\n", "line 2: words are parted"},
        {"a long line", "salon-recording 1\nscene " + std::string(9000, 'a') + "\n",
         "line 2: the line is longer"},
        {"a pref twice", "salon-recording 1\npref int A 1\npref float A 2\n",
         "line 3: the preference is given twice"},
        {"a pref of no type", "salon-recording 1\npref bool A 1\n", "line 2: a preference is"},
        {"an int pref past 32 bits", "salon-recording 1\npref int A 2147483648\n",
         "line 2: the value should be"},
        {"an infinite float pref", "salon-recording 1\npref float A inf\n", "line 2: the value"},
        {"a frame out of order", start + "frame 2 100000\n", "line 7: the next frame is 1"},
        {"a frame number past the bound", start + "frame 99999999999 100000\n",
         "line 7: the frame should be"},
        {"negative ticks", start + "frame 1 -1\n", "line 7: the frame's duration"},
        {"a frame of more than an hour", start + "frame 1 21600000001\n",
         "line 7: the frame's duration"},
        {"ticks that are not whole", start + "frame 1 1e5\n", "line 7: the frame's duration"},
        {"an event for another frame", start + "pointer 2 mouse-down 1 1 left\n",
         "line 7: the next frame is 1"},
        {"a NaN position", start + "pointer 1 mouse-down nan 1 left\n", "line 7: x should be"},
        {"an infinite position", start + "pointer 1 touch-began 1 -inf 1\n", "line 7: y should be"},
        {"a position far off", start + "pointer 1 mouse-move 1e8 1 left\n", "line 7: x should"},
        {"an unknown pointer kind", start + "pointer 1 pen-down 1 1 left\n",
         "line 7: 'pen-down' is no kind"},
        {"an unknown button", start + "pointer 1 mouse-down 1 1 fourth\n",
         "line 7: a mouse button"},
        {"a finger past the bound", start + "pointer 1 touch-began 1 1 9999999999999\n",
         "line 7: the finger should be"},
        {"a short pointer line", start + "pointer 1 mouse-down 1 1\n",
         "line 7: 'pointer' takes 5 words"},
        {"full screen neither on nor off", start + "fullscreen 1 maybe\n",
         "line 7: full screen is"},
        {"an unknown event", start + "explode 1\n", "line 7: 'explode' is not a line"},
        {"a hash before any frame", start + "hash 0 0123456789abcdef\n", "line 7: the frame"},
        {"a hash of another frame", start + "frame 1 1\nhash 2 0123456789abcdef\n",
         "line 8: the hash should be of the frame just ended (1)"},
        {"a short hash", start + "frame 1 1\nhash 1 abc\n", "line 8: the state hash should"},
        {"a hash twice", start + "frame 1 1\nhash 1 0123456789abcdef\nhash 1 0123456789abcdef\n",
         "line 9: the frame's hash is given twice"},
        {"events after the last frame",
         start + "frame 1 1\npointer 2 mouse-down 1 1 left\nend 1 0123456789abcdef\n",
         "line 9: events after the last frame"},
        {"lines after the end", start + "frame 1 1\nend 1 0123456789abcdef\nframe 2 1\n",
         "line 9: nothing may follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRecording p = parseRecording(c.text);
        EXPECT_FALSE(p.recording);
        // A search backwards from position 0 can match only there, so this asks whether the
        // message starts with the expected text.
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
    }
}

TEST(RecordingText, TooManyEventsInAFrameOrTooBigAFileIsRefused) {
    std::string text = kStart;
    // The <= gives one event more than the limit. No frame line follows them, so the limit has to
    // hold for a frame that is still open.
    for (std::size_t i = 0; i <= kMaxEventsPerFrame; ++i) text += "back 1\n";
    const ParsedRecording many = parseRecording(text);
    EXPECT_FALSE(many.recording);
    EXPECT_NE(many.error.find("more than 4096 events in one frame"), std::string::npos)
        << many.error;
    // One byte too many. The text is also no recording at all, so the exact message shows that the
    // size is judged before the content.
    const ParsedRecording big = parseRecording(std::string(kMaxRecordingBytes + 1, 'a'));
    EXPECT_FALSE(big.recording);
    EXPECT_EQ(big.error, "the file is larger than 256 MB");
}

}  // namespace
}  // namespace frontend
