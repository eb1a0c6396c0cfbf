/*
 * Reads the AI's health and states each frame and passes them on to the frame and bar objects.
 * Death in either CF_State or AI_State ends the display: the frame is hidden and the component
 * disables itself, which stops further updates.
 */
#include "enemies/AI_Health.h"

#include "enemies/HumanAI.h"
#include "platform/render/ViewCamera.h"

SKY_METHODS(AI_Health) {}

void AI_Health::start() {
    if (!AI) AI = entity().getComponent<HumanAI>();
}

void AI_Health::update() {
    const HumanAI* ai = AI.get();
    if (!ai) return;
    sky::Entity* frame = HealthBG.get();
    if (const sky::ViewCamera* camera = sky::ViewCamera::main(); camera && frame)
        frame->transform().lookAt(camera->transform().position(), sky::math::kUp);
    if (ai->CF_State == HumanAI::CFAI_State::dead || ai->AI_State == HumanAI::State::Dead) {
        if (frame && frame->activeInHierarchy()) frame->setActive(false);
        setEnabled(false);
        return;
    }
    if (sky::Entity* bar = HealthBar.get()) {
        // A bar configured with no maximum shows empty rather than dividing by zero.
        const float share = ai->Health.MaxHealth > 0 ? ai->Health.Health / ai->Health.MaxHealth : 0;
        // Health 30 of a maximum 120 gives an x scale of 0.25.
        bar->transform().setLocalScale({share, 1, 1});
    }
}
