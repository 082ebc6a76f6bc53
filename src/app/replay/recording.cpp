/*
 * Turns a recorded play into lines of text and back. The format functions build the text, and
 * parseRecording sends one reader through the header and then the frames, so line numbers run on
 * from one part to the other. Within a frame the events come first, then the frame line that
 * closes it, then its hash if one was taken. Writing and reading share the tables of names and the
 * word escapes, so a change to either affects both directions and the recordings already on disk.
 * A fault at any line rejects the whole text.
 */
#include "app/replay/recording.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/core/number_text.h"

namespace frontend {

namespace {

using Kind = RecordedEvent::Kind;
using eng::RawPointerKind;

// The mouse flag decides what the last word of a pointer line means: a button for the mouse, a
// finger for touch.
struct PointerKindName {
    RawPointerKind kind;
    const char* name;
    bool mouse;
};
// Searched by kind when writing and by name when reading. The names are part of the file format,
// and the second entry is the fallback of nameOf, so it must stay in its place.
constexpr std::array<PointerKindName, 7> kPointerKinds{{
    {RawPointerKind::MouseDown, "mouse-down", true},
    {RawPointerKind::MouseMove, "mouse-move", true},
    {RawPointerKind::MouseUp, "mouse-up", true},
    {RawPointerKind::TouchBegan, "touch-began", false},
    {RawPointerKind::TouchMoved, "touch-moved", false},
    {RawPointerKind::TouchEnded, "touch-ended", false},
    {RawPointerKind::TouchCancelled, "touch-cancelled", false},
}};

// The position in this list is the numeric value of the button: formatFrame indexes with it and
// readPointer casts it back. The order must follow the enum.
constexpr std::array<const char*, 3> kButtons{"left", "right", "middle"};

// A kind that is not in the table is treated as a mouse move, so the result is a valid reference
// for whatever value comes in.
const PointerKindName& nameOf(RawPointerKind kind) {
    for (const auto& k : kPointerKinds)
        if (k.kind == kind) return k;
    return kPointerKinds[1];
}

bool isMouse(RawPointerKind kind) {
    return nameOf(kind).mouse;
}

// Nine significant digits are enough to read the same float back. 0.1f is written as 0.100000001,
// where a shorter form could return a neighbouring value and let the replay drift.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Padded with zeros because the reader accepts exactly 16 digits: 255 becomes 00000000000000ff.
std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

}  // namespace

// Compares just the fields that a line of this kind carries, so an event equals itself after being
// written and read. The finger of a mouse event and the button of a touch are ignored.
bool RecordedEvent::operator==(const RecordedEvent& o) const {
    if (kind != o.kind) return false;
    if (kind == Kind::Fullscreen) return on == o.on;
    if (kind != Kind::Pointer) return true;
    const bool mouse = isMouse(pointer.kind);
    return pointer.kind == o.pointer.kind && pointer.position == o.pointer.position &&
           (mouse ? pointer.button == o.pointer.button : pointer.finger == o.pointer.finger);
}

// Makes one word without spaces out of any bytes, since a space parts words and a newline ends the
// line. The text 'a b%' becomes a%20b%25. An empty text is written as a lone dash, so a text that
// is itself a dash has to be escaped.
std::string encodeWord(std::string_view text) {
    if (text.empty()) return "-";
    if (text == "-") return "%2D";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // print as more than two digits.
        const auto c = static_cast<unsigned char>(ch);
        if (c > ' ' && c < 0x7f && c != '%') {
            out += ch;
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// The inverse of encodeWord. An empty word is refused, because an empty text has its own sign, and
// so is a raw byte that encodeWord would have escaped.
std::optional<std::string> decodeWord(std::string_view word) {
    if (word == "-") return std::string();
    if (word.empty()) return std::nullopt;
    std::string out;
    out.reserve(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c <= ' ' || c >= 0x7f) return std::nullopt;
        if (c != '%') {
            out += word[i];
            continue;
        }
        // Both digits must be there: in '%4' i is 0 and 2 >= 2, so it is refused, while '%41' has
        // size 3 and gives 'A'.
        if (i + 2 >= word.size()) return std::nullopt;
        unsigned value = 0;
        const char* from = word.data() + i + 1;
        const auto [at, ec] = std::from_chars(from, from + 2, value, 16);
        // The digits must both be used up: '%4G' stops after the 4 and is refused.
        if (ec != std::errc() || at != from + 2) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// Each line is opened by the newline that ends the one before, and the play line closes the
// header. It must stay last, as readHeader stops there.
std::string formatHeader(const RecordingHeader& h) {
    std::string out = std::string("salon-recording ").append(std::to_string(kRecordingFormat));
    out.append("\ngame ").append(encodeWord(h.game));
    out.append("\nscene ").append(encodeWord(h.scene));
    out.append("\nseed ").append(std::to_string(h.seed));
    out.append("\nads ").append(encodeWord(h.ads));
    out.append("\nconsent ").append(encodeWord(h.consent));
    out.append("\noffline ").append(h.offline ? "yes" : "no");
    out.append("\nwindow ")
        .append(std::to_string(h.windowWidth))
        .append(" ")
        .append(std::to_string(h.windowHeight));
    // The type comes before the key, as in 'pref int volume 5', so the reader knows how to take
    // the value. What is neither int nor float is fetched as a string.
    for (const RecordedPref& p : h.prefs) {
        out.append("\npref ");
        if (const int* i = std::get_if<int>(&p.value))
            out.append("int ").append(encodeWord(p.key)).append(" ").append(std::to_string(*i));
        else if (const float* f = std::get_if<float>(&p.value))
            out.append("float ").append(encodeWord(p.key)).append(" ").append(number(*f));
        else
            out.append("string ")
                .append(encodeWord(p.key))
                .append(" ")
                .append(encodeWord(std::get<std::string>(p.value)));
    }
    out.append("\nplay\n");
    return out;
}

// Every line carries the frame's number. A press in frame 7 gives 'pointer 7 mouse-down 100 200
// left', and the frame line with its ticks follows. The reader relies on this order: events belong
// to the next frame line, a hash to the one before.
std::string formatFrame(long n, const RecordedFrame& f) {
    std::string out;
    const std::string at = std::to_string(n);
    for (const RecordedEvent& e : f.events) {
        switch (e.kind) {
            case Kind::Pointer: {
                const PointerKindName& k = nameOf(e.pointer.kind);
                out.append("pointer ")
                    .append(at)
                    .append(" ")
                    .append(k.name)
                    .append(" ")
                    .append(number(e.pointer.position.x))
                    .append(" ")
                    .append(number(e.pointer.position.y))
                    .append(" ");
                if (k.mouse)
                    out.append(kButtons[static_cast<std::size_t>(e.pointer.button) % 3]);
                else
                    out.append(std::to_string(e.pointer.finger));
                break;
            }
            case Kind::Back:
                out.append("back ").append(at);
                break;
            case Kind::Background:
                out.append("background ").append(at);
                break;
            case Kind::Foreground:
                out.append("foreground ").append(at);
                break;
            case Kind::Fullscreen:
                out.append("fullscreen ").append(at).append(e.on ? " on" : " off");
                break;
        }
        out += '\n';
    }
    out.append("frame ").append(at).append(" ").append(std::to_string(f.ticks)).append("\n");
    if (f.hash) out.append("hash ").append(at).append(" ").append(hex(*f.hash)).append("\n");
    return out;
}

std::string formatEnd(long frames, std::uint64_t hash) {
    return std::string("end ")
        .append(std::to_string(frames))
        .append(" ")
        .append(hex(hash))
        .append("\n");
}

std::string formatRecording(const Recording& r) {
    std::string out = formatHeader(r.header);
    long n = 0;
    // Frames are numbered from 1, so after the loop n is both the last number and the count, which
    // is what the end line must state.
    for (const RecordedFrame& f : r.frames) out += formatFrame(++n, f);
    if (r.endHash) out += formatEnd(n, *r.endHash);
    return out;
}

namespace {

// Reads the text line by line, word by word; the first fault wins and names its line.
class Reader {
  public:
    // The reader keeps views into the text and copies nothing, so the text must outlive it and the
    // words taken from it.
    explicit Reader(std::string_view text) : rest_(text) {}

    // The next line's words; false at the end of the text or on a fault.
    bool next() {
        // Once a fault is set, each further call gives false, so a reading loop ends by itself.
        words_.clear();
        if (rest_.empty() || !error_.empty()) return false;
        ++line_;
        const std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        // A last line without a newline is still read. A newline at the very end leaves nothing
        // over, so it does not count as an extra blank line.
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        // Lets a file with CRLF line ends be read; a carriage return elsewhere is refused below.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxRecordingLine)
            return fail("the line is longer than " + std::to_string(kMaxRecordingLine) + " bytes");
        for (const char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < ' ' || c >= 0x7f) return fail("the line holds a byte that is not text");
        }
        std::size_t at = 0;
        // The end itself is included so that a trailing space is caught: in 'a ' the second round
        // starts at 2, the size, and finds an empty word. Blank lines and double spaces fail in
        // the same way.
        while (at <= line.size()) {
            const std::size_t space = line.find(' ', at);
            const std::string_view w = line.substr(at, space - at);
            if (w.empty()) return fail("words are parted by one space, with none at the ends");
            words_.push_back(w);
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        return true;
    }

    // Gives false so that a caller can report and leave in one statement. A second report, made
    // further up the call chain, does not replace the first.
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + why;
        return false;
    }
    const std::string& error() const { return error_; }
    const std::vector<std::string_view>& words() const { return words_; }
    // A word past the end reads as empty, so a short line leads to a failed check and not to a
    // read outside the vector.
    std::string_view word(std::size_t i) const { return i < words_.size() ? words_[i] : ""; }
    // The count includes the key, the message does not: for the window line n is 3 and the message
    // says that it takes 2 words.
    bool wordCount(std::size_t n) {
        if (words_.size() == n) return true;
        return fail(std::string("'")
                        .append(words_.empty() ? "" : words_[0])
                        .append("' takes ")
                        .append(std::to_string(n - 1))
                        .append(n == 2 ? " word" : " words"));
    }

    // The number must fill the whole word and lie within both bounds, so '12x', an empty word and
    // a value too large for T are all refused. The output is set only on success.
    template <class T>
    bool integer(std::size_t i, T lo, T hi, T& out, const char* what) {
        const std::string_view w = word(i);
        T v{};
        const auto [at, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || at != w.data() + w.size() || v < lo || v > hi)
            return fail(std::string(what)
                            .append(" should be a whole number from ")
                            .append(std::to_string(lo))
                            .append(" to ")
                            .append(std::to_string(hi)));
        out = v;
        return true;
    }

    bool real(std::size_t i, float limit, float& out, const char* what) {
        const std::string_view w = word(i);
        float v = 0;
        if (!eng::readNumber(w, v) || std::fabs(v) > limit)
            return fail(std::string(what)
                            .append(" should be a finite number of at most ")
                            .append(number(limit))
                            .append(" either way"));
        out = v;
        return true;
    }

    bool text(std::size_t i, std::string& out, const char* what) {
        if (auto s = decodeWord(word(i))) {
            out = std::move(*s);
            return true;
        }
        return fail(std::string(what).append(" is not a well-formed word (%XX escapes)"));
    }

    // The length is checked as well as the digits, so a hash that lost some of them is not taken
    // for a smaller number. Unlike integer(), this may change the output before it fails.
    bool hash(std::size_t i, std::uint64_t& out) {
        const std::string_view w = word(i);
        const auto [at, ec] = std::from_chars(w.data(), w.data() + w.size(), out, 16);
        if (w.size() != 16 || ec != std::errc() || at != w.data() + w.size())
            return fail("the state hash should be 16 hexadecimal digits");
        return true;
    }

  private:
    std::string_view rest_;
    std::vector<std::string_view> words_;
    long line_ = 0;
    std::string error_;
};

// Reads up to and including the play line, after which the reader stands at the first line of the
// play. The lines between may come in any order. Only the four named at the play line are
// required; the others keep the struct's initial values when absent.
bool readHeader(Reader& r, RecordingHeader& h) {
    if (!r.next()) return false;
    if (r.word(0) != "salon-recording" || r.words().size() != 2)
        return r.fail("this is no recording of the game (it should begin 'salon-recording 1')");
    int format = 0;
    if (!r.integer(1, 1, 1'000'000, format, "the format")) return false;
    // Checked before anything else is read, so a file of another format is named as such and not
    // blamed for some line in the middle.
    if (format != kRecordingFormat)
        return r.fail("the recording is of format " + std::to_string(format) +
                      ", and this game reads format " + std::to_string(kRecordingFormat));
    std::vector<std::string_view> seen;
    while (r.next()) {
        const std::string_view key = r.word(0);
        if (key == "play") {
            if (!r.wordCount(1)) return false;
            for (const std::string_view needed : {"game", "scene", "seed", "window"}) {
                bool given = false;
                for (const auto& k : seen) given = given || k == needed;
                if (!given) return r.fail("the start does not say '" + std::string(needed) + "'");
            }
            return true;
        }
        // Preferences may repeat as lines; their keys are compared below instead.
        if (key != "pref") {
            for (const auto& s : seen)
                if (s == key) return r.fail("'" + std::string(key) + "' is given twice");
            seen.push_back(key);
        }
        if (key == "game") {
            if (!r.wordCount(2) || !r.text(1, h.game, "the game's version")) return false;
        } else if (key == "scene") {
            if (!r.wordCount(2) || !r.text(1, h.scene, "the scene")) return false;
        } else if (key == "seed") {
            if (!r.wordCount(2) || !r.integer<std::uint64_t>(1, 0, UINT64_MAX, h.seed, "the seed"))
                return false;
        } else if (key == "ads") {
            if (!r.wordCount(2) || !r.text(1, h.ads, "the ad setting")) return false;
        } else if (key == "consent") {
            if (!r.wordCount(2) || !r.text(1, h.consent, "the consent answer")) return false;
        } else if (key == "offline") {
            if (!r.wordCount(2)) return false;
            if (r.word(1) != "yes" && r.word(1) != "no")
                return r.fail("'offline' should be yes or no");
            h.offline = r.word(1) == "yes";
        } else if (key == "window") {
            if (!r.wordCount(3) ||
                !r.integer(1, 1, kMaxRecordedWindowSide, h.windowWidth, "the window's width") ||
                !r.integer(2, 1, kMaxRecordedWindowSide, h.windowHeight, "the window's height"))
                return false;
        } else if (key == "pref") {
            if (!r.wordCount(4)) return false;
            // The limit also bounds the search below, which compares each new key with all those
            // before it.
            if (h.prefs.size() >= kMaxRecordedPrefs)
                return r.fail("more than " + std::to_string(kMaxRecordedPrefs) + " preferences");
            RecordedPref p;
            if (!r.text(2, p.key, "the preference's key")) return false;
            // The keys are compared after decoding, so 'a' and '%61' count as the same one.
            for (const RecordedPref& q : h.prefs)
                if (q.key == p.key) return r.fail("the preference is given twice");
            const std::string_view type = r.word(1);
            if (type == "int") {
                int v = 0;
                if (!r.integer(3, INT32_MIN, INT32_MAX, v, "the value")) return false;
                p.value = v;
            } else if (type == "float") {
                float v = 0;
                if (!r.real(3, 3.4e38f, v, "the value")) return false;
                p.value = v;
            } else if (type == "string") {
                std::string v;
                if (!r.text(3, v, "the value")) return false;
                p.value = std::move(v);
            } else {
                return r.fail("a preference is an int, a float or a string");
            }
            h.prefs.push_back(std::move(p));
        } else {
            return r.fail("'" + std::string(key) + "' is not a line of a recording's start");
        }
    }
    // next() gives false for a fault as well as at the end of the text. With no error set, the
    // text simply ran out.
    if (!r.error().empty()) return false;
    return r.fail("the recording ends before its 'play' line");
}

// Words 0 to 5 are the key, the frame, the kind, x, y and the button or finger. readPlay has
// already checked the frame's number.
bool readPointer(Reader& r, eng::RawPointerEvent& p) {
    if (!r.wordCount(6)) return false;
    const PointerKindName* kind = nullptr;
    for (const auto& k : kPointerKinds)
        if (r.word(2) == k.name) kind = &k;
    if (!kind) return r.fail("'" + std::string(r.word(2)) + "' is no kind of pointer event");
    p.kind = kind->kind;
    if (!r.real(3, kMaxRecordedCoordinate, p.position.x, "x") ||
        !r.real(4, kMaxRecordedCoordinate, p.position.y, "y"))
        return false;
    if (kind->mouse) {
        for (std::size_t b = 0; b < kButtons.size(); ++b)
            if (r.word(5) == kButtons[b]) {
                p.button = static_cast<eng::PointerButton>(b);
                return true;
            }
        return r.fail("a mouse button is left, right or middle");
    }
    return r.integer<std::int64_t>(5, -kMaxRecordedFinger, kMaxRecordedFinger, p.finger,
                                   "the finger");
}

// Collects events in a pending frame until the frame line that closes it; frames counts those
// closed. After frame 6, 'back 7' joins the pending frame, 'frame 7' stores it, and 'hash 7' then
// refers to the stored one. The end line is optional, so a recording cut short still plays; events
// left without a frame line are dropped.
bool readPlay(Reader& r, Recording& rec) {
    RecordedFrame pending;
    long frames = 0;
    while (r.next()) {
        const std::string_view key = r.word(0);
        if (rec.endHash) return r.fail("nothing may follow the end line");
        static constexpr std::array<std::string_view, 8> kKeys{
            "pointer", "back", "background", "foreground", "fullscreen", "frame", "hash", "end"};
        bool known = false;
        // Looked up before the number is read, so an unknown line is reported as unknown and not
        // as having a bad frame number.
        for (const std::string_view k : kKeys) known = known || k == key;
        if (!known) return r.fail("'" + std::string(key) + "' is not a line of a recorded play");
        long n = 0;
        if (!r.integer<long>(1, 1, kMaxRecordedFrames, n, "the frame")) return false;
        if (key == "hash" || key == "end") {
            std::uint64_t h = 0;
            if (!r.wordCount(3) || !r.hash(2, h)) return false;
            // Hash and end lines refer back to the frame already stored, unlike the other lines.
            // This check also ensures that rec.frames is not empty when back() is called below.
            if (n != frames || frames == 0)
                return r.fail("the hash should be of the frame just ended (" +
                              std::to_string(frames) + ")");
            if (key == "end") {
                if (!pending.events.empty())
                    return r.fail("events after the last frame: the play ended with them");
                rec.endHash = h;
            } else {
                if (rec.frames.back().hash) return r.fail("the frame's hash is given twice");
                rec.frames.back().hash = h;
            }
            continue;
        }
        // Events and frame lines must name the frame being collected, so a lost, doubled or
        // misplaced line shows up here and does not shift the play.
        if (n != frames + 1)
            return r.fail("the next frame is " + std::to_string(frames + 1) + ", not " +
                          std::to_string(n));
        if (key == "frame") {
            if (!r.wordCount(3) ||
                !r.integer<eng::Ticks>(2, 0, kMaxRecordedFrameTicks, pending.ticks,
                                       "the frame's duration (ticks)"))
                return false;
            rec.frames.push_back(std::move(pending));
            // Starts the next frame from fresh values, as the old ones have been moved away.
            pending = RecordedFrame{};
            ++frames;
            continue;
        }
        if (pending.events.size() >= kMaxEventsPerFrame)
            return r.fail("more than " + std::to_string(kMaxEventsPerFrame) +
                          " events in one frame");
        RecordedEvent e;
        if (key == "pointer") {
            if (!readPointer(r, e.pointer)) return false;
        } else if (key == "back" || key == "background" || key == "foreground") {
            if (!r.wordCount(2)) return false;
            e.kind = key == "back"         ? Kind::Back
                     : key == "background" ? Kind::Background
                                           : Kind::Foreground;
        } else if (key == "fullscreen") {
            if (!r.wordCount(3)) return false;
            if (r.word(2) != "on" && r.word(2) != "off")
                return r.fail("full screen is switched on or off");
            e.kind = Kind::Fullscreen;
            e.on = r.word(2) == "on";
        } else {
            return r.fail("'" + std::string(key) + "' is not a line of a recorded play");
        }
        pending.events.push_back(e);
    }
    return r.error().empty();
}

}  // namespace

// The size is checked before any line is read. The shift by 20 divides by 1,048,576 to give
// megabytes for the message.
ParsedRecording parseRecording(std::string_view text) {
    ParsedRecording out;
    if (text.size() > kMaxRecordingBytes) {
        out.error = "the file is larger than " + std::to_string(kMaxRecordingBytes >> 20) + " MB";
        return out;
    }
    if (text.empty()) {
        out.error = "the file is empty: it is no recording of the game";
        return out;
    }
    Reader r(text);
    Recording rec;
    // The header must come first, as both readers move the same position forward. The play is not
    // touched if the header fails, and the recording is handed over only when both succeed.
    if (!readHeader(r, rec.header) || !readPlay(r, rec)) {
        out.error = r.error();
        return out;
    }
    out.recording = std::move(rec);
    return out;
}

}  // namespace frontend
