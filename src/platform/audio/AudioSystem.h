#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneSystem.h"
#include "platform/audio/AudioOutput.h"

namespace sky {

class SoundSource;

// The scene's sound sources. After the late updates of each frame it tells the output (if any) what
// changed; without an output nothing is played and every source keeps its exact state.
class AudioSystem final : public SceneSystem {
public:
    static void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
    static AudioOutput* output() { return output_.get(); }
    static float masterVolume() { return masterVolume_; }
    static void setMasterVolume(float v);
    static uint64_t newVoiceId() { return ++lastVoiceId_; }

    // Active, enabled sources of the scene, in creation order.
    static std::vector<SoundSource*> activeSources(const Scene& scene);
    static void muteAll(const Scene& scene, bool mute);

    void add(SoundSource& s);
    void remove(SoundSource& s);

    void afterLateUpdate(Scene&, float) override;
    void sceneEnding(Scene&) override;

private:
    std::vector<Ref<SoundSource>> sources_;
    std::map<uint64_t, Voice> sent_;

    static inline std::shared_ptr<AudioOutput> output_;
    static inline float masterVolume_ = 1;
    static inline uint64_t lastVoiceId_ = 0;
};

} // namespace sky
