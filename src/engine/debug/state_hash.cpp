/*
 * Folds a world's text dump and then a short line of clocks and task counts into one 64-bit
 * number. The digest of the dump is the starting value for the clock line, so the order of the two
 * steps is part of the result.
 */
#include "engine/debug/state_hash.h"

#include <string>

#include "engine/core/scheduler.h"
#include "engine/core/world.h"
#include "engine/debug/world_dump.h"
#include "engine/tween/tween_system.h"

namespace eng {

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from sign-extending where char is signed, which would
        // flip the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::uint64_t stateHash(World& world) {
    // Looked up, not created, so taking a hash never adds a system to the world.
    const auto* tweens = world.findSystem<TweenSystem>();
    const std::string clocks = std::string("time ")
                                   .append(std::to_string(world.time().now()))
                                   .append(" real ")
                                   .append(std::to_string(world.time().realNow()))
                                   .append(" tweens ")
                                   .append(std::to_string(tweens ? tweens->activeCount() : 0))
                                   .append(" routines ")
                                   .append(std::to_string(world.routines().running()));
    return fnv1a(clocks, fnv1a(dumpWorld(world)));
}

}  // namespace eng
