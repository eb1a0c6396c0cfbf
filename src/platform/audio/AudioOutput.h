#pragma once
#include <cstdint>
#include <memory>

namespace sky {

class SoundClip;

// One playing sound as an output device sees it.
struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const SoundClip> clip;
    // Volume after mute, the source's volume and the master volume; 0 for a muted source.
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    // Seconds into the clip when the state was taken.
    double position = 0;
};

// Where sound goes. The audio system tells it, once per frame, which voices started, changed
// (volume, pause) or stopped; headless runs have none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void voiceStarted(const Voice& v) = 0;
    virtual void voiceChanged(const Voice& v) = 0;
    virtual void voiceStopped(uint64_t id) = 0;
};

} // namespace sky
