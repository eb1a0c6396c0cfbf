/*
 * Shows a damage number by writing it into the template's text and copying the template at the hit
 * point. Waking also installs AiHitFeedback.
 */
#include "combat/ShowDamageText.h"

#include <string>

#include "combat/AiHitFeedback.h"
#include "platform/Scene.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/TextMesh3D.h"

SKY_METHODS(ShowDamageText) {}

void ShowDamageText::awake() { AiHitFeedback::install(); }

void ShowDamageText::start() { templateText(); }

sky::TextMesh3D* ShowDamageText::templateText() {
    // The lookup is kept once it succeeds and repeated while empty, so a Text assigned after start
    // still works.
    if (!txt->get())
        if (sky::Entity* t = Text.get()) *txt = t->getComponentInChildren<sky::TextMesh3D>(true);
    return txt->get();
}

void ShowDamageText::ShowText(int val, sky::Vec3 pos) {
    sky::Entity* original = Text.get();
    if (!original) return;
    // Written before the copy is made, since the copy takes over the text the template holds then.
    if (sky::TextMesh3D* text = templateText()) text->text = std::to_string(val);
    // Turned to the camera so that it reads the number: 3D text is read looking along its forward.
    sky::Quat facing = sky::math::identity();
    if (const sky::ViewCamera* camera = sky::ViewCamera::main())
        facing = sky::math::lookRotation(pos - camera->transform().position());
    scene().instantiate(*original, pos, facing);
}
