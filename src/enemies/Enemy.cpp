/*
 * Drives a brawler from update: death, a downed hero and a missing hero are handled first, then
 * the distance and _isAware choose between patrolling, noticing, chasing and attacking.
 * fixedUpdate turns the remaining health into the flags that select melee, throw or jump, and
 * EnemyAttack acts on them. Despite its name, canAttackPlayer is true while an attack is under
 * way; the attack routine clears it after AttackDelay. Hits lower currentHealth through
 * applyDamage, which calls onDead at zero. Movement here is only facing plus an animator value.
 */
#include "enemies/Enemy.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "enemies/ThrowStones.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/HeroController.h"
#include "state/GameConstant.h"

SKY_METHODS(Enemy) {
    m.add("SetForwardMovement", &Enemy::SetForwardMovement);
    m.add("SetBackwardMovement", &Enemy::SetBackwardMovement);
    m.add("SetIdleMovement", &Enemy::SetIdleMovement);
    m.add("fwd", &Enemy::fwd);
    m.add("bwd", &Enemy::bwd);
    m.add("idle", &Enemy::idle);
    m.add("SetPickUpAnim", &Enemy::SetPickUpAnim);
    m.add("nullAnim", &Enemy::nullAnim);
    m.add("OnHit", &Enemy::OnHit);
    m.add("onDead", &Enemy::onDead);
    m.add("DisableBodyColliders", &Enemy::DisableBodyColliders);
    m.add("AttackRoutine", &Enemy::AttackRoutine);
    m.add("ThrowRoutine", &Enemy::ThrowRoutine);
    m.add("JumpAttackRoutine", &Enemy::JumpAttackRoutine);
}

namespace {

using sky::Vec3;

constexpr const char* kLocomotion = "locomotion";
constexpr float kThrowBandTop = 50;
constexpr float kJumpBandTop = 20;
constexpr float kHitDamage = 10;

// A whole number without decimals, others as short as they read.
std::string healthText(float value) {
    // The format keeps six significant digits: 75 prints as 75 and 62.5 as 62.5.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

} // namespace

void Enemy::awake() {
    // Before the first physics step: limbs that start switched on would hurt whoever stands near.
    eAnimator = entity().getComponent<sky::Animator>();
    currentPoint = 0;
    DisableBodyColliders();
    // The health configured in the scene becomes the maximum, so this must run before any damage
    // is taken.
    MaxHealth = currentHealth;
    throwManager = entity().getComponent<ThrowStones>();
    healthTrace_->seed(currentHealth);
}

// An attack routine dies with the object being switched off; its flag must not outlive it, or the
// brawler would never attack again.
void Enemy::onEnable() {
    if (!*attackRoutine_) canAttackPlayer = false;
}

void Enemy::start() {
    // A hero set in the scene is kept; otherwise the tag lookup may find none, which update allows
    // for.
    if (!Player) Player = scene().findWithTag("Player");
}

void Enemy::DisableBodyColliders() {
    // Unset references count too. The value is a shared static, so each brawler that runs this
    // overwrites it.
    GameConstant::ColliderLenght = static_cast<int>(bodyColliders.EnemyColliders.size());
    for (const sky::Ref<sky::Collider>& c : bodyColliders.EnemyColliders)
        if (c) c->setEnabled(false);
}

sky::Transform& Enemy::sensePoint() const {
    // Distances to the hero are measured from the second child, or from the root when there are
    // fewer than two, so the order of the children matters.
    return transform().childCount() > 1 ? transform().child(1) : transform();
}

sky::Transform* Enemy::hero() const { return Player ? &Player->transform() : nullptr; }

// The hero's nominal health as the brawlers share it, and his own controller's death: a dead hero
// is left alone whatever the shared value says.
bool Enemy::heroDown() const {
    if (!(GameConstant::PlayerHealth > 0)) return true;
    const auto* controller = Player ? Player->getComponent<sky::kit::HeroController>() : nullptr;
    return controller && controller->isDead;
}

void Enemy::update() {
    sky::Transform* heroAt = hero();
    // The marker follows the hero at the brawler's own height, so looking at it in awareStep turns
    // the brawler without tilting it.
    if (PlayerEmptyChild && heroAt) {
        const Vec3 h = heroAt->position();
        PlayerEmptyChild->setPosition({h.x, transform().position().y, h.z});
    }
    if (healthtxt) healthtxt->setText(healthText(currentHealth));
    if (_isDead) {
        // The event is raised from the first update after death, not inside the call that dealt
        // the damage, and the latch keeps it to one time.
        if (!*isOnce) {
            *isOnce = true;
            onDeath.raise();
        }
        return;
    }
    if (heroDown()) {
        setLocomotion(0);
        return;
    }
    if (!heroAt) {
        patrolOrStand();
        return;
    }
    const float d = sky::math::distance(heroAt->position(), sensePoint().position());
    *distanceFromPlayer = d;
    // Once aware, the brawler no longer uses DistanceToDetect or the field of view; only passing
    // DistanceToLoss makes it forget the hero.
    if (_isAware) awareStep(d, *heroAt);
    else if (d <= DistanceToDetect) notAwareStep(d, *heroAt);
    else patrolOrStand();
}

void Enemy::awareStep(float d, const sky::Transform& heroAt) {
    // A stone being fetched overrides the distance bands, so the walk to it is not broken off.
    // Otherwise, with AttackDist 1.5 and minimum 0.7, a hero at 3 is approached, at 0.5 backed
    // away from, and at 1 attacked.
    const bool found = *isFoundObject;
    if (d > DistanceToLoss && !found) {
        _isAware = false;
    } else if (d > AttackDist && !found) {
        face(heroAt.position());
        setLocomotion(1);
    } else if (d < minDistanceFromPlayer && !found) {
        face(heroAt.position());
        setLocomotion(-1);
    } else {
        if (PlayerEmptyChild) transform().lookAt(*PlayerEmptyChild);
        EnemyAttack();
    }
}

void Enemy::notAwareStep(float, const sky::Transform& heroAt) {
    const Vec3 toHero = heroAt.position() - sensePoint().position();
    // The test is strict while update's is not: a hero at exactly DistanceToDetect gets here but
    // is not noticed.
    if (!(sky::math::magnitude(toHero) < DistanceToDetect) || *isFoundObject) return;
    // FieldOfView is the full angle, so 90 means up to 45 degrees to either side of forward.
    if (sky::math::angle(toHero, transform().forward()) <= FieldOfView * 0.5f) {
        _isAware = true;
    } else if (CanPetrol) {
        sky::log::debug("Petrolling");
        petroling();
    } else {
        setLocomotion(0);
    }
}

void Enemy::patrolOrStand() {
    if (CanPetrol) petroling();
    else setLocomotion(0);
}

void Enemy::petroling() {
    if (PertolPoints.empty()) {
        setLocomotion(0);
        return;
    }
    // The index may no longer fit the list, so it restarts at the first point instead of reading
    // out of bounds.
    if (currentPoint < 0 || currentPoint >= static_cast<int>(PertolPoints.size())) currentPoint = 0;
    const sky::Transform* point = PertolPoints[static_cast<size_t>(currentPoint)].get();
    if (!point) {
        setLocomotion(0);
        return;
    }
    face(point->position());
    setLocomotion(1);
    // The route is a loop: with three points, index 2 is followed by 0.
    if (sky::math::distance(transform().position(), point->position()) < distanceformPP)
        currentPoint = (currentPoint + 1) % static_cast<int>(PertolPoints.size());
}

// ---- attacks -----------------------------------------------------------------------------------

void Enemy::EnemyAttack() {
    const sky::Transform* stone = throwManager ? throwManager->lookForNearestPickableObject() : nullptr;
    // A stone in hand is thrown even when it was the last one lying about.
    const bool holdingStone = *isReadyToThrow && !*isJumpAttack && *isNearPickableObject;
    // With no stone lying about or in hand, the throw is dropped for this call and control falls
    // through to jump or melee. fixedUpdate arms it again while health stays in the throw band.
    if (!stone && !holdingStone) {
        *isReadyToThrow = false;
        *isFoundObject = false;
    } else if (*isReadyToThrow && !*isJumpAttack) {
        if (!holdingStone) {
            // Fetching a stone takes the whole turn; no attack starts until one is in hand.
            GoingToPickObj();
            return;
        }
        setLocomotion(0);
        if (!canAttackPlayer) {
            // These distances feed awareStep: a thrower backs away from a hero at 6 and closes in
            // on one at 9. The flag is raised before the routine starts, so the next frame cannot
            // start a second attack.
            AttackDist = 8;
            minDistanceFromPlayer = 7;
            AttackDelay = 3;
            canAttackPlayer = true;
            startAttack(ThrowRoutine());
        }
        return;
    }
    // Tested before melee and reached whether or not stones remain, since the throw branch
    // requires this flag to be off.
    if (*isJumpAttack) {
        setLocomotion(0);
        if (!canAttackPlayer) {
            AttackDist = 4;
            minDistanceFromPlayer = 3;
            AttackDelay = 3;
            canAttackPlayer = true;
            startAttack(JumpAttackRoutine());
        }
    } else if (!canAttackPlayer) {
        setLocomotion(0);
        AttackDist = 1.5f;
        minDistanceFromPlayer = 0.7f;
        canAttackPlayer = true;
        startAttack(AttackRoutine());
    }
}

void Enemy::GoingToPickObj() {
    sky::Transform* stone = throwManager ? throwManager->lookForNearestPickableObject() : nullptr;
    if (!stone) {
        *isFoundObject = false;
        return;
    }
    *isFoundObject = true;
    face(stone->position());
    // Within reach the stone is used up: its object is destroyed, and isNearPickableObject alone
    // records that the brawler holds one. The next EnemyAttack call reads that flag and throws.
    if (sky::math::distance(transform().position(), stone->position()) < pickingDistance) {
        setLocomotion(0);
        fire("pickUpObj");
        *isNearPickableObject = true;
        scene().destroy(stone->entity());
    } else {
        setLocomotion(1);
        *isNearPickableObject = false;
    }
}

// The stored handle is what onEnable consults to decide whether canAttackPlayer is stale.
void Enemy::startAttack(sky::Routine routine) { *attackRoutine_ = startRoutine(std::move(routine)); }

void Enemy::beginAttack(int id) {
    setLocomotion(0);
    fire("isAttacking");
    if (eAnimator) eAnimator->setInt("AttackID", id);
}

sky::Routine Enemy::AttackRoutine() {
    beginAttack(sky::engine().random.range(0, attackIDRange));
    // Copied before the wait, so changing AttackDelay affects the next attack and not this one.
    const double delay = AttackDelay;
    co_await sky::wait::seconds(delay);
    canAttackPlayer = false;
}

sky::Routine Enemy::ThrowRoutine() {
    beginAttack(kThrowAttack);
    const double delay = AttackDelay;
    co_await sky::wait::seconds(delay);
    // Lets EnemyAttack start again and empties the hand, so another throw needs another stone.
    canAttackPlayer = false;
    *isNearPickableObject = false;
}

sky::Routine Enemy::JumpAttackRoutine() {
    beginAttack(kJumpAttack);
    const double delay = AttackDelay;
    co_await sky::wait::seconds(delay);
    canAttackPlayer = false;
    *isNearPickableObject = false;
    *isJumpAttack = false;
}

// ---- health ------------------------------------------------------------------------------------

void Enemy::fixedUpdate() {
    // Scripts may write the health field itself: the trace still hears of it.
    healthTrace_->note(entity(), currentHealth);
    // Health 60 disarms the throw, 50 arms it, and 20 replaces it with the jump. isJumpAttack is
    // set here but not cleared; JumpAttackRoutine does that, and the next step sets it again while
    // health is 20 or less.
    const float h = currentHealth;
    if (h > kThrowBandTop) {
        *isReadyToThrow = false;
    } else if (h > kJumpBandTop) {
        *isReadyToThrow = true;
    } else {
        *isReadyToThrow = false;
        *isJumpAttack = true;
    }
}

void Enemy::applyDamage(float amount) {
    // Callers check canTakeDamage and _isDead first; this method does not. Health is not clamped:
    // 8 minus 10 leaves -2, which counts as dead.
    currentHealth -= amount;
    healthTrace_->note(entity(), currentHealth);
    if (currentHealth <= 0) onDead();
}

void Enemy::TakeDamage(const sky::kit::DamageRecord& damage, bool hitReaction) {
    // Set ahead of the guard, so even a hit that does no damage alerts the brawler.
    _isAware = true;
    sky::log::debug("inoutDemage");
    if (!canTakeDamage || _isDead) return;
    applyDamage(static_cast<float>(damage.damageValue));
    sky::log::debug("inDemage");
    playReaction(damage, hitReaction);
}

void Enemy::TakeDamage(const sky::kit::DamageRecord& damage) {
    sky::log::debug("inDemage");
    _isAware = true;
    // The same guard as the reacting form: a dead or shielded brawler loses nothing.
    if (!canTakeDamage || _isDead) return;
    applyDamage(static_cast<float>(damage.damageValue));
    sky::log::debug("inDemage");
    playReaction(damage, true);
}

// Played by the killing blow too; the animator's death state takes over from it.
void Enemy::playReaction(const sky::kit::DamageRecord& damage, bool hitReaction) {
    if (!eAnimator || !eAnimator->isActiveAndEnabled()) return;
    if (hitReaction) {
        sky::log::debug("if");
        // The id is written before its trigger, so it is in place when the transition is
        // evaluated.
        eAnimator->setInt("ReactionID", damage.reactionId);
        eAnimator->setTrigger("isReacting");
    } else {
        sky::log::debug("else");
        eAnimator->setInt("RecoilID", damage.recoilId);
        eAnimator->setTrigger("TriggerRecoil");
    }
    eAnimator->setTrigger("ResetState");
}

// A fixed-damage hit callable by name. Unlike TakeDamage it plays no reaction and does not make
// the brawler aware.
void Enemy::OnHit() {
    if (!canTakeDamage || _isDead) return;
    applyDamage(kHitDamage);
}

void Enemy::onDead() {
    // Only marks the death; update raises the event. Called by name, it kills regardless of
    // canTakeDamage and leaves currentHealth as it was.
    if (eAnimator) eAnimator->setBool("isDead", true);
    _isDead = true;
}

// ---- animator ----------------------------------------------------------------------------------

void Enemy::face(const Vec3& point) {
    // At the brawler's own height: its clips walk it level, and a tilted root would walk it into
    // the ground or the air.
    transform().lookAt(Vec3(point.x, transform().position().y, point.z));
}

// Callers pass 1 to advance, -1 to back away and 0 to stand.
void Enemy::setLocomotion(int value) {
    if (eAnimator) eAnimator->setInt(kLocomotion, value);
}

void Enemy::fire(const char* trigger) {
    if (eAnimator) eAnimator->setTrigger(trigger);
}

// Plays the pickup only; the stone flags that GoingToPickObj sets are untouched.
void Enemy::SetPickUpAnim() {
    setLocomotion(0);
    fire("pickUpObj");
}

// Fires the attack trigger without writing AttackID, so the animator keeps the id of the previous
// attack.
void Enemy::nullAnim() { fire("isAttacking"); }
