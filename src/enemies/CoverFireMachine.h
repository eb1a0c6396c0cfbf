#pragma once
#include "platform/Routine.h"

class HumanAI;

// The machine of a cover-fire gunman (a HumanAI whose AI_Type is CoverFire): it runs to its
// firing point once it sees the hero, then alternates bursts of ShootingTime seconds with spells
// of CoverTime seconds crouched behind cover. Its state is the AI's CF_State; its routines run on
// the AI, so a fatal hit stops them with the AI's own.
class CoverFireMachine {
public:
    CoverFireMachine() = default;
    explicit CoverFireMachine(HumanAI& ai) : ai_(&ai) {}

    // The main loop: dispatches on CF_State at once, then after each routine waits for the end of
    // the frame, while the AI is enabled.
    sky::Routine CF_Routine();
    sky::Routine CF_IdleState();
    sky::Routine CF_Walk();
    sky::Routine CF_Run();
    sky::Routine CF_Cover();
    sky::Routine CF_Fire();
    // A hit that did not kill: idle or walking start running, running ones will take cover on
    // arrival, crouching ones come up to fire.
    void CF_HitReaction();

    // Within the agent's stopping distance of the firing point. A gunman with no firing point
    // fights where he stands.
    bool arrivedAtFirePoint() const;

private:
    // One pass toward the firing point at `speed`.
    void headForFirePoint(float speed, bool running);
    void stopHere();
    void fireOrWait();
    HumanAI* ai_ = nullptr;
};
