/*
 * Keeps sound as bookkeeping: each voice gets an end time when it starts, and whether it sounds is
 * worked out by comparing that time with the clock. Starts, and the stops and volume changes of
 * voices still sounding, also go to a call log. While paused, the moment the pause began stands in
 * for the current time, and resuming moves the end times on by the length of the pause. Ended or
 * stopped voices stay listed until update() removes them.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {
constexpr std::size_t kMaxCalls = 4096;
}

void RecordingAudioBackend::setClipLength(std::string_view clip, double seconds) {
    for (auto& [name, len] : lengths_)
        if (name == clip) {
            len = seconds;
            return;
        }
    lengths_.emplace_back(AudioClipId(clip), seconds);
}

double RecordingAudioBackend::clipLength(std::string_view clip) const {
    for (const auto& [name, len] : lengths_)
        if (name == clip) return len;
    return defaultLength_;
}

std::string RecordingAudioBackend::clipProblem(std::string_view clip) const {
    return clipCheck_ ? clipCheck_(clip) : std::string();
}

void RecordingAudioBackend::record(Op op, VoiceId voice, std::string_view clip,
                                   std::string_view source, float volume, bool loop) {
    // Dropping half at once keeps the costly shift rare: at 4096 calls the oldest 2048 go, and the
    // new one makes 2049.
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    calls_.push_back(
        {op, voice, AudioClipId(clip), std::string(source), volume, loop, clock_->realNow()});
}

VoiceId RecordingAudioBackend::play(const VoiceRequest& r) {
    const VoiceId id = next_++;
    // A voice started during a pause counts from the pause's start, because resuming adds the
    // whole pause. Paused at tick 100, a 50-tick clip started at 130 ends at 150; resuming at 180
    // adds 80, giving 230, a full 50 ticks later.
    const Ticks start = paused() ? pausedAt_ : clock_->realNow();
    const Ticks ends =
        r.loop ? std::numeric_limits<Ticks>::max() : start + secondsToTicks(clipLength(r.clip));
    voices_.push_back({id, AudioClipId(r.clip), r.volume, r.loop, ends, false});
    record(Op::Play, id, r.clip, r.source, r.volume, r.loop);
    return id;
}

void RecordingAudioBackend::stop(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    // Must be read before the flag is set, since a stopped voice no longer counts as playing and
    // the stop would go unrecorded.
    const bool wasPlaying = isPlaying(voice);
    v->stopped = true;
    if (wasPlaying) record(Op::Stop, voice, v->clip, {}, v->volume, v->loop);
}

void RecordingAudioBackend::setVolume(VoiceId voice, float volume) {
    Voice* v = find(voice);
    if (!v || !isPlaying(voice)) return;
    v->volume = volume;
    record(Op::Volume, voice, v->clip, {}, volume, v->loop);
}

bool RecordingAudioBackend::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    const Ticks now = paused() ? pausedAt_ : clock_->realNow();
    return v && !v->stopped && now < v->ends;
}

void RecordingAudioBackend::update() {
    // End times are not yet moved on during a pause, so checking them against the running clock
    // would drop held voices.
    if (paused()) return;
    std::erase_if(voices_,
                  [this](const Voice& v) { return v.stopped || clock_->realNow() >= v.ends; });
}

void RecordingAudioBackend::setPaused(bool on) {
    // A repeated pause keeps the first start time, and a repeated resume adds nothing.
    if (on == paused()) return;
    if (on) {
        pausedAt_ = clock_->realNow();
        return;
    }
    // Every voice ends later by the time it stood still.
    const Ticks held = clock_->realNow() - pausedAt_;
    // Looping voices already end at the largest tick value; adding to it would overflow.
    for (auto& v : voices_)
        if (!v.loop) v.ends += held;
    pausedAt_ = -1;
}

int RecordingAudioBackend::playCount(std::string_view clip) const {
    // Counts only calls still in the log, so cleared or dropped ones are left out.
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.op == Op::Play && c.clip == clip;
    }));
}

int RecordingAudioBackend::playingCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [this](const Voice& v) { return isPlaying(v.id); }));
}

float RecordingAudioBackend::volumeOf(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && isPlaying(voice) ? v->volume : 0.0f;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::find(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace eng
