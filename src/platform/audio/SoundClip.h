#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sky {

// A sound by name and length. Samples are optional: headless runs and tests only need the length;
// an output that plays sound loads or synthesises the data it needs.
class SoundClip {
public:
    SoundClip(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

    int sampleRate = 44100;
    int channels = 1;
    // Interleaved samples in -1..1; empty when the clip carries no data.
    std::vector<float> samples;

    // A shared clip, as sources hold them; a negative or non-finite length is logged and made 0.
    static std::shared_ptr<const SoundClip> make(std::string name, float lengthSeconds);

private:
    std::string name_;
    float length_;
};

} // namespace sky
