#include "app/gl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/audio/SoundClip.h"

namespace sky::app {

namespace {
constexpr float kFadeSeconds = 0.008f;

// ALSA reports every failed probe of a missing sound card on standard error, several lines each
// time SDL looks for a device; the game says once that sound is off instead.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept loaded for the program's life, so the handler stays installed for SDL's use of it.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
}

void soundOff(const std::string& why) { log::info("sound is off: " + why); }
} // namespace

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudioOutput::open() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        soundOff(SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        soundOff(std::string("no audio device (") + SDL_GetError() + ")");
        return false;
    }
    // Only once there is somewhere to play them.
    synth_.synthesiseAll();
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

ClipSynth::Samples SdlAudioOutput::samplesFor(const std::shared_ptr<const SoundClip>& clip, int& rate, int& channels) {
    if (!clip->samples.empty()) {
        // The clip's own data, copied once per clip so the audio thread never reads game memory.
        auto it = own_.find(clip.get());
        if (it == own_.end() || it->second.first.lock() != clip) {
            own_[clip.get()] = {clip, std::make_shared<const std::vector<float>>(clip->samples)};
            it = own_.find(clip.get());
        }
        rate = std::max(1, clip->sampleRate);
        channels = std::clamp(clip->channels, 1, 2);
        return it->second.second;
    }
    rate = ClipSynth::kRate;
    channels = 1;
    return synth_.samples(ClipSynth::kindFor(clip->name()));
}

void SdlAudioOutput::voiceStarted(const Voice& v) {
    if (!device_ || !v.clip) return;
    Playing p;
    p.samples = samplesFor(v.clip, p.sourceRate, p.channels);
    if (!p.samples || p.samples->empty()) return;
    p.cursor = v.position * p.sourceRate;
    p.volume = v.volume;
    p.pitch = v.pitch;
    // A synthesised loop is shorter than a long music clip: it repeats until the game stops it.
    p.repeat = v.clip->samples.empty() && ClipSynth::kindFor(v.clip->name()) == ClipSynth::Music;
    p.loop = v.loop || p.repeat;
    p.paused = v.paused;
    std::lock_guard lock(mutex_);
    voices_[v.id] = std::move(p);
}

void SdlAudioOutput::voiceChanged(const Voice& v) {
    if (!device_) return;
    std::lock_guard lock(mutex_);
    auto it = voices_.find(v.id);
    if (it == voices_.end()) return;
    Playing& p = it->second;
    p.volume = v.volume;
    p.pitch = v.pitch;
    p.loop = v.loop || p.repeat;
    // Resuming picks up where the game says the clip is, so sound and game time agree.
    if (p.paused && !v.paused && !p.repeat) p.cursor = v.position * p.sourceRate;
    p.paused = v.paused;
}

void SdlAudioOutput::voiceStopped(uint64_t id) {
    if (!device_) return;
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.stopping = true;
}

int SdlAudioOutput::playingVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * 2);
    std::fill(out, out + frames * 2, 0.0f);
    static_cast<SdlAudioOutput*>(self)->mix(out, frames);
}

void SdlAudioOutput::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    const float fadeStep = 1.0f / (kFadeSeconds * static_cast<float>(rate_));
    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        // A paused voice has nothing to fade.
        if (p.stopping && p.paused) {
            it = voices_.erase(it);
            continue;
        }
        const std::vector<float>& s = *p.samples;
        const size_t length = s.size() / static_cast<size_t>(p.channels);
        const double step = static_cast<double>(p.sourceRate) / rate_ * p.pitch;
        bool finished = false;
        for (int i = 0; i < frames && !p.paused; ++i) {
            if (p.stopping) {
                p.fade -= fadeStep;
                if (p.fade <= 0) {
                    finished = true;
                    break;
                }
            }
            if (p.cursor >= static_cast<double>(length)) {
                if (!p.loop) {
                    finished = true;
                    break;
                }
                p.cursor = std::fmod(p.cursor, static_cast<double>(length));
            }
            const size_t at = static_cast<size_t>(p.cursor);
            const size_t next = at + 1 < length ? at + 1 : (p.loop ? 0 : at);
            const float f = static_cast<float>(p.cursor - static_cast<double>(at));
            const float g = p.volume * p.fade;
            for (int ch = 0; ch < 2; ++ch) {
                const size_t c = static_cast<size_t>(std::min(ch, p.channels - 1));
                const float a = s[at * static_cast<size_t>(p.channels) + c];
                const float b = s[next * static_cast<size_t>(p.channels) + c];
                out[i * 2 + ch] += (a + (b - a) * f) * g;
            }
            p.cursor += step;
        }
        it = finished ? voices_.erase(it) : std::next(it);
    }
    // A soft limit instead of hard clipping when many sounds pile up.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}

} // namespace sky::app
