#pragma once
#include <cstdint>
#include <optional>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/physics/LayerMask.h"

namespace sky {
class Animator;
class Entity;
class RigidBody;
class SoundSource;
class Transform;
class ViewCamera;
namespace kit {
class HeroController;
class OrbitCamera;
}
}
class ManageCameraStates;

// What lies under the crosshair. Persisted in scene data: the numbers are fixed.
enum class Target : int32_t { None = 0, Enemy = 1, Building = 2 };

// A ray hit kept from one frame to the next: the point, and what was struck as a weak reference.
struct WebRayHit {
    sky::Vec3 point{0};
    sky::Vec3 normal{0};
    float distance = 0;
    sky::Ref<sky::Entity> entity;
};

// On the hero: the web button. The first press enters web aim, in which a ray from the main camera
// picks what lies under the screen centre; a press while aiming shoots a web at an enemy, zips
// the hero to a building (from the fourth level on) or leaves aim. A zip turns the hero, waits a
// second, shows the web line, moves from the second second on until it is close or its head meets
// a wall, then tries to climb that wall.
//
// Scene wiring: the web button to OnWebButtonDown; combat areas and the hero's revive to
// GetOutOfAiming.
class vWebShooter : public sky::Behaviour {
    SKY_COMPONENT(vWebShooter, sky::Behaviour)
public:
    static inline vWebShooter* instance = nullptr;

    static constexpr const char* kAimCameraState = "WebShootAim";
    static constexpr const char* kDefaultCameraState = "Default";
    static constexpr float kShotDelay = 0.6f;
    static constexpr float kShotRecovery = 0.25f;
    static constexpr float kShotSpeed = 50;
    // Zips exist from this level index on.
    static constexpr int kFirstZipLevel = 3;
    static constexpr float kWebLineDelay = 1;
    static constexpr float kMovementDelay = 2;
    static constexpr float kArrivalDistance = 1;
    // Share of the remaining distance covered per second of zip movement.
    static constexpr float kZipPace = 2;
    static constexpr float kKinematicAfterZip = 0.5f;

    sky::Ref<sky::SoundSource> WebAudio;
    // At the hero's head; its forward is the obstacle probe of a zip.
    sky::Ref<sky::Transform> headRayCast;
    float HeadRayCastDistance = 1;
    bool Aiming = false;
    bool inFlight = false;
    // The crosshair: an object with an image whose colour shows the target kind.
    sky::Ref<sky::Entity> AimSprite;
    sky::LayerMask Raycastlayer = sky::LayerMask::defaultQuery();
    // Zip targets; also what the head probe stops at. Checked before the enemy layers.
    sky::LayerMask BuildingLayer;
    // Handed to each projectile as the layers it affects.
    sky::LayerMask EnemyLayer;
    float flyDistance = 100;
    // A hit must be farther than this to count.
    float minDistance = 10;
    float damageToEnemy = 20;
    Target CurrentTarget = Target::None;
    // The projectile template: a WebBullet and a rigid body.
    sky::Ref<sky::Entity> WebObject;
    // The hand: projectiles start here, and the shot is aimed from here.
    sky::Ref<sky::Transform> WebShootingPoint;
    // The aimed point; the origin when nothing is targeted.
    sky::Vec3 target{0};
    // The last aim hit; its point is the zip's destination.
    WebRayHit hit;
    // Taken at start: the main camera, the hero's animator.
    sky::Ref<sky::ViewCamera> cam;
    sky::Ref<sky::Animator> anim;
    // The follow camera whose lock flag aim and zip use; found at start when unset.
    sky::Ref<sky::kit::OrbitCamera> followCamera;
    // Shot direction, not normalised.
    sky::Vec3 dir{0};
    bool doFly = false;
    bool canShoot = true;
    // Shown while the zip moves.
    sky::Ref<sky::Entity> FlyingCam;
    WebRayHit headHit;
    // Seconds of zip movement before the head probe may end the zip.
    float TimeBeforeRayCast = 0.2f;
    float currentTime = 0;

    void OnWebButtonDown();
    void GetInToAiming();
    void GetOutOfAiming();
    void ShootWeb();
    void Fly();
    void ActivateWeb();
    void ActivateMovment();
    void UnKinematic();
    void PlaySound();
    void EndFlight();
    sky::Routine ShootBullet();

    void start() override;
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;
    void onAnimatorIk() override;
    void onDestroy() override;

    // The colours of the crosshair for each target kind.
    static sky::Color crosshairColor(Target kind);

private:
    void trackAim();
    void turnTowardHigherTarget();
    void zipStep(float dt);
    void faceFlat(const sky::Vec3& point);
    void launch(sky::Entity& projectile);
    void setCrosshair(bool shown);
    void setCameraLock(bool locked);
    void changeCamState(const char* state);
    bool grounded();
    bool climbing() const;
    bool animBool(const char* name);
    sky::kit::HeroController* controller() const;
    sky::RigidBody* body() const;

    // Fly() asks the animator to look at the destination; the animator accepts it in its next
    // inverse-kinematics pass.
    sky::Fresh<std::optional<sky::Vec3>> lookAtRequest_;
    sky::Fresh<sky::RoutineHandle> shot_;
};
