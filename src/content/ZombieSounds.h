#pragma once
#include <memory>

#include "platform/audio/SoundClip.h"

namespace content {

// The zombie's voice, synthesised here (the game ships no audio files), each built once and shared:
// a groan that loops while it hunts (a groan, then a breath of quiet), the snap of a bite, and a
// groan that sinks into a rattle at death. 44.1 kHz mono.
std::shared_ptr<const sky::SoundClip> zombieGroan();
std::shared_ptr<const sky::SoundClip> zombieBite();
std::shared_ptr<const sky::SoundClip> zombieDeath();

} // namespace content
