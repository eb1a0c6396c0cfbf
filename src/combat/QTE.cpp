/*
 * Runs a timed swipe prompt. StartQTE shows the images, sets startedQTE and schedules OverQTE;
 * while the flag is set, fixedUpdate reads the swipe from the GridViewController on the swipe area
 * and acts on it. The timer, a dive, an ice break or the hero's death closes the prompt through
 * OverQTE, whereas a jump leaves it open.
 */
#include "combat/QTE.h"

#include "combat/GridViewController.h"
#include "combat/freezer.h"
#include "platform/Scene.h"
#include "platform/character/HeroController.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VirtualButton.h"

SKY_METHODS(QTE) {
    m.add("StartQTE", &QTE::StartQTE);
    m.add("OverQTE", &QTE::OverQTE);
    m.add("checkSwipe", &QTE::checkSwipe);
}

namespace {

void showImage(sky::Entity* e, bool shown) {
    if (!e) return;
    // Only the image is switched; the object stays active, so hiding the swipe area does not
    // deactivate the detector on it.
    if (auto* image = e->getComponent<sky::UiImage>()) image->setEnabled(shown);
}

} // namespace

void QTE::awake() {
    // Assigned only when the tag is found, so a reference set beforehand survives a failed search.
    if (sky::Entity* area = scene().findWithTag(kSwipeAreaTag)) swipe = area;
    if (sky::Entity* up = scene().findWithTag(kUpArrowTag)) swipeUp = up;
}

void QTE::start() {
    instance = this;
    if (sky::Entity* hero = scene().findWithTag("Player")) {
        playerPos = hero;
        anim = hero->getComponent<sky::Animator>();
    }
}

void QTE::onDestroy() {
    if (instance == this) instance = nullptr;
}

void QTE::StartQTE() {
    showPrompt(true);
    startedQTE = true;
    // Called by name, which must match the one registered above.
    invoke("OverQTE", kOpenSeconds);
}

void QTE::OverQTE() {
    startedQTE = false;
    showPrompt(false);
}

void QTE::showPrompt(bool shown) {
    showImage(swipe.get(), shown);
    // The same flags choose the arrows for showing and hiding, so clearing one while the prompt is
    // open would leave its arrow on screen.
    if (isUpQTE) {
        showImage(swipeUp.get(), shown);
        if (swipeUpTxt) swipeUpTxt->setActive(shown);
    }
    if (isDownQTE) showImage(swipeDown.get(), shown);
    if (isLeftQTE) showImage(swipeLeft.get(), shown);
    if (isRightQTE) showImage(swipeRight.get(), shown);
}

void QTE::fixedUpdate() {
    if (!*startedQTE) return;
    checkSwipe();
    // Checked after the swipe, so a swipe made in the step of the hero's death is still acted on.
    if (heroDown()) OverQTE();
}

GridViewController* QTE::detector() const {
    return swipe ? swipe->getComponent<GridViewController>() : nullptr;
}

void QTE::checkSwipe() {
    const GridViewController* grid = detector();
    if (!grid) return;
    using Dir = GridViewController::DraggedDirection;
    switch (grid->draggedDir) {
        case Dir::Left:
            if (anim) anim->setTrigger("DiveLeft");
            OverQTE();
            break;
        case Dir::Right:
            if (anim) anim->setTrigger("DiveRight");
            OverQTE();
            break;
        case Dir::Up:
            if (breakIce) {
                // The prompt closes even when there is no freezer to break.
                if (freezer::instance) freezer::instance->BreakFreezeSpell();
                OverQTE();
            } else if (!jumpOnce) {
                jump();
            }
            break;
        // A down swipe has no action and keeps the prompt open.
        case Dir::Down:
        case Dir::None: break;
    }
}

void QTE::jump() {
    if (anim) anim->setInt("id", 0);
    auto* button = jumpBtn ? jumpBtn->getComponent<sky::VirtualButton>() : nullptr;
    if (!button) return;
    // As a finger would: the jump counts from the next frame.
    const sky::PointerEvent touch;
    button->onPointerDown(touch);
    button->onPointerUp(touch);
}

bool QTE::heroDown() const {
    // A missing hero or controller counts as not down, so the prompt then runs on; health of
    // exactly 0 counts as down.
    const auto* hero = playerPos ? playerPos->getComponent<sky::kit::HeroController>() : nullptr;
    return hero && hero->currentHealth <= 0;
}
