#include "frontend/mixer_backend.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {
constexpr int kChannels = 32;
}

std::unique_ptr<MixerBackend> MixerBackend::open(const std::string& folder, eng::Log& log,
                                                 std::string& error) {
    std::unique_ptr<MixerBackend> m(new MixerBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = std::string("cannot open sound, not even silent: ") + SDL_GetError();
            return nullptr;
        }
        m->silent_ = true;
        log.write("audio: no sound device (" + why + "), running silent");
    }
    m->opened_ = true;
    Mix_QuerySpec(&m->frequency_, &m->format_, &m->channels_);
    Mix_AllocateChannels(kChannels);
    m->channelVoice_.assign(kChannels, eng::kNoVoice);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->is_regular_file() &&
                (it->path().extension() == ".wav" || it->path().extension() == ".ogg"))
                files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const std::string id = fs::relative(f, folder).replace_extension().generic_string();
            Mix_Chunk* c = Mix_LoadWAV(f.string().c_str());
            if (!c) {
                error = "sound '" + id + "': '" + f.string() +
                        "' is missing or corrupt: " + Mix_GetError();
                return nullptr;
            }
            m->clips_[id].reset(c);
        }
    }
    return m;
}

MixerBackend::~MixerBackend() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerBackend::channelOf(eng::VoiceId voice) const {
    if (voice == eng::kNoVoice) return -1;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch)
        if (channelVoice_[ch] == voice) return ch;
    return -1;
}

eng::VoiceId MixerBackend::play(const eng::VoiceRequest& r) {
    auto it = clips_.find(r.clip);
    if (it == clips_.end()) return eng::kNoVoice;
    const int ch = Mix_PlayChannel(-1, it->second.get(), r.loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) return eng::kNoVoice;
    Mix_Volume(ch, static_cast<int>(std::clamp(r.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    if (paused_) Mix_Pause(ch);
    const eng::VoiceId id = nextVoice_++;
    channelVoice_[ch] = id;
    return id;
}

void MixerBackend::stop(eng::VoiceId voice) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[ch] = eng::kNoVoice;
}

void MixerBackend::setVolume(eng::VoiceId voice, float volume) {
    const int ch = channelOf(voice);
    if (ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

bool MixerBackend::isPlaying(eng::VoiceId voice) const {
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

double MixerBackend::clipLength(std::string_view clip) const {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return 0;
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
    if (bytesPerFrame <= 0 || frequency_ <= 0) return 0;
    return static_cast<double>(it->second->alen) / bytesPerFrame / frequency_;
}

void MixerBackend::setPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace frontend
