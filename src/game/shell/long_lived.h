// The two objects every scene holds: the sound manager with its three sources and clip
// lists, and the ad manager with its pause screen under it. The first of each per run stays
// for the whole run; a scene loaded later builds them again and the copies destroy
// themselves, so any scene can be opened on its own.
#pragma once

namespace eng {
class World;
}

namespace game {

// Builds "SoundManager" and "AdsManager" (with "InterAd_Calling" and "Analytics_Events") as
// root objects; the ad manager's identifiers and banner places come from adUnitConfig(world).
void addLongLivedObjects(eng::World& world);

// The clip names the sound manager's slots hold ("sfx/0" ... "sfx/25", "tool/0" ... "tool/9").
const char* soundClipName(int index);
const char* toolSoundClipName(int index);

}  // namespace game
