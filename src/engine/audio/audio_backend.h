// Where sound goes: a small interface over the sound device, so the game plays the same with
// the real mixer, in tests and in headless runs.
//
// A voice is one playing clip. Clips are named by asset key ("sfx/squeeze"); the backend
// knows their lengths, and which of them cannot sound (not found, or not readable): those
// play as silence, and the audio system names each once in the log. Volumes are 0 to 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/time.h"

namespace eng {

using AudioClipId = std::string;
using VoiceId = std::uint32_t;
constexpr VoiceId kNoVoice = 0;

struct VoiceRequest {
    std::string_view clip;
    float volume = 1;
    bool loop = false;
    std::string_view source;  // the playing object's path, for records and messages
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts a voice; kNoVoice when it cannot (unknown clip, no free channel).
    virtual VoiceId play(const VoiceRequest& request) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Still sounding (a clip that ended, or a voice that was stopped, is not).
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds; 0 when the clip is unknown.
    virtual double clipLength(std::string_view clip) const = 0;
    // Why `clip` cannot sound ("is not in 'sounds'", "cannot be read: ..."), or empty when it
    // can. Every clip can, unless the backend knows better.
    virtual std::string clipProblem(std::string_view clip) const {
        (void)clip;
        return {};
    }
    // Once per frame: lets the backend retire finished voices.
    virtual void update() {}
    // Holds every voice where it is (the app went to the background) or lets them go on.
    // Paused voices still count as playing.
    virtual void setPaused(bool paused) = 0;
};

// A silent backend that records what was asked of it, for tests and headless runs. Clips
// last their known length (setClipLength, else the default length) in the run's real game
// time, so a voice stops playing when its clip has ended; looping voices play until stopped.
// Every clip can sound unless a clip check is set (a headless run checks the sound folder
// the window would play from).
class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Op : std::uint8_t { Play, Stop, Volume };
    struct Call {
        Op op;
        VoiceId voice;
        AudioClipId clip;
        std::string source;
        float volume;
        bool loop;
        Ticks at;  // real game time of the call
    };

    // `clock` gives the current real game time; the audio system passes the world's.
    explicit RecordingAudioBackend(const Time& clock) : clock_(&clock) {}

    void setClipLength(std::string_view clip, double seconds);
    void setDefaultClipLength(double seconds) { defaultLength_ = seconds; }
    // Answers clipProblem from now on (an empty check: every clip can sound).
    using ClipCheck = std::function<std::string(std::string_view clip)>;
    void setClipCheck(ClipCheck check) { clipCheck_ = std::move(check); }

    VoiceId play(const VoiceRequest& request) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    double clipLength(std::string_view clip) const override;
    std::string clipProblem(std::string_view clip) const override;
    void update() override;
    void setPaused(bool paused) override;
    bool paused() const { return pausedAt_ >= 0; }

    // Every call, oldest first (the oldest are dropped past a few thousand).
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // How many times `clip` was started.
    int playCount(std::string_view clip) const;
    // Voices sounding now, and the volume of one (0 when it is not sounding).
    int playingCount() const;
    float volumeOf(VoiceId voice) const;

  private:
    struct Voice {
        VoiceId id;
        AudioClipId clip;
        float volume;
        bool loop;
        Ticks ends;  // real time when it falls silent (looping: never)
        bool stopped;
    };
    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);
    void record(Op op, VoiceId voice, std::string_view clip, std::string_view source, float volume,
                bool loop);

    const Time* clock_;
    std::vector<std::pair<AudioClipId, double>> lengths_;
    double defaultLength_ = 1.0;
    ClipCheck clipCheck_;
    std::vector<Voice> voices_;
    std::vector<Call> calls_;
    VoiceId next_ = 1;
    Ticks pausedAt_ = -1;  // real time the pause began; -1 while not paused
};

}  // namespace eng
