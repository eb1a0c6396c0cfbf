#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// The hero's animator controller: locomotion, jumps and falls, the kit's punch chain and the
// game's combo moves (by "id"), rage moves, hits and death, web shots and the zip, swinging,
// climbing, aiming and dives, with every parameter the game's scripts share.
//
// makeHeroAnimator() builds a fresh copy that code may still extend (the game attaches its own
// state hooks) before handing it to animators; heroAnimator() is the finished shared asset.
std::shared_ptr<sky::AnimatorController> makeHeroAnimator();
std::shared_ptr<const sky::AnimatorController> heroAnimator();

} // namespace content
