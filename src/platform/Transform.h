/*
 * Declares the place of an entity in the world: a local pose, plus links to a parent and children.
 * World accessors are derived from the chain of parents on demand, so their cost grows with depth,
 * and a caller needing one several times should keep the result. Local setters write the fields
 * directly, while world setters convert through the parent first.
 */
#pragma once
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Fresh.h"
#include "platform/Math.h"

namespace sky {

// Which axes a move or turn is given in: those of the world, or the transform's own as currently
// rotated.
enum class Space { World, Self };

// Position, rotation and scale relative to a parent. Every entity has exactly one.
class Transform final : public Component {
    SKY_COMPONENT(Transform, Component)
public:
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    // Normalised on the way in, because the rotation and matrix code relies on unit quaternions.
    void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    // Worked out from the quaternion, so the angles read back can differ from those set while
    // meaning the same rotation.
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { localRotation_ = math::fromEuler(e); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::fromEuler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void setForward(const Vec3& f) { setRotation(math::lookRotation(f)); }

    void lookAt(const Vec3& target, const Vec3& worldUp = math::kUp);
    void lookAt(const Transform& target, const Vec3& worldUp = math::kUp) { lookAt(target.position(), worldUp); }
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    // Inverted anew on each call. Needs a non-zero scale on every axis up the chain, as a
    // flattened matrix has no inverse.
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    // Rotation only, so the length is kept; transformVector() applies scale as well. On a root
    // with uniform scale 2, a unit vector keeps length 1 here and gets length 2 there.
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const;

    Transform* parent() const { return *parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local values are.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const { return children_->size(); }
    // The index is not checked and must be below childCount().
    Transform& child(size_t i) const { return *(*children_)[i]; }
    // A live view: re-parenting or reordering a child changes this list, so copy it before doing
    // either in a loop.
    const std::vector<Transform*>& children() const { return *children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    void setSiblingIndex(size_t index);
    size_t siblingIndex() const;

private:
    friend class Scene;
    friend class Entity;
    void detachFromParent();

    Vec3 localPosition_{0};
    Quat localRotation_ = math::identity();
    Vec3 localScale_{1};
    // A copy keeps the local values but no place in a hierarchy; the engine gives it one.
    Fresh<Transform*> parent_;
    // Plain pointers that own nothing, in sibling order. A transform appears here exactly when its
    // parent_ points back to this one.
    Fresh<std::vector<Transform*>> children_;
};

} // namespace sky
