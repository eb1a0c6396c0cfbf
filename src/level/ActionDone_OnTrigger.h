#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/SceneEvent.h"

// A one-shot trigger: the first qualifying collider raises onTrigger, and the trigger goes a
// second later.
class ActionDone_OnTrigger : public sky::Behaviour {
    SKY_COMPONENT(ActionDone_OnTrigger, sky::Behaviour)
public:
    sky::SceneEvent onTrigger;
    // Only enemies count: objects on the layer named "Enemy" and tagged "Enemy".
    bool checkLayer = false;
    // A copy has not fired yet.
    sky::Fresh<bool> completed;

    // Raises onTrigger, then destroys the trigger's object after 1 second.
    void InvokeCallBack();
    // Destroys the trigger's object at once.
    void remove_autoTrigger();

    void onTriggerEnter(sky::Collider& other) override;
};
