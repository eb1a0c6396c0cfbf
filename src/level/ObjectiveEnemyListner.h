#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

class ObjectiveText;

// On an enemy: reports its death (the "OnEnemyDeath" message its death relay sends upwards) to
// the HUD's kill line, found under the object tagged "PlayerUI" (child 2, then its child 1).
class ObjectiveEnemyListner : public sky::Behaviour {
    SKY_COMPONENT(ObjectiveEnemyListner, sky::Behaviour)
public:
    static constexpr const char* kPlayerUiTag = "PlayerUI";

    sky::Fresh<sky::Ref<ObjectiveText>> objText;

    void OnEnemyDeath();
    void setVal();

    void start() override;
};
