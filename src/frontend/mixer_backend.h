// Sound through SDL2_mixer: every clip (WAV) of a folder loaded by id ("sfx/4" from
// "sfx/4.wav"), one mixer channel per playing voice.
//
// Opening the sound device can take a while (with no sound card, SDL gives up on ALSA only
// after a tenth of a second), so it opens on a worker thread and the game does not wait for
// it. Voices started before it is ready are kept: they last their clip's length as they would
// have, and once the device is ready each one still sounding starts where it would be by then
// (a looping voice from the start of its clip).
//
// The mix goes through a soft limiter (sound/mix_limiter.h): the voices are added at half
// their level and the sum is brought back up, bent under full scale where it would clip.
//
// With no sound device the mixer is opened on SDL's dummy audio driver: the game runs
// silent, voices still start, last their clip's length and end, and the log says so once.
//
// A clip that is not in the folder, or whose file cannot be read or decoded, cannot sound
// (clipProblem says why): playing it gives no voice, and the game goes on.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "frontend/sound/mix_limiter.h"

namespace eng {
class Log;
}

namespace frontend {

struct MixerOptions {
    // Seconds of real time (default: the steady clock); the worker does not read it.
    std::function<double()> clock;
    // Runs on the worker before it opens the device (tests hold the device back with it).
    std::function<void()> beforeOpen;
};

class MixerBackend : public eng::AudioBackend {
  public:
    // Starts reading every clip of the folder and opening the device, on a worker. nullptr,
    // with `error`, when SDL's audio cannot start even on its dummy driver. What asks about
    // the clips (playing one, its length, its problem) waits until they are read; with clips
    // other than WAV in the folder, until the device is ready (their lengths need it).
    static std::unique_ptr<MixerBackend> open(const std::string& soundFolder, eng::Log& log,
                                              std::string& error, MixerOptions options = {});
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    eng::VoiceId play(const eng::VoiceRequest& request) override;
    void stop(eng::VoiceId voice) override;
    void setVolume(eng::VoiceId voice, float volume) override;
    bool isPlaying(eng::VoiceId voice) const override;
    double clipLength(std::string_view clip) const override;
    std::string clipProblem(std::string_view clip) const override;
    // Takes the device over once the worker has opened it.
    void update() override;
    void setPaused(bool paused) override;

    // Waits for the worker and takes the device over; true when it opened (dummy included).
    bool waitUntilReady();
    // Reads the clips that came into the folder after it opened (a level's, in a page) and
    // makes them ready to play; the clips known stay as they are. Waits for the device
    // first. Returns how many came.
    std::size_t addNewClips();
    // The device has been taken over (it may have failed to open: see deviceOpen()).
    bool ready() const { return adopted_; }
    bool deviceOpen() const { return opened_; }
    bool silent() const { return silent_; }
    std::size_t clipCount() const {
        waitForClips();
        return clips_.size();
    }
    // Voices waiting for the device.
    std::size_t waitingVoices() const { return waiting_.size(); }

  private:
    MixerBackend() = default;
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct Clip {
        std::string id, path;
        std::vector<std::uint8_t> bytes;  // the file, for the worker to decode
        double seconds = 0;
        std::string problem;  // why it cannot sound, or empty
        ChunkPtr chunk;       // once the device is ready
    };
    // What the worker hands over (written before `done_` is set).
    struct Opened {
        bool opened = false;
        bool fellBack = false;         // the device failed and the dummy driver took its place
        std::string why;               // why the device failed
        std::string error;             // why nothing opened
        std::vector<ChunkPtr> chunks;  // in clip order
        std::vector<std::string> decodeErrors;  // in clip order, empty where it decoded
    };
    // A voice started before the device was ready.
    struct Waiting {
        eng::VoiceId id;
        std::size_t clip;
        float volume;
        bool loop;
        double played = 0;  // seconds sounded up to `since` (pauses excluded)
        double since = 0;
    };

    // A clip decoded for the device (nullptr, with `why`, when it cannot be).
    static ChunkPtr decode(const Clip& c, std::string& why);
    void startWorker();
    void readClips();  // on the worker, or inline where there are no threads
    void publishClips();
    void waitForClips() const;
    void openDevice();  // on the worker, or inline where there are no threads
    void adopt();
    void report(const Opened& r);
    double now() const;
    double playedBy(const Waiting& w, double t) const;
    int channelOf(eng::VoiceId voice) const;
    void startOnChannel(const Waiting& w, double elapsed);

    eng::Log* log_ = nullptr;
    MixerOptions options_;
    std::string folder_;
    std::vector<Clip> clips_;
    std::map<std::string, std::size_t, std::less<>> clipIndex_;
    std::vector<Waiting> waiting_;
    std::vector<eng::VoiceId> channelVoice_;  // voice now on each channel
    std::vector<ChunkPtr> channelTail_;       // a late voice's rest of its clip, per channel
    eng::VoiceId nextVoice_ = 1;
    int frequency_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    std::unique_ptr<MixLimiter> limiter_;  // on 16-bit output, from the device's adoption
    float headroom_ = 1;                   // the level voices are added at
    bool audioStarted_ = false;            // the SDL audio subsystem
    bool silent_ = false;
    bool opened_ = false;
    bool adopted_ = false;
    bool paused_ = false;

    bool onlyWav_ = true;  // (written before clipsRead_ is set)
    std::thread worker_;
    std::atomic<bool> clipsRead_{false};
    std::atomic<bool> done_{false};
    Opened result_;
};

// What the mixer would answer for each clip of `folder` (missing, or not readable), for a
// headless run's recording backend: the same clips are silent in both.
eng::RecordingAudioBackend::ClipCheck soundFolderCheck(const std::string& folder);

}  // namespace frontend
