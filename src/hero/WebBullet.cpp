#include "hero/WebBullet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hero/WebStunOnly.h"
#include "level/Level.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/Vitals.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

SKY_METHODS(WebBullet) {}

namespace {

// Enemies a web has counted as kills; a destroyed enemy drops out by itself.
std::vector<sky::Ref<sky::Entity>>& countedKills() {
    static std::vector<sky::Ref<sky::Entity>> kills;
    return kills;
}

void rememberKill(sky::Entity& enemy) {
    auto& kills = countedKills();
    std::erase_if(kills, [](const sky::Ref<sky::Entity>& e) { return !e; });
    kills.emplace_back(&enemy);
}

} // namespace

bool WebBullet::countedAsKill(const sky::Entity& enemy) {
    const auto& kills = countedKills();
    return std::any_of(kills.begin(), kills.end(), [&](const sky::Ref<sky::Entity>& e) { return e.get() == &enemy; });
}

void WebBullet::start() { level(); }

Level* WebBullet::level() {
    if (!currentLevel)
        if (sky::Entity* e = scene().findWithTag(kLevelTag)) currentLevel = e->getComponent<Level>();
    return currentLevel.get();
}

void WebBullet::onCollisionEnter(const sky::Collision& collision) {
    if (onceOnly) return;
    onceOnly = true;
    // The struck object is the body's owner when there is one: a limb's collider answers for its
    // character.
    sky::Entity* other = collision.body ? &collision.body->entity() : collision.entity;
    if (other && DamageLayer.contains(other->layer)) strike(*other);
    scene().destroy(entity(), kLifeAfterHit);
}

void WebBullet::strike(sky::Entity& other) {
    if (other.compareTag(kCoverTag)) {
        sky::log::debug("Civilian Save");
        other.transform().setPosition(other.transform().position() + sky::Vec3(kCoverPush, 0, 0));
    }
    OnCollision.raise();
    if (auto* human = other.getComponent<Damageable>()) {
        human->ApplyDamage(static_cast<int>(std::floor(damage)));
        return;
    }
    if (other.getComponent<sky::kit::BrawlerAi>()) bind(other);
}

void WebBullet::bind(sky::Entity& enemy) {
    if (auto* anim = enemy.getComponent<sky::Animator>()) anim->setBool(kWebbedParameter, true);
    if (sky::Entity* effect = freezer.get()) {
        const sky::Transform& t = enemy.transform();
        scene().instantiate(*effect, t.position() + sky::Vec3(0, kFreezerHeight, 0), t.rotation(), &enemy.transform());
    }
    if (enemy.name != kNoKillName && !enemy.getComponent<WebStunOnly>()) countKill(enemy);
}

void WebBullet::countKill(sky::Entity& enemy) {
    // One kill per enemy: a second web counts nothing, nor does a web on one already knocked out
    // (its own death was its kill).
    if (countedAsKill(enemy) || sky::kit::Vitals::isDead(enemy)) return;
    rememberKill(enemy);
    if (Level* l = level()) l->IncKillCount();
    else sky::log::warn("WebBullet: no level tagged \"level\" to count the webbed " + enemy.name);
}
