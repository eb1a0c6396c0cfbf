// The kit's smaller pieces: trigger actions and the equip code, guns and the shooter manager,
// standalone health, the ragdoll switch and the delayed activator.
#include "KitFixture.h"

#include "content/HeroPrefab.h"
#include "platform/animation/Animator.h"
#include "platform/character/DeathRelay.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HealthPool.h"
#include "platform/character/HeldAction.h"
#include "platform/character/OrbitCamera.h"
#include "platform/character/RagdollSwitch.h"
#include "platform/character/RangedWeapon.h"

namespace kittest {
namespace {

using sky::Entity;
using sky::Vec3;
using sky::kit::HeldAction;
using sky::kit::RangedWeapon;

// Checks small scene components through what they expose: counters, flags, health and bound
// callbacks. Tests on this plain fixture build their own objects inside load(), then step time or
// call the component directly. Weapon tests use the second fixture, where a trigger action, a
// pistol, the gun handler and the combat input of one hero work together. Callbacks are bound
// before the event they count, and waits are chosen to fall clearly on either side of a delay.
class HelpersTest : public KitTest {};

// The hero prefab with a pistol under it and an action that equips the pistol.
class ShooterTest : public KitTest {
protected:
    content::HeroRig rig{};
    RangedWeapon* gun = nullptr;
    HeldAction* pickup = nullptr;
    sky::kit::HealthPool* dummy = nullptr;

    void SetUp() override {
        KitTest::SetUp();
        load([&](sky::Scene& s) {
            ground(s);
            rig = content::buildHero(s, {0, 0, 0});
            Entity& pistol = s.createEntity("Pistol", &rig.hero->transform());
            gun = &pistol.addComponent<RangedWeapon>();
            // Two rounds loaded and three in reserve let the shooting test empty the clip, pull
            // once more on nothing, and reload with one round left over.
            gun->clipSize = gun->ammo = 2;
            gun->reserveAmmo = 3;
            gun->fireInterval = 0.1f;
            // The trigger action lives under the weapon it equips.
            Entity& action = s.createEntity("EquipAction", &pistol.transform());
            pickup = &action.addComponent<HeldAction>();
            // Switched off last, with the action beneath it, so equipping has to work from under a
            // weapon that is still hidden.
            pistol.setActive(false);
            Entity& target = s.createEntity("Dummy");
            // The box is 3 high and centred at 1.5, so it stands on the ground and fills the line
            // of a level shot along +z; its near face is at z 7.75.
            target.transform().setPosition({0, 1.5f, 8});
            target.addComponent<sky::BoxCollider>(Vec3(2, 3, 0.5f));
            dummy = &target.addComponent<sky::kit::HealthPool>();
        });
        // Yaw 0 and pitch 0 point the camera along +z at the dummy. The shots follow this aim, so
        // another orbit would miss.
        rig.camera->getComponent<sky::kit::OrbitCamera>()->setOrbit(0, 0);
        frames(3);
    }
    sky::kit::GunHandler& guns() { return *rig.hero->getComponent<sky::kit::GunHandler>(); }
};

TEST_F(ShooterTest, TheEquipCodeActsAsAnActionPressAndIsClearedAfterwards) {
    // Set by hand in place of walking into a trigger volume; the equip code performs whatever
    // action is current here.
    rig.hero->getComponent<sky::kit::HeroController>()->currentAction = pickup;
    EXPECT_FALSE(gun->shown());
    // The code is a static field, not one of the hero's own. The input takes it on the next frame
    // and resets it to 0, which keeps later frames from performing the action again.
    sky::kit::HeroCombatInput::equipPressed = sky::kit::HeroCombatInput::kEquipCode;
    frames(1);
    EXPECT_EQ(sky::kit::HeroCombatInput::equipPressed, 0);
    EXPECT_EQ(pickup->timesPerformed(), 1);
    EXPECT_TRUE(gun->shown());
    EXPECT_EQ(guns().currentWeapon.get(), gun);
    frames(5);
    EXPECT_EQ(pickup->timesPerformed(), 1) << "one code, one action";
}

TEST_F(ShooterTest, OtherKeyCodesDoNothing) {
    rig.hero->getComponent<sky::kit::HeroController>()->currentAction = pickup;
    sky::kit::HeroCombatInput::equipPressed = 102;
    frames(3);
    EXPECT_EQ(pickup->timesPerformed(), 0);
    // A code that does not match is left in place, not consumed.
    EXPECT_EQ(sky::kit::HeroCombatInput::equipPressed, 102);
}

TEST_F(ShooterTest, ShotsGoAlongTheCameraAimUseAmmoAndReloadFromTheReserve) {
    guns().equip(*gun);
    auto* input = rig.hero->getComponent<sky::kit::HeroCombatInput>();
    // The button is down for one frame only, then 0.2 seconds pass, longer than the fire interval
    // of 0.1, so the next pull is never held back by the previous shot.
    auto shoot = [&] {
        sky::input().pressButton("Shoot");
        frames(1);
        EXPECT_TRUE(input->shotPressed());
        sky::input().releaseButton("Shoot");
        seconds(0.2);
    };
    shoot();
    EXPECT_FLOAT_EQ(dummy->currentHealth, 80) << "the dummy in front of the camera took the shot, the hero's own capsule did not";
    shoot();
    EXPECT_EQ(gun->ammo, 0);
    int empties = 0;
    // Bound once the clip is at 0, so the third pull is the one counted. It must raise onEmpty
    // without hurting the dummy, whose health stays at 60.
    gun->onEmpty.bindFunction([&] { ++empties; });
    shoot();
    EXPECT_EQ(empties, 1);
    EXPECT_FLOAT_EQ(dummy->currentHealth, 60);

    guns().reload();
    EXPECT_TRUE(input->isReloading());
    // Waits slightly past the reload time, since the reloading flag holds until that time is up.
    seconds(gun->reloadTime + 0.1);
    EXPECT_FALSE(input->isReloading());
    // The clip takes 2 of the 3 reserve rounds, which leaves 1.
    EXPECT_EQ(gun->ammo, 2);
    EXPECT_EQ(gun->reserveAmmo, 1);
}

TEST_F(ShooterTest, AlwaysAimingKeepsTheAimOnWithoutTheButton) {
    guns().equip(*gun);
    auto& anim = *rig.hero->getComponent<sky::Animator>();
    frames(2);
    EXPECT_FALSE(guns().isAiming());
    // The handler picks the setting up while frames run, hence the steps before each check; no aim
    // button is pressed in this test.
    guns().alwaysAiming = true;
    frames(2);
    EXPECT_TRUE(guns().isAiming());
    EXPECT_TRUE(anim.getBool("IsAiming"));
    guns().alwaysAiming = false;
    frames(2);
    EXPECT_FALSE(anim.getBool("IsAiming"));
}

TEST_F(HelpersTest, StandingInAnActionsVolumeMakesItTheCurrentActionUntilTheHeroLeaves) {
    sky::kit::HeroController* hero = nullptr;
    HeldAction* action = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        hero = &bareHero(s, {0, 0, 0});
        Entity& pad = s.createEntity("Pad");
        pad.layer = sky::Layers::kSensor;
        // The box spans z 4 to 6 and y 0 to 2: the hero starts outside it, stands inside at z 5,
        // and is well out again at z -5.
        pad.transform().setPosition({0, 1, 5});
        pad.addComponent<sky::BoxCollider>(Vec3(2, 2, 2)).setTrigger(true);
        action = &pad.addComponent<HeldAction>();
    });
    frames(5);
    EXPECT_FALSE(hero->currentAction);
    hero->transform().setPosition({0, 0, 5});
    frames(5);
    EXPECT_EQ(hero->currentAction.get(), action);
    EXPECT_TRUE(hero->performCurrentAction());
    // Leaving must clear the current action even though it has just been performed.
    hero->transform().setPosition({0, 0, -5});
    frames(5);
    EXPECT_FALSE(hero->currentAction);
    EXPECT_EQ(action->timesPerformed(), 1);
}

TEST_F(HelpersTest, AHealthPoolDiesOnceRelaysTheDeathAndMayRemoveItsObject) {
    sky::kit::HealthPool* pool = nullptr;
    int deaths = 0, relayed = 0, hurt = 0;
    load([&](sky::Scene& s) {
        Entity& crate = s.createEntity("Crate");
        pool = &crate.addComponent<sky::kit::HealthPool>();
        pool->maxHealth = pool->currentHealth = 30;
        // The waits below bracket this delay: at 0.3 seconds the crate still exists, at 0.7 it is
        // gone.
        pool->destroyDelay = 0.5f;
        crate.addComponent<sky::kit::DeathRelay>().onDead.bindFunction([&] { ++relayed; });
    });
    pool->onDead.bindFunction([&] { ++deaths; });
    pool->onReceiveDamage.bindFunction([&](const sky::kit::DamageRecord&) { ++hurt; });
    // The reference turns false when the entity is destroyed. The raw pool pointer gives no such
    // sign and must not be used after that.
    sky::Ref<Entity> crate(&pool->entity());
    // From 30 the first hit leaves 10 and the second kills. The third must raise neither the
    // damage nor the death callback.
    pool->takeDamage(sky::kit::DamageRecord(20));
    pool->takeDamage(sky::kit::DamageRecord(20));
    pool->takeDamage(sky::kit::DamageRecord(20));
    EXPECT_EQ(hurt, 2) << "a dead pool takes nothing more";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(relayed, 1);
    seconds(0.3);
    EXPECT_TRUE(crate);
    seconds(0.4);
    EXPECT_FALSE(crate);
}

TEST_F(HelpersTest, TheRagdollSwitchSetsEveryBodyOfTheCharacter) {
    sky::kit::RagdollSwitch* ragdoll = nullptr;
    std::vector<sky::RigidBody*> bodies;
    load([&](sky::Scene& s) {
        Entity& root = s.createEntity("Body");
        bodies.push_back(&root.addComponent<sky::RigidBody>());
        Entity& arm = s.createEntity("Arm", &root.transform());
        bodies.push_back(&arm.addComponent<sky::RigidBody>());
        Entity& hand = s.createEntity("Hand", &arm.transform());
        bodies.push_back(&hand.addComponent<sky::RigidBody>());
        // An inactive limb must still be found, or it would stay rigid when the rest goes limp.
        hand.setActive(false);
        // Added after the limbs, so the whole hierarchy exists when the switch collects its
        // bodies.
        ragdoll = &root.addComponent<sky::kit::RagdollSwitch>();
    });
    frames(1);
    for (auto* b : bodies) EXPECT_TRUE(b->isKinematic()) << "rigid from the start";
    ragdoll->makeLimp();
    for (auto* b : bodies) EXPECT_FALSE(b->isKinematic()) << "hidden limbs too";
    EXPECT_EQ(ragdoll->bodyCount(), 3);
}

TEST_F(HelpersTest, TheDelayedActivatorHidesItsTargetThenShowsItAndCallsItsHooks) {
    sky::kit::DelayedActivator* activator = nullptr;
    Entity* ice = nullptr;
    load([&](sky::Scene& s) {
        ice = &s.createEntity("Ice");
        Entity& e = s.createEntity("Melt");
        activator = &e.addComponent<sky::kit::DelayedActivator>();
        activator->target = ice;
        activator->delay = 1;
    });
    int activations = 0, melts = 0;
    activator->onActivated.bindFunction([&] { ++activations; });
    sky::kit::DelayedActivator::freezeHook = [&](sky::kit::DelayedActivator&) { ++melts; };
    frames(1);
    EXPECT_FALSE(ice->activeSelf()) << "switched off as the activator is enabled";
    // With a delay of 1, the target is still hidden after about 0.8 seconds and shown by about
    // 1.2.
    seconds(0.8);
    EXPECT_FALSE(ice->activeSelf());
    seconds(0.4);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(melts, 0) << "the freeze hook is only for activators marked as ice";

    activator->freeze = true;
    // Turning the component off and on restarts the delay. The target is hidden within the call
    // itself, as no frame runs before the check.
    activator->setEnabled(false);
    activator->setEnabled(true);
    EXPECT_FALSE(ice->activeSelf()) << "every enable starts over";
    seconds(1.2);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_EQ(activations, 2);
    // The second run raises both callbacks, so the totals are two activations and one melt.
    EXPECT_EQ(melts, 1);
}

} // namespace
} // namespace kittest
