/*
 * Reads keyframe tracks at a given time, assembles clips and finds the object a track names.
 * Builder calls append to one clip in whatever order the author likes; building copies it, sorts
 * the copy and drops tracks without keys. Sampling depends on that, since it takes sorted,
 * non-empty keys for granted.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

Vec3 AnimationTrack::sample(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; keys are few, a linear walk is cheapest.
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time <= t) ++i;
    // Here a.time <= t < b.time, as both ends were dealt with above. With keys at 0 and 0.5, t =
    // 0.2 gives u = 0.4. Of two keys at the same time the later one wins, which makes a jump.
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    // Blending would switch the object on too early: between off at 0 and on at 0.6, t = 0.3 would
    // give 0.5, and anything but 0 reads as on.
    if (property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    return lerp(a.value, b.value, u);
}

const SpriteId& AnimationTrack::sampleSprite(float t) const {
    // Before the first key the first sprite is returned; a key takes effect exactly at its time.
    std::size_t i = 0;
    while (i + 1 < sprites.size() && sprites[i + 1].time <= t) ++i;
    return sprites[i].sprite;
}

ClipBuilder::ClipBuilder(std::string name, float length) {
    clip_.name = std::move(name);
    clip_.length = std::max(0.0f, length);
}

ClipBuilder& ClipBuilder::loop(bool on) {
    clip_.loop = on;
    return *this;
}

// The reference points into the track vector and may dangle once another track is added, so
// callers fill it at once.
AnimationTrack& ClipBuilder::track(std::string path, AnimatedProperty property) {
    auto& t = clip_.tracks.emplace_back();
    t.path = std::move(path);
    t.property = property;
    return t;
}

ClipBuilder& ClipBuilder::position(std::string path, std::vector<Keyframe> keys) {
    track(std::move(path), AnimatedProperty::LocalPosition).keys = std::move(keys);
    return *this;
}

ClipBuilder& ClipBuilder::rotation(std::string path, std::vector<std::pair<float, float>> keys) {
    auto& t = track(std::move(path), AnimatedProperty::LocalRotation);
    for (auto [time, deg] : keys) t.keys.push_back({time, {deg, 0, 0}});
    return *this;
}

ClipBuilder& ClipBuilder::scale(std::string path, std::vector<Keyframe> keys) {
    track(std::move(path), AnimatedProperty::LocalScale).keys = std::move(keys);
    return *this;
}

ClipBuilder& ClipBuilder::alpha(std::string path, std::vector<std::pair<float, float>> keys) {
    auto& t = track(std::move(path), AnimatedProperty::PictureAlpha);
    for (auto [time, a] : keys) t.keys.push_back({time, {a, 0, 0}});
    return *this;
}

ClipBuilder& ClipBuilder::sprite(std::string path, std::vector<SpriteKey> keys) {
    track(std::move(path), AnimatedProperty::Sprite).sprites = std::move(keys);
    return *this;
}

ClipBuilder& ClipBuilder::active(std::string path, std::vector<std::pair<float, bool>> keys) {
    auto& t = track(std::move(path), AnimatedProperty::Active);
    for (auto [time, on] : keys) t.keys.push_back({time, {on ? 1.0f : 0.0f, 0, 0}});
    return *this;
}

ClipBuilder& ClipBuilder::event(float time, std::string operation) {
    clip_.events.push_back({time, std::move(operation)});
    return *this;
}

// Works on a copy, so the builder can be extended and built again. The sort is stable: keys or
// events given at the same time keep the order they were added in.
AnimationClip ClipBuilder::build() const {
    AnimationClip c = clip_;
    const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    for (auto& t : c.tracks) {
        std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
        std::stable_sort(t.sprites.begin(), t.sprites.end(), byTime);
    }
    // Sampling reads the first key without a test, so an empty track must not get through.
    std::erase_if(c.tracks, [](const AnimationTrack& t) {
        return t.property == AnimatedProperty::Sprite ? t.sprites.empty() : t.keys.empty();
    });
    std::stable_sort(c.events.begin(), c.events.end(), byTime);
    return c;
}

GameObject* resolveTrackPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    std::size_t start = 0;
    while (at && start < path.size()) {
        // Without a further slash, find returns npos, the largest value, and min turns it into the
        // path's end. "Hand/Finger" gives the parts 0 to 4 and 5 to 11; start then becomes 12 and
        // the loop ends.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        GameObject* next = nullptr;
        // The first living child of that name is taken, so a later sibling with the same name
        // cannot be reached.
        for (GameObject* c : at->children())
            if (c->name() == part && !c->isDestroyed()) {
                next = c;
                break;
            }
        at = next;
        start = end + 1;
    }
    return at;
}

}  // namespace eng
