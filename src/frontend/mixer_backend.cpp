#include "frontend/mixer_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "frontend/sound/mix_limiter.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {
constexpr int kChannels = 32;
// Every clip of the game is mono and nothing is panned: the mix is made in mono (the decoded
// clips take half the memory, and the mixing half the work), and SDL spreads it over the
// speakers. (A device that wants another layout gets its own: the mixer converts the clips.)
constexpr int kFrequency = 44100, kOutputChannels = 1, kChunkSize = 1024;

int mixVolume(float v, float headroom) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * headroom * MIX_MAX_VOLUME + 0.5f);
}

// The mixer's post-mix hook, on the sound device's thread: the limiter of the stream.
void limitMix(void* limiter, Uint8* stream, int len) {
    if (len > 0)
        static_cast<MixLimiter*>(limiter)->process(reinterpret_cast<std::int16_t*>(stream),
                                                   static_cast<std::size_t>(len) / 2);
}

bool readFile(const fs::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // One read of the whole file (a clip is a few hundred kilobytes).
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    return in.gcount() == size && !in.bad();
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Why a WAV file's chunks do not hold what they say (a file cut short, a header that claims
// more than there is), which SDL's reader would quietly play in part; empty when they do.
std::string wavStructureProblem(const std::vector<std::uint8_t>& b) {
    auto is = [&](std::size_t at, const char* tag) {
        return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + at);
    };
    if (!is(0, "RIFF") || !is(8, "WAVE")) return "it is not a WAV file";
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(le32(b, 4));
    if (riffEnd > b.size())
        return std::string("its header says ")
            .append(std::to_string(riffEnd))
            .append(" bytes, the file has ")
            .append(std::to_string(b.size()));
    bool format = false;
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        const std::uint64_t size = le32(b, at + 4);
        const std::uint64_t end = at + 8 + size;
        const bool data = is(at, "data");
        if (end > riffEnd)
            return std::string("its '")
                .append(data ? "data" : "chunk")
                .append("' chunk says ")
                .append(std::to_string(size))
                .append(" bytes, the file holds ")
                .append(std::to_string(riffEnd - at - 8));
        if (is(at, "fmt ")) format = true;
        if (data) {
            if (!format) return "its samples come before their format";
            if (size == 0) return "it holds no samples";
            return {};
        }
        at = end + (size & 1);  // chunks are padded to an even length
    }
    return "it holds no samples";
}

std::string notInFolder(const std::string& folder) {
    return "is not in '" + folder + "'";
}

// One clip of a sound folder as read from its file.
struct ClipFile {
    std::string id, path;
    std::vector<std::uint8_t> bytes;  // kept when asked for (and readable)
    double seconds = 0;               // a WAV's length; others need the device
    bool wav = true;
    std::string problem;  // why it cannot sound, or empty
};

// Every WAV and OGG file under `folder`, by id ("sfx/4" from "sfx/4.wav"), in name order. A
// file that cannot be read, or a WAV that does not parse, comes with its problem.
std::vector<ClipFile> readClipFiles(
    const std::string& folder, bool keepBytes,
    const std::map<std::string, std::size_t, std::less<>>* known = nullptr) {
    std::vector<ClipFile> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    std::vector<std::pair<fs::path, std::string>> files;  // and why it is no file, if so
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().extension() != ".wav" && it->path().extension() != ".ogg") continue;
        std::error_code kind;
        if (it->is_regular_file(kind))
            files.emplace_back(it->path(), std::string());
        else if (kind)  // a link that leads nowhere, or round in a loop
            files.emplace_back(it->path(), kind.message());
    }
    std::sort(files.begin(), files.end());
    for (const auto& [f, notAFile] : files) {
        ClipFile clip;
        // (Lexical: the files were listed under `folder`, and nothing here may throw.)
        clip.id = f.lexically_relative(folder).replace_extension().generic_string();
        if (known && known->count(clip.id)) continue;
        clip.path = f.string();
        clip.wav = f.extension() == ".wav";
        auto broken = [&](const std::string& why) {
            clip.problem = "('" + clip.path + "') cannot be read: " + why;
            clip.bytes.clear();
        };
        if (!notAFile.empty()) {
            broken(notAFile);
        } else if (!readFile(f, clip.bytes)) {
            broken("the file does not open");
        } else if (!clip.wav) {
            // (An Ogg file is decoded only where there is a device; its start says what it is.)
            static constexpr std::uint8_t kOgg[] = {'O', 'g', 'g', 'S'};
            if (clip.bytes.size() < 4 || !std::equal(kOgg, kOgg + 4, clip.bytes.begin()))
                broken("it is not an Ogg file");
        } else if (const std::string why = wavStructureProblem(clip.bytes); !why.empty()) {
            broken(why);
        } else {
            SDL_AudioSpec spec{};
            Uint8* buffer = nullptr;
            Uint32 length = 0;
            if (!SDL_LoadWAV_RW(
                    SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size())), 1,
                    &spec, &buffer, &length)) {
                broken(SDL_GetError());
            } else {
                const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
                if (frameBytes > 0 && spec.freq > 0)
                    clip.seconds = static_cast<double>(length) / frameBytes / spec.freq;
                SDL_FreeWAV(buffer);
            }
        }
        if (!keepBytes) clip.bytes = {};
        out.push_back(std::move(clip));
    }
    return out;
}

}  // namespace

eng::RecordingAudioBackend::ClipCheck soundFolderCheck(const std::string& folder) {
    std::map<std::string, std::string, std::less<>> problems;
    for (ClipFile& f : readClipFiles(folder, false)) problems[f.id] = std::move(f.problem);
    return [folder, problems = std::move(problems)](std::string_view clip) {
        auto it = problems.find(clip);
        return it == problems.end() ? notInFolder(folder) : it->second;
    };
}

std::unique_ptr<MixerBackend> MixerBackend::open(const std::string& folder, eng::Log& log,
                                                 std::string& error, MixerOptions options) {
    std::unique_ptr<MixerBackend> m(new MixerBackend());
    m->log_ = &log;
    m->options_ = std::move(options);
    m->folder_ = folder;

    // The audio subsystem, here: choosing the dummy driver touches the environment.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const std::string why = SDL_GetError();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot open sound, not even silent: ") + SDL_GetError();
            return nullptr;
        }
        m->silent_ = true;
        log.write("audio: no sound device (" + why + "), running silent");
    }
    m->audioStarted_ = true;
    m->startWorker();
    return m;
}

void MixerBackend::startWorker() {
    // Without threads the clips are read and the device opens here, before the first frame.
    if constexpr (!eng::kWorkerThreads) {
        readClips();
        openDevice();
        return;
    }
    // Only this thread touches the clips until `clipsRead_` is set, and SDL's audio and the
    // mixer until `done_` is.
    worker_ = std::thread([this] {
        readClips();
        openDevice();
    });
}

void MixerBackend::readClips() {
    // Read and checked here, decoded for the device next.
    for (ClipFile& f : readClipFiles(folder_, true)) {
        Clip clip;
        clip.id = std::move(f.id);
        clip.path = std::move(f.path);
        clip.bytes = std::move(f.bytes);
        clip.seconds = f.seconds;
        clip.problem = std::move(f.problem);
        if (!f.wav && clip.problem.empty()) onlyWav_ = false;
        clipIndex_[clip.id] = clips_.size();
        clips_.push_back(std::move(clip));
    }
    // Clips other than WAV have their lengths once the device has decoded them.
    if (onlyWav_) publishClips();
}

void MixerBackend::publishClips() {
    clipsRead_.store(true, std::memory_order_release);
    clipsRead_.notify_all();
}

void MixerBackend::waitForClips() const {
    clipsRead_.wait(false, std::memory_order_acquire);
}

MixerBackend::ChunkPtr MixerBackend::decode(const Clip& c, std::string& why) {
    if (!c.problem.empty()) return nullptr;
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(c.bytes.data(), static_cast<int>(c.bytes.size())), 1);
    if (!chunk) why = Mix_GetError();
    // The mixer converts a clip in a buffer sized for its widest step (a mono clip's stereo in
    // floats, twice what it keeps): the rest is let go.
    if (chunk && chunk->allocated && chunk->alen > 0)
        if (void* fit = SDL_realloc(chunk->abuf, chunk->alen))
            chunk->abuf = static_cast<Uint8*>(fit);
    return ChunkPtr(chunk);
}

std::size_t MixerBackend::addNewClips() {
    waitUntilReady();  // (the worker is done with the clips)
    const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
    std::size_t added = 0;
    for (ClipFile& f : readClipFiles(folder_, true, &clipIndex_)) {
        Clip clip;
        clip.id = std::move(f.id);
        clip.path = std::move(f.path);
        clip.bytes = std::move(f.bytes);
        clip.seconds = f.seconds;
        clip.problem = std::move(f.problem);
        if (opened_ && clip.problem.empty()) {
            std::string why;
            clip.chunk = decode(clip, why);
            if (!clip.chunk) clip.problem = "('" + clip.path + "') cannot be read: " + why;
            if (clip.chunk && clip.seconds <= 0 && frameBytes > 0 && frequency_ > 0)
                clip.seconds = static_cast<double>(clip.chunk->alen) / frameBytes / frequency_;
        }
        clip.bytes = {};
        clipIndex_[clip.id] = clips_.size();
        clips_.push_back(std::move(clip));
        ++added;
    }
    return added;
}

void MixerBackend::openDevice() {
    if (options_.beforeOpen) options_.beforeOpen();
    Opened r;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) == 0) {
        r.opened = true;
    } else {
        r.why = SDL_GetError();
        if (SDL_AudioInit("dummy") == 0 &&
            Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) == 0) {
            r.opened = r.fellBack = true;
        } else {
            r.error = std::string("cannot open sound, not even silent: ") + SDL_GetError();
        }
    }
    if (r.opened)
        for (const Clip& c : clips_) {
            std::string why;
            r.chunks.push_back(decode(c, why));
            r.decodeErrors.push_back(std::move(why));
        }
    if (!clipsRead_.load(std::memory_order_relaxed)) {
        // The lengths of the clips other than WAV, from their samples.
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (r.opened && Mix_QuerySpec(&frequency, &format, &channels) != 0) {
            const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
            for (std::size_t i = 0; i < clips_.size(); ++i)
                if (r.chunks[i] && clips_[i].seconds <= 0 && frameBytes > 0 && frequency > 0)
                    clips_[i].seconds =
                        static_cast<double>(r.chunks[i]->alen) / frameBytes / frequency;
        }
        publishClips();
    }
    result_ = std::move(r);
    // SDL's error text for a thread that is not one of SDL's own.
    if constexpr (eng::kWorkerThreads) SDL_TLSCleanup();
    done_.store(true, std::memory_order_release);
}

bool MixerBackend::waitUntilReady() {
    if (worker_.joinable()) worker_.join();
    adopt();
    return opened_;
}

void MixerBackend::adopt() {
    if (adopted_ || !done_.load(std::memory_order_acquire)) return;
    if (worker_.joinable()) worker_.join();
    adopted_ = true;
    Opened r = std::move(result_);
    report(r);
    if (!r.opened) return;  // voices go on without sound, by their lengths
    opened_ = true;
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    if (format_ == AUDIO_S16SYS) {
        // The voices are added with room to spare and the limiter brings the sum back up.
        limiter_ = std::make_unique<MixLimiter>(channels_, frequency_);
        Mix_SetPostMix(limitMix, limiter_.get());
        headroom_ = kMixHeadroom;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, eng::kNoVoice);
    channelTail_.clear();
    channelTail_.resize(kChannels);
    const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
    for (std::size_t i = 0; i < clips_.size() && i < r.chunks.size(); ++i) {
        Clip& c = clips_[i];
        c.chunk = std::move(r.chunks[i]);
        c.bytes = {};
        if (c.chunk && c.seconds <= 0 && frameBytes > 0 && frequency_ > 0)
            c.seconds = static_cast<double>(c.chunk->alen) / frameBytes / frequency_;
        if (!c.chunk && c.problem.empty())
            c.problem = "('" + c.path + "') cannot be read: " + r.decodeErrors[i];
    }
    // The voices started meanwhile, where they would be now.
    const double t = now();
    for (const Waiting& w : waiting_) {
        const double elapsed = playedBy(w, t);
        if (w.loop)
            startOnChannel(w, 0);
        else if (elapsed < clips_[w.clip].seconds)
            startOnChannel(w, elapsed);
    }
    waiting_.clear();
    if (paused_) Mix_Pause(-1);
}

void MixerBackend::report(const Opened& r) {
    if (r.fellBack) {
        silent_ = true;
        log_->write("audio: no sound device (" + r.why + "), running silent");
    }
    if (!r.opened) log_->write("audio: " + r.error);
}

double MixerBackend::now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double MixerBackend::playedBy(const Waiting& w, double t) const {
    return w.played + (paused_ ? 0.0 : std::max(0.0, t - w.since));
}

void MixerBackend::startOnChannel(const Waiting& w, double elapsed) {
    Mix_Chunk* chunk = clips_[w.clip].chunk.get();
    if (!chunk) return;
    ChunkPtr tail;
    const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
    if (elapsed > 0 && frameBytes > 0) {
        const auto offset =
            static_cast<std::uint64_t>(elapsed * frequency_) * static_cast<unsigned>(frameBytes);
        if (offset >= chunk->alen) return;
        // The rest of the clip, sharing its samples.
        tail.reset(
            Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - static_cast<Uint32>(offset)));
        if (!tail) return;
        chunk = tail.get();
    }
    const int ch = Mix_PlayChannel(-1, chunk, w.loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) return;
    Mix_Volume(ch, mixVolume(w.volume, headroom_));
    channelTail_[ch] = std::move(tail);
    channelVoice_[ch] = w.id;
}

MixerBackend::~MixerBackend() {
    if (worker_.joinable()) worker_.join();
    if (!adopted_ && done_) report(result_);  // a short run still says how sound went
    const bool mixerOpen = opened_ || (!adopted_ && done_ && result_.opened);
    if (mixerOpen) Mix_HaltChannel(-1);
    if (limiter_) Mix_SetPostMix(nullptr, nullptr);  // the device's thread lets go of it
    channelTail_.clear();
    for (Clip& c : clips_) c.chunk.reset();
    result_.chunks.clear();
    if (mixerOpen) Mix_CloseAudio();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerBackend::channelOf(eng::VoiceId voice) const {
    if (voice == eng::kNoVoice) return -1;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch)
        if (channelVoice_[ch] == voice) return ch;
    return -1;
}

eng::VoiceId MixerBackend::play(const eng::VoiceRequest& r) {
    waitForClips();
    adopt();
    auto it = clipIndex_.find(r.clip);
    if (it == clipIndex_.end() || !clips_[it->second].problem.empty()) return eng::kNoVoice;
    if (!opened_) {
        const eng::VoiceId id = nextVoice_++;
        waiting_.push_back(Waiting{id, it->second, r.volume, r.loop, 0.0, now()});
        return id;
    }
    Mix_Chunk* chunk = clips_[it->second].chunk.get();
    if (!chunk) return eng::kNoVoice;
    const int ch = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) return eng::kNoVoice;
    Mix_Volume(ch, mixVolume(r.volume, headroom_));
    if (paused_) Mix_Pause(ch);
    channelTail_[ch].reset();  // what a late voice left there has ended
    const eng::VoiceId id = nextVoice_++;
    channelVoice_[ch] = id;
    return id;
}

void MixerBackend::stop(eng::VoiceId voice) {
    if (std::erase_if(waiting_, [&](const Waiting& w) { return w.id == voice; }) > 0) return;
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelTail_[ch].reset();
    channelVoice_[ch] = eng::kNoVoice;
}

void MixerBackend::setVolume(eng::VoiceId voice, float volume) {
    for (Waiting& w : waiting_)
        if (w.id == voice) {
            w.volume = volume;
            return;
        }
    const int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume, headroom_));
}

bool MixerBackend::isPlaying(eng::VoiceId voice) const {
    for (const Waiting& w : waiting_)
        if (w.id == voice) return w.loop || playedBy(w, now()) < clips_[w.clip].seconds;
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

std::string MixerBackend::clipProblem(std::string_view clip) const {
    waitForClips();
    auto it = clipIndex_.find(clip);
    if (it == clipIndex_.end()) return notInFolder(folder_);
    return clips_[it->second].problem;
}

double MixerBackend::clipLength(std::string_view clip) const {
    waitForClips();
    auto it = clipIndex_.find(clip);
    return it == clipIndex_.end() ? 0 : clips_[it->second].seconds;
}

void MixerBackend::update() {
    adopt();
    if (waiting_.empty()) return;
    // Voices without a device that have had their time.
    const double t = now();
    std::erase_if(waiting_, [&](const Waiting& w) {
        return !w.loop && playedBy(w, t) >= clips_[w.clip].seconds;
    });
}

void MixerBackend::setPaused(bool paused) {
    const double t = now();
    if (paused && !paused_)
        for (Waiting& w : waiting_) w.played += std::max(0.0, t - w.since);
    if (!paused && paused_)
        for (Waiting& w : waiting_) w.since = t;
    paused_ = paused;
    if (!opened_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace frontend
