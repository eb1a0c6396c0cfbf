#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/audio/SoundClip.h"
#include "platform/physics/LayerMask.h"

// The attribute records a HumanAI carries; plain records, set in the scene or by a spawner.

struct HealthAttributes {
    float Health = 100;
    // The health bar shows Health / MaxHealth.
    float MaxHealth = 100;
};

struct CombatAtributes {
    // Layers a shot can hit; the hero must be on one of them.
    sky::LayerMask ShootingLayer = sky::LayerMask::defaultQuery();
    // A shot deals its integer floor.
    float DamageToPlayer = 10;
    // Least seconds between shots.
    float FireRate = 1;
    // Pause before each attack routine.
    float FireDelay = 1;
};

struct DetectionAttributes {
    // Handed to the sensor, which uses this very list (changing one changes the other).
    std::vector<std::string> TagsToDetect;
    float fieldOfView = 95;
    // Sight range and sensor radius.
    float maxDetectDistance = 5;
    // Inside it the AI senses the target whichever way it faces.
    float minDetectDistance = 1;
    float ShootingRange = 5;
};

// Speeds, waits and the two paths with their place on them.
struct MovementAttributes {
    float WalkSpeed = 1;
    float RunSpeed = 2;
    // Only the first patrol leg waits this long; the first leg clears it.
    float WaitBeforeMove = 2;
    // Every escape leg waits this long.
    float waitBeforeEscape = 1;
    // Only the first chase waits this long.
    float waitBeforeChase = 2;
    float WaitAtPatrolPoint = 0;
    float WaitAtEscapePoint = 0;
    sky::Ref<sky::Transform> CoverFirePoint;
    std::vector<sky::Ref<sky::Transform>> PatrolPath;
    std::vector<sky::Ref<sky::Transform>> EscapePath;
    int currentPatrolPathIndex = 0;
    int currentEscapePathIndex = 0;
    // The patrol is walking its points backwards.
    bool BackToPatrolRoutine = false;

    // The point at the current index, or null (no point there, or it was destroyed).
    sky::Transform* CurrentPatrolPath() const;
    sky::Transform* CurrentEscapePath() const;
    // Back and forth over the points; at each end the end point comes twice.
    sky::Transform* NextPatrolPath();
    // Up to one draw per point for an index other than the current one.
    sky::Transform* NextRandomPatrolPath();
    // Null after the last point.
    sky::Transform* NextEscapePath();
};

struct SFX {
    std::shared_ptr<const sky::SoundClip> HitSound;
    std::shared_ptr<const sky::SoundClip> DeathSound;
    std::shared_ptr<const sky::SoundClip> FireSound;
    // Shown while a shot lasts; also where shots start.
    sky::Ref<sky::Entity> MuzzleFlash;
};
