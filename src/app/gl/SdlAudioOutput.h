#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/gl/ClipSynth.h"
#include "platform/audio/AudioOutput.h"

namespace sky::app {

// Plays the audio system's voices through an SDL audio device: a small float mixer running on
// SDL's audio thread. Clips that carry samples play those; the others play the synthesised sound
// their name asks for. Stopping fades a voice out over a few milliseconds so nothing clicks.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() override;

    // Opens the default device; false (logged) when there is none, and the game runs silent.
    bool open();
    bool isOpen() const { return device_ != 0; }

    void voiceStarted(const Voice& v) override;
    void voiceChanged(const Voice& v) override;
    void voiceStopped(uint64_t id) override;

    int playingVoices() const;

private:
    struct Playing {
        ClipSynth::Samples samples;
        int sourceRate = ClipSynth::kRate;
        int channels = 1;
        double cursor = 0;   // in source frames
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
        bool repeat = false;   // synthesised music, looping inside its clip
        float fade = 1;      // drops to 0 once stopped
        bool stopping = false;
    };
    static void callback(void* self, uint8_t* stream, int bytes);
    void mix(float* out, int frames);
    ClipSynth::Samples samplesFor(const std::shared_ptr<const SoundClip>& clip, int& rate, int& channels);

    uint32_t device_ = 0;
    int rate_ = 44100;
    ClipSynth synth_;
    std::map<const SoundClip*, std::pair<std::weak_ptr<const SoundClip>, ClipSynth::Samples>> own_;
    mutable std::mutex mutex_;
    std::map<uint64_t, Playing> voices_;
};

} // namespace sky::app
