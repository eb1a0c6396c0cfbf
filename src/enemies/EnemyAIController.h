#pragma once
#include <vector>

#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/Transform.h"
#include "platform/character/BrawlerAi.h"

class Level;

// The kit's melee-enemy AI with the game's additions: scene events when its state changes, and
// runner mode, in which it makes for the getaway object (tagged "run") ignoring everything on its
// way, and turns to fight only once the hero has come within 2 m, taking the hero's lock-on.
// Bind onDead to deathOfRunner for the runner's kill report.
class EnemyAIController : public sky::kit::BrawlerAi {
    SKY_COMPONENT(EnemyAIController, sky::kit::BrawlerAi)
public:
    static constexpr const char* kGetawayTag = "run";
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kLevelTag = "level";
    // The hero this close has caught the runner.
    static constexpr float kCatchDistance = 2;

    sky::SceneEvent onIdle;
    sky::SceneEvent onChase;
    // Either patrol kind.
    sky::SceneEvent onPatrol;
    // Once, when the runner turns to fight.
    sky::SceneEvent onRunnerDetectPlayer;
    // The state the last change event was raised for.
    sky::Fresh<int> oldState;
    sky::Fresh<bool> isAttackingPlayer;
    bool isRunner = false;
    sky::Fresh<bool> isFindTarget;
    // Found at start: the object tagged "Player" and the Level on the object tagged "level".
    sky::Fresh<sky::Ref<sky::Entity>> player;
    sky::Fresh<sky::Ref<Level>> currentLevel;

    void start() override;
    void fixedUpdate() override;

    void attackPlayer();
    // The runner's kill for the level (one per enemy: not when a web already counted it).
    void deathOfRunner();
    // The nearest of `enemies` (squared distances), or none.
    sky::Transform* GetClosestEnemy(const std::vector<sky::Ref<sky::Transform>>& enemies) const;

protected:
    void selectTarget() override;
    bool checksTargetAfterSearch() const override { return !isRunner; }
    void beforeStateStep() override;

private:
    void makeForGetaway();
    void turnToFight();
    sky::Fresh<bool> warnedNoGetaway_;
};
