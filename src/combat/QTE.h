#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/animation/Animator.h"

class GridViewController;

// One quick-time event: shows the swipe area and the chosen arrows for up to 5 seconds and, every
// physics step while open, acts on the detector's swipe: left and right make the hero dive and
// close the event, up jumps (or, with `breakIce`, breaks the hero out of ice and closes it).
class QTE : public sky::Behaviour {
    SKY_COMPONENT(QTE, sky::Behaviour)
public:
    QTE() = default;
    QTE(const QTE&) = default;

    static constexpr const char* kSwipeAreaTag = "swiperCheck";
    static constexpr const char* kUpArrowTag = "swipeUp";
    static constexpr float kOpenSeconds = 5;

    // The swipe area (image and detector), found by its tag on wake.
    sky::Ref<sky::Entity> swipe;
    // The up arrow, found by its tag on wake.
    sky::Ref<sky::Entity> swipeUp;
    sky::Ref<sky::Entity> swipeUpTxt;
    sky::Ref<sky::Entity> swipeDown;
    sky::Ref<sky::Entity> swipeLeft;
    sky::Ref<sky::Entity> swipeRight;
    bool isUpQTE = false;
    bool isDownQTE = false;
    bool isLeftQTE = false;
    bool isRightQTE = false;
    // An up swipe breaks the hero's ice instead of jumping.
    bool breakIce = false;
    // No jump on an up swipe.
    bool jumpOnce = false;
    // The on-screen jump button.
    sky::Ref<sky::Entity> jumpBtn;
    sky::Ref<sky::Entity> playerPos;
    sky::Ref<sky::Animator> anim;
    sky::Fresh<bool> startedQTE;

    static inline QTE* instance = nullptr;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void StartQTE();
    void OverQTE();
    void checkSwipe();

private:
    GridViewController* detector() const;
    void showPrompt(bool shown);
    void jump();
    bool heroDown() const;
};
