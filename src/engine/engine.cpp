/*
 * Creates the engine's systems in one fixed order and gives the input system a fallback for
 * presses that hit no graphic. The fallback turns the screen point into a world point through the
 * main camera and asks the contact system which trigger areas lie there.
 */
#include "engine/engine.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/contact_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_layout.h"

namespace eng {
namespace {

// The object of the first trigger area under a screen point that has a component taking
// pointer events (the shampoo's tap-and-hold area, say).
GameObject* areaUnderPointer(World& world, Vec2 screen) {
    const Camera* cam = mainCamera(world);
    if (!cam) return nullptr;
    const Vec3 p = cam->screenToWorldPoint({screen.x, screen.y, 0});
    std::vector<TriggerArea*> hits;
    world.system<ContactSystem>().areasAt({p.x, p.y}, hits);
    // Each area's object and its ancestors are searched for an enabled pointer component. The
    // area's own object is returned, not the ancestor that holds the component; findReceiver in
    // the input system climbs again from there.
    for (TriggerArea* a : hits)
        for (GameObject* o = &a->gameObject(); o; o = o->parent())
            for (const auto& c : o->components())
                if (c->enabled() && c->handlesPointer()) return &a->gameObject();
    return nullptr;
}

}  // namespace

void setUpEngine(World& world) {
    world.system<PlatformServices>();
    auto& input = world.system<InputSystem>();
    world.system<CanvasLayoutSystem>();
    world.system<ContactSystem>();
    world.system<TweenSystem>();
    world.system<AnimationSystem>();
    world.system<ParticleSimulation>();
    world.system<AudioSystem>();
    world.system<Prefs>();
    // Capturing the world by reference works because the world owns the input system that keeps
    // this function.
    input.setWorldHitTest([&world](Vec2 screen) { return areaUnderPointer(world, screen); });
}

}  // namespace eng
