/*
 * Adds a flight phase and state-change events to the kit's melee AI. The physics step notes when
 * the hero has caught a runner, and the next target choice reads that flag: until then it heads
 * for the getaway object, afterwards it turns on the hero and gives up being a runner. From that
 * point target choice is the kit's own. The state hook compares the current state with the last
 * one announced, and the death handler passes a kill on to the level found at start.
 */
#include "enemies/EnemyAIController.h"

#include <algorithm>
#include <limits>

#include "combat/LockOn_Target.h"
#include "hero/WebBullet.h"
#include "level/Level.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/ProximitySensor.h"

SKY_METHODS(EnemyAIController) {
    m.add("attackPlayer", &EnemyAIController::attackPlayer);
    m.add("deathOfRunner", &EnemyAIController::deathOfRunner);
}

void EnemyAIController::start() {
    BrawlerAi::start();
    *player = scene().findWithTag(kPlayerTag);
    if (sky::Entity* e = scene().findWithTag(kLevelTag)) *currentLevel = e->getComponent<Level>();
}

void EnemyAIController::fixedUpdate() {
    // The catch is tested before the kit's own step, so the flag is already set when that step
    // runs. Once set it stays set, and the distance is no longer measured.
    if (isRunner && !*isAttackingPlayer)
        if (const sky::Entity* hero = player->get())
            if (sky::math::distance(transform().position(), hero->transform().position()) < kCatchDistance)
                *isAttackingPlayer = true;
    BrawlerAi::fixedUpdate();
}

// ---- target choice -----------------------------------------------------------------------------

void EnemyAIController::selectTarget() {
    if (!isRunner) {
        BrawlerAi::selectTarget();
        return;
    }
    if (*isAttackingPlayer) turnToFight();
    else makeForGetaway();
}

void EnemyAIController::makeForGetaway() {
    sky::Entity* getaway = scene().findWithTag(kGetawayTag);
    if (!getaway) {
        if (!*warnedNoGetaway_)
            sky::log::warn("EnemyAIController: runner " + entity().name + " finds no getaway object tagged \"run\"; it waits");
        *warnedNoGetaway_ = true;
        // Without a getaway there is no target, and the search is repeated at the next choice, so
        // one that appears later is still found.
        currentTarget.reset();
    } else {
        currentTarget = &getaway->transform();
        destination = getaway->transform().position();
    }
    // Nothing on the way distracts a runner.
    if (sky::kit::ProximitySensor* s = sensor.get()) s->switchOff();
}

void EnemyAIController::turnToFight() {
    if (!*isFindTarget) {
        *isFindTarget = true;
        attackPlayer();
    }
    sky::Entity* hero = scene().findWithTag(kPlayerTag);
    if (hero) {
        currentTarget = &hero->transform();
        destination = hero->transform().position();
    }
    // This hands later calls of selectTarget to the kit, so the turn and its event happen once,
    // and checksTargetAfterSearch now answers true.
    isRunner = false;
    // From now on an ordinary fighter: it must be able to find the hero again once it loses him.
    if (sky::kit::ProximitySensor* s = sensor.get()) s->setEnabled(true);
    onRunnerDetectPlayer.raise();
    if (LockOn_Target* lock = LockOn_Target::instance) lock->target = &transform();
}

void EnemyAIController::attackPlayer() {
    // Once is enough: the platform's search goes through the list for every candidate.
    if (std::find(tagsToDetect.begin(), tagsToDetect.end(), kPlayerTag) == tagsToDetect.end()) tagsToDetect.emplace_back(kPlayerTag);
}

// ---- events ------------------------------------------------------------------------------------

void EnemyAIController::beforeStateStep() {
    const int state = static_cast<int>(currentState);
    // The two patrol states differ here, so a change from one to the other raises onPatrol again.
    if (state == *oldState) return;
    switch (currentState) {
    case sky::kit::AiState::Idle: onIdle.raise(); break;
    case sky::kit::AiState::PatrolSubPoints:
    case sky::kit::AiState::PatrolWaypoints: onPatrol.raise(); break;
    case sky::kit::AiState::Chase: onChase.raise(); break;
    }
    *oldState = state;
}

void EnemyAIController::deathOfRunner() {
    Level* level = currentLevel->get();
    if (!level) {
        sky::log::warn("EnemyAIController: no level tagged \"level\" to count the death of " + entity().name);
        return;
    }
    if (WebBullet::countedAsKill(entity())) return;
    level->IncKillCount();
}

sky::Transform* EnemyAIController::GetClosestEnemy(const std::vector<sky::Ref<sky::Transform>>& enemies) const {
    const sky::Vec3 here = transform().position();
    sky::Transform* best = nullptr;
    // Starting at infinity lets the first live entry win. On a tie the earlier entry stays, and an
    // empty list gives null.
    float bestSq = std::numeric_limits<float>::infinity();
    for (const sky::Ref<sky::Transform>& ref : enemies) {
        sky::Transform* t = ref.get();
        if (!t) continue;
        const float sq = sky::math::sqrMagnitude(t->position() - here);
        if (sq < bestSq) {
            bestSq = sq;
            best = t;
        }
    }
    return best;
}
