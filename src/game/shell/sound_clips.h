// The names of every clip the game can ask the sound device for: the music, the one-shot
// effects by slot ("sfx/0" ... "sfx/25"), the tool loops by slot ("tool/0" ... "tool/9"), and
// the game's own clips outside the slots (kOwnClips).
//
// This is the one list of them. The sound manager's slots are filled from it, and the build
// runs `sound_clip_list` (which prints allSoundClips()) to check that a clip was made for
// every name, so the header needs nothing but the standard library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Slots the callers address; an index that nothing plays keeps its slot.
inline constexpr std::size_t kOneShotClipCount = 26;
inline constexpr std::size_t kToolClipCount = 10;
inline constexpr std::string_view kMusicClip = "music/salon";
// A tool let go where it does nothing: a soft, friendly "boop".
inline constexpr std::string_view kMissClip = "sfx/miss";
inline constexpr std::string_view kOwnClips[] = {kMissClip};

// The clip of one-shot slot i, or of tool slot i (i below the slot count).
inline std::string oneShotClip(std::size_t i) {
    return "sfx/" + std::to_string(i);
}
inline std::string toolClip(std::size_t i) {
    return "tool/" + std::to_string(i);
}

// The music, then every one-shot, then every tool loop, then the game's own clips.
inline std::vector<std::string> allSoundClips() {
    std::vector<std::string> out{std::string(kMusicClip)};
    for (std::size_t i = 0; i < kOneShotClipCount; ++i) out.push_back(oneShotClip(i));
    for (std::size_t i = 0; i < kToolClipCount; ++i) out.push_back(toolClip(i));
    for (std::string_view c : kOwnClips) out.emplace_back(c);
    return out;
}

}  // namespace game
