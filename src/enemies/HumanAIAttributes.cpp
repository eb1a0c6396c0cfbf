/*
 * Steps along the patrol and escape paths by moving an index in MovementAttributes and reading the
 * point through one bounds-checked lookup, so an empty path yields null.
 */
#include "enemies/HumanAIAttributes.h"

#include "platform/Engine.h"

namespace {

sky::Transform* pointAt(const std::vector<sky::Ref<sky::Transform>>& path, int index) {
    if (index < 0 || index >= static_cast<int>(path.size())) return nullptr;
    return path[static_cast<size_t>(index)].get();
}

} // namespace

sky::Transform* MovementAttributes::CurrentPatrolPath() const { return pointAt(PatrolPath, currentPatrolPathIndex); }

sky::Transform* MovementAttributes::CurrentEscapePath() const { return pointAt(EscapePath, currentEscapePathIndex); }

// From index 0 of three points, successive calls give 1, 2, 2, 1, 0, 0, 1: a turn spends one call
// without moving.
sky::Transform* MovementAttributes::NextPatrolPath() {
    const int last = static_cast<int>(PatrolPath.size()) - 1;
    if (BackToPatrolRoutine) {
        if (currentPatrolPathIndex <= 0) BackToPatrolRoutine = false;
        else --currentPatrolPathIndex;
    } else if (currentPatrolPathIndex < last) {
        ++currentPatrolPathIndex;
    } else {
        BackToPatrolRoutine = true;
    }
    return CurrentPatrolPath();
}

sky::Transform* MovementAttributes::NextRandomPatrolPath() {
    const int count = static_cast<int>(PatrolPath.size());
    // Bounded draws let a one-point path finish; if every draw repeats the index, the current
    // point comes back.
    for (int draw = 0; draw < count; ++draw) {
        const int index = sky::engine().random.range(0, count);
        if (index != currentPatrolPathIndex) {
            currentPatrolPathIndex = index;
            break;
        }
    }
    return CurrentPatrolPath();
}

sky::Transform* MovementAttributes::NextEscapePath() {
    // The index stays on the last point, so later calls give null too.
    if (currentEscapePathIndex >= static_cast<int>(EscapePath.size()) - 1) return nullptr;
    ++currentEscapePathIndex;
    return CurrentEscapePath();
}
