#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace sky {

class Entity;
class Transform;

// Humanoid bones the game asks for by meaning. Each is a child transform (at any depth) of the
// animated entity named exactly as humanBoneName() says.
enum class HumanBone { Hips, Spine, Chest, Neck, Head, LeftHand, RightHand, LeftFoot, RightFoot };

inline constexpr size_t kHumanBoneCount = 9;

std::string_view humanBoneName(HumanBone bone);
// The first descendant of `root` (depth first, not `root` itself) with the bone's name, or null.
Transform* findHumanBone(const Transform& root, HumanBone bone);
// Gives a character entity the bone children of a standing 1.8 m humanoid (hips, spine, chest,
// neck, head, hands, feet), skipping bones it already has. Returns the number created.
int createDefaultRig(Entity& character);

} // namespace sky
