/*
 * Plays by arithmetic on the clock: starting a clip records a voice id and a clock reading, and
 * position and end are worked out from that reading whenever someone asks. Nothing marks the end
 * of a clip, so the main state stays Playing after the clip has run out. voices() turns this state
 * into the list for an output. Enabling registers the source with the scene's audio system, and
 * disabling stops it before removing it.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"

namespace sky {

SKY_METHODS(SoundSource) {
    m.add("Play", &SoundSource::play);
    m.add("Stop", &SoundSource::stop);
    m.add("Pause", &SoundSource::pause);
    m.add("UnPause", &SoundSource::unpause);
}

void SoundSource::setVolume(float v) { volume_ = std::isfinite(v) ? math::clamp01(v) : volume_; }

void SoundSource::setPitch(float p) {
    // unpause() divides by the pitch, so zero must not be stored.
    if (!std::isfinite(p) || p <= 0) {
        log::warn("sound source: pitch must be positive; kept at " + std::to_string(pitch_));
        return;
    }
    pitch_ = p;
}

double SoundSource::now() const { return ignoreTimeScale ? clock().unscaledTime() : clock().time(); }

bool SoundSource::usable(const char* what) const {
    if (isActiveAndEnabled()) return true;
    log::warn(std::string("sound source ") + (attached() ? entity().path() : std::string("(detached)")) +
              " is switched off; cannot " + what);
    return false;
}

void SoundSource::play() {
    if (!usable("play")) return;
    if (!clip) {
        log::warn("sound source " + entity().path() + " has no clip to play");
        return;
    }
    *state_ = State::Playing;
    *voiceId_ = AudioSystem::newVoiceId();
    *startedAt_ = now();
}

void SoundSource::stop() {
    *state_ = State::Stopped;
    oneShots_->clear();
}

void SoundSource::pause() {
    // A second pause must not measure again from the old start, or the stored position would run
    // on.
    if (*state_ != State::Playing) return;
    *pausedAt_ = elapsedSince(*startedAt_);
    *state_ = State::Paused;
}

// Moves the start back so that the position carries on: paused at 3 with pitch 2, resuming at
// clock 10 sets the start to 8.5, and (10 - 8.5) * 2 gives 3 again.
void SoundSource::unpause() {
    if (*state_ != State::Paused) return;
    *startedAt_ = now() - *pausedAt_ / pitch_;
    *state_ = State::Playing;
}

void SoundSource::playOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale) {
    if (!usable("play a one-shot")) return;
    if (!oneShot) {
        log::warn("sound source " + entity().path() + ": one-shot without a clip");
        return;
    }
    // The readers merely skip finished one-shots, so without this the list would grow with each
    // call until stop().
    dropFinishedOneShots();
    oneShots_->push_back({AudioSystem::newVoiceId(), std::move(oneShot), volumeScale, now()});
}

bool SoundSource::mainSounding() const {
    // A paused clip counts, so that voices() still lists it with its paused flag; isPlaying()
    // rules it out by testing the state itself.
    if (*state_ == State::Paused) return true;
    if (*state_ != State::Playing || !clip) return false;
    return loop || elapsedSince(*startedAt_) < clip->length();
}

bool SoundSource::isPlaying() const {
    if (*state_ == State::Playing && mainSounding()) return true;
    return oneShotsPlaying() > 0;
}

float SoundSource::time() const {
    if (!clip || *state_ == State::Stopped) return 0;
    const double pos = *state_ == State::Paused ? *pausedAt_ : elapsedSince(*startedAt_);
    const double len = clip->length();
    // A zero length would make fmod return NaN.
    if (len <= 0) return 0;
    // At position 5 in a clip of length 2, a looping source reports 1 and any other stays at 2.
    return static_cast<float>(loop ? std::fmod(pos, len) : std::min(pos, len));
}

int SoundSource::oneShotsPlaying() const {
    return static_cast<int>(std::count_if(oneShots_->begin(), oneShots_->end(), [&](const OneShot& s) {
        return elapsedSince(s.startedAt) < s.clip->length();
    }));
}

void SoundSource::dropFinishedOneShots() {
    std::erase_if(*oneShots_, [&](const OneShot& s) { return elapsedSince(s.startedAt) >= s.clip->length(); });
}

float SoundSource::effectiveVolume(float scale) const {
    return mute ? 0.0f : math::clamp01(volume_ * scale * AudioSystem::masterVolume());
}

std::vector<Voice> SoundSource::voices() const {
    std::vector<Voice> out;
    if (mainSounding())
        out.push_back({*voiceId_, clip, effectiveVolume(1), pitch_, loop, *state_ == State::Paused, time()});
    for (auto& s : *oneShots_) {
        const double pos = elapsedSince(s.startedAt);
        if (pos < s.clip->length()) out.push_back({s.id, s.clip, effectiveVolume(s.volumeScale), pitch_, false, false, pos});
    }
    return out;
}

void SoundSource::onEnable() {
    scene().system<AudioSystem>().add(*this);
    if (playOnStart) play();
}

void SoundSource::onDisable() {
    stop();
    scene().system<AudioSystem>().remove(*this);
}

void SoundSource::onDestroy() {
    if (auto* s = scene().findSystem<AudioSystem>()) s->remove(*this);
}

} // namespace sky
