/*
 * Tells the output device about sounds by comparing, after each late update, the voices of the
 * registered sources with those of the previous report. Differences by voice id become started,
 * changed and stopped calls, so sent_ has to match what the device was last told.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/audio/SoundSource.h"

namespace sky {

void AudioSystem::setMasterVolume(float v) {
    // NaN and infinities leave the previous volume in place; clamp alone would let NaN through.
    if (std::isfinite(v)) masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

std::vector<SoundSource*> AudioSystem::activeSources(const Scene& scene) { return scene.findObjectsOfType<SoundSource>(); }

void AudioSystem::muteAll(const Scene& scene, bool mute) {
    for (SoundSource* s : activeSources(scene)) s->mute = mute;
}

void AudioSystem::add(SoundSource& s) {
    for (auto& r : sources_)
        if (r.get() == &s) return;
    sources_.emplace_back(&s);
}

void AudioSystem::remove(SoundSource& s) {
    std::erase_if(sources_, [&](const Ref<SoundSource>& r) { return !r || r.get() == &s; });
}

void AudioSystem::afterLateUpdate(Scene&, float) {
    // Dead references must go first, as the loop below uses each one without a check.
    std::erase_if(sources_, [](const Ref<SoundSource>& r) { return !r; });
    AudioOutput* out = output();
    if (!out) {
        // Forgetting the old report makes an output that appears later receive every current voice
        // as started.
        sent_.clear();
        return;
    }
    std::map<uint64_t, Voice> now;
    for (auto& r : sources_)
        for (Voice& v : r->voices()) now.emplace(v.id, std::move(v));
    for (auto& [id, v] : sent_)
        if (!now.count(id)) out->voiceStopped(id);
    // Position is not compared, because it moves on during playback and would report a change
    // every frame.
    for (auto& [id, v] : now) {
        auto it = sent_.find(id);
        if (it == sent_.end()) out->voiceStarted(v);
        else if (it->second.volume != v.volume || it->second.paused != v.paused || it->second.pitch != v.pitch)
            out->voiceChanged(v);
    }
    sent_ = std::move(now);
}

void AudioSystem::sceneEnding(Scene&) {
    if (AudioOutput* out = output())
        for (auto& [id, v] : sent_) out->voiceStopped(id);
    sent_.clear();
    sources_.clear();
}

} // namespace sky
