/*
 * Polls the AI's state each frame until the object detaches, then turns it into a free physics
 * body. DeAttach can also be called by name, and clears Attached so that update does not repeat
 * it.
 */
#include "enemies/AIAttachment.h"

#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

SKY_METHODS(AIAttachment) { m.add("DeAttach", &AIAttachment::DeAttach); }

namespace {
// Tips the dropped object over as it falls.
const sky::Vec3 kTipTorque{0, 0, 1};
} // namespace

void AIAttachment::start() {
    if (!AI) AI = entity().getComponentInParent<HumanAI>();
}

void AIAttachment::update() {
    const HumanAI* ai = AI.get();
    if (!Attached || !ai) return;
    if (ai->AI_State == HumanAI::State::Arrest || ai->AI_State == HumanAI::State::Dead) DeAttach();
}

void AIAttachment::DeAttach() {
    Attached = false;
    // A collider or body already present is reused.
    if (!entity().getComponent<sky::BoxCollider>()) entity().addComponent<sky::BoxCollider>();
    sky::RigidBody* body = entity().getComponent<sky::RigidBody>();
    if (!body) body = &entity().addComponent<sky::RigidBody>();
    // Unparented before gravity takes over, so the carrier no longer moves it.
    transform().setParent(nullptr, true);
    body->setKinematic(false);
    body->setUseGravity(true);
    body->addTorque(kTipTorque);
}
