#include "content/BrutePrefab.h"
#include "content/CharacterLooks.h"

#include "combat/LockOn_Target.h"
#include "content/BrawlerPrefab.h"
#include "content/BruteAnimator.h"
#include "effects/TempActive.h"
#include "enemies/Enemy.h"
#include "enemies/ThrowStones.h"
#include "enemies/VadoJumpAttack.h"
#include "enemies/VadoThrowAI.h"
#include "enemies/VadoTransformer.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Entity;

// Twice the hero's height: the brute must read as a giant at a glance.
constexpr float kScale = 2.0f;

Entity& landingDust(sky::Scene& scene) {
    Entity& dust = scene.createTemplate("BruteLandingDust");
    auto look = std::make_shared<sky::RenderMaterial>("BruteDust", "Transparent");
    look->setColor(sky::Color{0.55f, 0.5f, 0.42f, 0.5f});
    dust.transform().setLocalScale({5, 0.2f, 5});
    dust.addComponent<sky::MeshDrawer>(sky::MeshKind::Cylinder, std::move(look));
    // Each landing leaves a copy: it goes after a few seconds.
    dust.addComponent<TempActive>();
    return dust;
}

} // namespace

Entity& buildBrute(sky::Scene& scene, std::string name, const sky::Vec3& position, Entity* rock, sky::Transform* parent) {
    Entity& brute = buildBrawler(scene, std::move(name), position, {}, rock, parent);
    brute.tag = "Vado";
    wearLook(brute, LookKind::Brute);
    brute.transform().setLocalScale(sky::Vec3(kScale));
    brute.getComponent<sky::Animator>()->setController(bruteAnimator());
    if (auto* stones = brute.getComponent<ThrowStones>(); stones && stones->guide) stones->guide->entity().tag = ThrowStones::kHoldPointTag;
    auto& jump = brute.addComponent<VadoJumpAttack>();
    jump.jumpParticles = &landingDust(scene);
    jump.damage = sky::kit::DamageRecord(25);
    jump.damage.reactionId = 3;
    // Its retreats from a hero who comes too close go over the navigation mesh; the facing stays
    // the brute's own (VadoThrowAI's and the brawler's), not the agent's.
    auto& agent = brute.addComponent<sky::NavAgent>();
    agent.setRadius(0.35f * kScale);
    agent.setHeight(1.8f * kScale);
    agent.setUpdateRotation(false);
    brute.addComponent<VadoThrowAI>();
    brute.setActive(false);
    return brute;
}

void makeTransformer(Entity& fighter, Entity& brute) {
    auto& t = fighter.addComponent<VadoTransformer>();
    t.vado = &brute;
    Entity* hero = fighter.scene().findWithTag("Player");
    auto* lock = hero ? hero->getComponent<LockOn_Target>() : nullptr;
    if (!lock) return;
    lock->vadoTarget = &brute.transform();
    t.onVadoAwake.bind(*lock, &LockOn_Target::VadoAwake);
    if (auto* e = brute.getComponent<Enemy>()) e->onDeath.bind(*lock, &LockOn_Target::VadoDied);
}

} // namespace content
