/*
 * Passes fade requests to the animator and records the last one in FadedIn, even when the entity
 * has no animator.
 */
#include "frontend/TextAnim.h"

#include "platform/Entity.h"
#include "platform/animation/Animator.h"

SKY_METHODS(TextAnim) {
    m.add("FadeIn", &TextAnim::FadeIn);
    m.add("FadeOut", &TextAnim::FadeOut);
}

// Resets the flag without firing a trigger.
void TextAnim::onEnable() { FadedIn = true; }

void TextAnim::FadeIn() {
    FadedIn = true;
    if (auto* anim = entity().getComponent<sky::Animator>()) anim->setTrigger("FadeIn");
}

void TextAnim::FadeOut() {
    FadedIn = false;
    if (auto* anim = entity().getComponent<sky::Animator>()) anim->setTrigger("FadeOut");
}
