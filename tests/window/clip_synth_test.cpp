// The synthesised sounds: which one a clip name gets, and that each is audible, of its length, and
// that the music loop joins without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/gl/ClipSynth.h"

namespace sky::app {
namespace {

using Kind = ClipSynth::Kind;

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

float seconds(const std::vector<float>& s) { return static_cast<float>(s.size()) / ClipSynth::kRate; }

TEST(ClipChoice, TheClipNameChoosesTheSound) {
    struct Case {
        const char* clip;
        Kind kind;
    };
    const Case cases[] = {
        // The content's clips.
        {"GamePlayMusic", Kind::Music}, {"ButtonClick", Kind::Click}, {"Typing", Kind::Typing},
        // Every documented word, case aside.
        {"MenuLoop", Kind::Music}, {"Theme", Kind::Music}, {"BGM_1", Kind::Music}, {"LetterTick", Kind::Typing},
        {"KeyPress", Kind::Typing}, {"Tap", Kind::Click}, {"SelectItem", Kind::Click}, {"WebShot", Kind::WebShot},
        {"Thwip", Kind::WebShot}, {"Punch1", Kind::Punch}, {"KickImpact", Kind::Punch}, {"Melee", Kind::Punch},
        {"Hit", Kind::Hit}, {"Hurt", Kind::Hit}, {"DamageTaken", Kind::Hit}, {"Swing", Kind::Whoosh},
        {"Whoosh", Kind::Whoosh}, {"ZipLine", Kind::Whoosh}, {"Dash", Kind::Whoosh}, {"GunFire", Kind::Gunshot},
        {"Laser", Kind::Gunshot}, {"Explosion", Kind::Blast}, {"RageBlast", Kind::Blast}, {"Lightning", Kind::Blast},
        {"Coin", Kind::Chime}, {"CashReward", Kind::Chime}, {"LevelComplete", Kind::Chime}, {"Unlock", Kind::Chime},
        // "shot" in a web shot is the web's; a punch that hits is a punch.
        {"web_shoot", Kind::WebShot}, {"PunchHit", Kind::Punch},
        // Anything else, and nothing.
        {"Footstep", Kind::Blip}, {"", Kind::Blip},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipSynth::kindFor(c.clip), c.kind) << '"' << c.clip << '"';
}

TEST(ClipSynthesis, EveryKindIsAudibleBoundedAndOfItsLength) {
    struct Case {
        Kind kind;
        float seconds;
    };
    // The music is 8 bars of 4 beats at 112 beats a minute.
    const Case cases[] = {
        {Kind::Click, 0.06f}, {Kind::Typing, 0.035f}, {Kind::WebShot, 0.28f}, {Kind::Punch, 0.25f},
        {Kind::Hit, 0.35f},   {Kind::Music, 8 * 4 * 60.0f / 112}, {Kind::Whoosh, 0.5f}, {Kind::Gunshot, 0.4f},
        {Kind::Blast, 1.2f},  {Kind::Chime, 0.6f}, {Kind::Blip, 0.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const std::vector<float> s = ClipSynth::make(c.kind);
        EXPECT_NEAR(seconds(s), c.seconds, 2.0f / ClipSynth::kRate);
        EXPECT_GT(peak(s), 0.1f) << "audible";
        EXPECT_LE(peak(s), 1.0f) << "no clipping";
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    }
}

TEST(ClipSynthesis, OneShotSoundsDieAwayBeforeTheirEnd) {
    for (Kind k : {Kind::Click, Kind::Typing, Kind::WebShot, Kind::Punch, Kind::Hit, Kind::Whoosh, Kind::Gunshot,
                   Kind::Blast, Kind::Chime, Kind::Blip}) {
        const std::vector<float> s = ClipSynth::make(k);
        const std::vector<float> tail(s.end() - static_cast<long>(s.size() / 20), s.end());
        EXPECT_LT(peak(tail), 0.1f * peak(s)) << "kind " << static_cast<int>(k) << " would stop with a click";
    }
}

TEST(ClipSynthesis, TheMusicLoopJoinsWithoutAClick) {
    const std::vector<float> m = ClipSynth::make(Kind::Music);
    ASSERT_GT(m.size(), 2u);
    // Playing on from the last sample into the first must be no bigger a step than the music's
    // own steps around the loop point; a jump shows as a click each time the loop repeats.
    float ownStep = 0;
    for (size_t i = 1; i < 441; ++i) ownStep = std::max({ownStep, std::abs(m[i] - m[i - 1]), std::abs(m[m.size() - i] - m[m.size() - i - 1])});
    const float joinStep = std::abs(m.front() - m.back());
    EXPECT_LE(joinStep, std::max(ownStep * 1.5f, 0.02f)) << "first " << m.front() << ", last " << m.back();
}

TEST(ClipSynthesis, TheBankIsEmptyUntilSynthesisedThenHoldsEveryKind) {
    ClipSynth synth;
    EXPECT_EQ(synth.samples(Kind::Click), nullptr);
    synth.synthesiseAll();
    for (int k = 0; k < ClipSynth::Count; ++k) {
        const auto s = synth.samples(static_cast<Kind>(k));
        ASSERT_NE(s, nullptr) << k;
        EXPECT_EQ(*s, ClipSynth::make(static_cast<Kind>(k))) << "synthesis is deterministic";
    }
}

} // namespace
} // namespace sky::app
