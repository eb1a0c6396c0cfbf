/*
 * Replaces a clip length that is negative, infinite or NaN with 0 and logs it.
 */
#include "platform/audio/SoundClip.h"

#include <cmath>

#include "platform/Log.h"

namespace sky {

namespace {
float checkedLength(const std::string& name, float length) {
    if (std::isfinite(length) && length >= 0) return length;
    log::warn("sound clip \"" + name + "\": bad length, using 0");
    return 0;
}
} // namespace

// The name is declared before the length and so initialised first, which lets the check log name_
// after the move.
SoundClip::SoundClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(checkedLength(name_, lengthSeconds)) {}

std::shared_ptr<const SoundClip> SoundClip::make(std::string name, float lengthSeconds) {
    return std::make_shared<const SoundClip>(std::move(name), lengthSeconds);
}

} // namespace sky
