#include "app/gl/DeviceInput.h"
#include "app/gl/NameWords.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/ui/CameraTouchArea.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualStick.h"

namespace sky::app {

namespace {

constexpr int kMousePointer = 0;
constexpr float kStickDeadZone = 0.18f;

std::string keyName(SDL_Keycode k) { return lower(SDL_GetKeyName(k)); }

// A control by object name or by the end of its path, active and drawn.
Entity* findControl(const std::string& name) {
    Scene* s = engine().scene();
    if (!s || name.empty()) return nullptr;
    if (Entity* e = s->find(name)) return e;
    for (auto& e : s->entities()) {
        if (!e->activeInHierarchy()) continue;
        const std::string p = e->path();
        if (p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0 &&
            p[p.size() - name.size() - 1] == '/')
            return e.get();
    }
    return nullptr;
}

// A dialog, menu or card is open: it owns the keys and the gamepad, the hero gets nothing.
bool uiOwnsInput() {
    Scene* s = engine().scene();
    return s && UiSystem::topLayer(*s);
}

bool cameraAxis(const std::string& name) { return name == "Mouse X" || name == "Mouse Y"; }

template <class T>
bool has(const Entity& e) {
    for (auto& c : e.components())
        if (dynamic_cast<T*>(c.get())) return true;
    return false;
}

Entity* parentEntity(const Entity& e) {
    Transform* p = e.transform().parent();
    return p ? &p->entity() : nullptr;
}

// The nearest of the element and its ancestors that has a T (as the pointer dispatcher bubbles).
template <class T>
Entity* nearestWith(Entity* from) {
    for (Entity* e = from; e; e = parentEntity(*e))
        if (has<T>(*e)) return e;
    return nullptr;
}

bool within(const Entity* inner, const Entity& outer) {
    return inner && (inner == &outer || inner->transform().isChildOf(outer.transform()));
}

ScriptCommand command(ScriptCommandKind kind, std::string name = {}, std::string target = {}) {
    ScriptCommand c;
    c.kind = kind;
    c.name = std::move(name);
    c.target = std::move(target);
    return c;
}

SwipeDirection directionOf(Vec2 moved) {
    if (std::abs(moved.x) > std::abs(moved.y)) return moved.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return moved.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

float deadZone(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kStickDeadZone) return 0;
    return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

} // namespace

DeviceInput::DeviceInput() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

DeviceInput::~DeviceInput() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

void DeviceInput::openController(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* p = SDL_GameControllerOpen(index)) {
        pads_.push_back(p);
        log::info(std::string("gamepad connected: ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "unnamed"));
    }
}

void DeviceInput::queue(const SDL_Event& e) { pending_.push_back(e); }

Vec2 DeviceInput::pixelOf(int x, int y, float ratio, int height) const {
    return {static_cast<float>(x) * ratio, static_cast<float>(height) - static_cast<float>(y) * ratio};
}

void DeviceInput::apply(float ratio, int width, int height, float dt) {
    std::vector<SDL_Event> events;
    events.swap(pending_);
    stillCameraFingers();
    wroteCamera_ = false;
    for (const SDL_Event& e : events) handle(e, ratio, width, height);
    writeAxes(dt, width);
    reportAxes();
}

void DeviceInput::report(ScriptCommand c) const {
    if (onInput) onInput(c);
}

// A finger held still on the camera area turns the camera no more. The area itself says so only in
// its update, after the physics steps have read the last frame's turn: say it from the input phase,
// so the whole frame sees the same (and a recording's `look` gives the same).
void DeviceInput::stillCameraFingers() {
    for (auto& [id, g] : gestures_) {
        if (g.mode != Gesture::Mode::Camera || !g.target) continue;
        if (auto* area = g.target->getComponent<CameraTouchArea>()) {
            engine().input.setAxis(area->xAxis, 0);
            engine().input.setAxis(area->yAxis, 0);
        }
    }
}

// The axes as the game will read them: a change of a movement axis (stick, keys, pad) is an
// `axis` line, a turn of the camera this frame a `look`.
void DeviceInput::reportAxes() {
    if (!onInput) return;
    const VirtualInput& in = engine().input;
    for (const char* name : {"Horizontal", "Vertical"}) {
        const float v = in.axis(name);
        auto it = reported_.find(name);
        if (it != reported_.end() ? it->second == v : v == 0) continue;
        reported_[name] = v;
        ScriptCommand c = command(ScriptCommandKind::Axis, name);
        c.axisValue = v;
        report(c);
    }
    bool cameraHeld = wroteCamera_;
    for (auto& [id, g] : gestures_) cameraHeld |= g.mode == Gesture::Mode::Camera;
    const float x = in.axis("Mouse X"), y = in.axis("Mouse Y");
    if (!cameraHeld || (x == 0 && y == 0)) return;
    ScriptCommand look = command(ScriptCommandKind::Look);
    look.axisValue = x;
    look.lookY = y;
    report(look);
}

void DeviceInput::beginGesture(int id, Vec2 pixel) {
    UiInput* ui = UiInput::current();
    Entity* hit = ui ? ui->hovered(id) : nullptr;
    Gesture g;
    g.start = pixel;
    if (nearestWith<VirtualStick>(hit)) return;   // its axes are read back each frame
    if (Entity* area = nearestWith<CameraTouchArea>(hit)) {
        g.mode = Gesture::Mode::Camera;
        g.target = Ref<Entity>(area);
        if (has<VirtualButton>(*area)) {
            g.button = Ref<Entity>(area);
            report(command(ScriptCommandKind::Down, area->path()));
        }
    } else if (Entity* button = nearestWith<VirtualButton>(hit)) {
        g.mode = Gesture::Mode::Button;
        g.target = Ref<Entity>(button);
        report(command(ScriptCommandKind::Down, button->path()));
    } else if (Entity* clickable = nearestWith<PointerClickHandler>(hit)) {
        g.mode = Gesture::Mode::Click;
        g.target = Ref<Entity>(clickable);
        g.inDraggable = nearestWith<DragHandler>(hit) != nullptr;
    } else if (Entity* dragged = nearestWith<DragHandler>(hit)) {
        g.mode = Gesture::Mode::Drag;
        g.target = Ref<Entity>(dragged);
    }
    gestures_[id] = g;
}

// Called with the pointer over where it is let go, before the dispatcher hears of it.
void DeviceInput::endGesture(int id, Vec2 pixel) {
    auto it = gestures_.find(id);
    if (it == gestures_.end()) return;
    const Gesture g = it->second;
    gestures_.erase(it);
    Entity* target = g.target.get();
    UiInput* ui = UiInput::current();
    Entity* over = ui ? ui->hovered(id) : nullptr;
    switch (g.mode) {
    case Gesture::Mode::Camera:
        if (Entity* b = g.button.get()) report(command(ScriptCommandKind::Up, b->path()));
        return;
    case Gesture::Mode::Button:
        if (target) report(command(ScriptCommandKind::Up, target->path()));
        return;
    case Gesture::Mode::Click:
        // A press that slid off its control is no click.
        if (target && within(over, *target) &&
            (!g.inDraggable || glm::length(pixel - g.start) < (ui ? ui->dragThreshold : 10.0f)))
            report(command(ScriptCommandKind::Click, target->path()));
        return;
    case Gesture::Mode::Drag: {
        if (!target || glm::length(pixel - g.start) < (ui ? ui->dragThreshold : 10.0f)) return;
        if (Entity* drop = nearestWith<DropHandler>(over); drop && drop != target) {
            report(command(ScriptCommandKind::Drag, target->path(), drop->path()));
            return;
        }
        ScriptCommand swipe = command(ScriptCommandKind::Swipe, target->path());
        swipe.direction = directionOf(pixel - g.start);
        report(swipe);
        return;
    }
    case Gesture::Mode::None: return;
    }
}

void DeviceInput::handle(const SDL_Event& e, float ratio, int width, int height) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat) return;
        engine().input.pressKey(keyName(e.key.keysym.sym));
        if (isScriptKeyName(keyName(e.key.keysym.sym))) {
            // Recorded with shift when shift is held, so a replay's Shift+Tab goes backwards too.
            const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            report(command(ScriptCommandKind::Key, (shift ? std::string(kShiftPrefix) : "") + keyName(e.key.keysym.sym)));
        }
        inputDown(keyName(e.key.keysym.sym));
        return;
    case SDL_KEYUP:
        engine().input.releaseKey(keyName(e.key.keysym.sym));
        inputUp(keyName(e.key.keysym.sym));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; SDL's mouse copies of them would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
            const Vec2 p = pixelOf(e.button.x, e.button.y, ratio, height);
            down ? pointerDown(kMousePointer, p, width) : pointerUp(kMousePointer, p);
        } else {
            const std::string name = e.button.button == SDL_BUTTON_RIGHT ? "mouse:right" : "mouse:middle";
            down ? inputDown(name) : inputUp(name);
        }
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        pointerMove(kMousePointer, pixelOf(e.motion.x, e.motion.y, ratio, height));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Vec2 p{e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height)};
        if (e.type == SDL_FINGERDOWN) {
            // Ids 1..999: the mouse is 0 and scripted pointers start at 1000.
            const int id = fingers_[e.tfinger.fingerId] = nextFinger_;
            nextFinger_ = nextFinger_ % 999 + 1;
            pointerDown(id, p, width);
        } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
            if (e.type == SDL_FINGERMOTION) pointerMove(it->second, p);
            else {
                pointerUp(it->second, p);
                fingers_.erase(it);
            }
        }
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        inputDown(std::string("pad:") + SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)));
        return;
    case SDL_CONTROLLERBUTTONUP:
        inputUp(std::string("pad:") + SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)));
        return;
    case SDL_CONTROLLERAXISMOTION: triggerMoved(e.caxis.axis, e.caxis.value); return;
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(pads_, [&](SDL_GameController* p) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
            SDL_GameControllerClose(p);
            return true;
        });
        return;
    default: return;
    }
}

// The analogue triggers act as buttons ("pad:lefttrigger", "pad:righttrigger"): down past half
// way, up again below a third, so a trigger resting near its press point does not chatter.
void DeviceInput::triggerMoved(Uint8 axis, Sint16 raw) {
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
    const std::string name = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "pad:lefttrigger" : "pad:righttrigger";
    const float v = static_cast<float>(raw) / 32767.0f;
    bool& down = triggersDown_[axis];
    if (!down && v > 0.5f) {
        down = true;
        inputDown(name);
    } else if (down && v < 0.33f) {
        down = false;
        inputUp(name);
    }
}

void DeviceInput::holdButton(const std::string& name) {
    if (buttonHolds_[name]++ > 0) return;
    engine().input.pressButton(name);
    report(command(ScriptCommandKind::Press, name));
}

void DeviceInput::letGoButton(const std::string& name) {
    auto it = buttonHolds_.find(name);
    if (it == buttonHolds_.end()) return;
    if (--it->second > 0) return;
    buttonHolds_.erase(it);
    engine().input.releaseButton(name);
    report(command(ScriptCommandKind::Release, name));
}

bool DeviceInput::holdControl(Entity& control) {
    int& holds = controlHolds_[&control];
    // A control another input already holds stays pressed; it is not a reason to fall back.
    if (holds == 0) {
        UiInput* ui = UiInput::current();
        if (!ui || !ui->press(control)) {
            controlHolds_.erase(&control);
            return false;
        }
        report(command(ScriptCommandKind::Down, control.path()));
    }
    ++holds;
    return true;
}

void DeviceInput::letGoControl(Entity& control) {
    auto it = controlHolds_.find(&control);
    if (it == controlHolds_.end() || --it->second > 0) return;
    controlHolds_.erase(it);
    UiInput* ui = UiInput::current();
    // A press the dispatcher no longer holds (its scene went) has nothing to replay either.
    if (ui && ui->release(control)) report(command(ScriptCommandKind::Up, control.path()));
}

void DeviceInput::inputDown(const std::string& input) {
    auto& list = held_[input];
    if (!list.empty()) return;
    VirtualInput& vi = engine().input;
    const bool toUi = uiOwnsInput();
    for (const InputBinding* b : bindings_.find(input)) {
        Held h;
        h.binding = b;
        switch (b->kind) {
        case InputBinding::Kind::Axis: break;   // summed every frame while held
        case InputBinding::Kind::Button:
            if (toUi) break;
            holdButton(b->name);
            h.pressedButton = true;
            break;
        case InputBinding::Kind::Key:
            vi.pressKey(b->name);
            if (isScriptKeyName(b->name)) report(command(ScriptCommandKind::Key, b->name));
            break;
        case InputBinding::Kind::Control: {
            Entity* control = findControl(b->name);
            if (control && holdControl(*control)) h.control = Ref<Entity>(control);
            else if (!b->fallback.empty() && !toUi) {
                holdButton(b->fallback);
                h.pressedButton = true;
            }
            break;
        }
        }
        list.push_back(h);
    }
}

void DeviceInput::inputUp(const std::string& input) {
    auto it = held_.find(input);
    if (it == held_.end()) return;
    VirtualInput& vi = engine().input;
    for (Held& h : it->second) {
        const InputBinding& b = *h.binding;
        if (b.kind == InputBinding::Kind::Key) vi.releaseKey(b.name);
        if (h.pressedButton) letGoButton(b.kind == InputBinding::Kind::Button ? b.name : b.fallback);
        if (Entity* c = h.control.get()) letGoControl(*c);
    }
    held_.erase(it);
}

void DeviceInput::pointerDown(int id, Vec2 pixel, int width) {
    UiInput* ui = UiInput::current();
    const bool overUi = ui && ui->overUi(pixel);
    if (ui) ui->pointerDown(id, pixel);
    beginGesture(id, pixel);
    if (!overUi && pixel.x > static_cast<float>(width) * 0.5f) drags_[id] = Drag{pixel, Vec2(0)};
}

void DeviceInput::pointerMove(int id, Vec2 pixel) {
    if (UiInput* ui = UiInput::current()) ui->pointerMove(id, pixel);
    if (auto it = drags_.find(id); it != drags_.end()) {
        it->second.accumulated += pixel - it->second.last;
        it->second.last = pixel;
    }
}

void DeviceInput::pointerUp(int id, Vec2 pixel) {
    if (UiInput* ui = UiInput::current()) {
        // Over where it is let go first (as the release would move it), so the gesture sees the drop.
        if (ui->pointerHeld(id)) ui->pointerMove(id, pixel);
        endGesture(id, pixel);
        ui->pointerUp(id, pixel);
    } else {
        gestures_.erase(id);
    }
    drags_.erase(id);
}

void DeviceInput::writeAxis(const std::string& name, float value) {
    // Only a device that is being used writes: a held key or stick, or its release to 0. The
    // on-screen stick keeps the axis otherwise.
    const float before = written_.count(name) ? written_[name] : 0.0f;
    if (value != 0 || before != 0) engine().input.setAxis(name, value);
    if (value != 0 && (name == "Mouse X" || name == "Mouse Y")) wroteCamera_ = true;
    written_[name] = value;
}

// The camera axes carry a frame's turn, so a held camera key adds its share of the stick's
// speed each frame; a movement axis is held at its value.
float DeviceInput::axisStep(const InputBinding& b, float dt) const {
    return cameraAxis(b.name) ? b.value * stickCameraSpeed * dt : b.value;
}

void DeviceInput::writeAxes(float dt, int width) {
    std::map<std::string, float> axes{{"Horizontal", 0}, {"Vertical", 0}, {"Mouse X", 0}, {"Mouse Y", 0}};
    if (uiOwnsInput()) {
        drags_.clear();
        for (auto& [name, v] : axes) writeAxis(name, v);
        return;
    }
    for (auto& [input, list] : held_)
        for (const Held& h : list)
            if (h.binding->kind == InputBinding::Kind::Axis) axes[h.binding->name] += axisStep(*h.binding, dt);
    for (SDL_GameController* p : pads_) {
        axes["Horizontal"] += deadZone(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX));
        axes["Vertical"] -= deadZone(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY));
        axes["Mouse X"] += deadZone(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_RIGHTX)) * stickCameraSpeed * dt;
        axes["Mouse Y"] -= deadZone(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_RIGHTY)) * stickCameraSpeed * dt;
    }
    // Screens wider than the 1280-unit layout move the camera by the same amount per swipe.
    const float perPixel = dragSensitivity * 1280.0f / static_cast<float>(std::max(width, 1));
    for (auto& [id, d] : drags_) {
        axes["Mouse X"] += d.accumulated.x * perPixel;
        axes["Mouse Y"] += d.accumulated.y * perPixel;
        d.accumulated = Vec2(0);
    }
    for (auto& [name, v] : axes) {
        const bool movement = name == "Horizontal" || name == "Vertical";
        writeAxis(name, movement ? std::clamp(v, -1.0f, 1.0f) : v);
    }
}

void DeviceInput::releaseAll() {
    std::vector<std::string> inputs;
    for (auto& [input, list] : held_) inputs.push_back(input);
    for (const std::string& i : inputs) inputUp(i);
    if (UiInput* ui = UiInput::current()) {
        for (int id : ui->heldPointers())
            if (id < 1000) ui->cancelPointer(id);
    }
    drags_.clear();
    fingers_.clear();
    for (auto& [id, g] : gestures_)
        if (Entity* b = g.button ? g.button.get() : (g.mode == Gesture::Mode::Button ? g.target.get() : nullptr))
            report(command(ScriptCommandKind::Up, b->path()));
    gestures_.clear();
    buttonHolds_.clear();
    controlHolds_.clear();
    for (auto& [name, v] : written_)
        if (v != 0) engine().input.setAxis(name, 0);
    written_.clear();
}

} // namespace sky::app
