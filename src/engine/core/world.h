// One run of the app: its objects, scenes, time, routines, random source, log, run-scoped
// statics, and the subsystems that run each frame.
//
// Nothing here is global: a test makes a World and gets a fresh run.
//
// The order of one frame (World::frame):
//   1. time advances (fixed step or the measured frame, clamped)
//   1b. Layout phase (canvases laid out for the screen, so Start sees final sizes)
//   2. Start of components enabled since the last frame
//   3. Input phase (pointer events)
//   4. Contacts phase (trigger begin and end, scaled time; none at time scale 0)
//   5. Update of every enabled component on an active object, in creation order
//   6. due routines, then due scheduled calls
//   7. Tweens phase
//   8. Animation phase (animators, particles)
//   9. end-of-frame routines
//  10. destruction of objects marked this frame, then a pending scene load
//  11. EndOfFrame phase (preference commit)
//  12. Draw phase (only when drawing is asked for)
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace eng {

struct WorldConfig {
    std::uint64_t seed = 1;
    bool echoLog = false;
};

class World {
  public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    // --- objects
    // Creates an object (active by default) under parent, or as a root of the current scene.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Marks an object and its subtree for destruction at the end of the frame.
    void destroy(GameObject& object);
    // Keeps a root object (and its subtree) when scenes are replaced.
    void keepOnLoad(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // First active object with this name (or this "A/B/C" path from a root), or nullptr.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c);
                t && !c->isDestroyed() && (includeInactive || c->gameObject().activeInHierarchy()))
                return t;
        return nullptr;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // --- scenes
    SceneRegistry& scenes() { return scenes_; }
    // Replaces the current scene at the end of this frame. Unknown names are logged.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Builds and starts a scene now (before the first frame, or from a test).
    // Returns false, with the errors in sceneErrors(), when the scene check fails.
    bool loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    // Says whether a scene asked for by loadScene may be built now (the browser build fetches
    // a level's files first). While it says no, the load stays asked for, the current scene
    // runs on, and the gate is asked again at the end of each frame; a later loadScene asks
    // for its own scene instead. No gate (the default): every load goes ahead.
    using SceneGate = std::function<bool(const std::string& sceneName)>;
    void setSceneGate(SceneGate gate) { sceneGate_ = std::move(gate); }
    // The scene a loadScene asked for that is not built yet (nullptr for none).
    const std::string* pendingSceneName() const;
    // Changes with every scene built (the objects of one scene carry it).
    int sceneHandle() const { return sceneHandle_; }
    const std::vector<std::string>& sceneErrors() const { return sceneErrors_; }
    // Runs the scene check over every object of the current scene (inactive ones too).
    std::vector<std::string> checkScene() const;
    // Called by a scene's builder that cannot build it (its data is broken): the scene does
    // not start, and `error` is among its sceneErrors().
    void failBuild(std::string error) { buildErrors_.push_back(std::move(error)); }
    // Builds objects without lifecycle calls until endBuild (used by scene loads and tests).
    void beginBuild();
    void endBuild();
    bool building() const { return building_ > 0; }

    // --- the frame
    // One fixed step of 1/60 s.
    void step();
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // Runs as many fixed steps as `seconds` of frame time take (rounded up).
    void runSeconds(double seconds);
    // One frame of the given real duration (clamped for scaled time). A frame asked for
    // from inside a frame (a component callback calling step or frame) does not run: the
    // call writes a line to the log and returns.
    void frame(Ticks realDelta);
    bool inFrame() const { return inFrame_; }
    // Whether the Draw phase runs at the end of frames (off in headless runs between shots).
    void setDrawing(bool on) { drawing_ = on; }
    // While held (the platform has paused the app, as under a full-screen ad), a frame
    // advances real time only and runs just what serves the cover: layout, the systems that
    // say runsWhileHeld (input, drawing ...), destruction and the end of the frame. No Start,
    // Update, contact, routine, scheduled call, tween, animation or scene load runs, and
    // scaled time stands still; the time scale itself is left as it is.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }

    // --- subsystems, created on first use
    template <class S>
    S& system() {
        const std::type_index key(typeid(S));
        if (auto it = systemIndex_.find(key); it != systemIndex_.end())
            return static_cast<S&>(*systems_[it->second]);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        systems_.push_back(std::move(s));
        systemIndex_.emplace(key, systems_.size() - 1);
        if (inPhase_)
            phaseOrderDirty_ = true;  // made while a phase runs: joins once that phase ends
        else
            sortSystems();
        return ref;
    }
    template <class S>
    S* findSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(S)));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
    }

    // --- run-scoped statics: one value of T per run (a Part's static fields)
    template <class T>
    T& statics() {
        auto& slot = statics_[std::type_index(typeid(T))];
        if (!slot.has_value()) slot = std::make_shared<T>();
        return *std::any_cast<std::shared_ptr<T>&>(slot);
    }

    // --- used by GameObject and Component
    void refreshActivation(GameObject& object);
    void refreshComponent(Component& c);
    void registerComponent(Component& c);
    void queueStart(Component& c);

  private:
    friend class GameObject;
    void runStarts();
    void runUpdates();
    void runPhase(FramePhase phase, bool heldOnly = false);
    void heldFrame(Ticks realDelta);
    void flushDestroyed();
    void applyPendingLoad();
    void destroyNow(GameObject& object);
    void clearSceneObjects();
    bool buildScene(int index);
    void sortSystems();
    void activate(GameObject& object, bool parentActive);

    Log log_;
    Time time_;
    Random random_;
    RoutineScheduler routines_;
    SceneRegistry scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::uint64_t nextObjectId_ = 1;

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> phaseOrder_;
    std::unordered_map<std::type_index, std::size_t> systemIndex_;
    std::unordered_map<std::type_index, std::any> statics_;

    std::string activeScene_;
    int sceneHandle_ = 0;
    std::optional<int> pendingLoad_;
    SceneGate sceneGate_;
    std::vector<std::string> sceneErrors_;
    std::vector<std::string> buildErrors_;
    int building_ = 0;
    bool drawing_ = false;
    bool held_ = false;
    bool componentsDirty_ = false;
    bool phaseOrderDirty_ = false;
    bool inPhase_ = false;
    bool inFrame_ = false;
    int phaseReached_ = -1;  // the last phase run in this frame (invariant checks)
};

}  // namespace eng
