/*
 * Turns local position, rotation and scale into world values and back. Only the local values are
 * stored: a world read walks up the parents and recomputes, so moving a parent carries its
 * descendants along with no update step. World setters go the other way and take out the parent's
 * share before storing. A link in the hierarchy lives in two places, the child's parent pointer
 * and the parent's child list, and re-parenting has to change both together.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/Entity.h"

namespace sky {

SKY_METHODS(Transform) {}

Scene& Component::scene() const { return entity_->scene(); }

// Applied to a point, this scales first, then rotates, then moves. With scale 2, no rotation and
// position (5,0,0), the point (1,0,0) becomes (7,0,0).
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    return *parent_ ? (*parent_)->localToWorldMatrix() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
    return *parent_ ? (*parent_)->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = *parent_ ? (*parent_)->inverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
    return *parent_ ? glm::normalize((*parent_)->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    // Most rotations handed in are unit already (to a few roundings); normalising them again is
    // a root and a division on every turn of every character.
    const float lengthSq = glm::dot(q, q);
    const Quat n = std::abs(lengthSq - 1.0f) < 4e-7f ? q : glm::normalize(q);
    // Multiplying by the parent's inverse on the left cancels its rotation, so rotation() later
    // gives n back. Normalising again keeps rounding errors from building up.
    localRotation_ = *parent_ ? glm::normalize(glm::inverse((*parent_)->rotation()) * n) : n;
}

// Multiplies scales axis by axis and ignores rotation, so it is exact only while the axes line up.
// A child turned under an unevenly scaled parent is really sheared, which three numbers cannot
// express.
Vec3 Transform::lossyScale() const {
    return *parent_ ? (*parent_)->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::transformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it
    // was.
    if (math::sqrMagnitude(d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = math::fromEuler(eulerDegrees);
    // The side of the product picks the axes: on the right the turn happens in the transform's own
    // axes, on the left in world axes.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the transform by the same amount. From (3,0,0)
    // around (1,0,0), 180 degrees about the vertical axis ends at (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::detachFromParent() {
    if (!*parent_) return;
    auto& siblings = *(*parent_)->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    *parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == *parent_) return;
    // Refuse cycles: a transform cannot go under its own descendant.
    for (Transform* t = newParent; t; t = *t->parent_)
        if (t == this) return;
    // The world pose must be read before detaching, because these getters go through the current
    // parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    *parent_ = newParent;
    // A new child goes last among its siblings.
    if (*parent_) (*parent_)->children_->push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = *parent_ ? (*parent_)->lossyScale() : Vec3(1);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3. An
        // axis where the parent is 0 takes the world value, avoiding a division by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    // Activity depends on the parent, so it is refreshed even when the pose was not kept. Without
    // a parent, a live entity is passed true and a template false.
    if (attached()) entity().refreshActive(*parent_ ? (*parent_)->entity().activeInHierarchy() : !entity().isTemplate());
}

Transform& Transform::root() {
    Transform* t = this;
    while (*t->parent_) t = *t->parent_;
    return *t;
}

// Each step looks only at direct children and takes the first match, active or not. For "a/b" it
// finds child "a", then searches that one for "b". An empty path or a missing part gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : *current->children_)
            if (c->entity().name == part) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = *t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setSiblingIndex(size_t index) {
    if (!*parent_) return;
    auto& s = *(*parent_)->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places among the other siblings, since this one is already removed. In A,
    // B, C, moving A to 1 gives B, A, C; an index past the end puts it last.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

size_t Transform::siblingIndex() const {
    if (!*parent_) return 0;
    auto& s = *(*parent_)->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

} // namespace sky
