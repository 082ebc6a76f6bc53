/*
 * Checks the world after a frame in a fixed order: time scale, finished tasks, progress bar,
 * reachable tool, object tree. The first breach ends the pass, so the later checks neither run nor
 * update their state that frame. The timed checks remember when a bad state began and report it
 * once it has outlasted its limit; a good frame resets them. The tree check carries the ids of
 * destroyed objects from one call to the next, so it has to run on consecutive frames.
 */
#include "app/monkey/invariants.h"

#include <cmath>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_util.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/ui/idle_hand.h"

namespace frontend {

namespace {

constexpr std::string_view kCompleteSuffix = " is Complete!";

// The bar of whichever treatment the scene holds, and whether that treatment still runs.
struct Treatment {
    // Null when the treatment has no bar; the fill check is then skipped.
    const eng::Picture* bar = nullptr;
    bool running = false;
    bool found = false;
    std::string task;
};

// The boy's manager is looked for first, and the girl's only when there is none. With neither,
// found stays false and toolReachable has nothing to time.
Treatment treatmentOf(const eng::World& world) {
    Treatment t;
    if (const auto* boy = world.findComponent<game::Customer_Manager>()) {
        t.found = true;
        t.bar = boy->fillbar.get();
        t.running = boy->select_Task != game::CleaningTask::Hair_Coloring;
        t.task = game::cleaningTaskName(boy->select_Task);
    } else if (const auto* girl = world.findComponent<game::Girl_Customer_Manager>()) {
        using G = game::Girl_Cleaning_Task;
        t.found = true;
        t.bar = girl->fillbar.get();
        t.running = girl->select_Task != G::Hair_Coloring && girl->select_Task != G::Hair_Selection;
        t.task = game::girlCleaningTaskName(girl->select_Task);
    }
    return t;
}

// Runs the input layer's layout before reading the object's point. The edges count as inside: on a
// screen 1280 wide, x = 1280 passes.
bool onScreen(eng::World& world, const eng::GameObject& o) {
    world.system<eng::InputSystem>().layout();
    const eng::Vec2 p = eng::screenPointOf(o);
    const eng::ScreenSize size = eng::platform(world).screenSize();
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 &&
           p.x <= static_cast<float>(size.width) && p.y <= static_cast<float>(size.height);
}

// Whether any tool can be picked up where a finger can reach it.
bool anyToolOnScreen(eng::World& world) {
    bool found = false;
    const std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
        // An inactive object cuts off its whole subtree, and once one tool is found the rest of
        // the walk returns at once.
        if (found || !o.activeInHierarchy()) return;
        for (const auto* d : o.getAll<game::MyDragScript>())
            if (d->isActiveAndEnabled() && !d->offDraf && onScreen(world, o)) found = true;
        for (const auto* child : o.children()) walk(*child);
    };
    for (const auto* root : world.roots()) walk(*root);
    return found;
}

// What the idle hint would point at now (its own rule), if it is on the screen; else any
// tool that can be picked up (a loaded pair of tweezers waiting for the bin, which the hint
// does not show).
bool somethingToDo(eng::World& world, const game::IdleHand& hint) {
    for (const auto& t : hint.tools) {
        const game::MyDragScript* d = t.get();
        if (d && d->isActiveAndEnabled() && d->Animbool && !d->offDraf &&
            onScreen(world, d->gameObject()))
            return true;
    }
    for (const auto& t : hint.taps)
        if (const eng::GameObject* o = t.get(); o && o->activeInHierarchy() && onScreen(world, *o))
            return true;
    return anyToolOnScreen(world);
}

}  // namespace

std::optional<std::string> Invariants::afterFrame(eng::World& world) {
    if (auto b = timeScaleBack(world)) return b;
    if (auto b = tasksOnce(world)) return b;
    const Treatment t = treatmentOf(world);
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (t.bar && !(t.bar->fillAmount >= 0.0f && t.bar->fillAmount <= 1.0f))
        return std::string("the progress bar's fill is ").append(std::to_string(t.bar->fillAmount));
    if (auto b = toolReachable(world)) return b;
    return treeBreach(world, pending_);
}

std::optional<std::string> Invariants::timeScaleBack(eng::World& world) {
    // Real time counts while the game runs; while the platform holds it (a full-screen ad
    // over it, the app in the background) nothing of the game can run to set the scale back.
    const double real = world.time().realtime();
    if (lastReal_ >= 0 && !world.held()) running_ += real - lastReal_;
    // Moves on even while the game is held, so the held span is dropped and not added on the first
    // frame after it.
    lastReal_ = real;
    if (world.time().timeScale() == 1.0f) {
        scaleLeftOneAt_ = -1;
        return std::nullopt;
    }
    if (scaleLeftOneAt_ < 0) scaleLeftOneAt_ = running_;
    // If the scale left 1 at 10.0 running seconds, 13.0 still passes and 13.1 is a breach. Going
    // from one value other than 1 to another does not restart the clock.
    if (running_ - scaleLeftOneAt_ <= kTimeScaleRealSeconds) return std::nullopt;
    return std::string("the time scale is ")
        .append(std::to_string(world.time().timeScale()))
        .append(" for more than 3 s of real time");
}

std::optional<std::string> Invariants::tasksOnce(eng::World& world) {
    // A new scene handle is a new visit, in which the same tasks may be finished again.
    if (world.sceneHandle() != sceneHandle_) {
        sceneHandle_ = world.sceneHandle();
        finished_.clear();
    }
    const eng::Log& log = world.log();
    if (log.messageCount() < logRead_) logRead_ = 0;  // the log was cleared
    for (const std::string& m : log.messagesFrom(logRead_)) {
        // Counted before any return, so a line is read once even when it is the one that reports
        // the breach.
        ++logRead_;
        // A line of nothing but the suffix names no task and is skipped. "Hair is Complete!" has
        // 17 characters, 13 of them suffix, which leaves "Hair".
        if (m.size() <= kCompleteSuffix.size() || !m.ends_with(kCompleteSuffix)) continue;
        const std::string task = m.substr(0, m.size() - kCompleteSuffix.size());
        if (!finished_.insert(task).second)
            return std::string("the task ").append(task).append(" was finished twice");
    }
    return std::nullopt;
}

std::optional<std::string> Invariants::toolReachable(eng::World& world) {
    const double now = world.time().time();
    const Treatment t = treatmentOf(world);
    const auto* hint = world.findComponent<game::IdleHand>();
    // One reachable frame, or a scene with no running treatment or no idle hint, resets the wait,
    // so only an unbroken stretch counts.
    if (!t.found || !t.running || !hint || somethingToDo(world, *hint)) {
        unreachableSince_ = -1;
        return std::nullopt;
    }
    if (unreachableSince_ < 0) unreachableSince_ = now;
    if (now - unreachableSince_ <= kUnreachableSeconds) return std::nullopt;
    return std::string("no tool or button of the task ")
        .append(t.task)
        .append(" can be reached for ")
        .append(std::to_string(static_cast<int>(kUnreachableSeconds)))
        .append(" s of game time");
}

std::optional<std::string> treeBreach(const eng::World& world, std::set<std::uint64_t>& pending) {
    std::size_t seen = 0;
    std::set<std::uint64_t> dueNow;
    std::optional<std::string> breach;
    const std::function<void(const eng::GameObject&, const eng::GameObject*)> walk =
        [&](const eng::GameObject& o, const eng::GameObject* parent) {
            if (breach) return;
            ++seen;
            if (o.parent() != parent) {
                breach = std::string("the object \"")
                             .append(o.name())
                             .append("\" is listed under an object that is not its parent");
                return;
            }
            // An object first seen destroyed is only noted. If the next check still finds it, its
            // id is in pending and that is the breach.
            if (o.isDestroyed()) dueNow.insert(o.id());
            if (o.isDestroyed() && pending.contains(o.id())) {
                breach = std::string("the object \"")
                             .append(o.name())
                             .append("\" is still in the scene a frame after its destruction");
                return;
            }
            for (const auto& c : o.components())
                if (&c->gameObject() != &o) {
                    breach = std::string("a component of \"")
                                 .append(o.name())
                                 .append("\" names another object");
                    return;
                }
            for (const eng::GameObject* child : o.children()) walk(*child, &o);
        };
    for (const eng::GameObject* root : world.roots()) walk(*root, nullptr);
    // Replaced, not merged, so an id is held for one check only.
    pending = std::move(dueNow);
    if (breach) return breach;
    // Catches what the walk cannot see: an object the world counts but no root leads to, such as
    // 41 counted and 40 walked.
    if (seen != world.objectCount())
        return std::string("the world holds ")
            .append(std::to_string(world.objectCount()))
            .append(" objects, its tree ")
            .append(std::to_string(seen));
    return std::nullopt;
}

}  // namespace frontend
