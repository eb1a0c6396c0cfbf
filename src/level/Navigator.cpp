/*
 * Turns a HUD arrow toward a shared target and shows how far away it is. The setters, whether by
 * entity, name or tag, write the static playerTargetDestination, which update reads every frame.
 * start clears that target and puts MinDistance back to 4, so both must be set after it has run.
 */
#include "level/Navigator.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiImage.h"

SKY_METHODS(Navigator) {
    // The cast picks the overload that takes a name, since SetTarget also has one for an entity.
    m.add("SetTarget", static_cast<void (Navigator::*)(std::string_view)>(&Navigator::SetTarget));
    m.add("SetEnemyTarget", &Navigator::SetEnemyTarget);
    m.add("SetTargetDistance", &Navigator::SetTargetDistance);
    m.add("ResetTarget", &Navigator::ResetTarget);
}

void Navigator::SetTarget(sky::Entity* target) {
    playerTargetDestination = target;
    *Target_T = target;
}

void Navigator::SetTarget(std::string_view objectName) {
    sky::Entity* target = scene().find(objectName);
    if (!target) sky::log::warn("Navigator: no active object named \"" + std::string(objectName) + "\" to point at");
    SetTarget(target);
}

void Navigator::SetEnemyTarget() { SetTarget(scene().findWithTag("Enemy")); }

void Navigator::SetTargetDistance(float dis) { MinDistance = dis; }

void Navigator::ResetTarget() { SetTarget(static_cast<sky::Entity*>(nullptr)); }

void Navigator::start() {
    instance = this;
    MinDistance = 4;
    ResetTarget();
}

void Navigator::onDestroy() {
    // Another Navigator may have started since and taken over instance, so it is cleared just by
    // its current holder.
    if (instance == this) instance = nullptr;
}

sky::Transform* Navigator::cameraTransform() const {
    if (sky::Transform* t = tpsCamera.get()) return t;
    if (sky::ViewCamera* cam = sky::ViewCamera::main(scene())) return &cam->transform();
    return nullptr;
}

void Navigator::update() {
    sky::Entity* target = playerTargetDestination.get();
    if (!target) {
        hideReadout();
        hideHints();
        return;
    }
    sky::Transform* cam = cameraTransform();
    // Without a camera the arrow and read-out keep their last state.
    if (!cam) return;
    const sky::Vec3 d = target->transform().position() - cam->position();
    const sky::Vec3 forward = cam->forward();
    // The angle gives the size of the turn and s its side. With forward along +z and up along +y,
    // a target along +x gives a cross product along -y, so s is -1 and the arrow turns to -a.
    const float a = sky::math::angle(d, forward);
    // Zero (straight ahead or behind) counts as positive.
    const float s = glm::dot(glm::cross(d, forward), cam->up()) < 0 ? -1.0f : 1.0f;
    if (sky::Transform* arrow = targetPointing_Arrow.get()) arrow->setLocalEulerAngles({0, 0, a * s});

    // Height is left out: a target 3 across, 4 ahead and 50 up reads "5m".
    const float h = std::hypot(d.x, d.z);
    if (std::abs(d.y) <= 10) hideHints();
    // The cast drops the fraction, so 7.9 reads "7m".
    if (sky::UiText* text = distance_Text.get()) text->setText(std::to_string(static_cast<int>(h)) + "m");
    if (h < MinDistance) {
        hideReadout();
        hideHints();
    } else {
        showReadout();
    }
}

void Navigator::onDisable() {
    if (!distance_Text) return;
    hideReadout();
    hideHints();
}

void Navigator::hideReadout() {
    sky::UiText* text = distance_Text.get();
    if (!text) return;
    text->entity().setActive(false);
    // The background sits on the text's parent, so its image is disabled and the parent entity
    // itself stays active.
    if (sky::Transform* parent = text->transform().parent())
        if (auto* background = parent->entity().getComponent<sky::UiImage>()) background->setEnabled(false);
}

void Navigator::showReadout() {
    sky::UiText* text = distance_Text.get();
    if (!text) return;
    text->entity().setActive(true);
    if (sky::Transform* parent = text->transform().parent())
        if (auto* background = parent->entity().getComponent<sky::UiImage>()) background->setEnabled(true);
}

void Navigator::hideHints() {
    if (sky::Entity* up = UpMSG.get()) up->setActive(false);
    if (sky::Entity* down = DownMSG.get()) down->setActive(false);
}
