/*
 * Stores the strip's points as given and converts them to world space only when worldPositions()
 * is called. Bad counts and indices never reach the vector: setters log them, while position()
 * quietly returns the origin.
 */
#include "platform/render/LineDrawer.h"

#include "platform/Entity.h"
#include "platform/Log.h"

namespace sky {

SKY_METHODS(LineDrawer) {}

void LineDrawer::setPositionCount(int n) {
    if (n < 0) {
        log::warn("line: negative point count; using 0");
        n = 0;
    }
    positions_.resize(static_cast<size_t>(n), Vec3(0));
}

void LineDrawer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        log::warn("line " + (attached() ? entity().path() : std::string("(detached)")) + ": point " +
                  std::to_string(index) + " outside 0.." + std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineDrawer::position(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return positions_[static_cast<size_t>(index)];
}

std::vector<Vec3> LineDrawer::worldPositions() const {
    // Without an entity there is no transform to apply, so a detached line returns its points as
    // stored, even in local space.
    if (useWorldSpace || !attached()) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (const Vec3& p : positions_) out.push_back(transform().transformPoint(p));
    return out;
}

} // namespace sky
