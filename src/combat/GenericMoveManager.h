#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/animation/Animator.h"

// The hero's combo: the arranged move numbers, sent one by one to the animator's "id" on each press
// of the action button. The attack states (their MoveManager hooks) advance the position; a second
// without a press starts the combo over.
class GenericMoveManager : public sky::Behaviour {
    SKY_COMPONENT(GenericMoveManager, sky::Behaviour)
public:
    // Used when the store holds no arrangement, or one that cannot be read.
    static inline const std::string kDefaultArrangement{"1234"};

    // The move number of each combo slot, in play order; the arrangement fills it at start.
    std::vector<int> moveList{1, 2, 3, 4};
    sky::Ref<sky::Animator> anim;
    int currentMoveId = 0;
    // Seconds since the last press, counted in physics steps.
    float timer = 0;
    bool isTimerStart = false;

    // The combo position shared with every attack state: index of the next move, 0 to 4.
    static inline int moveCounter = 0;
    // A combo is under way: set by a press, cleared only by a reset.
    static inline bool isActionButtonPressed = false;

    void start() override;
    void fixedUpdate() override;

    void ActionBtnPress();
    void resetMove();
    // For animation events: the combo ends two seconds later.
    sky::Routine Cooldown();

private:
    void loadArrangement();
};
