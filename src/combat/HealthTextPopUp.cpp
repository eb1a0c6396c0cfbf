/*
 * Animates a damage number from its appearance to its removal. start picks a random target and
 * speed and remembers the original scale. update then works out the scale from the age, moves the
 * text and destroys the entity when lifeTime runs out.
 */
#include "combat/HealthTextPopUp.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/TextMesh3D.h"
#include "platform/ui/UiTheme.h"

SKY_METHODS(HealthTextPopUp) {}

float HealthTextPopUp::popScale(float seconds) const {
    // No pop (or a nonsense length) shows the number at its size at once.
    if (!(popSeconds > 0) || !(seconds < popSeconds)) return 1;
    const float t = std::max(seconds, 0.0f) / popSeconds;
    if (t < 0.5f) {
        // With the defaults, 0.0625 seconds gives t = 0.25, u = 0.5 and a scale of 0.4 + 0.95 *
        // 0.75 = 1.1125.
        const float u = 1 - t * 2;
        return sky::math::lerp(kPopStart, popPeak, 1 - u * u);   // fast out, easing into the peak
    }
    return sky::math::lerp(popPeak, 1.0f, sky::smoothStep01(t * 2 - 1));
}

void HealthTextPopUp::start() {
    *txt = entity().getComponent<sky::TextMesh3D>();
    sky::Random& random = sky::engine().random;
    const float x = random.range(-0.5f, 0.5f);
    const float y = random.range(0.5f, 1.0f);
    const float z = random.range(-0.5f, 0.5f);
    *destination = transform().position() + sky::Vec3(x, y, z);
    *speed = random.range(1.0f, 5.0f);
    *age = 0;
    *size = transform().localScale();
    transform().setLocalScale(*size * popScale(0));
}

void HealthTextPopUp::update() {
    const float dt = sky::clock().deltaTime();
    lifeTime -= dt;
    *age += dt;
    transform().setLocalScale(*size * popScale(*age));
    // Each frame covers a share of the distance still left: speed 5 with a dt of 0.02 moves 10% of
    // it.
    transform().setPosition(sky::math::lerp(transform().position(), *destination, dt * *speed));
    if (lifeTime <= 0) scene().destroy(entity());
}
