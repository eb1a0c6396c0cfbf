#include "content/ZombieSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

namespace content {

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kHarmonics = 24;

// Repeatable noise, so every run sounds the same.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// How loud a harmonic at `hz` comes through a throat: an "aw" with its two formants.
float throat(float hz) {
    const auto peak = [hz](float at, float width) { return std::exp(-((hz - at) / width) * ((hz - at) / width)); };
    return peak(520, 220) + 0.55f * peak(1050, 320) + 0.08f;
}

// A voiced sound: `pitch(t)` in Hz and `level(t)` in 0..1 over `seconds`, with a little breath.
// Each harmonic is a phasor turned by one step a sample; the steps and the throat's colour follow
// the pitch once a block, far finer than the ear follows a glide, so building the sounds costs
// a few milliseconds of the game's start instead of tens.
std::vector<float> voice(float seconds, const std::function<float(float)>& pitch, const std::function<float(float)>& level,
                         float breath) {
    constexpr int kBlock = 32;
    const int n = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    float re[kHarmonics], im[kHarmonics], stepRe[kHarmonics], stepIm[kHarmonics], gain[kHarmonics];
    std::fill(std::begin(re), std::end(re), 1.0f);
    std::fill(std::begin(im), std::end(im), 0.0f);
    Noise noise;
    float rough = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % kBlock == 0) {
            // The pitch at the block's middle, so that its phase keeps with the glide's.
            const float f0 = pitch(t + 0.5f * kBlock / kRate);
            for (int k = 0; k < kHarmonics; ++k) {
                const float f = f0 * static_cast<float>(k + 1);
                // Harmonics above the voice's reach keep still and silent until the pitch falls.
                const bool heard = f <= 4000;
                stepRe[k] = heard ? std::cos(kTwoPi * f / kRate) : 1.0f;
                stepIm[k] = heard ? std::sin(kTwoPi * f / kRate) : 0.0f;
                gain[k] = heard ? throat(f) / std::sqrt(static_cast<float>(k + 1)) : 0.0f;
                // Rounding would slowly grow or shrink the phasor.
                const float m = 1.0f / std::sqrt(re[k] * re[k] + im[k] * im[k]);
                re[k] *= m;
                im[k] *= m;
            }
        }
        // Four lanes of sums side by side, so the additions need not wait on each other.
        float sums[4] = {};
        for (int k = 0; k < kHarmonics; k += 4)
            for (int j = 0; j < 4; ++j) {
                const float r = re[k + j] * stepRe[k + j] - im[k + j] * stepIm[k + j];
                im[k + j] = re[k + j] * stepIm[k + j] + im[k + j] * stepRe[k + j];
                re[k + j] = r;
                sums[j] += im[k + j] * gain[k + j];
            }
        const float s = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        rough += (noise.next() - rough) * 0.2f;   // low-passed: a husk, not a hiss
        out[static_cast<size_t>(i)] = level(t) * (0.22f * s + breath * rough);
    }
    return out;
}

float envelope(float t, float attack, float hold, float release) {
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1;
    return std::max(0.0f, 1 - (t - attack - hold) / release);
}

// Peak at 0.7, so the voices sit under the music and the blows.
void normalise(std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (float& v : s) v *= 0.7f / peak;
}

std::shared_ptr<const sky::SoundClip> clip(const std::string& name, std::vector<float> samples) {
    normalise(samples);
    auto c = std::make_shared<sky::SoundClip>(name, static_cast<float>(samples.size()) / kRate);
    c->sampleRate = kRate;
    c->channels = 1;
    c->samples = std::move(samples);
    return c;
}

std::shared_ptr<const sky::SoundClip> makeGroan() {
    constexpr float kVoiced = 1.4f, kLength = 2.6f;
    auto s = voice(
        kVoiced, [](float t) { return 92 - 14 * t + 3 * std::sin(kTwoPi * 5.5f * t); },
        [](float t) { return envelope(t, 0.25f, 0.6f, 0.55f) * (0.8f + 0.2f * std::sin(kTwoPi * 3 * t)); }, 0.5f);
    s.resize(static_cast<size_t>(kLength * kRate), 0.0f);   // the quiet between groans of the loop
    return clip("ZombieGroan", std::move(s));
}

std::shared_ptr<const sky::SoundClip> makeBite() {
    constexpr float kLength = 0.32f;
    const int n = static_cast<int>(kLength * kRate);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise;
    float last = 0;
    // The teeth's snap, then the crunch of three smaller cracks.
    const float cracks[] = {0, 0.06f, 0.11f, 0.17f};
    const float loud[] = {1, 0.55f, 0.45f, 0.3f};
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float level = 0;
        for (int c = 0; c < 4; ++c)
            if (t >= cracks[c]) level += loud[c] * std::exp(-(t - cracks[c]) * (c == 0 ? 90.0f : 60.0f));
        const float white = noise.next();
        const float bright = white - last;   // high-passed: a crack, not a thud
        last = white;
        s[static_cast<size_t>(i)] = level * (0.7f * bright + 0.3f * white);
    }
    return clip("ZombieBite", std::move(s));
}

std::shared_ptr<const sky::SoundClip> makeDeath() {
    constexpr float kLength = 1.8f;
    auto s = voice(
        kLength, [](float t) { return 120 * std::exp(-0.5f * t) + 4 * std::sin(kTwoPi * 4 * t); },
        [](float t) {
            // The last breath rattles out.
            const float rattle = t > 0.9f ? 0.55f + 0.45f * std::sin(kTwoPi * 17 * t) : 1.0f;
            return envelope(t, 0.08f, 0.7f, 1.0f) * rattle;
        },
        0.7f);
    return clip("ZombieDeath", std::move(s));
}

} // namespace

std::shared_ptr<const sky::SoundClip> zombieGroan() {
    static const auto c = makeGroan();
    return c;
}

std::shared_ptr<const sky::SoundClip> zombieBite() {
    static const auto c = makeBite();
    return c;
}

std::shared_ptr<const sky::SoundClip> zombieDeath() {
    static const auto c = makeDeath();
    return c;
}

} // namespace content
