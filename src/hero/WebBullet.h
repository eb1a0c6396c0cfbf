#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/physics/LayerMask.h"

namespace sky {
class Entity;
}
class Level;

// The web projectile: its first collision decides everything. A struck object in the damage
// layers is pushed aside when it is "cover", takes damage when it is a human enemy, or is bound
// (webbed state plus an effect object) and counted as a kill when the kit's melee AI drives it
// (unless it is "VoveruVazov" or carries a WebStunOnly).
// The projectile goes 0.25 s after that first collision, whatever it struck.
class WebBullet : public sky::Behaviour {
    SKY_COMPONENT(WebBullet, sky::Behaviour)
public:
    // The hit entry of a human enemy: a component implementing it takes the web's damage instead
    // of being bound.
    class Damageable {
    public:
        virtual ~Damageable() = default;
        virtual void ApplyDamage(int damage) = 0;
    };

    static constexpr const char* kCoverTag = "cover";
    static constexpr const char* kLevelTag = "level";
    // The boss a web only stuns: it is bound like any other but is no kill.
    static constexpr const char* kNoKillName = "VoveruVazov";
    static constexpr const char* kWebbedParameter = "Nothing";
    static constexpr float kCoverPush = 4;
    static constexpr float kFreezerHeight = 0.78f;
    static constexpr float kLifeAfterHit = 0.25f;

    // Floored when applied; the shooter sets its own.
    float damage = 10;
    // The shooter hands over its enemy layers.
    sky::LayerMask DamageLayer;
    // Raised on the first collision with something in the damage layers.
    sky::SceneEvent OnCollision;
    // Set by the first collision of any kind; later ones are ignored.
    bool onceOnly = false;
    // The effect placed on a bound enemy.
    sky::Ref<sky::Entity> freezer;
    // The level on the object tagged "level", found at start (or at the first hit if the
    // projectile strikes before its start).
    sky::Ref<Level> currentLevel;

    void start() override;
    void onCollisionEnter(const sky::Collision& collision) override;

    // Whether a web has already counted this enemy as a kill. A second web, or a web on an enemy
    // already knocked out, counts nothing; a kill report wired to the enemy's own death should ask
    // this first.
    static bool countedAsKill(const sky::Entity& enemy);

private:
    void strike(sky::Entity& other);
    void bind(sky::Entity& enemy);
    void countKill(sky::Entity& enemy);
    Level* level();
};
