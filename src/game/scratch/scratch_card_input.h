// Samples mouse or touch into up to ten slots and turns the samples into stamp requests.
//
// Slot 0 is the mouse, slot n + 1 is touch finger n. Within one press a slot's stored pair
// alternates: the first sample gives a zero-length pair (one hole), the second the segment
// first -> second, the third third -> first, the fourth third -> fourth, and so on.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace eng {
class Log;
}

namespace game {

enum class ScratchTouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct ScratchTouch {
    int fingerId = 0;    // small, reused once the finger is lifted
    eng::Vec2 position;  // screen pixels, (0, 0) at the bottom left
    ScratchTouchPhase phase = ScratchTouchPhase::Began;
};

// The raw pointer state of the current frame, as the scratch surfaces read it.
class ScratchPointerSource {
  public:
    virtual ~ScratchPointerSource() = default;
    virtual bool touchSupported() const = 0;
    virtual int touchCount() const = 0;
    virtual ScratchTouch touch(int index) const = 0;
    // The left mouse button: pressed this frame, held, released this frame.
    virtual bool mousePressed() const = 0;
    virtual bool mouseHeld() const = 0;
    virtual bool mouseReleased() const = 0;
    virtual eng::Vec2 mousePosition() const = 0;
};

// Where the surfaces of a run find the pointer: the input module plugs its source in here.
// With no source, surfaces see no pointer at all.
class ScratchPointer : public eng::System {
  public:
    explicit ScratchPointer(eng::World&) {}
    eng::FramePhase phase() const override { return eng::FramePhase::Input; }
    void step(eng::World&) override {}
    void setSource(std::unique_ptr<ScratchPointerSource> source) { source_ = std::move(source); }
    const ScratchPointerSource* source() const { return source_.get(); }

  private:
    std::unique_ptr<ScratchPointerSource> source_;
};

class ScratchCardInput {
  public:
    static constexpr int MaxTouchCount = 10;

    // Maps a screen position to an image position.
    std::function<eng::Vec2(eng::Vec2)> OnScratch;
    std::function<void()> OnScratchStart;
    std::function<void(eng::Vec2)> OnScratchHole;
    std::function<void(eng::Vec2, eng::Vec2)> OnScratchLine;

    // One frame of sampling. Does nothing at all while input is off (slot states stay
    // frozen and a reset request is dropped). A reset zeroes every stored position first.
    void Update(const ScratchPointerSource* pointer, bool inputEnabled, bool reset, eng::Log& log);
    // Stamps every scratching slot: a hole at the last mapped position for a zero-length
    // pair, else a line from start to end.
    void Scratch();
    // Samples a screen position into a slot (ignored outside 0 .. MaxTouchCount - 1).
    void Sample(int slot, eng::Vec2 screenPosition);

    bool IsScratching() const;
    bool isScratching(int slot) const { return valid(slot) && isScratching_[slot]; }
    bool isStartPosition(int slot) const { return valid(slot) && isStartPosition_[slot]; }
    eng::Vec2 startPosition(int slot) const {
        return valid(slot) ? eraseStartPositions[slot] : eng::Vec2{};
    }
    eng::Vec2 endPosition(int slot) const {
        return valid(slot) ? eraseEndPositions[slot] : eng::Vec2{};
    }
    eng::Vec2 erasePosition() const { return erasePosition_; }

  private:
    static bool valid(int slot) { return slot >= 0 && slot < MaxTouchCount; }
    void press(int slot);
    void release(int slot) { isScratching_[slot] = false; }

    std::array<eng::Vec2, MaxTouchCount> eraseStartPositions{};
    std::array<eng::Vec2, MaxTouchCount> eraseEndPositions{};
    std::array<bool, MaxTouchCount> isScratching_{};
    std::array<bool, MaxTouchCount> isStartPosition_ = {true, true, true, true, true,
                                                        true, true, true, true, true};
    eng::Vec2 erasePosition_;
};

}  // namespace game
