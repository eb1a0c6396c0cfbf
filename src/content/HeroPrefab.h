#pragma once
#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
}

namespace content {

struct HeroRig {
    sky::Entity* hero;
    sky::Entity* camera;
    sky::Entity* hud;
};

// The hero ("Hero", tagged "Player"): a capsule rigid body with the hero animator, humanoid bones,
// hit boxes, the kit's hero controller, combat input, melee manager and shooter manager, and the
// web abilities (hand IK, the climb manager with its three probes, the web line, the web shooter
// with its web-ball and cocoon templates and its zip trail); the follow camera ("MainCamera")
// with its named framings and the camera-state switch; and the on-screen controls, a canvas "HUD"
// tagged "PlayerUI" with "CameraTouchArea", "Crosshair" (hidden until web aim), "MoveStick", the
// movement buttons "Jump" (virtual button "Jump"), "WebShoot" (the web shooter), "Climb" (the
// climb manager) and "Swing" (virtual button "Swing" only, for now), and "AttackButton" (virtual
// button "Attack").
HeroRig buildHero(sky::Scene& scene, const sky::Vec3& position);

// Character parts shared by the hero and the thugs.
// Trigger hit boxes named "HitBox_<part>" for the right and left hands and feet, `reach` metres
// in front of the character.
void addHitBoxes(sky::Entity& character, float reach);
// The stand-in body the renderer poses and colours ("Body", a capsule).
void addBodyDrawer(sky::Entity& character, sky::Color color, const char* materialName);

} // namespace content
