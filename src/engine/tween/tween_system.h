// Tweens: animations of one property of a target over a duration, with an easing.
//
//   TweenHandle h = tweens(world).moveLocal(obj, {0, 120, 0}, 0.5f)
//                       .setDelay(1).setEase(Ease::Linear).setLoopPingPong(-1);
//
// A tween reads its start value when it starts moving (after its delay), then runs to its
// end value. Loops: a count (setLoops) or endless (-1); a back-and-forth loop runs every
// other loop in reverse. The completion callback runs once, when the last loop ends.
// Tweens run on inactive objects too, advance by scaled time (time scale 0 freezes them)
// and update and complete in the order they were created. A tween whose target is
// destroyed is dropped silently.
//
// Targets are a GameObject (its transform), a Picture (alpha, fill amount) or a
// CanvasGroup (alpha). pause/resume/stop act on every tween of one target; stopping leaves
// the value where it stands and runs no completion.
//
// A sequence plays steps one after another (pauses and tweens) and loops like a tween.
//
// Tweens are plain data in one array kept in creation order; a handle names a slot and its
// generation, so a handle to a finished tween never reaches the tween that later reuses its
// slot. Each target keeps a list of its tweens, so acting on a target never scans the array.
// A steady frame allocates nothing; a completion callback is a std::function stored when set.
// Completion callbacks may make, stop, pause or complete any tween, of their own target too;
// tweens made during a frame start moving in the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/invariant.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/target_index.h"

namespace eng {

class Picture;
class CanvasGroup;
class TweenSystem;

enum class TweenProperty : std::uint8_t {
    Position,  // world position
    LocalPosition,
    PositionX,  // one axis of the world position
    PositionY,
    LocalPositionX,
    LocalPositionY,
    Rotation,  // world rotation about z, degrees, the short way round
    LocalRotation,
    Scale,  // local scale
    PictureAlpha,
    GroupAlpha,
    FillAmount,
    Jump,      // world position with a vertical arc (height, number of jumps)
    Sequence,  // steps played one after another (see TweenHandle::append)
};

// Whether the property lives on a GameObject's transform (else on a Picture or CanvasGroup).
constexpr bool onTransform(TweenProperty p) {
    return p <= TweenProperty::Scale || p == TweenProperty::Jump;
}

// A handle to one tween (or sequence). Cheap to copy; every call on a handle whose tween
// has finished or been stopped does nothing. Valid while the TweenSystem lives.
class TweenHandle {
  public:
    TweenHandle() = default;

    // The tween exists: waiting out its delay, moving, or paused.
    bool isRunning() const;
    bool isPaused() const;
    explicit operator bool() const { return isRunning(); }

    void stop();  // leaves the value where it stands, no completion
    void pause();
    void resume();
    // Finishes at once: sets the value the last run ends on and runs the completion (an
    // endless tween ends with its current run).
    void complete();

    // --- settings. Delay and start value count only before the tween starts moving.
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease ease);
    // Total number of runs; -1 for endless.
    TweenHandle& setLoops(int loops);
    // Back-and-forth loops: every other run goes from the end value back to the start.
    TweenHandle& setLoopPingPong(int loops = -1);
    TweenHandle& setOnComplete(std::function<void()> fn);
    // Fixes the start value instead of reading it when the tween starts moving.
    TweenHandle& setFrom(Vec3 from);
    TweenHandle& setFrom(float from) { return setFrom(Vec3{from, 0, 0}); }
    // Arc settings of a jump.
    TweenHandle& setJump(float height, int jumps);
    // Advance by real time instead of scaled time (runs while the time scale is 0).
    TweenHandle& setUnscaled(bool on = true);

    // --- sequences (handles made by TweenSystem::sequence)
    // A pause of the given length after the steps so far.
    TweenHandle& appendInterval(float seconds);
    // Moves a tween (just made, not yet moving) into this sequence as its next step. Its
    // delay becomes a pause before it; its loops and callback are not used.
    TweenHandle& append(TweenHandle tween);

    bool operator==(const TweenHandle&) const = default;

  private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* s, std::uint32_t slot, std::uint32_t gen)
        : system_(s), slot_(slot), gen_(gen) {}
    TweenSystem* system_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

class TweenSystem : public System {
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    FramePhase phase() const override { return FramePhase::Tweens; }
    void step(World& world) override;
    void onObjectDestroyed(GameObject& object) override;
    void onComponentDestroyed(Component& component) override;

    // --- making tweens (durations in seconds)
    TweenHandle move(GameObject& target, Vec3 worldTo, float duration);
    TweenHandle moveLocal(GameObject& target, Vec3 to, float duration);
    TweenHandle moveX(GameObject& target, float worldX, float duration);
    TweenHandle moveY(GameObject& target, float worldY, float duration);
    TweenHandle moveLocalX(GameObject& target, float x, float duration);
    TweenHandle moveLocalY(GameObject& target, float y, float duration);
    TweenHandle rotate(GameObject& target, float worldDegrees, float duration);
    TweenHandle rotateLocal(GameObject& target, float degrees, float duration);
    TweenHandle scale(GameObject& target, Vec3 to, float duration);
    TweenHandle jump(GameObject& target, Vec3 worldTo, float height, int jumps, float duration);
    TweenHandle fade(Picture& target, float alpha, float duration);
    TweenHandle fade(CanvasGroup& target, float alpha, float duration);
    TweenHandle fill(Picture& target, float amount, float duration);
    // Any property: target is the GameObject for transform properties, else the Picture or
    // CanvasGroup. Scalar properties use end.x.
    TweenHandle tween(TweenProperty property, void* target, Vec3 end, float duration);
    // An empty sequence; add steps with appendInterval / append.
    TweenHandle sequence();

    // --- every tween of one target. Return how many tweens were affected.
    int pause(const GameObject& target) { return pauseKey(&target); }
    int pause(const Picture& target) { return pauseKey(&target); }
    int pause(const CanvasGroup& target) { return pauseKey(&target); }
    int resume(const GameObject& target) { return resumeKey(&target); }
    int resume(const Picture& target) { return resumeKey(&target); }
    int resume(const CanvasGroup& target) { return resumeKey(&target); }
    int stop(const GameObject& target) { return stopKey(&target); }
    int stop(const Picture& target) { return stopKey(&target); }
    int stop(const CanvasGroup& target) { return stopKey(&target); }
    int countOf(const void* target) const;

    // Writes or reads a property value now (scalar properties use x; a jump is a position).
    static void writeProperty(TweenProperty property, void* target, Vec3 value);
    static Vec3 readProperty(TweenProperty property, const void* target);

    // Stops every tween.
    void clear();
    // Tweens that exist (running, delayed or paused).
    std::size_t activeCount() const { return live_; }

    World& world() const { return *world_; }

  private:
    friend class TweenHandle;
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // Longest single run of a tween (about 179 s); longer ones are cut to it.
    static constexpr Ticks kMaxDurationTicks = Ticks{1} << 30;

    // A tween's state, one bit each.
    enum Flag : std::uint8_t {
        kDead = 1,  // removed, still in tweens_ until the array is compacted
        kPaused = 2,
        kStarted = 4,  // moving: the start value has been read
        kUnscaled = 8,
        kReversed = 16,  // this run goes from the end value back to the start
        kEndless = 32,   // endless loops (the count lives in the slot)
        kPingPong = 64,  // back-and-forth loops
        kOdd = 128,      // endless loops: an odd number of runs done
    };

    // How a frame moves a tween (its `quick` code). kQuickNo: the full path (waiting, paused,
    // unscaled, a jump, a sequence, or no length). kQuickGeneral: moving with scaled time,
    // eased by evaluate() and written through the transform or component. From kQuickFirst
    // on: a local transform value or a component value eased Linear or OutQuad, written in
    // place; the code names the value and the easing (see quickCode()).
    static constexpr std::uint8_t kQuickNo = 0;
    static constexpr std::uint8_t kQuickGeneral = 1;
    static constexpr std::uint8_t kQuickFirst = 2;
    enum class QuickValue : std::uint8_t {
        LocalPosition,
        Scale,
        LocalPositionX,
        LocalPositionY,
        LocalRotation,
        PictureAlpha,
        GroupAlpha,
        FillAmount,
    };
    static constexpr int kQuickValues = 8;
    static constexpr std::uint8_t kQuickLast = kQuickFirst + kQuickValues * 2 - 1;
    static constexpr std::uint8_t quickCode(QuickValue v, bool outQuad) {
        return static_cast<std::uint8_t>(kQuickFirst + static_cast<int>(v) * 2 + (outQuad ? 1 : 0));
    }

    // What a frame touches, packed: the tweens live in one array in creation order (their
    // slots in slotOf_, at the same index).
    struct Tween {
        void* target = nullptr;
        Vec3 from{};
        // The end value until the tween starts moving; from then on end - start, so a frame
        // works out from + delta * eased.
        Vec3 delta{};
        std::int32_t elapsed = 0;   // ticks into the current run
        std::int32_t duration = 0;  // ticks of one run
        // Progress in the run: elapsed * step going forward, 1 + elapsed * step going back
        // (step is then negative), so e/d and 1 - e/d.
        float step = 0;
        std::uint8_t quick = kQuickNo;
        std::uint8_t flags = 0;
        TweenProperty property = TweenProperty::Position;
        Ease ease = kDefaultEase;

        bool has(Flag f) const { return (flags & f) != 0; }
        void set(Flag f, bool on) {
            flags = static_cast<std::uint8_t>(on ? flags | f : flags & ~f);
        }
        bool reversed() const { return has(kReversed); }
        void setReversed(bool back) {
            const float inv = step < 0 ? -step : step;
            step = back ? -inv : inv;
            set(kReversed, back);
        }
    };
    static_assert(sizeof(Tween) <= 48, "four tweens fit three cache lines");

    // The rest of a tween, by slot (stable while the tween lives; handles point here). Two
    // to a cache line: stopping a target's tweens reads and writes their slots.
    struct Slot {
        std::uint32_t index = kNone;  // in tweens_
        std::uint32_t generation = 1;
        Ticks delay = 0;             // still to wait before moving
        std::int32_t loops = 1;      // total runs, -1 endless
        std::int32_t loopsDone = 0;  // counted loops (endless ones keep kOdd)
        float jumpHeight = 0;
        std::uint16_t jumps = 1;
        bool used : 1 = false;
        bool hasFrom : 1 = false;
        bool hasCallback : 1 = false;
    };
    static_assert(sizeof(Slot) <= 32, "two slots fit a cache line");

    // The tweens of one target, newest first, by slot (kept apart from the slots, so
    // walking a target's list reads a few cache lines).
    struct Link {
        std::uint32_t prev = kNone, next = kNone;
    };

    struct SequenceStep {
        Ticks begin = 0;  // offset in the sequence
        Ticks length = 0;
        Tween motion;  // unused for a pause
        float jumpHeight = 0;
        std::uint16_t jumps = 1;
        LifeWatch alive;
        bool hasFrom = false;
        bool isPause = true;
        bool fromRead = false;
        float lastT = -1;
    };

    TweenHandle make(TweenProperty property, void* target, Vec3 end, float duration);
    Tween* live(std::uint32_t slot, std::uint32_t gen);
    const Tween* live(std::uint32_t slot, std::uint32_t gen) const;
    // The tween of a live slot (the slot and its tween point at each other).
    Tween& at(std::uint32_t slot) {
        ENG_ASSERT(slot < slots_.size() && slots_[slot].used);
        ENG_ASSERT(slots_[slot].index < tweens_.size() && slotOf_[slots_[slot].index] == slot);
        return tweens_[slots_[slot].index];
    }
    void link(std::uint32_t slot);
    void unlink(std::uint32_t slot);
    static void refreshFast(Tween& t);
    template <std::uint8_t Code>
    static void moveQuick(const Tween& t, float p);
    static float progressOf(const Tween& t, std::int32_t e);
    static std::int32_t wrapEndless(Tween& t, std::int32_t e);
    void setLoopMode(std::uint32_t slot, int loops, bool pingPong);
    void kill(std::uint32_t slot, bool detach = true);  // removes without completion
    void finish(std::uint32_t slot);                    // removes and runs the completion
    void compact();
    void begin(Tween& t, bool hasFrom);
    void advance(std::uint32_t slot, Ticks dt);
    void advanceSequence(std::uint32_t slot, Ticks position, bool reversed);
    static void apply(const Tween& t, float eased, float jumpHeight, int jumps);
    static void storeEased(const Tween& t, float eased);
    void completeNow(std::uint32_t slot);
    void appendStep(std::uint32_t sequenceSlot, std::uint32_t tweenSlot);
    void appendPause(std::uint32_t sequenceSlot, Ticks length);
    int pauseKey(const void* key);
    int resumeKey(const void* key);
    int stopKey(const void* key);
    void dropTarget(const void* key);
    void log(std::string_view line) const;

    World* world_;
    std::vector<Tween> tweens_;          // creation order; removed ones are compacted away
    std::vector<std::uint32_t> slotOf_;  // slot of each tween in tweens_
    std::vector<Slot> slots_;
    std::vector<Link> links_;  // by slot
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::function<void()>> callbacks_;          // by slot
    std::vector<std::vector<SequenceStep>> sequenceSteps_;  // by slot (capacity kept)
    TargetIndex byTarget_;                                  // first slot of each target
    std::size_t live_ = 0;
    std::size_t dead_ = 0;  // removed, still in tweens_
    bool stepping_ = false;
};

// The world's tween system.
TweenSystem& tweens(World& world);

}  // namespace eng
