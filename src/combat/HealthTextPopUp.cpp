#include "combat/HealthTextPopUp.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/TextMesh3D.h"

SKY_METHODS(HealthTextPopUp) {}

void HealthTextPopUp::start() {
    *txt = entity().getComponent<sky::TextMesh3D>();
    sky::Random& random = sky::engine().random;
    const float x = random.range(-0.5f, 0.5f);
    const float y = random.range(0.5f, 1.0f);
    const float z = random.range(-0.5f, 0.5f);
    *destination = transform().position() + sky::Vec3(x, y, z);
    *speed = random.range(1.0f, 5.0f);
}

void HealthTextPopUp::update() {
    const float dt = sky::clock().deltaTime();
    lifeTime -= dt;
    transform().setPosition(sky::math::lerp(transform().position(), *destination, dt * *speed));
    if (lifeTime <= 0) scene().destroy(entity());
}
