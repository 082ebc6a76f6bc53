#include "bot/bot.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "bot/ad_closer.h"
#include "bot/choices.h"
#include "bot/end_state.h"
#include "bot/makeover_play.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_util.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/shared/bar_high.h"

namespace bot {

namespace {

using eng::GameObject;
using eng::Vec2;
using game::CleaningTask;
using game::Customer_Manager;

// Thrown out of the play when the task in progress has run out of time.
struct OutOfTime {};

constexpr float kFingerSpeed = 45.0f;  // screen pixels a frame while carrying a tool
constexpr float kRubSpeed = 38.0f;     // while rubbing a surface
constexpr float kClose = 6.0f;         // near enough to a target

// How far the bot's seed may move a play away from the plain one.
constexpr double kPaceLow = 0.8, kPaceHigh = 1.2;  // finger speed within one task
constexpr double kMostBend = 0.45;                 // radians a carrying path bends at most
constexpr float kBendFades = 250.0f;     // screen pixels from the target where the bend fades
constexpr double kMostPickPause = 0.25;  // seconds a hand waits before it picks a tool up
// What a task leaves is looked at this long after it ends (its tools fly home, its items fade).
constexpr double kSettleSeconds = 1.5;

// Waits, in frames or seconds of game time, for what the game shows between two moves.
constexpr int kMakeoverSlideFrames = 30;      // the makeover's list slides in at the end
constexpr double kDandruffPopIn = 0.6;        // the dandruff button pops in, or the panel opens
constexpr double kTapPromptSettle = 0.3;      // the "tap to play" prompt settles before a press
constexpr double kStrokeRestOnHair = 0.1;     // a comb or straightener stroke rests on the hair
constexpr double kStrokeRestOffHair = 0.05;   // and off it, before the next stroke
constexpr int kDropSettleFrames = 6;          // a tool over its target before it is let go
constexpr int kDabWorkFrames = 60;            // the brush works a cream dab in at most this long
constexpr int kCalmFrames = 3;                // frames a tool must keep still to be picked up
constexpr float kCalmDistance = 0.5f;         // screen pixels a still tool may drift in a frame
constexpr float kFadedAlpha = 0.001f;         // a layer this faded counts as gone
constexpr float kCombReach = 440.0f;          // screen pixels a comb stroke runs off the hair
constexpr float kStraightenerReach = 560.0f;  // and a straightener stroke

// Frames a single move may take at most, so a target that runs away cannot hold the bot.
constexpr int kGlideFrames = 600;   // a glide along a straight line
constexpr int kPickUpFrames = 240;  // waiting for a tool to come to rest
constexpr int kCarryFrames = 900;   // carrying a tool to a (maybe moving) target

bool shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

bool boxOpen(const GameObject* o) {
    if (!shown(o)) return false;
    const auto* box = o->get<eng::BoxArea>();
    return box && box->enabled();
}

float alphaOf(const GameObject* o) {
    const auto* p = o ? o->get<eng::Picture>() : nullptr;
    return p ? p->color.a : 1.0f;
}

game::MyDragScript* dragOf(const GameObject* tool) {
    return tool ? tool->get<game::MyDragScript>() : nullptr;
}

// A layer still to work on: open and not faded away.
bool showing(const GameObject* o) {
    return boxOpen(o) && alphaOf(o) > kFadedAlpha;
}

// A tool the player can pick up now.
bool ready(const GameObject* tool) {
    const auto* d = dragOf(tool);
    return shown(tool) && d && d->enabled() && !d->offDraf;
}

// What tells the two treatments apart for the player: their task lists and names.
template <class M>
struct Treatment;
template <>
struct Treatment<Customer_Manager> {
    using Task = CleaningTask;
    static std::string_view name(Task t) { return game::cleaningTaskName(t); }
};
template <>
struct Treatment<game::Girl_Customer_Manager> {
    using Task = game::Girl_Cleaning_Task;
    static std::string_view name(Task t) { return game::girlCleaningTaskName(t); }
};

template <class M>
class Player {
    using Task = typename Treatment<M>::Task;

  public:
    Player(eng::World& w, M& cm, const BotOptions& o)
        : w_(w), cm_(cm), options_(o), finger_(w), choices_(o.seed) {
        task_ = cm_.select_Task;
        taskStart_ = now();
        newTask();
    }
    // The finger is lifted however the play ends (a step may throw to stop it early).
    ~Player() {
        if (finger_.isDown()) finger_.up();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    BotReport play() {
        BotReport r;
        try {
            while (cm_.select_Task != Task::Hair_Coloring) playTask(cm_.select_Task);
            // Let the makeover's list slide in.
            for (int i = 0; i < kMakeoverSlideFrames; ++i) frame();
            r.finished = true;
            wait(kSettleSeconds);  // the last task's own check falls due meanwhile
            for (auto& f : handOverFaults(w_)) faults_.push_back(std::move(f));
        } catch (const OutOfTime&) {
            r.stuckTask = std::string(Treatment<M>::name(task_));
            r.message = "bot: the task " + r.stuckTask + " did not finish within " +
                        std::to_string(static_cast<int>(options_.taskSeconds)) + " s of game time";
        }
        r.tasks = finished_;
        r.endFaults = faults_;
        r.gameSeconds = now();
        r.frames = frames_;
        return r;
    }

  private:
    double now() const { return eng::ticksToSeconds(w_.time().now()); }

    // One frame; notices finished tasks and runs out of time on a stuck one.
    void frame() {
        if (options_.step)
            options_.step(w_);
        else
            w_.step();
        ++frames_;
        if (const auto* bar = cm_.fillbar.get()) barPeak_ = std::max(barPeak_, bar->fillAmount);
        if (cm_.select_Task != task_) {
            const std::string done(Treatment<M>::name(task_));
            finished_.push_back(done);
            // The bar may have been emptied in the frame of its last step: the game kept
            // what it held.
            barPeak_ = std::max(barPeak_, w_.system<game::BarHigh>().take());
            due_.push_back({done, barPeak_, now() + kSettleSeconds});
            barPeak_ = 0;
            task_ = cm_.select_Task;
            taskStart_ = now();
            newTask();
            if (options_.onTaskFinished) options_.onTaskFinished(done);
        }
        while (!due_.empty() && now() >= due_.front().at) {
            for (auto& f : taskEndFaults(w_, due_.front().task, due_.front().barPeak))
                faults_.push_back(std::move(f));
            due_.erase(due_.begin());
        }
        if (now() - taskStart_ > options_.taskSeconds) throw OutOfTime{};
    }
    // A task's own pace, and its own order of equal targets.
    void newTask() {
        pace_ = static_cast<float>(choices_.between(kPaceLow, kPaceHigh));
        orders_.clear();
    }
    void wait(double seconds) {
        const double until = now() + seconds;
        while (now() < until) frame();
    }
    bool still(Task t) const { return cm_.select_Task == t; }

    // --- where things are on the screen

    Vec2 screenOf(const GameObject& o, Vec2 local) {
        w_.system<eng::InputSystem>().layout();
        const Vec2 world = o.transform().transformPoint(local);
        return eng::worldToScreenPoint(eng::eventCameraOf(o),
                                       {world.x, world.y, o.transform().position().z});
    }
    // A tool's working point: its pivot (the tools' pivots sit on their tips).
    Vec2 tipOf(const GameObject& tool) { return screenOf(tool, {0, 0}); }
    // An item's middle: the centre of its box area, else of its rectangle.
    Vec2 aimOf(const GameObject& o) {
        if (const auto* box = o.get<eng::BoxArea>()) return screenOf(o, box->offset());
        return finger_.screenPointOf(o);
    }
    // Where to press to pick a tool up: its tip, nudged into its picture.
    Vec2 gripOf(const GameObject& tool) { return tipOf(tool); }

    // --- the finger

    void press(Vec2 at) {
        if (finger_.isDown()) release();
        finger_.down(at);
        frame();
    }
    void release() {
        if (!finger_.isDown()) return;
        finger_.up();
        frame();
    }
    void glide(Vec2 to, float speed) {
        speed *= pace_;
        Vec2 p = finger_.position();
        for (int guard = 0; guard < kGlideFrames; ++guard) {
            const Vec2 d = to - p;
            const float l = d.length();
            if (l <= speed) {
                finger_.moveTo(to);
                frame();
                return;
            }
            p = p + d * (speed / l);
            finger_.moveTo(p);
            frame();
        }
    }

    static Vec2 turned(Vec2 v, float radians) {
        const float c = std::cos(radians), s = std::sin(radians);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }

    static bool flying(const GameObject& tool) {
        for (const auto* p : tool.getAll<eng::TweenPreset>())
            if (p->isPlaying()) return true;
        return false;
    }

    // Waits until a tool stops moving (it may be flying in), then picks it up.
    bool pickUp(GameObject& tool) {
        Vec2 last = tipOf(tool);
        for (int calm = 0, guard = 0; calm < kCalmFrames && guard < kPickUpFrames; ++guard) {
            frame();
            const Vec2 p = tipOf(tool);
            calm = (p - last).length() < kCalmDistance && !flying(tool) ? calm + 1 : 0;
            last = p;
        }
        wait(choices_.between(0, kMostPickPause));
        if (!ready(&tool)) return false;
        press(gripOf(tool));
        return true;
    }

    // Moves the held tool until its tip lies on `target` (which may itself move). Stops when
    // the tool is taken out of the hand. Returns whether the tip got there.
    template <class Target>
    bool carry(GameObject& tool, Target target, float speed = kFingerSpeed) {
        speed *= pace_;
        // The path bows to one side, straightening as the tip nears the target.
        const float bend = static_cast<float>(choices_.between(-kMostBend, kMostBend));
        for (int guard = 0; guard < kCarryFrames; ++guard) {
            if (!ready(&tool)) return false;
            const Vec2 err = target() - tipOf(tool);
            const float l = err.length();

            if (l <= kClose) return true;
            const Vec2 step =
                l > speed ? turned(err, bend * std::min(1.0f, l / kBendFades)) * (speed / l) : err;
            finger_.moveTo(finger_.position() + step);
            frame();
        }
        return false;
    }
    bool carryTo(GameObject& tool, GameObject& item, float speed = kFingerSpeed) {
        return carry(
            tool, [&] { return aimOf(item); }, speed);
    }

    // Drags a tool onto an item and lets go there (the item's script takes over).
    void dropOnto(GameObject& tool, GameObject& item) {
        if (!pickUp(tool)) return;
        carryTo(tool, item);
        for (int i = 0; i < kDropSettleFrames && ready(&tool); ++i) frame();
        release();
    }

    // Drags the tool onto the first open item, if the tool can be picked up and an item is
    // open. Returns whether it did.
    bool dropOnFirstOpen(GameObject* tool, const std::vector<eng::Ref<GameObject>>& items) {
        GameObject* item = firstOpen(items);
        if (!ready(tool) || !item) return false;
        dropOnto(*tool, *item);
        return true;
    }
    // Drags the tool onto one open item after another as long as the task lasts.
    void dropOnEach(Task t, GameObject* tool, const std::vector<eng::Ref<GameObject>>& items) {
        while (still(t))
            if (!dropOnFirstOpen(tool, items)) frame();
    }

    // Holds the tool over each item that `next` offers until `done(item)`, as long as the
    // task lasts; lets go at the end.
    template <class Next, class Done>
    void rubItems(Task t, GameObject& tool, Next next, Done done) {
        while (still(t)) {
            if (!finger_.isDown() || !ready(&tool)) {
                release();
                if (!ready(&tool)) {
                    frame();
                    continue;
                }
                if (!pickUp(tool)) continue;
            }
            GameObject* item = next();
            if (!item) {
                frame();
                continue;
            }
            carryTo(tool, *item);
            while (still(t) && ready(&tool) && !done(*item)) {
                // Keep the tip on the item (it may move, the customer may zoom).
                carryTo(tool, *item);
                frame();
            }
        }
        release();
    }
    // Holds the tool over each item while `present(item)`, first to last, as long as the task
    // lasts.
    template <class Present>
    void rubAway(Task t, GameObject& tool, const std::vector<eng::Ref<GameObject>>& items,
                 Present present) {
        rubItems(
            t, tool, [&] { return first(items, present); },
            [&](GameObject& i) { return !present(&i); });
    }

    // Strokes of the tool over the hair, onto it and `reach` screen pixels to the left off it
    // again, as long as the task lasts.
    void stroke(Task t, GameObject* tool, GameObject* hair, float reach) {
        if (!tool || !hair) return frame();
        while (still(t)) {
            if (!finger_.isDown()) {
                if (!ready(tool) || !boxOpen(hair)) {
                    frame();
                    continue;
                }
                if (!pickUp(*tool)) continue;
            }
            const Vec2 on = aimOf(*hair);
            carry(*tool, [&] { return on; });
            wait(kStrokeRestOnHair);
            const Vec2 off = on + Vec2{-reach, 0};
            carry(*tool, [&] { return off; });
            wait(kStrokeRestOffHair);
            if (!ready(tool)) release();
        }
        release();
    }

    // --- the tasks

    void playTask(Task t) {
        if constexpr (std::is_same_v<M, Customer_Manager>)
            playBoyTask(t);
        else
            playGirlTask(t);
    }

    void playBoyTask(CleaningTask t) {
        switch (t) {
            case CleaningTask::Twing_Leaf_Clean:
                return tweezers(t, cm_.twizzer, cm_.twizzer_For_Bustbin, cm_.dustBin.get());
            case CleaningTask::Dandruff_Removing:
                return tweezers(t, cm_.dandruff_Remove, cm_.dandruff_Twizzer_For_Bustbin,
                                cm_.dustBin2.get());
            case CleaningTask::Web_Clean:
                return fadeAway(t, cm_.web_Cleaner.tool.get(), cm_.web_Cleaner.removeable_Items);
            case CleaningTask::Shampoo:
                return dispense(t, cm_._shampoo);
            case CleaningTask::LiceKilling:
                return dispense(t, cm_._antilice_Shampoo);
            case CleaningTask::Showering:
                return shower(t, showing, boxOpen);
            case CleaningTask::Hair_Cleaning:
                return wipe(t, cm_._towel.tool.get(), cm_._towel.removeable_Items);
            case CleaningTask::Drying:
                return wipe(t, cm_._hair_Dry.tool.get(), cm_._towel.removeable_Items);
            case CleaningTask::Face_Clean:
                return wipe(t, cm_._towel.tool.get(), cm_.water_Drop);
            case CleaningTask::Comb:
                return comb(t);
            case CleaningTask::Pimple_Exit:
                return squeezeAndClean(t);
            case CleaningTask::Pimple_Removing:
                return laser(t);
            case CleaningTask::Trimming:
                return rubSurface(t, cm_.trimmer.get(), cm_.beard.get());
            case CleaningTask::Shaving_Cream:
                return rubSurface(t, cm_.shaving_Cream_Bottel.get(), cm_.shaving_Cream.get());
            case CleaningTask::Shaving:
                return rubSurface(t, cm_.razor.get(), cm_.shaving_Cream1.get());
            case CleaningTask::Injury:
                return injury(t);
            case CleaningTask::Face_Cream:
                return faceCream(t);
            case CleaningTask::Face_Wash:
                return faceWash(t);
            case CleaningTask::Hair_Coloring:
                return;
        }
        frame();
    }

    void playGirlTask(game::Girl_Cleaning_Task t) {
        using G = game::Girl_Cleaning_Task;
        switch (t) {
            case G::Twing_Leaf_Clean:
                return tweezers(t, cm_._twizzer, cm_.twizzer_For_Bustbin, cm_.dustBin.get());
            case G::Dandruff_Removing:
                return tweezers(t, cm_.dandruff_Remove, cm_.dandruff_Twizzer_For_Bustbin,
                                cm_.dustBin2.get());
            case G::Web_Clean:
                return fadeAway(t, cm_.web_Cleaner.tool.get(), cm_.web_Cleaner.removeable_Items);
            case G::Shampoo:
                return dispense(t, cm_._shampoo);
            case G::LiceKilling:
                return dispense(t, cm_._antilice_Shampoo);
            case G::Showering:
                return shower(t, boxOpen, shown);
            case G::Hair_Cleaning:
                return wipe(t, cm_._towel.tool.get(), cm_._towel.removeable_Items);
            case G::Hair_Cutting:
                return rubSurface(t, cm_._scissor.tool.get(),
                                  cm_._scissor.removeable_Items.empty()
                                      ? nullptr
                                      : cm_._scissor.removeable_Items[0].get());
            case G::Drying:
                return wipe(t, cm_._hair_Dry.tool.get(), cm_._towel.removeable_Items);
            case G::Comb:
                return comb(t);
            case G::Pimple_Exit:
                return squeezeAndClean(t);
            case G::Pimple_Removing:
                return laser(t);
            case G::Face_Masking:
                return rubSurface(t, cm_.brush_For_Mask.get(), cm_.green_ScratchCard.get());
            case G::Face_Wash:
                return faceWash(t);
            case G::Face_Clean:
                return wipe(t, cm_._towel.tool.get(), cm_.water_Drop);
            case G::Hair_Styling:
                return style(t);
            case G::Hair_Coloring:
            case G::Hair_Selection:
                return;
        }
        frame();
    }

    // Strokes of the straightener over her hair, onto it and off again, until styled.
    void style(Task t) {
        auto* dried = cm_.after_Dry_Hair.get();
        stroke(t, cm_._straightner.get(), dried ? dried->gameObject().parent() : nullptr,
               kStraightenerReach);
    }

    // Twigs or flakes: tweezers onto the open item, then the loaded copy into the bin.
    template <class Record>
    void tweezers(Task t, Record& rec, const std::vector<eng::Ref<GameObject>>& copies,
                  GameObject* bin) {
        GameObject* drop = bin && bin->childCount() > 0 ? bin->child(0) : nullptr;
        while (still(t)) {
            if (t == Task::Dandruff_Removing && !shown(cm_.dandruff_Panel.get())) {
                openDandruff(t);
                continue;
            }
            GameObject* copy = nullptr;
            for (const auto& c : copies)
                if (ready(c.get())) copy = c.get();
            if (copy && drop) {
                if (!boxOpen(drop)) {
                    frame();
                    continue;
                }
                dropOnto(*copy, *drop);
                continue;
            }
            if (dropOnFirstOpen(rec.tool.get(), rec.removeable_Items)) continue;
            frame();
        }
    }

    void openDandruff(Task t) {
        GameObject* button = cm_.dandruff_Ind ? cm_.dandruff_Ind->parent() : nullptr;
        const auto* b = button ? button->get<eng::Button>() : nullptr;
        if (!shown(button) || !b || !b->enabled()) {
            frame();
            return;
        }
        wait(kDandruffPopIn);
        if (!still(t)) return;
        press(finger_.screenPointOf(*button));
        release();
        wait(kDandruffPopIn);
    }

    // The first of the items that `pick` takes, in this task's order of the list (drawn
    // from the seed the first time the task looks at it).
    template <class Pick>
    GameObject* first(const std::vector<eng::Ref<GameObject>>& items, Pick pick) {
        auto& order = orders_[&items];
        if (order.size() != items.size()) order = choices_.order(items.size());
        for (const std::size_t i : order)
            if (pick(items[i].get())) return items[i].get();
        return nullptr;
    }
    GameObject* firstOpen(const std::vector<eng::Ref<GameObject>>& items) {
        return first(items, boxOpen);
    }

    // Layers that fade while the tool rests on them (cobwebs).
    void fadeAway(Task t, GameObject* tool, const std::vector<eng::Ref<GameObject>>& items) {
        if (!tool) return frame();
        rubAway(t, *tool, items, showing);
    }

    // Drops wiped by the towel or the dryer: each one vanishes when done.
    void wipe(Task t, GameObject* tool, const std::vector<eng::Ref<GameObject>>& drops) {
        if (!tool) return frame();
        rubItems(
            t, *tool, [&] { return firstOpen(drops); }, [](GameObject& d) { return !shown(&d); });
    }

    // Shampoo or anti-lice drops, then holding the tap area until the lather is worked in.
    template <class Record>
    void dispense(Task t, Record& rec) {
        while (still(t)) {
            GameObject* tap = cm_.tapToPlay.get();
            if (shown(tap)) {
                wait(kTapPromptSettle);
                press(finger_.screenPointOf(*tap));
                while (still(t) && shown(tap)) frame();
                release();
                continue;
            }
            if (dropOnFirstOpen(rec.tool.get(), rec.removeable_Items)) continue;
            frame();
        }
    }

    // The shower over each foam blob that is `wet`, then over any other blob still open, until
    // it is washed and closes; then over the dust layer while `dusty(layer)`; the dust layer
    // stays until the task ends. The boy's shower takes the foam that shows first; her shower
    // washes every layer it holds, shown foam or not (the second shower finds them rinsed
    // already). A blob that shows nothing but waits open is washed too: the shower's own
    // path may or may not pass over it long enough, whatever the order it takes.
    template <class Wet, class Dusty>
    void shower(Task t, Wet wet, Dusty dusty) {
        GameObject* tool = cm_._shower.tool.get();
        if (!tool) return frame();
        GameObject* dust = cm_.dust_layer.get();
        const auto& layers = cm_._shower.removeable_Items;
        rubItems(
            t, *tool,
            [&]() -> GameObject* {
                if (GameObject* f = first(layers, wet)) return f;
                if (GameObject* f = first(layers, boxOpen)) return f;
                return dusty(dust) ? dust : nullptr;
            },
            [&](GameObject& i) {
                if (&i == dust) return false;  // stays until the task ends
                return !boxOpen(&i);
            });
    }

    // Ten strokes: onto the hair and off it again.
    void comb(Task t) { stroke(t, cm_.comb_Tool.get(), cm_.dust_layer.get(), kCombReach); }

    void squeezeAndClean(Task t) {
        GameObject* squeezer = cm_._pimple_Remover.tool.get();
        GameObject* cotton = cm_.cotton.get();
        while (still(t)) {
            if (shown(cotton)) {
                rubAway(t, *cotton, cm_._pimple_Remover.removeable_Items, boxOpen);
                continue;
            }
            if (dropOnFirstOpen(squeezer, cm_._pimple_Remover.removeable_Items)) continue;
            frame();
        }
    }

    void laser(Task t) {
        dropOnEach(t, cm_.laser_Tool.get(), cm_._pimple_Remover.removeable_Items);
    }

    // Rubs the whole of a scratch surface, row by row, as long as the task lasts.
    void rubSurface(Task t, GameObject* tool, GameObject* surface) {
        if (!tool || !surface) return frame();
        while (still(t)) {
            if (!ready(tool) || !shown(surface)) {
                release();
                frame();
                continue;
            }
            if (!finger_.isDown() && !pickUp(*tool)) continue;
            rubOnce(t, *tool, *surface);
        }
        release();
    }

    void rubOnce(Task t, GameObject& tool, GameObject& surface) {
        const auto& tr = surface.transform();
        const Vec2 min = tr.rectMin(), size = tr.rectSize();
        constexpr float kRow = 34.0f;  // rows apart, in the surface's own pixels
        const int rows = std::max(1, static_cast<int>(size.y / kRow));
        for (int r = 0; r <= rows && still(t) && ready(&tool); ++r) {
            const float y = min.y + std::min(size.y, kRow * static_cast<float>(r));
            const bool leftToRight = r % 2 == 0;
            const Vec2 a = screenOf(surface, {leftToRight ? min.x : min.x + size.x, y});
            const Vec2 b = screenOf(surface, {leftToRight ? min.x + size.x : min.x, y});
            glide(a, kRubSpeed);
            glide(b, kRubSpeed);
        }
    }

    void injury(CleaningTask t) {
        GameObject* tube = cm_.rash_Cream.get();
        GameObject* cut = cm_.injury.get();
        GameObject* cotton = cm_.cotton.get();
        if (!cut) return frame();
        bool applied = false;
        while (still(t)) {
            if (!applied && ready(tube) && boxOpen(cut)) {
                dropOnto(*tube, *cut);
                applied = !ready(tube);
                continue;
            }
            if (ready(cotton)) {
                rubItems(
                    t, *cotton, [&] { return cut; }, [](GameObject&) { return false; });
                continue;
            }
            frame();
        }
    }

    void faceCream(CleaningTask t) {
        GameObject* tube = cm_._cream.tool.get();
        GameObject* brush = cm_.brush_For_Cream.get();
        GameObject* face = cm_.scratchCard.get();
        while (still(t)) {
            if (ready(brush) && brush->activeInHierarchy()) break;
            if (dropOnFirstOpen(tube, cm_._cream.removeable_Items)) continue;
            frame();
        }
        if (!still(t) || !brush) return;
        // Work every dab in, then spread the cream over the whole face.
        if (!pickUp(*brush)) return;
        while (still(t) && ready(brush)) {
            GameObject* dab = firstOpen(cm_._cream.removeable_Items);
            if (!dab) break;
            carryTo(*brush, *dab);
            for (int i = 0; i < kDabWorkFrames && boxOpen(dab) && ready(brush); ++i) frame();
        }
        if (face) rubSurface(t, brush, face);
        release();
        while (still(t)) frame();  // the cream task ends a second after both are done
    }

    void faceWash(Task t) { dropOnEach(t, cm_._spray.tool.get(), cm_._spray.removeable_Items); }

    eng::World& w_;
    M& cm_;
    const BotOptions& options_;
    eng::ScriptedInput finger_;
    Choices choices_;
    // A finished task's check, due once what it did has settled.
    struct DueCheck {
        std::string task;
        float barPeak;
        double at;
    };
    std::vector<DueCheck> due_;
    float barPeak_ = 0;  // the bar's highest fill in the task under way
    std::vector<std::string> faults_;
    float pace_ = 1;
    std::map<const void*, std::vector<std::size_t>> orders_;  // per list, for this task
    Task task_;
    double taskStart_ = 0;
    long frames_ = 0;
    std::vector<std::string> finished_;
};

}  // namespace

namespace {
BotReport playTreatment(eng::World& world, const BotOptions& options) {
    if (auto* gcm = world.findComponent<game::Girl_Customer_Manager>())
        return Player<game::Girl_Customer_Manager>(world, *gcm, options).play();
    auto* cm = world.findComponent<Customer_Manager>();
    if (!cm) {
        BotReport r;
        r.message = "bot: the scene \"" + world.activeSceneName() +
                    "\" holds no boy treatment and no girl treatment";
        return r;
    }
    return Player<Customer_Manager>(world, *cm, options).play();
}
}  // namespace

BotReport playLevel(eng::World& world, const BotOptions& given) {
    // A full-screen ad holds the game: every frame of the play closes the ads it meets.
    BotOptions options = given;
    options.step = closingAds(world, given.step, given.onFullScreen);
    BotReport r = playTreatment(world, options);
    r.handOverSeconds = r.gameSeconds;
    r.handOverFrames = r.frames;
    if (!r.finished || !options.makeover) return r;
    MakeoverOptions mo;
    mo.step = options.step;
    mo.onShot = options.onMakeoverShot;
    mo.seed = options.seed;
    const MakeoverReport m = playMakeover(world, mo);
    r.makeoverDone = m.finished;
    if (!m.finished) r.message = m.problem;
    r.frames += m.frames;
    r.gameSeconds = eng::ticksToSeconds(world.time().now());
    return r;
}

int runBot(eng::World& world, const BotOptions& options) {
    const BotReport r = playLevel(world, options);
    if (r.finished && (r.makeoverDone || !options.makeover)) {
        for (const auto& f : r.endFaults) {
            if (options.err) *options.err << f << "\n";
            world.log().write("end state: " + f);
        }
        return r.endFaults.empty() ? 0 : 2;
    }
    if (options.err) *options.err << r.message << "\n";
    world.log().write(r.message);
    return 1;
}

}  // namespace bot
