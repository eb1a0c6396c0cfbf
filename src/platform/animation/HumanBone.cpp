/*
 * Finds a character's bones by searching its transform tree for fixed names, and creates the
 * missing ones from a table of parents and offsets. The name table is indexed by the enum's value,
 * so the two must keep the same order.
 */
#include "platform/animation/HumanBone.h"

#include "platform/Entity.h"
#include "platform/Scene.h"

namespace sky {

namespace {

constexpr std::array<std::string_view, kHumanBoneCount> kNames{
    "Hips", "Spine", "Chest", "Neck", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"};

// Tests a child, then its whole subtree, before the next sibling. A destroyed entity is skipped
// together with everything below it.
Transform* findByName(const Transform& t, std::string_view name) {
    for (Transform* child : t.children()) {
        if (child->entity().destroyed()) continue;
        if (child->entity().name == name) return child;
        if (Transform* deeper = findByName(*child, name)) return deeper;
    }
    return nullptr;
}

// Rows must list a parent before its children, since createDefaultRig looks parents up in the tree
// as it goes. Offsets add up along the chain: with no rotation or scaling, Head ends at 0.95 +
// 0.12 + 0.22 + 0.26 + 0.12 = 1.67 m.
struct RigBone {
    HumanBone bone;
    HumanBone parent;   // equal to bone for the root of the rig
    Vec3 offset;        // local to the parent, in metres
};

// Hips at the root, everything else hanging off them, as a standing character would be laid out.
constexpr std::array<RigBone, kHumanBoneCount> kRig{{
    {HumanBone::Hips, HumanBone::Hips, {0, 0.95f, 0}},
    {HumanBone::Spine, HumanBone::Hips, {0, 0.12f, 0}},
    {HumanBone::Chest, HumanBone::Spine, {0, 0.22f, 0}},
    {HumanBone::Neck, HumanBone::Chest, {0, 0.26f, 0}},
    {HumanBone::Head, HumanBone::Neck, {0, 0.12f, 0}},
    {HumanBone::LeftHand, HumanBone::Chest, {-0.7f, 0.2f, 0}},
    {HumanBone::RightHand, HumanBone::Chest, {0.7f, 0.2f, 0}},
    {HumanBone::LeftFoot, HumanBone::Hips, {-0.12f, -0.87f, 0.05f}},
    {HumanBone::RightFoot, HumanBone::Hips, {0.12f, -0.87f, 0.05f}},
}};

} // namespace

std::string_view humanBoneName(HumanBone bone) {
    const auto i = static_cast<size_t>(bone);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

Transform* findHumanBone(const Transform& root, HumanBone bone) {
    const std::string_view name = humanBoneName(bone);
    // A value outside the enum has no name and gives null without a search.
    return name.empty() ? nullptr : findByName(root, name);
}

int createDefaultRig(Entity& character) {
    int created = 0;
    Transform& root = character.transform();
    for (const RigBone& b : kRig) {
        // A bone found at any depth stays where it is, and missing bones below it are attached to
        // it.
        if (findHumanBone(root, b.bone)) continue;
        Transform* parent = b.parent == b.bone ? &root : findHumanBone(root, b.parent);
        if (!parent) parent = &root;
        Entity& e = character.scene().createEntity(std::string(humanBoneName(b.bone)), parent);
        e.layer = character.layer;
        e.transform().setLocalPosition(b.offset);
        ++created;
    }
    return created;
}

} // namespace sky
