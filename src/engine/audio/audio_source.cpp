/*
 * Links sources to the one backend owned by the system. A source registers itself in Awake, then
 * keeps only the voice ids the backend hands out: one for Play and a list for one-shots. Each
 * frame the system has the sources drop the ids of ended voices, then updates the backend. Ids
 * have meaning only for the backend that issued them, so replacing it first makes every source
 * stop and forget its voices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {
constexpr std::size_t kMaxShots = 16;  // one-shots sounding at once on one source
}

// Looked up on each use, so a source follows a replaced backend.
AudioBackend& AudioSource::backend() const {
    return world().system<AudioSystem>().backend();
}

void AudioSource::Awake() {
    world().system<AudioSystem>().add(*this);
    // PlayOneShot keeps the list within this size, so adding a shot never reallocates.
    shots_.reserve(kMaxShots);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::canPlay(std::string_view what, std::string_view clipName) {
    if (!isActiveAndEnabled()) {
        log().write("AudioSource on \"" + gameObject().path() + "\": " + std::string(what) +
                    " while disabled or inactive is ignored");
        return false;
    }
    if (clipName.empty()) {
        log().write("AudioSource on \"" + gameObject().path() + "\": " + std::string(what) +
                    " without a clip is ignored");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!canPlay("Play", clip)) return;
    AudioBackend& b = backend();
    // The old voice stops before the clip is checked, so playing a clip that cannot sound still
    // ends the previous one.
    if (main_ != kNoVoice) b.stop(main_);
    main_ = kNoVoice;
    if (!world().system<AudioSystem>().canSound(clip)) return;
    // The request holds only a view of the path, so the string needs a name that outlives the
    // call.
    const std::string path = gameObject().path();
    main_ = b.play({clip, effective(1), loop, path});
}

void AudioSource::PlayOneShot(std::string_view oneShot, float volumeScale) {
    if (!canPlay("PlayOneShot", oneShot)) return;
    if (!world().system<AudioSystem>().canSound(oneShot)) return;
    AudioBackend& b = backend();
    // Ended shots leave first, so only those still sounding count towards the limit. With 16
    // sounding, the oldest stops and the new one takes the count from 15 back to 16.
    retireFinished();
    if (shots_.size() >= kMaxShots) {  // the oldest gives way
        b.stop(shots_.front().voice);
        shots_.erase(shots_.begin());
    }
    volumeScale = std::max(0.0f, volumeScale);
    const std::string path = gameObject().path();
    const VoiceId v = b.play({oneShot, effective(volumeScale), false, path});
    // The scale is kept so that a later volume change can be applied to it: scale 0.5 sounds at
    // 0.25 under volume 0.5, and at 0.5 once the volume is 1.
    if (v != kNoVoice) shots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    if (main_ == kNoVoice && shots_.empty()) return;
    AudioBackend& b = backend();
    if (main_ != kNoVoice) b.stop(main_);
    for (const Shot& s : shots_) b.stop(s.voice);
    main_ = kNoVoice;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    if (main_ == kNoVoice && shots_.empty()) return false;
    const AudioBackend& b = backend();
    if (main_ != kNoVoice && b.isPlaying(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return b.isPlaying(s.voice); });
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (main_ == kNoVoice && shots_.empty()) return;
    AudioBackend& b = backend();
    if (main_ != kNoVoice) b.setVolume(main_, effective(1));
    for (const Shot& s : shots_) b.setVolume(s.voice, effective(s.scale));
}

void AudioSource::setMute(bool on) {
    mute_ = on;
    // Sends the unchanged volume again so sounding voices pick up the mute. The stored volume
    // survives, so unmuting restores it.
    setVolume(volume_);
}

void AudioSource::retireFinished() {
    if (main_ == kNoVoice && shots_.empty()) return;
    const AudioBackend& b = backend();
    if (main_ != kNoVoice && !b.isPlaying(main_)) main_ = kNoVoice;
    std::erase_if(shots_, [&](const Shot& s) { return !b.isPlaying(s.voice); });
}

// Drops the ids without calling the backend. A new backend may number its voices from 1 again, and
// an old id could then name someone else's voice.
void AudioSource::forgetVoices() {
    main_ = kNoVoice;
    shots_.clear();
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem(World& world)
    : log_(world.log()), backend_(std::make_unique<RecordingAudioBackend>(world.time())) {}

bool AudioSystem::canSound(std::string_view clip) {
    const std::string problem = backend_->clipProblem(clip);
    if (problem.empty()) return true;
    // The insert succeeds only the first time a clip is seen, which limits the log to one line per
    // clip until the backend is replaced.
    if (named_.insert(std::string(clip)).second)
        log_.write("audio: sound '" + std::string(clip) + "' " + problem + "; it plays as silence");
    return false;
}

void AudioSystem::step(World&) {
    for (AudioSource* s : sources_)
        if (s) s->retireFinished();
    backend_->update();
    if (holes_) {
        std::erase(sources_, nullptr);
        holes_ = false;
    }
}

void AudioSystem::onComponentDestroyed(Component& c) {
    for (auto& s : sources_)
        if (s == &c) {
            // The slot is emptied, not erased, so a loop over the list stays valid; step() removes
            // the empty slots later.
            s = nullptr;
            holes_ = true;
        }
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // Has to happen before the swap, because Stop reaches the voices through the installed
    // backend.
    for (AudioSource* s : sources_)
        if (s) {
            s->Stop();
            s->forgetVoices();
        }
    backend_ = std::move(backend);
    backend_->setPaused(paused_);
    // The new backend may know other clips, so each problem may be logged again.
    named_.clear();
}

void AudioSystem::setPaused(bool on) {
    paused_ = on;
    backend_->setPaused(on);
}

}  // namespace eng
