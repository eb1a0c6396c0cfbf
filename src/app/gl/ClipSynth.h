#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace sky::app {

// The game's sounds, synthesised once at start-up (the content names its clips but ships no audio
// files): each clip name maps by the words it contains to one of these kinds.
class ClipSynth {
public:
    enum Kind : int { Click = 0, Typing, WebShot, Punch, Hit, Music, Whoosh, Gunshot, Blast, Chime, Blip, Count };
    static constexpr int kRate = 44100;

    using Samples = std::shared_ptr<const std::vector<float>>;

    // Builds every kind (about a quarter of a second of work, mostly the music loop).
    void synthesiseAll();
    static Kind kindFor(std::string_view clipName);
    // Mono samples at kRate; empty before synthesiseAll().
    Samples samples(Kind k) const { return bank_[static_cast<size_t>(k)]; }

    static std::vector<float> make(Kind k);

private:
    std::array<Samples, Count> bank_{};
};

} // namespace sky::app
