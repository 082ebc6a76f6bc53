// The one place through which the game makes sound: one-shot effects by index, the sound of
// the tool in the player's hand, and the two stored volume levels ("Sound" and "Music").
//
// One live instance per run: the first one created becomes SoundManager::Instance and keeps
// its object across scene loads; a later duplicate destroys its own object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/sound_clips.h"

namespace eng {
class AudioSource;
class World;
}  // namespace eng

namespace game {

class SoundManager : public eng::Component {
  public:
    ENG_COMPONENT(SoundManager)

    // Slots the callers address; an unused index keeps its slot.
    static constexpr std::size_t kSoundClipCount = kOneShotClipCount;
    static constexpr std::size_t kToolSoundClipCount = kToolClipCount;
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kMusicKey = "Music";

    // The live instance of this run, or nullptr before one exists.
    static SoundManager* Instance(eng::World& world);

    std::vector<std::string> SoundClips;      // one-shot clips, on audio_src_Other
    std::vector<std::string> ToolSoundClips;  // tool clips, on audio_src_Tool
    eng::Ref<eng::AudioSource> audio_src_Bg;
    eng::Ref<eng::AudioSource> audio_src_Tool;
    eng::Ref<eng::AudioSource> audio_src_Other;

    // Plays one-shot i on the effects source; with CompPlay, only if it is silent now.
    void PlaySingleSound(int i, bool CompPlay);
    // isPlay: makes tool clip i the tool source's clip and starts it from the beginning.
    // Otherwise stops the tool source, whatever i is.
    void PlayToolSound(int i, bool isPlay);
    // Plays one of the game's own clips (kOwnClips) on the effects source.
    void PlayClip(std::string_view clip);
    // Cuts every one-shot still sounding.
    void StopSingleSound();
    // Stores the level under "Sound" and applies it to the effects and tool sources.
    void Sound_vol(float val);
    // Stores the level under "Music" and applies it to the background source.
    void BGSound(float val);
    // The stored "Sound" (true) or "Music" (false) level.
    float SoundCheck(bool isSound);

    void Awake() override;
    void OnEnable() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game
