/*
 * Renders the sound effects and the music loop sample by sample from sines, noise and decaying
 * envelopes. A generator fills a silent buffer of its own length in one pass, and its running
 * phase or filter value is local to the call. make() picks the generator for a kind, and
 * synthesiseAll() stores one result per kind in the bank. kindFor() only turns a clip's name into
 * a kind.
 */
#include "app/gl/ClipSynth.h"
#include "app/gl/NameWords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>

namespace sky::app {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(ClipSynth::kRate);

// A small deterministic noise source.
struct Noise {
    // The seed must not be zero, because the shifts and xors would then give zero for good. A
    // generator makes its own Noise, so a sound comes out the same on each run.
    uint32_t state = 0x9e3779b9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::vector<float> buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }
// Rises in a straight line to 1 over `attack` seconds, then falls to 1/e of its value with each
// further `decay` seconds: env(0.009, 0.001, 0.008) is about 0.37.
float env(float t, float attack, float decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

std::vector<float> click() {
    auto b = buffer(0.06f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] = std::sin(kTau * 1800 * t) * env(t, 0.001f, 0.008f) * 0.5f + std::sin(kTau * 900 * t) * env(t, 0.001f, 0.015f) * 0.3f;
    }
    return b;
}

std::vector<float> typing() {
    auto b = buffer(0.035f);
    Noise n;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] = (n.next() * 0.5f + std::sin(kTau * 3200 * t) * 0.5f) * env(t, 0.0005f, 0.006f) * 0.35f;
    }
    return b;
}

std::vector<float> webShot() {
    // "Thwip": a fast falling chirp over filtered noise.
    auto b = buffer(0.28f);
    Noise n;
    float lp = 0, phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = 2400 * std::exp(-t * 14) + 300;
        // The pitch falls from 2700 Hz towards 300, so the phase is summed step by step; sin(kTau
        // * f * t) with a changing f would sound at another pitch.
        phase += kTau * f / kRate;
        // A one-pole low-pass: lp moves a quarter of the way to each new noise value, and a
        // smaller factor gives a duller noise.
        lp += (n.next() - lp) * 0.25f;
        b[i] = (std::sin(phase) * 0.45f + lp * 0.6f) * env(t, 0.003f, 0.06f);
    }
    return b;
}

std::vector<float> punch() {
    auto b = buffer(0.25f);
    Noise n;
    float lp = 0, phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTau * (140 * std::exp(-t * 18) + 55) / kRate;
        lp += (n.next() - lp) * 0.12f;
        // The noise dies away in about a third of the tone's time, leaving a low thump. tanh bends
        // the sum into -1..1 before scaling, so loud peaks do not clip.
        b[i] = std::tanh((std::sin(phase) * env(t, 0.002f, 0.07f) * 1.4f + lp * env(t, 0.001f, 0.025f) * 1.2f)) * 0.8f;
    }
    return b;
}

std::vector<float> hit() {
    auto b = buffer(0.35f);
    Noise n;
    float lp = 0, phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTau * (320 * std::exp(-t * 9) + 90) / kRate;
        lp += (n.next() - lp) * 0.35f;
        b[i] = std::tanh(std::sin(phase) * env(t, 0.002f, 0.1f) + lp * env(t, 0.001f, 0.04f) * 0.8f) * 0.7f;
    }
    return b;
}

std::vector<float> whoosh() {
    auto b = buffer(0.5f);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The filter's factor opens from 0.02 to 0.22 at the middle and closes again, while the
        // same half sine sets the volume. Both count on the buffer's 0.5 s to start and end in
        // silence.
        const float cutoff = 0.02f + 0.2f * std::sin(std::numbers::pi_v<float> * t / 0.5f);
        lp += (n.next() - lp) * cutoff;
        b[i] = lp * std::sin(std::numbers::pi_v<float> * t / 0.5f) * 1.2f;
    }
    return b;
}

std::vector<float> gunshot() {
    auto b = buffer(0.4f);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        lp += (n.next() - lp) * (0.5f * std::exp(-t * 20) + 0.05f);
        b[i] = std::tanh(lp * env(t, 0.0005f, 0.06f) * 3) * 0.7f;
    }
    return b;
}

std::vector<float> blast() {
    auto b = buffer(1.2f);
    Noise n;
    float lp = 0, phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        lp += (n.next() - lp) * 0.04f;
        phase += kTau * (60 * std::exp(-t * 3) + 30) / kRate;
        b[i] = std::tanh((lp * 3 + std::sin(phase)) * env(t, 0.005f, 0.35f)) * 0.8f;
    }
    return b;
}

std::vector<float> chime() {
    auto b = buffer(0.6f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The second note waits 80 ms. Without the test env() would get a negative time and return
        // t / attack, as far down as -40, instead of silence.
        const float second = t > 0.08f ? std::sin(kTau * 1568 * t) * env(t - 0.08f, 0.002f, 0.2f) : 0.0f;
        b[i] = (std::sin(kTau * 1046.5f * t) * env(t, 0.002f, 0.15f) + second) * 0.3f;
    }
    return b;
}

std::vector<float> blip() {
    auto b = buffer(0.12f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] = std::sin(kTau * 660 * t) * env(t, 0.003f, 0.03f) * 0.35f;
    }
    return b;
}

// An 8-bar loop at 112 beats a minute: bass, a pad of the chord, kick and hi-hat.
std::vector<float> music() {
    constexpr float bpm = 112, beat = 60 / bpm;
    constexpr int bars = 8;
    auto b = buffer(beat * 4 * bars);
    // Rendered a little past the loop so that the start can fade in from the natural continuation.
    const size_t loop = b.size();
    const size_t fade = static_cast<size_t>(0.01f * kRate);
    b.resize(loop + fade);
    // Root notes (Hz) of Am, F, C, G, twice.
    constexpr float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};
    Noise n;
    // Phases are counted in turns, as doubles wrapped below 1, to stay precise over some 756000
    // samples. A chord note has two: its own and one for a quieter overtone.
    double padPhase[6] = {};
    double bassPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // At t = 5 s this is 5 / 2.143, cut to 2: the C chord. Past the loop's end bar 8 wraps to
        // 0, so the extra samples carry on with the chord the loop starts on.
        const int bar = static_cast<int>(t / (beat * 4)) % 4;
        const float root = roots[bar];
        const float inBeat = std::fmod(t, beat);
        const float inEighth = std::fmod(t, beat / 2);
        const bool minor = bar == 0;
        const float third = root * (minor ? 1.189f : 1.26f), fifth = root * 1.498f;
        // Oscillators keep their phase across chord changes, so a new bar does not click.
        float pad = 0;
        const float notes[3] = {root * 2, third * 2, fifth * 2};
        for (size_t k = 0; k < 3; ++k) {
            padPhase[2 * k] = std::fmod(padPhase[2 * k] + notes[k] / kRate, 1.0);
            padPhase[2 * k + 1] = std::fmod(padPhase[2 * k + 1] + notes[k] * 2.003 / kRate, 1.0);
            pad += static_cast<float>(std::sin(kTau * padPhase[2 * k]) + 0.3 * std::sin(kTau * padPhase[2 * k + 1]));
        }
        pad *= 0.045f;
        bassPhase = std::fmod(bassPhase + root / kRate, 1.0);
        // A 5 ms attack and a tail that reaches silence by the next note: a note that starts at full
        // strength, or is cut off loud, clicks.
        const float bassEnv = std::min(1.0f, inEighth / 0.005f) * std::exp(-inEighth * 6) * (1 - inEighth / (beat / 2));
        const float bass = std::tanh(static_cast<float>(std::sin(kTau * bassPhase)) * 2.5f) * 0.22f * bassEnv;
        const float kick = std::sin(kTau * (50 + 120 * std::exp(-inBeat * 30)) * inBeat) * std::exp(-inBeat * 12) * 0.5f;
        // The shift by a quarter beat puts the hat between the bass notes: first at 0.134 s, then
        // every 0.268 s.
        const float hat = n.next() * std::exp(-std::fmod(t + beat / 4, beat / 2) * 60) * 0.06f;
        b[i] = std::tanh(pad + bass + kick + hat) * 0.7f;
    }
    // The start fades in from what follows the loop's end, so playing it again does not click.
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the sample is wholly b[loop], the one that follows b[loop - 1]; the weight then
        // moves to the loop's own start. This must run before the tail is cut off.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        b[i] = b[loop + i] * (1 - w) + b[i] * w;
    }
    b.resize(loop);
    return b;
}

} // namespace

std::vector<float> ClipSynth::make(Kind k) {
    switch (k) {
    case Click: return click();
    case Typing: return typing();
    case WebShot: return webShot();
    case Punch: return punch();
    case Hit: return hit();
    case Music: return music();
    case Whoosh: return whoosh();
    case Gunshot: return gunshot();
    case Blast: return blast();
    case Chime: return chime();
    case Blip:
    case Count: break;
    }
    return blip();
}

void ClipSynth::synthesiseAll() {
    // The kinds run from 0 without gaps, as they index the bank. A second call swaps the pointers,
    // and a holder of older samples keeps its buffer.
    for (int k = 0; k < Count; ++k) bank_[static_cast<size_t>(k)] = std::make_shared<const std::vector<float>>(make(static_cast<Kind>(k)));
}

// The first matching row wins, so their order decides for names with several words: "web_shot" is
// WebShot, though "shot" is also listed for Gunshot. A name with none of the words becomes Blip.
ClipSynth::Kind ClipSynth::kindFor(std::string_view clipName) {
    const std::string s = lower(clipName);
    if (has(s, {"music", "loop", "theme", "bgm", "soundtrack", "song"})) return Music;
    if (has(s, {"type", "typing", "tick", "letter", "key"})) return Typing;
    if (has(s, {"click", "button", "tap", "select"})) return Click;
    if (has(s, {"web", "thwip", "string"})) return WebShot;
    if (has(s, {"punch", "kick", "smack", "impact", "melee"})) return Punch;
    if (has(s, {"hit", "hurt", "damage", "pain", "grunt"})) return Hit;
    if (has(s, {"swing", "whoosh", "zip", "swoosh", "dash"})) return Whoosh;
    if (has(s, {"gun", "shot", "shoot", "fire", "laser"})) return Gunshot;
    if (has(s, {"blast", "explo", "boom", "rage", "lightning"})) return Blast;
    if (has(s, {"coin", "cash", "reward", "win", "complete", "success", "unlock"})) return Chime;
    return Blip;
}

} // namespace sky::app
