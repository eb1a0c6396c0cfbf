#pragma once

namespace sky {
class Entity;
}

namespace sky::kit {

// What the kit's characters know about one another's state.
class Vitals {
public:
    // A hero controller, melee AI or health pool on the entity reports death.
    static bool isDead(const Entity& e);
};

} // namespace sky::kit
