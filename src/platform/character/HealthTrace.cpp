#include "platform/character/HealthTrace.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Entity.h"

namespace sky::kit {

void HealthTrace::note(const Entity& owner, float value) {
    if (seeded_ && value == last_) return;
    last_ = value;
    seeded_ = true;
    Trace& trace = engine().trace;
    if (!trace.enabled() || owner.isTemplate()) return;
    // Thousandths keep fractional health (recovery, odd damage) readable and stable across runs.
    const double shown = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    trace.write("health", {{"object", owner.path()}, {"value", shown}});
}

} // namespace sky::kit
