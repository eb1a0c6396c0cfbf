/*
 * Plays one named clip at a time by remembering its index and the clock time it began. Nothing is
 * advanced per frame: position and end are worked out from the clock when asked. Stopping clears
 * only the playing flag, so the last clip can still be named.
 */
#include "platform/animation/LegacyClipPlayer.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

SKY_METHODS(LegacyClipPlayer) {
    m.add("stop", &LegacyClipPlayer::stop);
}

void LegacyClipPlayer::addClip(std::string name, float length) {
    if (!(length > 0) || !std::isfinite(length)) {
        log::warn("clip \"" + name + "\" has length " + std::to_string(length) + "; using 1 second");
        length = 1;
    }
    // Changing the length in place keeps the clip's index, so current_ still points at the right
    // clip and the default clip stays the same. If that clip is playing, the new length counts at
    // once.
    if (int i = clipIndex(name); i >= 0) {
        clips_[static_cast<size_t>(i)].length = length;
        return;
    }
    clips_.push_back({std::move(name), length});
}

int LegacyClipPlayer::clipIndex(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool LegacyClipPlayer::hasClip(std::string_view name) const { return clipIndex(name) >= 0; }

std::string_view LegacyClipPlayer::defaultClip() const {
    return clips_.empty() ? std::string_view() : std::string_view(clips_.front().name);
}

bool LegacyClipPlayer::play(std::string_view name) {
    // Both refusals come before any field is written, so a failed call leaves the clip already
    // playing untouched.
    const int i = clipIndex(name);
    const std::string who = attached() ? entity().name : std::string("(detached)");
    if (i < 0) {
        log::warn("clip player of " + who + " has no clip \"" + std::string(name) + "\"");
        return false;
    }
    if (!isActiveAndEnabled()) {
        log::warn("clip player of " + who + " is inactive; \"" + std::string(name) + "\" not played");
        return false;
    }
    *current_ = i;
    *startedAt_ = clock().time();
    *playing_ = true;
    return true;
}

bool LegacyClipPlayer::play() {
    if (clips_.empty()) {
        log::warn("clip player of " + (attached() ? entity().name : std::string("(detached)")) + " has no clips");
        return false;
    }
    return play(clips_.front().name);
}

void LegacyClipPlayer::stop() { *playing_ = false; }

float LegacyClipPlayer::time() const {
    if (*current_ < 0) return 0;
    const double length = clips_[static_cast<size_t>(*current_)].length;
    // Capped at the clip's length: a 2 second clip asked about 5 seconds after its start gives 2.
    return static_cast<float>(std::min(length, clock().time() - *startedAt_));
}

// The small tolerance ends a clip whose elapsed time falls just short of its length through
// rounding: 0.9999995 of 1 second counts as finished.
bool LegacyClipPlayer::isPlaying() const {
    if (!*playing_ || *current_ < 0) return false;
    // Judged against the clock rather than stepped, so the answer does not depend on update order.
    return clock().time() - *startedAt_ < clips_[static_cast<size_t>(*current_)].length - 1e-6;
}

bool LegacyClipPlayer::isPlaying(std::string_view name) const {
    return isPlaying() && clips_[static_cast<size_t>(*current_)].name == name;
}

void LegacyClipPlayer::start() {
    // Checking for clips here keeps a player without any from logging play()'s warning.
    if (playOnStart && !clips_.empty()) play();
}

} // namespace sky
