#include "hero/ZazavoUIManager.h"

#include "hero/ManageCameraStates.h"
#include "hero/VSwingManager.h"
#include "hero/vClimbManager.h"
#include "hero/vWebShooter.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Engine.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "state/GameConstants.h"


SKY_METHODS(ZazavoUIManager) {}

namespace {
void setShown(const sky::Ref<sky::Entity>& button, bool shown) {
    if (sky::Entity* e = button.get()) e->setActive(shown);
}
bool isShown(const sky::Ref<sky::Entity>& button) {
    const sky::Entity* e = button.get();
    return e && e->activeSelf();
}

MovementButtons onTheGround(int level, bool climbAvailable, MovementButtons b) {
    switch (level) {
    case 0: return {false, false, true, true};
    case 1: return {false, true, true, true};
    case 2:
    case 3:
    case 4: return climbAvailable ? MovementButtons{true, false, false, false} : MovementButtons{false, true, true, true};
    default: return b;
    }
}

MovementButtons offTheGround(const HeroSituation& h, MovementButtons b) {
    b.jump = false;
    if (!h.climbing && !h.swinging && !h.zipping) {
        b = h.level == 4 ? MovementButtons{false, false, true, false} : MovementButtons{false, false, false, false};
    }
    if ((h.climbAvailable && !h.swinging && !h.zipping) || h.climbing) {
        if (h.level >= 3) {
            b.climb = true;
            b.web = h.sticksReleased && h.climbing;
            b.swing = false;
        } else {
            b = {false, false, false, false};
        }
    } else if (h.swinging) {
        if (h.level == 4) b.swing = false;
        b.climb = false;
        b.web = false;
    } else if (h.zipping) {
        b.swing = b.climb = b.web = false;
    }
    return b;
}
} // namespace

void ZazavoUIManager::awake() { instance = this; }

void ZazavoUIManager::start() {
    if (!followCamera) followCamera = scene().findObjectOfType<sky::kit::OrbitCamera>();
    if (!cameraStates) {
        auto* hero = sky::kit::HeroController::instance;
        cameraStates = hero ? ManageCameraStates::forHero(hero->entity()) : ManageCameraStates::inScene(scene());
    }
}

void ZazavoUIManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

MovementButtons ZazavoUIManager::layoutFor(const HeroSituation& h, MovementButtons before) {
    const bool free = h.grounded && !h.climbing && !h.swinging && !h.zipping;
    return free ? onTheGround(h.level, h.climbAvailable, before) : offTheGround(h, before);
}

HeroSituation ZazavoUIManager::situation() const {
    HeroSituation h;
    h.level = GameConstants::LEVELNO;
    if (const auto* hero = sky::kit::HeroController::instance) h.grounded = hero->isGrounded;
    if (const vClimbManager* c = vClimbManager::instance) {
        h.climbing = c->climbing;
        h.climbAvailable = c->climbAvailable;
    }
    if (const VSwingManager* s = VSwingManager::instance) h.swinging = s->isSwinging;
    if (const vWebShooter* w = vWebShooter::instance) h.zipping = w->inFlight;
    h.sticksReleased = sky::input().axis("Horizontal") == 0 && sky::input().axis("Vertical") == 0;
    return h;
}

// Leaving combat mode every frame shows all four buttons before the layout hides some; the
// layout is worked out first and applied once, so a button stays put instead of blinking off and
// on within the frame.
void ZazavoUIManager::update() {
    if (tutorialRunning() || Combat_Mode) return;
    setShown(Combat1, false);
    const MovementButtons before = allButtonsSet() ? MovementButtons{} : shown();
    show(layoutFor(situation(), before));
}

void ZazavoUIManager::CombatMode(bool val, bool iswonder) {
    if (sky::kit::OrbitCamera* cam = followCamera.get()) {
        if (val) {
            const bool aiming = vWebShooter::instance && vWebShooter::instance->Aiming;
            cam->lockCamera = !(iswonder && aiming);
            if (cameraStates) cameraStates->ChangeCamState("Combat");
        } else if (Combat_Mode) {
            // Only the lock combat mode set: the swing's, climb's and zip's locks are theirs.
            cam->lockCamera = false;
        }
    }
    Combat_Mode = val;
    setShown(Combat1, val);
    if (!allButtonsSet()) return;
    show(val ? MovementButtons{false, false, false, false} : layoutOnLeaving());
    if (iswonder) {
        setShown(Jump, val);
        setShown(WebShoot, val);
    }
}

// Leaving combat mode shows the buttons the hero's situation calls for at once. Showing all four
// and leaving the rest to the next layout pass made the ones it hides flash on; when combat mode
// ends after this frame's layout (an area switched off by a script), they stayed on for a whole
// frame. The tutorial lays out its own buttons, so it gets all four as before.
MovementButtons ZazavoUIManager::layoutOnLeaving() const {
    if (tutorialRunning()) return {};
    return layoutFor(situation());
}

MovementButtons ZazavoUIManager::shown() const {
    return {isShown(Climb), isShown(WebShoot), isShown(Swing), isShown(Jump)};
}

void ZazavoUIManager::show(const MovementButtons& b) {
    setShown(Climb, b.climb);
    setShown(WebShoot, b.web);
    setShown(Swing, b.swing);
    setShown(Jump, b.jump);
}

bool ZazavoUIManager::allButtonsSet() const { return Combat2 && Climb && WebShoot && Swing && Jump; }
