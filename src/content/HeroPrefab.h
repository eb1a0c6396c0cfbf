#pragma once
#include "platform/Math.h"

namespace sky {
class Entity;
class RenderMaterial;
class Scene;
}

namespace content {

// The hero's own look: a charcoal suit with teal panels on the arms and legs and a white emblem
// on the chest, and teal webs.
struct HeroLook {
    static constexpr sky::Color suit{0.22f, 0.23f, 0.26f, 1};
    // Trousers, gloves and boots a shade darker than the suit.
    static constexpr sky::Color suitDark{0.14f, 0.15f, 0.17f, 1};
    static constexpr sky::Color panel{0.0f, 0.68f, 0.66f, 1};
    static constexpr sky::Color emblem{0.96f, 0.97f, 0.98f, 1};
    // The web line fades from the first colour at the hand to the second at its far end.
    static constexpr sky::Color web{0.3f, 1.0f, 0.92f, 1};
    static constexpr sky::Color webFar{0.1f, 0.85f, 0.8f, 0.9f};
};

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
// The stand-in body the renderer poses and colours ("Body", a capsule). Returns the drawer's
// material, for a suit's further colours ("_SecondColor", "_PanelColor", "_EmblemColor").
sky::RenderMaterial& addBodyDrawer(sky::Entity& character, sky::Color color, const char* materialName);

} // namespace content
