#pragma once
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky {
class Entity;
namespace kit {
class OrbitCamera;
}
}
class ManageCameraStates;

// Which of the four movement buttons show.
struct MovementButtons {
    bool climb = true;
    bool web = true;
    bool swing = true;
    bool jump = true;
    bool operator==(const MovementButtons&) const = default;
};

// What the HUD's layout is decided from.
struct HeroSituation {
    int level = 0;
    bool grounded = true;
    bool climbing = false;
    bool climbAvailable = false;
    bool swinging = false;
    bool zipping = false;
    // Both movement axes at rest.
    bool sticksReleased = true;
};

// The HUD's movement-button switch. Each frame, outside combat mode and outside the tutorial,
// it shows the movement buttons the hero's situation and the level allow; combat areas put it
// into combat mode, in which the combat controls replace the movement buttons.
class ZazavoUIManager : public sky::Behaviour {
    SKY_COMPONENT(ZazavoUIManager, sky::Behaviour)
public:
    // Set when the object is created.
    static inline ZazavoUIManager* instance = nullptr;
    // Set by the tutorial when it runs: while it answers true the HUD is the tutorial's.
    static inline std::function<bool()> tutorialActive;

    sky::Ref<sky::Entity> Swing;
    sky::Ref<sky::Entity> Climb;
    sky::Ref<sky::Entity> WebShoot;
    sky::Ref<sky::Entity> Jump;
    sky::Ref<sky::Entity> Combat1;
    sky::Ref<sky::Entity> Combat2;
    bool Combat_Mode = false;
    // Found at start when unset: the scene's follow camera and its camera-state switch.
    sky::Ref<sky::kit::OrbitCamera> followCamera;
    sky::Ref<ManageCameraStates> cameraStates;

    void CombatMode(bool val, bool iswonder);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The layout for `hero`, starting from the buttons as `before` shows them.
    static MovementButtons layoutFor(const HeroSituation& hero, MovementButtons before = {});
    static bool tutorialRunning() { return tutorialActive && tutorialActive(); }

private:
    HeroSituation situation() const;
    MovementButtons shown() const;
    MovementButtons layoutOnLeaving() const;
    void show(const MovementButtons& buttons);
    bool allButtonsSet() const;
};
