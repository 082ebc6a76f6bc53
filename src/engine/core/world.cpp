/*
 * Owns the scene objects and runs them frame by frame. frame() advances time, then alternates the
 * systems' phases with component starts, updates and routines, and leaves queued destruction and
 * scene loads until after them. Activity flows down from the roots through activate(), which wakes
 * components and reports enable changes; while building_ is above zero this is held back, so a
 * scene can be wired up before its components hear of it. Destruction has two steps: destroyNow()
 * notifies and unlinks, flushDestroyed() releases the memory.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/invariant.h"

namespace eng {

World::World(WorldConfig config) : random_(config.seed), routines_(time_) {
    log_.setClock([this] { return time_.time(); });
    if (config.echoLog) log_.setEchoToStderr(true);
}

World::~World() {
    // Tear the run down in order: every object gets OnDisable and OnDestroy while the
    // systems still exist, then the systems go.
    pendingLoad_.reset();
    while (!roots_.empty()) destroyNow(*roots_.back());
    objects_.clear();
    components_.clear();
    systems_.clear();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++, sceneHandle_);
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&ref);
    ENG_ASSERT(!parent || parent->world_ == this);
    if (parent && parent->keepOnLoad_) ref.keepOnLoad_ = true;
    refreshActivation(ref);
    return ref;
}

void World::destroy(GameObject& object) {
    if (object.destroyPending_) return;
    // The whole subtree is marked now, so find() and the tag lookups stop returning it at once,
    // but only its top is queued because destroyNow() descends by itself.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(&object);
}

void World::keepOnLoad(GameObject& object) {
    // Marks the tree from its root, because clearSceneObjects() looks at the flag of roots only.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->keepOnLoad_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

// A path is matched from the roots and finds inactive objects too, while a plain name finds only
// active ones, in creation order. Each path step takes the first match not awaiting destruction
// and doesn't go back: with two roots "A", "A/B" looks only under the first. An empty part, as in
// "A/", has to match an object with an empty name.
GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const std::vector<GameObject*>* level = &roots_;
        GameObject* found = nullptr;
        std::size_t start = 0;
        while (start <= nameOrPath.size()) {
            const std::size_t end = std::min(nameOrPath.find('/', start), nameOrPath.size());
            const std::string_view part = nameOrPath.substr(start, end - start);
            found = nullptr;
            for (GameObject* o : *level)
                if (o->name() == part && !o->destroyPending_) {
                    found = o;
                    break;
                }
            if (!found) return nullptr;
            level = &found->children_;
            start = end + 1;
        }
        return found;
    }
    for (const auto& o : objects_)
        if (o->name() == nameOrPath && o->activeInHierarchy_ && !o->destroyPending_) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy_ && !o->destroyPending_) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy_ && !o->destroyPending_) out.push_back(o.get());
    return out;
}

// --- lifecycle -----------------------------------------------------------------------

void World::registerComponent(Component& c) {
    components_.push_back(&c);
}

void World::queueStart(Component& c) {
    // startQueued_ keeps a component from being queued twice before its Start, and started_ lets
    // Start run once in its life.
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::refreshComponent(Component& c) {
    if (building_ > 0 || !c.owner_) return;
    const bool desired = c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroyed_ && c.awoken_;
    if (desired == c.reportedEnabled_) return;
    // Stored before the callback, so that a nested refresh from inside it sees the new state and
    // doesn't report the same change twice.
    c.reportedEnabled_ = desired;
    if (desired) {
        queueStart(c);
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void World::refreshActivation(GameObject& object) {
    if (building_ > 0) return;
    const bool parentActive = !object.parent_ || object.parent_->activeInHierarchy_;
    activate(object, parentActive);
}

void World::activate(GameObject& o, bool parentActive) {
    const bool now = parentActive && o.activeSelf_;
    const bool was = o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    // Components may add components, so walk by index.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        // activeInHierarchy_ is read again for each component, as a callback of an earlier one may
        // have switched the object off.
        if (now && !c.awoken_ && o.activeInHierarchy_) {
            c.awoken_ = true;
            c.Awake();
        }
        refreshComponent(c);
        // Routines end when the object goes inactive; refreshComponent() alone, for a component
        // that was disabled, stops none.
        if (was && !o.activeInHierarchy_) routines_.stopOwnedBy(c);
    }
    // The subtree is skipped only if the object was and stays inactive. An active object is walked
    // even without a change, so children and components not yet awake get their Awake.
    if (now != was || now) {
        // Callbacks may re-parent children: walk a copy.
        const std::vector<GameObject*> kids = o.children_;
        for (GameObject* k : kids)
            if (k->parent_ == &o) activate(*k, o.activeInHierarchy_);
    }
}

void World::runStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> batch;
    // A component enabled by one of these Starts goes into the emptied queue and starts in a later
    // frame.
    batch.swap(startQueue_);
    for (Component* c : batch) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->reportedEnabled_) continue;
        c->started_ = true;
        c->Start();
    }
    if (startQueue_.empty()) {
        batch.clear();
        startQueue_.swap(batch);  // keep the capacity for the next frame
    }
}

void World::runUpdates() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->reportedEnabled_ && c->started_ && !c->destroyed_) c->Update();
    }
}

// --- destruction ---------------------------------------------------------------------

void World::destroyNow(GameObject& object) {
    if (object.activeSelf_ || object.activeInHierarchy_) {
        object.activeSelf_ = false;
        const int building = building_;
        // refreshComponent() does nothing while a scene is built, so the counter is lowered to let
        // OnDisable through and then restored.
        building_ = 0;
        activate(object, false);  // OnDisable and routine stops
        building_ = building;
    }
    // Children first, so a parent outlives its subtree's OnDestroy calls.
    while (!object.children_.empty()) destroyNow(*object.children_.back());
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        routines_.stopOwnedBy(*c);
        for (auto& s : systems_) s->onComponentDestroyed(*c);
        // From here on watchers see the component as gone, while its memory stays until
        // flushDestroyed() prunes the objects.
        c->life_.reset();
    }
    for (auto& s : systems_) s->onObjectDestroyed(object);
    object.life_.reset();
    object.destroyPending_ = true;
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    const auto listed = std::erase(list, &object);
    ENG_ASSERT(listed == 1);  // an object is listed once, under its own parent
    object.parent_ = nullptr;
    componentsDirty_ = true;
}

void World::flushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        // An object may already have been torn down with an ancestor; its pointer is still valid
        // here because objects_ is pruned only below, and the life_ test skips it.
        for (GameObject* o : batch)
            if (o->life_) destroyNow(*o);  // OnDestroy may destroy more: loop
    }
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    // The lists of plain pointers go first: their tests read the components, which are released
    // with their objects on the last line.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->life_; });
}

// --- scenes --------------------------------------------------------------------------

void World::beginBuild() {
    ++building_;
}

void World::endBuild() {
    if (building_ > 0) --building_;
    if (building_ > 0) return;
    // Only the end of the outermost build gets here; it then wakes the tree from the roots down.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (!r->destroyPending_) refreshActivation(*r);
}

// Only records the request, which applyPendingLoad() carries out late in the frame. The last valid
// request wins, and an unknown name leaves an earlier one in place.
void World::loadScene(std::string_view name) {
    if (auto i = scenes_.indexOf(name)) {
        pendingLoad_ = *i;
        return;
    }
    log_.write("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings");
}

void World::loadScene(int buildIndex) {
    if (scenes_.nameOf(buildIndex)) {
        pendingLoad_ = buildIndex;
        return;
    }
    log_.write("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: no such scene");
}

void World::clearSceneObjects() {
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (!r->keepOnLoad_ && r->life_) destroyNow(*r);
    flushDestroyed();
    componentsDirty_ = true;
    flushDestroyed();
}

std::vector<std::string> World::checkScene() const {
    SceneCheck check(activeScene_);
    for (const auto& o : objects_) {
        if (o->destroyPending_) continue;
        for (const auto& c : o->components_) {
            if (c->destroyed_) continue;
            check.setSubject(*o, *c);
            c->check(check);
        }
    }
    return check.errors();
}

bool World::buildScene(int index) {
    const SceneBuilder* builder = scenes_.builder(index);
    if (!builder) return false;
    activeScene_ = *scenes_.nameOf(index);
    log_.write("scene: " + activeScene_);
    ++sceneHandle_;
    beginBuild();
    buildErrors_.clear();
    (*builder)(*this);
    // A scene its builder could not build is not checked: its holes would only repeat why.
    const bool built = buildErrors_.empty();
    sceneErrors_ = built ? checkScene() : std::move(buildErrors_);
    buildErrors_.clear();
    if (!sceneErrors_.empty()) {
        for (const auto& e : sceneErrors_) log_.write(e);
        log_.write("Scene \"" + activeScene_ + "\" did not start: " +
                   (built ? "it failed its check" : "its builder could not build it"));
        // Set directly, since endBuild() would activate the roots and wake the rejected scene.
        building_ = 0;
        // Drop what the builder made; objects kept from earlier scenes stay.
        const std::vector<GameObject*> roots = roots_;
        for (GameObject* r : roots)
            if (r->sceneHandle() == sceneHandle_ && !r->activeInHierarchy_) destroyNow(*r);
        componentsDirty_ = true;
        flushDestroyed();
        return false;
    }
    endBuild();
    return true;
}

bool World::loadSceneNow(std::string_view name) {
    const auto index = scenes_.indexOf(name);
    if (!index) {
        sceneErrors_ = {"Scene \"" + std::string(name) + "\" does not exist"};
        log_.write(sceneErrors_.front());
        return false;
    }
    // An unknown name has returned by now with the current scene intact; past this point the old
    // scene's own objects are gone even if the new one fails.
    clearSceneObjects();
    return buildScene(*index);
}

const std::string* World::pendingSceneName() const {
    return pendingLoad_ ? scenes_.nameOf(*pendingLoad_) : nullptr;
}

void World::applyPendingLoad() {
    if (!pendingLoad_) return;
    const int index = *pendingLoad_;
    if (sceneGate_) {
        const std::string* name = scenes_.nameOf(index);
        if (name && !sceneGate_(*name)) return;  // asked again next frame
    }
    // Cleared first, so that a loadScene() called from OnDestroy or from the new scene's Awake
    // stays pending for the next frame.
    pendingLoad_.reset();
    clearSceneObjects();
    buildScene(index);
}

// --- the frame -----------------------------------------------------------------------

void World::sortSystems() {
    phaseOrder_.clear();
    for (auto& s : systems_) phaseOrder_.push_back(s.get());
    std::stable_sort(phaseOrder_.begin(), phaseOrder_.end(),
                     [](const System* a, const System* b) { return a->phase() < b->phase(); });
}

void World::runPhase(FramePhase phase, bool heldOnly) {
    ENG_ASSERT(static_cast<int>(phase) > phaseReached_);  // each phase once, in order
    phaseReached_ = static_cast<int>(phase);
    inPhase_ = true;
    for (std::size_t i = 0; i < phaseOrder_.size(); ++i)
        if (phaseOrder_[i]->phase() == phase && (!heldOnly || phaseOrder_[i]->runsWhileHeld()))
            phaseOrder_[i]->step(*this);
    inPhase_ = false;
    // A re-sort asked for during the phase waits until here, because it would move entries under
    // the running index.
    if (phaseOrderDirty_) {
        phaseOrderDirty_ = false;
        sortSystems();
    }
}

// No starts, updates, routines, scheduled calls or scene loads happen in a held frame; a pending
// load waits until the world is released. Layout, EndOfFrame and Draw still reach every system in
// those phases.
void World::heldFrame(Ticks realDelta) {
    time_.advanceHeld(realDelta);
    runPhase(FramePhase::Layout);
    for (FramePhase phase :
         {FramePhase::Input, FramePhase::Contacts, FramePhase::Tweens, FramePhase::Animation}) {
        runPhase(phase, true);
    }
    flushDestroyed();
    runPhase(FramePhase::EndOfFrame);
    if (drawing_) runPhase(FramePhase::Draw);
}

void World::step() {
    frame(kFixedStepTicks);
}

void World::runSeconds(double seconds) {
    // Rounds up to whole steps: 0.51 s is 30.6 steps and gives 31. The small subtraction keeps a
    // product just above a whole number from costing an extra step.
    const auto n = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    steps(n);
}

void World::frame(Ticks realDelta) {
    if (inFrame_) {
        log_.write(
            "A frame was asked for from inside a frame (a component callback called "
            "World::frame or World::step): that call is ignored");
        return;
    }
    // Cleared however the frame is left (a callback that throws takes the frame with it).
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    } scope(inFrame_);
    phaseReached_ = -1;
    if (held_) {
        heldFrame(realDelta);
        return;
    }
    time_.advance(realDelta);
    runPhase(FramePhase::Layout);
    runStarts();
    runPhase(FramePhase::Input);
    runPhase(FramePhase::Contacts);
    runUpdates();
    routines_.runDue();
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Animation);
    routines_.runEndOfFrame();
    flushDestroyed();
    // Objects of a scene loaded here get Awake and OnEnable now, but their Start waits for a later
    // frame's runStarts(), after Layout.
    applyPendingLoad();
    runPhase(FramePhase::EndOfFrame);
    if (drawing_) runPhase(FramePhase::Draw);
}

}  // namespace eng
