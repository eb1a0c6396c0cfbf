#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class TextMesh3D;
}

// Pops a damage number up at the hit point, turned toward the camera.
class ShowDamageText : public sky::Behaviour {
    SKY_COMPONENT(ShowDamageText, sky::Behaviour)
public:
    // The popup template: a 3D text with a HealthTextPopUp.
    sky::Ref<sky::Entity> Text;
    // The template's text, which every number is written into before the copy is made.
    sky::Fresh<sky::Ref<sky::TextMesh3D>> txt;

    void awake() override;
    void start() override;
    void ShowText(int val, sky::Vec3 pos);

private:
    sky::TextMesh3D* templateText();
};
