// Audio sources and the audio system that connects them to the sound device.
//
// A source holds a clip and plays it on one voice (Play restarts it), plays one-shot clips
// on top of each other and of that voice (PlayOneShot), and Stop silences all of them. It is
// playing while any of its voices sounds. Its volume (and mute) applies at once to every
// voice still sounding. Sound runs in real time: the time scale does not pause it.
// Playing needs the source enabled on an active object; disabling it stops its sound.
// A clip the backend cannot sound plays as silence (no voice), and the log names it once.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"
#include "engine/core/system.h"

namespace eng {

class Log;

class AudioSource : public Component {
  public:
    ENG_COMPONENT(AudioSource)

    AudioClipId clip;          // what Play plays
    bool loop = false;         // Play's voice repeats until stopped (taken at Play)
    bool playOnAwake = false;  // Play each time it is enabled

    // Starts `clip` from the beginning, replacing what Play started before.
    void Play();
    // Plays `oneShot` once at volume × volumeScale, on top of anything sounding here.
    void PlayOneShot(std::string_view oneShot, float volumeScale = 1);
    // Silences the Play voice and every one-shot.
    void Stop();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0..1
    bool mute() const { return mute_; }
    void setMute(bool on);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- used by AudioSystem
    void retireFinished();
    void forgetVoices();

  private:
    struct Shot {
        VoiceId voice;
        float scale;
    };
    AudioBackend& backend() const;
    float effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    bool canPlay(std::string_view what, std::string_view clipName);

    VoiceId main_ = kNoVoice;
    std::vector<Shot> shots_;
    float volume_ = 1;
    bool mute_ = false;
};

// Owns the sound backend (a silent recording one until the front-end installs the mixer)
// and lets it retire finished voices once per frame.
class AudioSystem : public System {
  public:
    explicit AudioSystem(World& world);
    FramePhase phase() const override { return FramePhase::Animation; }
    void step(World& world) override;
    void onComponentDestroyed(Component& c) override;

    AudioBackend& backend() { return *backend_; }
    // The recording backend, or nullptr when another one is installed.
    RecordingAudioBackend* recording() {
        return dynamic_cast<RecordingAudioBackend*>(backend_.get());
    }
    // Replaces the backend; everything sounding on the old one is stopped first.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // False, naming the clip in the log the first time it is asked for, when the backend
    // cannot sound `clip`: the caller plays silence in its place.
    bool canSound(std::string_view clip);
    // Holds all sound (the app is in the background) or lets it go on; kept across backends.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    void add(AudioSource& s) { sources_.push_back(&s); }

  private:
    Log& log_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::set<std::string, std::less<>> named_;  // clips that cannot sound, once named
    bool holes_ = false;
    bool paused_ = false;
};

}  // namespace eng
