/*
 * An attack request spends stamina and sets an animator trigger; it opens no hit box itself. The
 * attack states' hooks later call attackStarted(), openHitWindow(), closeHitWindow() and
 * attackEnded(), and each window arms the chosen hit boxes with a fresh serial and a copy of the
 * damage record. An armed box asks canHit() before it delivers and calls reportHit() afterwards,
 * which raises onHitTarget. The physics step refills stamina once the last spend is old enough.
 */
#include "platform/character/MeleeFighter.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/character/HitBox.h"
#include "platform/character/Vitals.h"

namespace sky::kit {

SKY_METHODS(MeleeFighter) {
    m.add("WeakAttack", &MeleeFighter::requestWeakAttack);
    m.add("StrongAttack", &MeleeFighter::requestStrongAttack);
    m.add("CloseHitWindow", &MeleeFighter::closeHitWindow);
}

// The last spend is set far in the past, so a fighter that begins below full stamina refills
// without waiting.
void MeleeFighter::awake() {
    *lastSpend_ = -1e9;
    collectHitBoxes();
}

void MeleeFighter::collectHitBoxes() {
    std::erase_if(hitBoxes, [](const Ref<HitBox>& h) { return !h; });
    // One live entry is enough to keep the list as it is; the children are searched only when none
    // is left.
    if (!hitBoxes.empty()) return;
    for (HitBox* h : entity().getComponentsInChildren<HitBox>(true)) {
        hitBoxes.emplace_back(h);
        if (!h->owner) h->owner = this;
    }
}

void MeleeFighter::fixedUpdate() {
    if (stamina >= maxStamina) return;
    if (sky::clock().time() - *lastSpend_ < staminaRecoveryDelay) return;
    // With the default values a weak attack from full leaves 90, and after the 0.5 s pause the
    // missing 10 return in a quarter of a second.
    stamina = std::min(maxStamina, stamina + staminaRecoveryPerSecond * sky::clock().deltaTime());
}

bool MeleeFighter::requestWeakAttack() { return request(weakAttackTrigger, weakAttackStaminaCost); }
bool MeleeFighter::requestStrongAttack() { return request(strongAttackTrigger, strongAttackStaminaCost); }

bool MeleeFighter::request(const std::string& trigger, float cost) {
    if (!isActiveAndEnabled()) return false;
    if (stamina < cost) return false;
    Animator* anim = entity().getComponent<Animator>();
    if (!anim) {
        if (!*warnedNoAnimator_) log::warn("MeleeFighter on " + entity().path() + ": no animator to play the attack");
        *warnedNoAnimator_ = true;
        return false;
    }
    // Every refusal lies above this point, so a false return costs no stamina.
    stamina -= cost;
    *lastSpend_ = sky::clock().time();
    if (anim->hasParameter(attackIdParameter) && anim->getInt(attackIdParameter) != currentAttackId)
        anim->setInt(attackIdParameter, currentAttackId);
    anim->setTrigger(trigger);
    ++*accepted_;
    return true;
}

void MeleeFighter::attackStarted() {
    ++*attacking_;
    if (attackAssistRadius > 0) faceNearestTarget();
}

// Attacks are counted, so when one starts before the previous has ended, isAttacking() holds until
// both are over. The floor at zero keeps a surplus end from cancelling a later start.
void MeleeFighter::attackEnded() {
    *attacking_ = std::max(0, *attacking_ - 1);
    closeHitWindow();
}

void MeleeFighter::openHitWindow(const std::vector<std::string>& bodyParts, const DamageRecord& damage) {
    collectHitBoxes();
    ++*serial_;
    *windowOpen_ = true;
    DamageRecord record = damage;
    if (!record.sender) record.sender = &transform();
    for (const Ref<HitBox>& ref : hitBoxes) {
        HitBox* h = ref.get();
        if (!h) continue;
        const bool listed = bodyParts.empty() || std::find(bodyParts.begin(), bodyParts.end(), h->bodyPart) != bodyParts.end();
        if (listed) h->arm(*serial_, record);
        else if (h->armed()) h->disarm();
    }
}

void MeleeFighter::closeHitWindow() {
    *windowOpen_ = false;
    for (const Ref<HitBox>& ref : hitBoxes)
        if (HitBox* h = ref.get(); h && h->armed()) h->disarm();
}

bool MeleeFighter::canHit(const Entity& target) const {
    if (&target == &entity()) return false;
    if (targetTags.empty()) return true;
    return std::find(targetTags.begin(), targetTags.end(), target.tag) != targetTags.end();
}

void MeleeFighter::reportHit(Entity& target, HitBox&) { onHitTarget.raise(&target); }

void MeleeFighter::faceNearestTarget() {
    const Vec3 here = transform().position();
    Entity* best = nullptr;
    float bestSq = attackAssistRadius * attackAssistRadius;
    for (Entity* e : scene().findAllWithTag(assistTag)) {
        if (e == &entity() || Vitals::isDead(*e)) continue;
        // Height is left out, so a target on a ledge straight above counts as near.
        const float sq = math::sqrMagnitude(math::flat(e->transform().position() - here));
        if (sq <= bestSq) {
            bestSq = sq;
            best = e;
        }
    }
    if (!best) return;
    const Vec3 to = math::flat(best->transform().position() - here);
    // A target less than a millimetre away horizontally gives no usable heading, so the rotation
    // stays.
    if (math::sqrMagnitude(to) > 1e-6f) transform().setRotation(math::lookRotation(to));
}

} // namespace sky::kit
