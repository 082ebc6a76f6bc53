// Keyframed animation clips: tracks of sprite, local position, rotation, scale, picture alpha
// and the active flag of an object, plus events at clip times that call named operations.
//
//   AnimationClip squeeze = ClipBuilder("Squeeze", 1.0f)
//                               .scale("", {{0, {1, 1, 1}}, {0.5f, {1.2f, 0.8f, 1}}, {1, {1, 1,
//                               1}}}) .alpha("Pimple", {{0, 1}, {1, 0}}) .sprite("Hand", {{0,
//                               "hand_open"}, {0.4f, "hand_closed"}}) .active("Splash", {{0,
//                               false}, {0.6f, true}}) .event(0.3f, "Pimple_Insect_Sound")
//                               .event(1.0f, "OnAnimComplete")
//                               .build();
//
// A track names its object by a path from the animator's object ("" is the object itself,
// "Hand/Finger" a grandchild by names). Position, rotation, scale and alpha are interpolated
// linearly between keys and hold their first and last values outside them; sprite and active
// keys hold from one key to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/picture.h"

namespace eng {
class GameObject;
}

namespace eng {

enum class AnimatedProperty : std::uint8_t {
    LocalPosition,  // Vec3
    LocalRotation,  // degrees about z, in value.x
    LocalScale,     // Vec3
    PictureAlpha,   // the Picture's colour alpha, in value.x
    Sprite,         // the Picture's sprite (sprite keys)
    Active,         // the object's own active flag (value.x != 0)
};

struct Keyframe {
    float time = 0;  // seconds from the clip's start
    Vec3 value{};
};

struct SpriteKey {
    float time = 0;
    SpriteId sprite;
};

struct AnimationTrack {
    std::string path;  // from the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;      // every property but Sprite, sorted by time
    std::vector<SpriteKey> sprites;  // Sprite, sorted by time

    // The value at time t (keys must not be empty).
    Vec3 sample(float t) const;
    // The sprite at time t (sprites must not be empty).
    const SpriteId& sampleSprite(float t) const;
};

// At `time` seconds of the clip, every component of the animator's object that exposes
// `operation` has it called.
struct AnimationEvent {
    float time = 0;
    std::string operation;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds; 0 is a single pose
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

class ClipBuilder {
  public:
    ClipBuilder(std::string name, float length);

    ClipBuilder& loop(bool on = true);
    ClipBuilder& position(std::string path, std::vector<Keyframe> keys);
    ClipBuilder& rotation(std::string path, std::vector<std::pair<float, float>> degreeKeys);
    ClipBuilder& scale(std::string path, std::vector<Keyframe> keys);
    ClipBuilder& alpha(std::string path, std::vector<std::pair<float, float>> keys);
    ClipBuilder& sprite(std::string path, std::vector<SpriteKey> keys);
    ClipBuilder& active(std::string path, std::vector<std::pair<float, bool>> keys);
    ClipBuilder& event(float time, std::string operation);

    // The clip, with keys and events sorted by time.
    AnimationClip build() const;
    operator AnimationClip() const { return build(); }

  private:
    AnimationTrack& track(std::string path, AnimatedProperty property);
    AnimationClip clip_;
};

// The object at `path` below `root` ("" is root itself), or nullptr.
GameObject* resolveTrackPath(GameObject& root, std::string_view path);

}  // namespace eng
