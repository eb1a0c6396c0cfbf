/*
 * Follows the selected UI entry: update converts its position to the content's centre, TargetFor
 * works out the scroll position that shows it, and update moves part of the way there each frame.
 */
#include "frontend/AutoScrollVertical.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/ui/UiInput.h"

SKY_METHODS(AutoScrollVertical) {}

void AutoScrollVertical::awake() {
    if (!sr) sr = entity().getComponent<sky::UiScrollView>();
    if (!contentRect && sr) contentRect = sr->content;
}

// The window's bottom edge, measured from the content's centre, sits at (H - V) p - H / 2; the
// target moves it to just below (or above) the entry.
std::optional<float> AutoScrollVertical::TargetFor(float H, float V, float y, float h, float p) {
    // Content that fits needs no scrolling, and H - V, the divisor below, would be zero or
    // negative.
    if (H <= V) return std::nullopt;
    const float top = y + 0.5f * h, bottom = y - 0.5f * h;
    const float windowBottom = (H - V) * p - 0.5f * H;
    float x = 0;
    if (top > V + windowBottom) x = top - V + h;
    else if (bottom >= windowBottom) return std::nullopt;
    else x = bottom - h;
    // Inverts the window formula. With H = 1000, V = 400, p = 1, an entry at y = 50 of height 40
    // has its bottom at 30, below the window's 100; x = -10 gives 490 / 600, about 0.82.
    return std::clamp((x + 0.5f * H) / (H - V), 0.0f, 1.0f);
}

void AutoScrollVertical::update() {
    const sky::UiInput* ui = sky::UiInput::current();
    sky::Entity* selected = ui ? ui->selected() : nullptr;
    if (!selected || !sr || !contentRect) return;
    const sky::Transform* parent = selected->transform().parent();
    // The arithmetic below needs a position local to the content, so only its direct children
    // count.
    if (!parent || &parent->entity() != &contentRect->entity()) return;
    const sky::UiRect* item = selected->getComponent<sky::UiRect>();
    const sky::UiRect* view = sr->viewport ? sr->viewport.get() : entity().getComponent<sky::UiRect>();
    if (!item || !view) return;
    const float H = contentRect->size().y, V = view->size().y, h = item->size().y;
    // Positions are measured from the content's centre whatever the pivots.
    const float y = item->localPosition().y + (contentRect->pivot.y - 0.5f) * H + (0.5f - item->pivot.y) * h;
    const float p = sr->verticalNormalizedPosition();
    const auto target = TargetFor(H, V, y, h, p);
    if (!target) return;
    // Capped at 1 so a step cannot overshoot; a fixed step of 0.02 closes a fifth of the gap per
    // update.
    const float t = std::clamp(10.0f * sky::clock().fixedDeltaTime(), 0.0f, 1.0f);
    sr->setVerticalNormalizedPosition(p + (*target - p) * t);
}
