#include "level/MSG.h"

#include "platform/Entity.h"

SKY_METHODS(MSG) { m.add("hide", &MSG::hide); }

void MSG::onEnable() {
    // Switched on again before it hid: the 4 seconds start over.
    cancelInvoke("hide");
    invoke("hide", kShowSeconds);
}

void MSG::hide() { entity().setActive(false); }
