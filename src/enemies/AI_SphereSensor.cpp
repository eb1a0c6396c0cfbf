/*
 * Turns trigger callbacks into the AI's target. onTriggerStay fills the list only while it is
 * empty and passes the result on; onTriggerExit removes the leaver and picks a successor. Both go
 * through GetTargetTransform, which tidies and sorts the list before taking its front. Tags decide
 * who counts, and with an empty tag list both callbacks do nothing.
 */
#include "enemies/AI_SphereSensor.h"

#include <algorithm>
#include <limits>

#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/physics/SphereCollider.h"

SKY_METHODS(AI_SphereSensor) {}

void AI_SphereSensor::start() {
    targetsInArea->clear();
    if (!AIComponent) AIComponent = entity().getComponentInParent<HumanAI>();
    sky::SphereCollider* sphere = entity().getComponent<sky::SphereCollider>();
    if (!sphere) sphere = &entity().addComponent<sky::SphereCollider>();
    // A trigger reports overlaps without pushing bodies apart, which the callbacks below rely on.
    sphere->setTrigger(true);
    SetColliderRadius(SensorRadius);
}

std::vector<std::string>& AI_SphereSensor::tagsToDetect() {
    if (HumanAI* ai = AIComponent.get()) return ai->Detection.TagsToDetect;
    return ownTagsToDetect;
}

void AI_SphereSensor::SetColliderRadius(float radius) {
    if (auto* sphere = entity().getComponent<sky::SphereCollider>()) sphere->setRadius(radius);
}

bool AI_SphereSensor::listed(const std::string& tag) {
    const auto& tags = tagsToDetect();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool AI_SphereSensor::inArea(const sky::Transform& t) const {
    return std::any_of(targetsInArea->begin(), targetsInArea->end(), [&](const auto& r) { return r.get() == &t; });
}

void AI_SphereSensor::SetTagToDetect(sky::Transform* _transform) {
    // A tag already listed ends the call, so the transform is not added either.
    if (!_transform || listed(_transform->entity().tag)) return;
    tagsToDetect().push_back(_transform->entity().tag);
    targetsInArea->emplace_back(_transform);
}

void AI_SphereSensor::RemoveTag(sky::Transform* _transform) {
    if (!_transform || !listed(_transform->entity().tag)) return;
    std::erase(tagsToDetect(), _transform->entity().tag);
    std::erase_if(*targetsInArea, [&](const auto& r) { return r.get() == _transform; });
}

sky::Transform* AI_SphereSensor::GetTargetTransform() {
    if (targetsInArea->empty()) return nullptr;
    SortTargets();
    // Checked again because SortTargets may have just erased the last entry.
    return targetsInArea->empty() ? nullptr : targetsInArea->front().get();
}

void AI_SphereSensor::SortTargets() {
    auto& list = *targetsInArea;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (!it->get() || !(*it)->entity().activeInHierarchy()) {
            // Erasing invalidates the iterator, so the pass ends here and the remaining entries
            // keep their order until the next call.
            list.erase(it);
            return;
        }
    if (!getFromDistance) return;
    const sky::Vec3 here = transform().position();
    auto distance = [&](const sky::Ref<sky::Transform>& t) {
        // An empty reference counts as infinitely far and sorts behind every real target.
        return t ? sky::math::distance(t->position(), here) : std::numeric_limits<float>::infinity();
    };
    std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
}

void AI_SphereSensor::onTriggerStay(sky::Collider& other) {
    // With a target already held, other colliders in the sphere are ignored until the list
    // empties.
    if (!targetsInArea->empty() || !entity().activeInHierarchy() || tagsToDetect().empty()) return;
    sky::Transform& t = other.entity().transform();
    if (!listed(other.entity().tag) || inArea(t)) return;
    targetsInArea->emplace_back(&t);
    if (HumanAI* ai = AIComponent.get()) *ai->target = GetTargetTransform();
}

void AI_SphereSensor::onTriggerExit(sky::Collider& other) {
    if (!entity().activeInHierarchy() || tagsToDetect().empty()) return;
    sky::Transform& t = other.entity().transform();
    if (!listed(other.entity().tag) || !inArea(t)) return;
    // Removed before the next target is chosen, so the leaver cannot be picked again.
    std::erase_if(*targetsInArea, [&](const auto& r) { return r.get() == &t; });
    sky::Transform* next = GetTargetTransform();
    HumanAI* ai = AIComponent.get();
    if (!ai) return;
    // An attacking AI keeps shooting at the last target it had.
    if (ai->AI_State != HumanAI::State::Attack || next) *ai->target = next;
}
