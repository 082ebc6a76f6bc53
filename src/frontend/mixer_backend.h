// Sound through SDL2_mixer: every clip (WAV) of a folder loaded by id ("sfx/pop" from
// "sfx/pop.wav"), one mixer channel per playing voice.
//
// With no sound device the mixer is opened on SDL's dummy audio driver: the game runs
// silent, voices still start, last their clip's length and end, and the log says so once.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {
class Log;
}

namespace frontend {

class MixerBackend : public eng::AudioBackend {
  public:
    // Opens the mixer (the dummy driver when no device opens). nullptr, with `error`, when
    // even that fails or a clip is corrupt.
    static std::unique_ptr<MixerBackend> open(const std::string& soundFolder, eng::Log& log,
                                              std::string& error);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    eng::VoiceId play(const eng::VoiceRequest& request) override;
    void stop(eng::VoiceId voice) override;
    void setVolume(eng::VoiceId voice, float volume) override;
    bool isPlaying(eng::VoiceId voice) const override;
    double clipLength(std::string_view clip) const override;
    void setPaused(bool paused) override;

    bool silent() const { return silent_; }
    std::size_t clipCount() const { return clips_.size(); }

  private:
    MixerBackend() = default;
    int channelOf(eng::VoiceId voice) const;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> clips_;
    std::vector<eng::VoiceId> channelVoice_;  // voice now on each channel
    eng::VoiceId nextVoice_ = 1;
    int frequency_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    bool silent_ = false;
    bool opened_ = false;
    bool paused_ = false;
};

}  // namespace frontend
