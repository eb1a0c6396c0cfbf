// Sound sources keep exact playing state without any output; an output hears about voices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "support/TestScene.h"

namespace sky {
namespace {

// Turns each callback into a line of text, so a test can compare the whole history in one go.
// std::to_string prints six decimals, which is why volume 1 reads 1.000000. A stop carries just a
// voice number and so is logged without a name.
class RecordingOutput final : public AudioOutput {
public:
    std::vector<std::string> events;
    void voiceStarted(const Voice& v) override { events.push_back("start " + v.clip->name() + " " + std::to_string(v.volume)); }
    void voiceChanged(const Voice& v) override { events.push_back("change " + v.clip->name() + " " + std::to_string(v.volume)); }
    void voiceStopped(uint64_t) override { events.push_back("stop"); }
};

class AudioSourceTest : public ::testing::Test {
protected:
    // Loads a scene with one source holding a 1 s clip, the length behind the timings below.
    // playOnStart is set during setup, before the source starts. The reference belongs to the
    // loaded scene.
    SoundSource& loadWithSource(bool playOnStart = false) {
        SoundSource* source = nullptr;
        skytest::loadScene([&](Scene& s) {
            source = &s.createEntity("Music").addComponent<SoundSource>();
            source->clip = SoundClip::make("theme", 1.0f);
            source->playOnStart = playOnStart;
        });
        return *source;
    }
    // The output is shared by the whole process, so it is taken out after each test, failed ones
    // included, and cannot record a later test's sounds.
    void TearDown() override { AudioSystem::setOutput(nullptr); }
};

TEST_F(AudioSourceTest, MutedSourceStillReportsPlaying) {
    SoundSource& s = loadWithSource(true);
    EXPECT_TRUE(s.isPlaying()) << "play on start";
    s.mute = true;
    skytest::runSeconds(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 0.02f);
    // 0.5 s and 0.6 s make 1.1 s, just past the end of the clip.
    skytest::runSeconds(0.6);
    EXPECT_FALSE(s.isPlaying()) << "the clip has ended, muted or not";
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthInScaledTime) {
    SoundSource& s = loadWithSource();
    // The source's own clip is never started, so isPlaying counts one-shots as well.
    s.playOneShot(SoundClip::make("punch", 0.3f));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    skytest::runSeconds(0.25);
    EXPECT_TRUE(s.isPlaying());
    clock().setTimeScale(0);
    // Far longer than the 0.05 s the punch has left, so it would end here if the pause did not
    // hold it. The 0.1 s after it then ends it.
    skytest::runSeconds(1.0);
    EXPECT_TRUE(s.isPlaying()) << "a paused game holds its sounds";
    clock().setTimeScale(1);
    skytest::runSeconds(0.1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, SourceIgnoringTimeScaleRunsOnRealTime) {
    SoundSource& s = loadWithSource();
    s.ignoreTimeScale = true;
    // Scaled time stands still, so the clip can end only if the source follows real time.
    clock().setTimeScale(0);
    s.play();
    skytest::runSeconds(1.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndLoopingNeverEnds) {
    SoundSource& s = loadWithSource();
    s.play();
    skytest::runSeconds(0.4);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Twice the clip's length: a pause that let time run on would be past the end by now.
    skytest::runSeconds(2);
    s.unpause();
    EXPECT_NEAR(s.time(), 0.4f, 0.02f);
    skytest::runSeconds(0.5);
    EXPECT_TRUE(s.isPlaying());
    skytest::runSeconds(0.15);
    EXPECT_FALSE(s.isPlaying()) << "0.4 s before the pause and 0.65 s after it";

    s.loop = true;
    s.play();
    // Two full rounds of the 1 s clip and 0.25 s of the third, so time reports the position within
    // the current round.
    skytest::runSeconds(2.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 0.02f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SwitchingTheSourceOffStopsItAndPlayOnStartRestartsIt) {
    SoundSource& s = loadWithSource(true);
    s.entity().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Without the refusal, the restart seen below could come from this call instead of from
    // playOnStart.
    s.play();   // refused while switched off
    EXPECT_FALSE(s.isPlaying());
    s.entity().setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, MuteAllReachesEveryActiveSource) {
    std::vector<SoundSource*> made;
    skytest::loadScene([&](Scene& s) {
        for (const char* name : {"A", "B", "C"}) made.push_back(&s.createEntity(name).addComponent<SoundSource>());
        made[2]->entity().setActive(false);
    });
    Scene& scene = *engine().scene();
    // The comparison fixes the order too: sources come in the order their entities were created.
    EXPECT_EQ(AudioSystem::activeSources(scene), (std::vector<SoundSource*>{made[0], made[1]}));
    AudioSystem::muteAll(scene, true);
    EXPECT_TRUE(made[0]->mute && made[1]->mute);
    EXPECT_FALSE(made[2]->mute) << "switched-off sources are not enumerated";
}

TEST_F(AudioSourceTest, OutputHearsStartsChangesAndStops) {
    auto out = std::make_shared<RecordingOutput>();
    AudioSystem::setOutput(out);
    SoundSource& s = loadWithSource();
    s.play();
    // A frame between play and mute lets the output hear the start at full volume, with the mute
    // following as a change of its own.
    skytest::runFrames(1);
    s.mute = true;
    skytest::runFrames(1);
    skytest::runSeconds(1.1);
    // The exact list also shows what is not sent: muting is a change to volume 0 and not a stop,
    // and a voice that stays the same causes no further events.
    EXPECT_EQ(out->events, (std::vector<std::string>{"start theme 1.000000", "change theme 0.000000", "stop"}));
}

} // namespace
} // namespace sky
