// A fingerprint of the whole world after a frame: the 64-bit FNV-1a digest of its dump
// (every object, transform and component value, the task state included; world_dump.h),
// folded with the game and real clocks and the number of running tweens and routines. Two
// runs that went the same way give the same number after every frame, whatever the build.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

class World;

std::uint64_t stateHash(World& world);

// The 64-bit FNV-1a digest of `bytes`, continuing from `hash`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull);

}  // namespace eng
