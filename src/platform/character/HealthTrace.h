#pragma once

namespace sky {
class Entity;
}

namespace sky::kit {

// Reports a character's health to the trace: a "health" line (object path, value) each time the
// value differs from the one last reported or seeded. Every owner of a health value (the hero,
// the kit's AI, the game's enemies) keeps one and notes each change it makes.
class HealthTrace {
public:
    // The starting value, reported by no line.
    void seed(float value) {
        last_ = value;
        seeded_ = true;
    }
    void note(const Entity& owner, float value);

private:
    float last_ = 0;
    bool seeded_ = false;
};

} // namespace sky::kit
