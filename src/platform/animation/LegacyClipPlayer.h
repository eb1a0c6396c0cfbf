#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"

namespace sky {

// Plays simple named clips once, outside any state machine (a UI pulse such as "RagaeScale").
// A clip plays for its length in scaled time; playing another clip replaces it.
class LegacyClipPlayer final : public Behaviour {
    SKY_COMPONENT(LegacyClipPlayer, Behaviour)
public:
    struct Clip {
        std::string name;
        float length = 1;   // seconds
    };

    // Plays the default clip when the player starts.
    bool playOnStart = false;

    // A clip of the same name is replaced.
    void addClip(std::string name, float length);
    bool hasClip(std::string_view name) const;
    const std::vector<Clip>& clips() const { return clips_; }
    // The first clip added, played by play() without a name and by playOnStart.
    std::string_view defaultClip() const;

    // From its start. False (with a message) for an unknown clip or an inactive player.
    bool play(std::string_view name);
    bool play();
    void stop();
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The clip playing (or last played), and the seconds into it.
    std::string_view currentClip() const { return *current_ < 0 ? std::string_view() : clips_[static_cast<size_t>(*current_)].name; }
    float time() const;

    void start() override;
    void onDisable() override { stop(); }

private:
    int clipIndex(std::string_view name) const;

    std::vector<Clip> clips_;
    // A copy plays nothing yet.
    Fresh<int> current_{-1};
    Fresh<double> startedAt_;
    Fresh<bool> playing_;
};

} // namespace sky
