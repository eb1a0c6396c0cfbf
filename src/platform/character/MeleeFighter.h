#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageRecord.h"
#include "platform/Fresh.h"

namespace sky::kit {

class HitBox;

// The melee manager of a character (the hero or a thug): turns attack requests into animator
// triggers, keeps the attack stamina, and opens and closes the hit boxes when the attack states'
// hooks say the blow lands.
class MeleeFighter : public Behaviour {
    SKY_COMPONENT(MeleeFighter, Behaviour)
public:
    // Written to the animator's attack-id parameter with every request: the move set in use.
    int currentAttackId = 0;
    // The character's hit boxes; every HitBox among the children when left empty.
    std::vector<Ref<HitBox>> hitBoxes;
    // Only entities with one of these tags are hurt; empty hurts any damage receiver but the
    // fighter itself.
    std::vector<std::string> targetTags;

    // Attack stamina: each request costs its share; it refills after a pause.
    float maxStamina = 100;
    float stamina = 100;
    float weakAttackStaminaCost = 10;
    float strongAttackStaminaCost = 20;
    float staminaRecoveryPerSecond = 40;
    float staminaRecoveryDelay = 0.5f;

    // When an attack starts, turn to face the nearest entity with `assistTag` this close (0: never).
    float attackAssistRadius = 0;
    std::string assistTag = "Enemy";

    std::string attackIdParameter = "AttackID";
    std::string weakAttackTrigger = "WeakAttack";
    std::string strongAttackTrigger = "StrongAttack";

    // After each delivery of a hit box, with the entity that was hurt.
    SceneEvent1<Entity*> onHitTarget;

    void awake() override;
    void fixedUpdate() override;

    // One weak attack: sets the attack id and fires the weak-attack trigger once, stamina
    // permitting. Tests no button. Returns whether the attack was queued.
    bool requestWeakAttack();
    bool requestStrongAttack();
    int requestsAccepted() const { return *accepted_; }

    // Called by the attack state hooks.
    void attackStarted();
    void attackEnded();
    // Arms the hit boxes of the listed body parts (all when empty) for a new attack.
    void openHitWindow(const std::vector<std::string>& bodyParts, const DamageRecord& damage);
    void closeHitWindow();
    bool isAttacking() const { return *attacking_ > 0; }
    bool hitWindowOpen() const { return *windowOpen_; }
    // Bumped by every opened hit window.
    int attackSerial() const { return *serial_; }

    bool canHit(const Entity& target) const;
    void reportHit(Entity& target, HitBox& box);

private:
    bool request(const std::string& trigger, float cost);
    void collectHitBoxes();
    void faceNearestTarget();

    Fresh<int> accepted_;
    Fresh<int> attacking_;
    Fresh<bool> windowOpen_;
    Fresh<int> serial_;
    Fresh<double> lastSpend_;
    Fresh<bool> warnedNoAnimator_;
};

} // namespace sky::kit
