/*
 * Turns pointer positions and key names into handler calls on entities. pointerDown fixes the
 * targets for a whole press, pointerMove keeps the hover current and may start a drag, and
 * finishPress sends the closing events for both pointerUp and cancelPointer. While a layer is
 * open, a key goes to its focus first and to the shortcut buttons only if that did nothing. A
 * button chosen by key is clicked by a synthetic press at its centre, so it passes the same hit
 * test as a pointer. Press state lives in pointers_ by id, with targets held as Ref because a
 * handler may destroy entities between two steps.
 */
#include "platform/ui/UiInput.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

namespace sky {

namespace {

// Live, enabled behaviours of the entity implementing H, as references (a handler may destroy or
// disable another).
template <class H>
std::vector<Ref<Component>> receivers(const Entity& e) {
    std::vector<Ref<Component>> out;
    // An inactive entity counts as having no receivers, so handlerFor walks past it to the parent.
    if (!e.activeInHierarchy()) return out;
    for (auto& c : e.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && dynamic_cast<H*>(b))
            out.emplace_back(c.get());
    return out;
}

// The element itself or its nearest ancestor that handles H.
template <class H>
Entity* handlerFor(Entity* from) {
    // The test is on live receivers, so a disabled handler does not stop the walk. A null start,
    // as after a press on nothing, gives null.
    for (Entity* e = from; e; e = e->transform().parent() ? &e->transform().parent()->entity() : nullptr)
        if (!receivers<H>(*e).empty()) return e;
    return nullptr;
}

// Calls every receiver of H on the target, and does nothing when the target is null or gone. The
// list is gathered before the first call, so handlers may change the entity's components
// meanwhile.
template <class H, class Call>
void send(const Ref<Entity>& target, Call call) {
    Entity* e = target.get();
    if (!e) return;
    for (auto& r : receivers<H>(*e)) {
        auto* b = static_cast<Behaviour*>(r.get());
        // Checked again just before the call, since an earlier receiver may have disabled or
        // destroyed this one. The casts hold because receivers admits only Behaviours that
        // implement H.
        if (b && b->isActiveAndEnabled()) call(*dynamic_cast<H*>(b));
    }
}

// True for the same entity or for ancestor and descendant in either order; siblings are unrelated.
bool related(const Entity& a, const Entity& b) {
    return &a == &b || a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

Entity* parentOf(const Entity& e) {
    Transform* p = e.transform().parent();
    return p ? &p->entity() : nullptr;
}

} // namespace

UiInput* UiInput::current() {
    Scene* s = engine().scene();
    return s ? &s->system<UiInput>() : nullptr;
}

Scene* UiInput::scene() const { return engine().scene(); }

Entity* UiInput::hitAt(Vec2 pixel) const {
    Scene* s = scene();
    if (!s) return nullptr;
    UiGraphic* g = UiSystem::raycast(*s, pixel);
    Entity* hit = g ? &g->entity() : nullptr;
    // Nothing below the top layer takes a pointer, whatever the layer draws.
    if (UiLayer* top = topLayer(); top && hit && !related(*hit, top->entity())) return &top->entity();
    return hit;
}

// The layer is asked for separately because hitAt gives null where no graphic lies, even with a
// layer open.
bool UiInput::overUi(Vec2 pixel) const { return hitAt(pixel) != nullptr || topLayer() != nullptr; }

UiLayer* UiInput::topLayer() const {
    Scene* s = scene();
    return s ? UiSystem::topLayer(*s) : nullptr;
}

// A snapshot of the pointer at this step: what changes in the pointer afterwards needs a new event
// to be seen.
PointerEvent UiInput::eventFor(int id, const Pointer& p) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = p.position;
    e.delta = p.delta;
    e.pressPosition = p.pressPosition;
    e.pressed = p.pressTarget;
    e.dragged = p.dragTarget;
    e.hovered = p.hovered;
    e.dragging = p.dragging;
    return e;
}

// Going from button A to button B in the same panel, A gets an exit and B an enter, while the
// panel gets neither because it holds both. A null `now` sends exits all the way to the root.
void UiInput::updateHover(int id, Pointer& p, Entity* now) {
    Entity* before = p.hovered.get();
    if (before == now) return;
    // Stored before any event goes out, so the event and hovered() already name the new element
    // during the exits.
    p.hovered = Ref<Entity>(now);
    const PointerEvent ev = eventFor(id, p);
    // Exits from the old element up to (not including) the first ancestor shared with the new one.
    for (Entity* e = before; e; e = parentOf(*e)) {
        if (now && (e == now || now->transform().isChildOf(e->transform()))) break;
        send<PointerExitHandler>(Ref<Entity>(e), [&](PointerExitHandler& h) { h.onPointerExit(ev); });
    }
    // Enters run from the innermost element outwards and stop at the first ancestor that also
    // holds the old element.
    for (Entity* e = now; e; e = parentOf(*e)) {
        if (before && (e == before || before->transform().isChildOf(e->transform()))) break;
        send<PointerEnterHandler>(Ref<Entity>(e), [&](PointerEnterHandler& h) { h.onPointerEnter(ev); });
    }
}

void UiInput::pointerDown(int id, Vec2 pixel) {
    // Creates the state for a new id; a pointer that was already hovering keeps its hovered
    // element, so it gets no second enter.
    Pointer& p = pointers_[id];
    if (p.held) {
        log::warn("pointer " + std::to_string(id) + " pressed twice; the second press is ignored");
        return;
    }
    p.delta = Vec2(0);
    p.position = p.pressPosition = pixel;
    p.held = true;
    p.dragging = false;
    p.eligibleForClick = true;
    Entity* hit = hitAt(pixel);
    updateHover(id, p, hit);
    // Each kind of handler is looked up by itself, as they may sit on different ancestors: a
    // button inside a list can take the press while the list takes the drag.
    Entity* down = handlerFor<PointerDownHandler>(hit);
    Entity* click = handlerFor<PointerClickHandler>(hit);
    p.downTarget = Ref<Entity>(down);
    p.clickTarget = Ref<Entity>(click);
    p.pressTarget = Ref<Entity>(down ? down : click);
    p.dragTarget = Ref<Entity>(handlerFor<DragHandler>(hit));
    // Pressing elsewhere drops the selection; a control re-selects itself in its down handler.
    if (selected() && selected() != p.pressTarget.get()) setSelected(nullptr);
    // Built after the targets are set, so that the down handler sees the pressed and dragged
    // elements.
    const PointerEvent ev = eventFor(id, p);
    send<PointerDownHandler>(p.downTarget, [&](PointerDownHandler& h) { h.onPointerDown(ev); });
}

void UiInput::maybeBeginDrag(int id, Pointer& p) {
    if (p.dragging || !p.dragTarget) return;
    // Straight-line distance from the press, not the path travelled. With the default threshold of
    // 10, a press at (100, 100) becomes a drag at (106, 108), which is exactly 10 away.
    if (glm::length(p.position - p.pressPosition) < dragThreshold) return;
    p.dragging = true;
    // Stays off until the next press, so bringing the pointer back to its start does not make it a
    // click again.
    p.eligibleForClick = false;
    const PointerEvent ev = eventFor(id, p);
    send<BeginDragHandler>(p.dragTarget, [&](BeginDragHandler& h) { h.onBeginDrag(ev); });
    // A press on something other than the dragged element ends here (a button inside a list).
    if (p.pressTarget.get() != p.dragTarget.get()) {
        // The event was built before the resets, so it still names the pressed element. With
        // downTarget cleared, finishPress sends no second up.
        send<PointerUpHandler>(p.downTarget, [&](PointerUpHandler& h) { h.onPointerUp(ev); });
        p.pressTarget.reset();
        p.downTarget.reset();
        p.clickTarget.reset();
    }
}

void UiInput::pointerMove(int id, Vec2 pixel) {
    Pointer& p = pointers_[id];
    // Must come before the position is overwritten.
    p.delta = pixel - p.position;
    p.position = pixel;
    updateHover(id, p, hitAt(pixel));
    if (!p.held) return;
    // The move that crosses the threshold sends both the begin and the first onDrag.
    maybeBeginDrag(id, p);
    if (!p.dragging) return;
    const PointerEvent ev = eventFor(id, p);
    send<DragHandler>(p.dragTarget, [&](DragHandler& h) { h.onDrag(ev); });
}

// Sends up, click, drop, end-drag and then the exits, in that order. Both callers pass a copy
// already taken out of pointers_, so handlers that change the map leave `p` intact.
void UiInput::finishPress(int id, Pointer& p, bool cancelled) {
    Entity* hit = cancelled ? nullptr : hitAt(p.position);
    // Built while `dragging` is still set, so handlers can tell the end of a drag from a plain
    // release.
    const PointerEvent ev = eventFor(id, p);
    send<PointerUpHandler>(p.downTarget, [&](PointerUpHandler& h) { h.onPointerUp(ev); });
    // The release must resolve to the same click handler as the press: pressing a button's label
    // and releasing on its icon still clicks. The clickTarget test keeps two nulls from counting
    // as a match.
    if (!cancelled && p.eligibleForClick && p.clickTarget && handlerFor<PointerClickHandler>(hit) == p.clickTarget.get())
        send<PointerClickHandler>(p.clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(ev); });
    if (p.dragging) {
        if (!cancelled)
            send<DropHandler>(Ref<Entity>(handlerFor<DropHandler>(hit)), [&](DropHandler& h) { h.onDrop(ev); });
        send<EndDragHandler>(p.dragTarget, [&](EndDragHandler& h) { h.onEndDrag(ev); });
    }
    p.held = p.dragging = p.eligibleForClick = false;
    updateHover(id, p, nullptr);
}

void UiInput::pointerUp(int id, Vec2 pixel) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.held) return;
    // A release at a new place is handled as a move first, so hover and drag catch up. Released 50
    // pixels from the press with no move between, a draggable element gets a drag and no click.
    if (it->second.position != pixel) {
        pointerMove(id, pixel);
        it = pointers_.find(id);   // a drag handler may have cancelled the pointer
        if (it == pointers_.end() || !it->second.held) return;
    }
    // Handlers may press other pointers: take the state out of the map first.
    Pointer p = it->second;
    pointers_.erase(id);
    finishPress(id, p, false);
}

// Also takes a pointer that only hovers, which gets just its exits. The entry is erased first, so
// handlers already see the pointer as gone.
void UiInput::cancelPointer(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(id);
    if (p.held) finishPress(id, p, true);
    else updateHover(id, p, nullptr);
}

bool UiInput::pointerHeld(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.held;
}

std::optional<Vec2> UiInput::pointerPosition(int id) const {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return std::nullopt;
    return it->second.position;
}

// Ids come out in ascending order, from the map; hovering pointers are left out.
std::vector<int> UiInput::heldPointers() const {
    std::vector<int> out;
    for (auto& [id, p] : pointers_)
        if (p.held) out.push_back(id);
    return out;
}

Entity* UiInput::hovered(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.hovered.get();
}

UiSelectable* UiInput::focused() const { return selected() ? focusedIn(topLayer()) : nullptr; }

// A selection that is unusable or lies in another layer is not cleared here; it merely does not
// count as focus.
UiSelectable* UiInput::focusedIn(const UiLayer* top) const {
    Entity* e = selected();
    if (!e || !top) return nullptr;
    auto* s = e->getComponent<UiSelectable>();
    return s && s->usable() && UiSystem::layerOf(*e) == top ? s : nullptr;
}

void UiInput::refreshFocus() {
    UiLayer* top = topLayer();
    // Without a layer the selection is left alone. With one, a selection outside it is replaced,
    // unless the layer has no usable control.
    if (!top || focusedIn(top)) return;
    if (UiSelectable* first = UiNavigation::firstFocus(*top)) setSelected(&first->entity());
}

bool UiInput::moveFocus(ScreenDirection direction) {
    UiLayer* top = topLayer();
    if (!top) return false;
    UiSelectable* from = focusedIn(top);
    // A focused slider gets the arrow first; only when it does not take the step does the focus
    // move on.
    if (auto* slider = dynamic_cast<UiSlider*>(from); slider && slider->step(direction)) return true;
    UiSelectable* to = from ? UiNavigation::neighbour(*top, *from, direction) : UiNavigation::firstFocus(*top);
    if (!to) return false;
    setSelected(&to->entity());
    return true;
}

// With nothing focused, next starts from one end of the order. A lone control is selected again,
// and the key still counts as used.
bool UiInput::focusNext(bool backwards) {
    UiLayer* top = topLayer();
    UiSelectable* to = top ? UiNavigation::next(*top, focusedIn(top), backwards) : nullptr;
    if (!to) return false;
    setSelected(&to->entity());
    return true;
}

bool UiInput::clickButton(UiButton& b) {
    if (!b.usable()) return false;
    // A usable button can still be refused, for example when it is covered or scrolled out of
    // view; the reason goes to the log.
    const UiActionResult r = click(b.entity());
    if (!r) log::warn("key press not delivered: " + r.reason);
    return r.ok;
}

bool UiInput::submit() {
    auto* button = dynamic_cast<UiButton*>(focused());
    // Focus on anything but a button returns false, which leaves the key to the shortcuts.
    return button && clickButton(*button);
}

bool UiInput::cancel() {
    UiLayer* top = topLayer();
    UiButton* b = top ? top->cancelButton.get() : nullptr;
    return b && b->entity().activeInHierarchy() && clickButton(*b);
}

bool UiInput::pressShortcut(std::string_view key) {
    Scene* s = scene();
    if (!s) return false;
    UiLayer* top = topLayer();
    std::vector<UiButton*> candidates;
    for (UiButton* b : s->findObjectsOfType<UiButton>()) {
        const auto& keys = b->shortcutKeys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end() || !b->usable()) continue;
        // An open layer limits shortcuts to its own buttons; with none open, buttons anywhere in
        // the scene qualify.
        if (top && UiSystem::layerOf(b->entity()) != top) continue;
        candidates.push_back(b);
    }
    // The last built is drawn on top.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (clickButton(**it)) return true;
    return false;
}

void UiInput::handleKey(const std::string& key) {
    if (topLayer()) {
        const VirtualInput& in = engine().input;
        const bool shift = in.key(UiNavigation::kShift[0]) || in.key(UiNavigation::kShift[1]);
        // Only a starting value: arrowKey overwrites it when the key is an arrow.
        ScreenDirection direction = ScreenDirection::Up;
        bool used = false;
        if (key == UiNavigation::kNext) used = focusNext(shift);
        else if (UiNavigation::arrowKey(key, direction)) used = moveFocus(direction);
        else if (key == UiNavigation::kCancel) used = cancel();
        else if (std::find(std::begin(UiNavigation::kSubmit), std::end(UiNavigation::kSubmit), key) !=
                 std::end(UiNavigation::kSubmit))
            used = submit();
        // A used key goes no further. Return on a focused slider is not used by submit, so a
        // button with that shortcut can still take it.
        if (used) return;
    }
    pressShortcut(key);
}

void UiInput::afterInput(Scene&) {
    // Gives a newly opened layer its focus before the first key is handled, and again after each
    // key, since one key may open or close a layer that the next must act on.
    refreshFocus();
    for (const std::string& key : engine().input.keysDown()) {
        handleKey(key);
        refreshFocus();
    }
}

void UiInput::sceneEnding(Scene&) {
    // Presses are dropped without up or exit events. The synthetic id counter is not reset, so ids
    // are not reused in the next scene.
    pointers_.clear();
    headlessPresses_.clear();
    selected_.reset();
}

// Checks run from existence to visibility to the hit test, so the reason names the first obstacle.
// `centre` is written as soon as a rectangle is found, even if a later check fails.
UiActionResult UiInput::reachable(Entity& element, Vec2& centre) const {
    if (element.destroyed() || element.isTemplate()) return UiActionResult::failure(element.name + " is not in the scene");
    if (!element.activeInHierarchy()) return UiActionResult::failure(element.path() + " is hidden");
    auto* rect = element.getComponent<UiRect>();
    if (!rect) return UiActionResult::failure(element.path() + " is not a UI element");
    centre = rect->screenCentre();
    if (auto clip = rect->clipRect(); clip && !clip->contains(centre))
        return UiActionResult::failure(element.path() + " is scrolled out of view");
    Entity* hit = hitAt(centre);
    if (!hit) return UiActionResult::failure(element.path() + " is not a pointer target (nothing to hit at its centre)");
    // A hit on a descendant, such as a button's label, counts as reaching the element, and so does
    // one on an ancestor.
    if (!related(*hit, element)) return UiActionResult::failure(element.path() + " is covered by " + hit->path());
    return UiActionResult::success();
}

UiActionResult UiInput::click(Entity& element) {
    const Engine::LoadHold hold;   // a handler's load must not destroy this input under the click
    Vec2 at;
    if (auto r = reachable(element, at); !r) return r;
    const int id = newPointerId();
    pointerDown(id, at);
    // Same point as the press, so no move is sent and no drag can start. Success means the press
    // was delivered, not that a handler took it.
    pointerUp(id, at);
    return UiActionResult::success();
}

UiActionResult UiInput::press(Entity& element) {
    const Engine::LoadHold hold;
    for (auto& [ref, id] : headlessPresses_)
        if (ref.get() == &element) return UiActionResult::failure(element.path() + " is already pressed");
    Vec2 at;
    if (auto r = reachable(element, at); !r) return r;
    const int id = newPointerId();
    // Recorded before the press goes out, so a down handler that presses the same element again is
    // refused.
    headlessPresses_.emplace_back(Ref<Entity>(&element), id);
    pointerDown(id, at);
    return UiActionResult::success();
}

UiActionResult UiInput::release(Entity& element) {
    const Engine::LoadHold hold;
    for (auto it = headlessPresses_.begin(); it != headlessPresses_.end(); ++it) {
        if (it->first.get() != &element) continue;
        const int id = it->second;
        // Erased before the release, whose handlers may press or release other elements and so
        // change this list.
        headlessPresses_.erase(it);
        // Releases where the pointer is, not at the element's present centre. If the pointer was
        // cancelled meanwhile there is nothing to send, and the call still succeeds.
        if (auto pos = pointerPosition(id)) pointerUp(id, *pos);
        return UiActionResult::success();
    }
    return UiActionResult::failure(element.path() + " was not pressed");
}

void UiInput::glide(int id, Vec2 from, Vec2 to, int steps) {
    // Starts at 1 because the press already lies at `from`. From x 0 to 80 in 8 steps, the moves
    // go to 10, 20 and so on up to 80.
    for (int i = 1; i <= steps; ++i) pointerMove(id, from + (to - from) * (static_cast<float>(i) / steps));
}

UiActionResult UiInput::dragOnto(Entity& from, Entity& to) {
    Vec2 a, b;
    if (auto r = reachable(from, a); !r) return r;
    // Both ends are checked before the press, so a failure sends nothing. The target's centre is
    // not taken again if the drag moves it.
    if (auto r = reachable(to, b); !r) return r;
    const int id = newPointerId();
    pointerDown(id, a);
    glide(id, a, b, 8);
    pointerUp(id, b);
    return UiActionResult::success();
}

UiActionResult UiInput::swipe(ScreenDirection direction, Entity* area) {
    Vec2 start = UiSystem::screenSize() * 0.5f;
    if (area)
        if (auto r = reachable(*area, start); !r) return r;
    // The screen height sets the length sideways too: at 1080 pixels high it is 270 either way, in
    // six moves of 45.
    const Vec2 end = start + toVector(direction) * (UiSystem::screenSize().y * 0.25f);
    const int id = newPointerId();
    pointerDown(id, start);
    glide(id, start, end, 6);
    pointerUp(id, end);
    return UiActionResult::success();
}

} // namespace sky
