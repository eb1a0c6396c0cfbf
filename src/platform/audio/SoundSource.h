#pragma once
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/audio/AudioOutput.h"

namespace sky {

class SoundClip;

// Plays clips at the entity. Playing follows the clip's length in scaled game time (so a paused
// game pauses its sounds), or in real time when `ignoreTimeScale` is set. Muting silences a source
// without stopping it: a muted source still reports playing. Switching the source off stops it.
class SoundSource final : public Behaviour {
    SKY_COMPONENT(SoundSource, Behaviour)
public:
    std::shared_ptr<const SoundClip> clip;
    bool loop = false;
    bool mute = false;
    // Starts playing each time the source becomes active and enabled.
    bool playOnStart = false;
    bool ignoreTimeScale = false;

    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);

    // Restarts the clip from the beginning.
    void play();
    void stop();
    void pause();
    void unpause();
    // Plays a clip once over whatever plays; stop() ends these too.
    void playOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale = 1);

    // The main clip or any one-shot is still sounding (muted or not).
    bool isPlaying() const;
    bool isPaused() const { return *state_ == State::Paused; }
    // Seconds into the main clip.
    float time() const;
    int oneShotsPlaying() const;
    // What an output should be playing now.
    std::vector<Voice> voices() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        uint64_t id;
        std::shared_ptr<const SoundClip> clip;
        float volumeScale;
        double startedAt;
    };
    double now() const;
    double elapsedSince(double t) const { return (now() - t) * pitch_; }
    bool mainSounding() const;
    bool usable(const char* what) const;
    float effectiveVolume(float scale) const;
    void dropFinishedOneShots();

    float volume_ = 1;
    float pitch_ = 1;
    // A copy starts silent.
    Fresh<State> state_{State::Stopped};
    Fresh<uint64_t> voiceId_;
    Fresh<double> startedAt_;   // clock reading at which position 0 would have been
    Fresh<double> pausedAt_;    // position when paused
    Fresh<std::vector<OneShot>> oneShots_;
};

} // namespace sky
