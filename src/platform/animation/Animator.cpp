/*
 * Plays a controller's states on an entity by keeping a normalized clock for the current state and
 * acting on what that clock passes. A step first settles which state is current: a pending play
 * wins, then a state still to be entered, and otherwise time advances, events fire and transitions
 * are tested. Root motion follows from whichever state that left in place, and the IK pass is a
 * separate call. Hooks and event receivers are outside code that may reset, rebind or disable the
 * animator in mid-step, so the code compares epoch_ before and after calling them and stops when
 * it changed. Parameter values sit in a table indexed like the controller's parameter list, which
 * the setters and the step extend before they index it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/physics/RigidBody.h"

namespace sky {

SKY_METHODS(Animator) { m.add("reset", &Animator::reset); }

namespace {

// Slack for comparing accumulated normalized times: 60 frames of 1/60 s must reach exactly 1.
constexpr double kTimeSlack = 1e-6;
// A frame may cross many loops of a very short state; events beyond this many passes are dropped.
constexpr int kMaxPassesPerFrame = 64;

// A length of zero or less counts as one second, because advanceState divides by this value.
double passLength(const AnimatorState& s) { return s.length > 0 ? s.length : 1.0; }

} // namespace

// Leaves state_ at -1 so that the first step looks the default state up, and makes no hooks;
// start() does that.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    initParameters();
    restartAtDefault(false);
}

Animator::~Animator() = default;

// Without a controller the table stays empty, which is a valid state: value() falls back on the
// controller's defaults for indexes the table lacks.
void Animator::initParameters() {
    values_->clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) values_->push_back(p.defaultValue);
}

void Animator::syncParameters() {
    // A controller may gain parameters after an animator took its values: catch up with defaults.
    if (!controller_) return;
    // Appends the missing tail and leaves existing entries alone, so values already set survive.
    // With two values held and three parameters declared, one default is added. This relies on the
    // controller giving new parameters the next index.
    const auto& params = controller_->parameters();
    for (size_t i = values_->size(); i < params.size(); ++i) values_->push_back(params[i].defaultValue);
}

// Const getters cannot extend the table, so an index beyond it reads the declared default instead.
// The index must come from parameter() with a non-negative result, which also guarantees that
// controller_ is set.
const ParameterValue& Animator::value(int i) const {
    const auto k = static_cast<size_t>(i);
    return k < values_->size() ? (*values_)[k] : controller_->parameters()[k].defaultValue;
}

void Animator::restartAtDefault(bool resolveNow) {
    // The new epoch tells a step, hook loop or event loop further up the call stack that the state
    // it was working on is gone. Clearing entered_ below also means that the abandoned state gets
    // no exit hooks.
    ++*epoch_;
    // While a scene is being built the controller may still be growing: look the default up later.
    *state_ = controller_ && resolveNow ? controller_->defaultState() : -1;
    *entered_ = false;
    *time_ = 0;
    *eventMark_ = 0;
    *pendingPlay_ = -1;
    // With a resolved default, readers see that state at once, although its enter hooks wait for
    // the next step. With -1 they see an empty info.
    refreshInfo();
}

void Animator::makeHooks() {
    // The hook now running may live in this table, so destroying it here would pull the object out
    // from under its own call. Moving the table keeps the hook objects at their addresses until
    // callHooks frees them.
    if (*dispatching_ > 0) retired_->push_back(std::move(*hooks_));
    hooks_->clear();
    if (!controller_) return;
    // One list per state, in state index order. step() compares this size with the state count to
    // notice a table that no longer fits.
    hooks_->resize(static_cast<size_t>(controller_->stateCount()));
    for (int s = 0; s < controller_->stateCount(); ++s) {
        for (const StateHookFactory& make : controller_->state(s).hookFactories()) {
            std::unique_ptr<StateHook> hook = make();
            if (hook) (*hooks_)[static_cast<size_t>(s)].push_back(std::move(hook));
            else warnOnce("hook:" + controller_->state(s).name,
                          "a hook factory of state \"" + controller_->state(s).name + "\" made nothing");
        }
    }
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // Setting the same controller again is a no-op: state, parameters and hooks carry on. Use
    // reset() to start over.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    initParameters();
    // Before start() the default state stays unresolved and hooks are left to start(). Afterwards
    // both are renewed at once, and the raised epoch stops any loop over the old hooks.
    restartAtDefault(started());
    if (started()) makeHooks();
}

// Goes further than a controller switch by clearing the IK goals and the look-at target as well.
// The playback speed is kept.
void Animator::reset() {
    initParameters();
    restartAtDefault(true);
    *ik_ = {};
    *lookAt_ = Vec3(0);
    *lookAtWeight_ = 0;
    if (started()) makeHooks();
}

void Animator::setSpeed(float s) {
    // Written as a negated comparison so that NaN is refused too, since NaN >= 0 is false. Zero is
    // accepted and holds the clock still, while transitions are still tested.
    if (!(s >= 0) || !std::isfinite(s)) {
        warnOnce("speed", "animator of " + (attached() ? entity().name : std::string("?")) + " cannot play at speed " +
                              std::to_string(s) + "; ignored");
        return;
    }
    speed_ = s;
    refreshInfo();
}

// --- Lifecycle -----------------------------------------------------------------------------------

void Animator::start() { makeHooks(); }

// Registration follows enabling, so the system holds this animator from here until leaveSystem()
// takes it out.
void Animator::onEnable() {
    scene().system<AnimatorSystem>().add(*this);
    *registered_ = true;
}

void Animator::onDisable() { leaveSystem(); }

void Animator::onDestroy() { leaveSystem(); }

// Reached from both onDisable and onDestroy; the flag makes the second call do nothing.
void Animator::leaveSystem() {
    if (!*registered_) return;
    *registered_ = false;
    if (AnimatorSystem* s = scene().findSystem<AnimatorSystem>()) s->remove(*this);
}

// --- Parameters ----------------------------------------------------------------------------------

bool Animator::warnOnce(const std::string& key, const std::string& message) const {
    // The insert fails for a key already present, so a message is logged once per key and
    // animator. The set is mutable because const getters warn through here.
    if (!warned_->insert(key).second) return false;
    log::warn(message);
    return true;
}

// Turns a name into a table index, or returns -1 after reporting the reason. Callers must test for
// -1 before indexing. The action word appears in the message and also decides whether a trigger
// may be read as a bool.
int Animator::parameter(std::string_view name, ParameterType wanted, std::string_view action) const {
    auto who = [this] { return attached() ? entity().name : std::string("(detached)"); };
    if (!controller_) {
        warnOnce("no-controller", "animator of " + who() + " has no controller; parameters are ignored");
        return -1;
    }
    const int i = controller_->parameterIndex(name);
    if (i < 0) {
        // Once per controller: a hundred enemies sharing one mistake give one message.
        if (controller_->firstTime("unknown:" + std::string(name)))
            log::warn("animator of " + who() + ": controller \"" + controller_->name() + "\" has no parameter \"" +
                      std::string(name) + "\"");
        return -1;
    }
    const ParameterType type = controller_->parameters()[static_cast<size_t>(i)].type;
    // Lets getBool read a trigger, while setBool on the same trigger is refused because its action
    // is "set".
    const bool readsTrigger = wanted == ParameterType::Bool && type == ParameterType::Trigger && action == "get";
    if (type != wanted && !readsTrigger) {
        // The key holds just the name, so a second kind of misuse of the same parameter is not
        // logged again, though it is still refused.
        if (controller_->firstTime("kind:" + std::string(name)))
            log::warn("animator of " + who() + ": cannot " + std::string(action) + " \"" + std::string(name) + "\" as " +
                      parameterTypeName(wanted) + ", it is a " + parameterTypeName(type));
        return -1;
    }
    return i;
}

void Animator::traceWrite(std::string_view name, const ParameterValue& value, ParameterType type) const {
    auto& trace = engine().trace;
    // Checked before the JSON is built, so an untraced write costs no allocation here.
    if (!traced || !trace.enabled()) return;
    nlohmann::json v;
    switch (type) {
    case ParameterType::Bool:
    case ParameterType::Trigger: v = value.b; break;
    case ParameterType::Int: v = value.i; break;
    case ParameterType::Float: v = value.f; break;
    }
    trace.write("anim", {{"object", attached() ? entity().path() : std::string()}, {"parameter", std::string(name)}, {"value", v}});
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = parameter(name, ParameterType::Bool, "set");
    if (i < 0) return;
    // The index may lie past the end of the table, in a copied animator or after the controller
    // grew, so the table is extended before the write. The other setters do the same.
    syncParameters();
    (*values_)[static_cast<size_t>(i)].b = value;
    traceWrite(name, (*values_)[static_cast<size_t>(i)], ParameterType::Bool);
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameter(name, ParameterType::Bool, "get");
    // The index test comes first because value() must not see -1; a failed lookup reads as false.
    return i >= 0 && value(i).b;
}

void Animator::setInt(std::string_view name, int value) {
    const int i = parameter(name, ParameterType::Int, "set");
    if (i < 0) return;
    syncParameters();
    (*values_)[static_cast<size_t>(i)].i = value;
    traceWrite(name, (*values_)[static_cast<size_t>(i)], ParameterType::Int);
}

int Animator::getInt(std::string_view name) const {
    const int i = parameter(name, ParameterType::Int, "get");
    return i < 0 ? 0 : value(i).i;
}

void Animator::setFloat(std::string_view name, float value) {
    // A stored NaN would compare unequal to any threshold, so a NotEqual condition on it would
    // hold on each test.
    if (!std::isfinite(value)) {
        warnOnce("nan:" + std::string(name), "animator parameter \"" + std::string(name) + "\" refused a non-finite value");
        return;
    }
    const int i = parameter(name, ParameterType::Float, "set");
    if (i < 0) return;
    syncParameters();
    (*values_)[static_cast<size_t>(i)].f = value;
    traceWrite(name, (*values_)[static_cast<size_t>(i)], ParameterType::Float);
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameter(name, ParameterType::Float, "get");
    return i < 0 ? 0.0f : value(i).f;
}

// Setting a trigger twice before it is used counts once, since it is a flag and not a counter.
// advanceState clears it when a transition that tests it fires.
void Animator::setTrigger(std::string_view name) {
    const int i = parameter(name, ParameterType::Trigger, "set");
    if (i < 0) return;
    syncParameters();
    (*values_)[static_cast<size_t>(i)].b = true;
    traceWrite(name, (*values_)[static_cast<size_t>(i)], ParameterType::Trigger);
}

void Animator::resetTrigger(std::string_view name) {
    const int i = parameter(name, ParameterType::Trigger, "reset");
    if (i < 0) return;
    syncParameters();
    (*values_)[static_cast<size_t>(i)].b = false;
    traceWrite(name, (*values_)[static_cast<size_t>(i)], ParameterType::Trigger);
}

bool Animator::hasParameter(std::string_view name) const { return controller_ && controller_->parameterIndex(name) >= 0; }

// --- States --------------------------------------------------------------------------------------

void Animator::play(std::string_view state, float normalizedTime) {
    // Only records the request; the switch happens in step(), outside the caller's own hook or
    // event. A second play before that step replaces the first. The start time may exceed 1, while
    // a negative or non-finite one becomes 0.
    const int i = controller_ ? controller_->stateIndex(state) : -1;
    if (i < 0) {
        warnOnce("play:" + std::string(state), "animator of " + (attached() ? entity().name : std::string("?")) +
                                                   " has no state \"" + std::string(state) + "\" to play");
        return;
    }
    *pendingPlay_ = i;
    *pendingPlayTime_ = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
}

// Rebuilds the public snapshot from state_, time_ and speed_, so it has to run after a change to
// one of them. The snapshot points into the controller, which must therefore stay alive while the
// snapshot is in use.
void Animator::refreshInfo() {
    if (!controller_ || *state_ < 0 || *state_ >= controller_->stateCount()) {
        *info_ = {};
        return;
    }
    const AnimatorState& s = controller_->state(*state_);
    info_->state = &s;
    info_->index = *state_;
    info_->normalizedTime = static_cast<float>(*time_);
    info_->length = static_cast<float>(passLength(s));
    info_->speed = s.speed * speed_;
    info_->loop = s.loop;
}

void Animator::step(float dt) {
    if (!controller_ || controller_->stateCount() == 0) return;
    // A hook or event may swap the controller; the states and infos in use must outlive the step.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // conditionHolds indexes the value table without a range check, so the table must be complete
    // before transitions are tested.
    syncParameters();
    // Covers a copied animator, which starts with an empty table, and a controller that gained
    // states. The whole table is made anew, so existing hook objects are replaced too.
    if (hooks_->size() != static_cast<size_t>(controller_->stateCount())) makeHooks();
    if (*pendingPlay_ >= 0) {
        const int target = *pendingPlay_;
        *pendingPlay_ = -1;
        // The request was cleared first, so a play() made by a hook during this switch is kept for
        // the next step.
        switchTo(target, *pendingPlayTime_);
    } else if (*state_ < 0 || !*entered_) {
        // A state chosen but not yet entered, for instance because an exit hook disabled the
        // animator, is entered at its kept start time. The frame's dt is not added to the clock
        // when a state is entered.
        switchTo(*state_ < 0 ? controller_->defaultState() : *state_, *time_);
    } else {
        advanceState(dt);
    }
    // Uses the state current after the work above, so a state entered in this step already moves
    // the entity.
    if (isActiveAndEnabled()) moveRoot(dt);
}

void Animator::advanceState(float dt) {
    const AnimatorState& s = controller_->state(*state_);
    // The clock counts passes through the state. A step of 0.1 s at state speed 2 and animator
    // speed 1 in a 0.5 s state adds 0.1 * 2 / 0.5 = 0.4. It is not wrapped, so 2.3 in a looping
    // state means 30% into the third pass.
    const double before = *time_;
    *time_ += static_cast<double>(dt) * s.speed * speed_ / passLength(s);
    refreshInfo();
    const uint32_t epoch = *epoch_;
    fireEvents();
    // An event receiver may have restarted or disabled the animator; the old times and the
    // reference s then no longer describe the current state.
    if (*epoch_ != epoch || !isActiveAndEnabled()) return;
    if (const auto* t = pickTransition(before, *time_)) {
        // Consumes just the triggers this transition tested; others stay set for later. They are
        // cleared before the switch, so an enter or exit hook that sets the trigger again is not
        // overruled.
        for (const auto& c : t->conditions)
            if (c.mode == ConditionMode::Trigger) (*values_)[static_cast<size_t>(c.parameter)].b = false;
        // The new state starts at 0 and any time past the exit point is dropped. One transition at
        // most is taken per step, and the update hooks do not run in a step that takes one.
        switchTo(t->target, 0);
        return;
    }
    // A copy, because a hook that calls setSpeed() rewrites info_ while the later hooks still need
    // the same values.
    const StateInfo info = *info_;
    callHooks(HookCall::Update, info);
}

// Runs exit hooks, moves to the target, runs enter hooks and then fires events due at the start
// time. Switching a state to itself goes through the same sequence.
void Animator::switchTo(int target, double startTime) {
    const uint32_t epoch = ++*epoch_;
    // A state that was chosen but not entered gets no exit call, which keeps enter and exit calls
    // paired. Exit hooks run while state_ still names the state being left.
    if (*state_ >= 0 && *entered_) {
        const StateInfo leaving = *info_;
        callHooks(HookCall::Exit, leaving);
        if (*epoch_ != epoch) return;   // an exit hook reset or rebound the animator
    }
    *state_ = target;
    *time_ = startTime;
    *eventMark_ = startTime - 2 * kTimeSlack;   // events at the start time are still to come
    *entered_ = false;
    refreshInfo();
    // Switched off by an exit hook: the state is entered when the animator runs again.
    if (!isActiveAndEnabled()) return;
    *entered_ = true;
    const StateInfo entering = *info_;
    callHooks(HookCall::Enter, entering);
    if (*epoch_ != epoch || !isActiveAndEnabled()) return;
    // For a start time of 0 the mark is -2e-6, so the search begins at -1e-6 and an event at time
    // 0 fires in this step.
    fireEvents();
}

bool Animator::conditionHolds(const AnimatorController::ResolvedCondition& c) const {
    const ParameterValue& v = (*values_)[static_cast<size_t>(c.parameter)];
    // Int values are compared as floats because thresholds are floats; whole numbers up to
    // 16777216 convert exactly.
    const float number = c.type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
    case ConditionMode::True:
    case ConditionMode::Trigger: return v.b;
    case ConditionMode::False: return !v.b;
    case ConditionMode::Greater: return number > c.threshold;
    case ConditionMode::Less: return number < c.threshold;
    case ConditionMode::Equals: return number == c.threshold;
    case ConditionMode::NotEqual: return number != c.threshold;
    }
    return false;
}

// Returns the first route that may fire, so the order laid down by AnimatorController::resolve
// decides between several that could.
const AnimatorController::ResolvedTransition* Animator::pickTransition(double before, double now) const {
    const bool loop = controller_->state(*state_).loop;
    for (const auto& t : controller_->transitionsFrom(*state_)) {
        if (t.source->exitTime) {
            const double exit = std::max(0.0f, *t.source->exitTime);
            if (!loop) {
                // The clock of a non-looping state runs on past its end, so once the exit time is
                // reached this test stays satisfied and the transition can wait for its
                // conditions.
                if (now + kTimeSlack < exit) continue;
            } else {
                // Looping states pass the exit time once per loop (exit, exit + 1, ...): it must
                // have been passed during this frame.
                const double k = std::floor(now + kTimeSlack - exit);
                // Finds the latest exit point reached and requires it to lie after the previous
                // time. With exit 0.75, going from 1.7 to 1.8 gives k = 1 and point 1.75, which
                // counts; going on to 1.9 gives 1.75 again, which lies before 1.8 and is skipped.
                // Conditions that turn true later must wait for the next loop.
                if (k < 0 || exit + k <= before + kTimeSlack) continue;
            }
        }
        // An empty condition list passes, so such a transition depends on its exit time alone.
        const bool all = std::all_of(t.conditions.begin(), t.conditions.end(),
                                     [&](const auto& c) { return conditionHolds(c); });
        if (all) return &t;
    }
    return nullptr;
}

void Animator::fireEvents() {
    const AnimatorState& s = controller_->state(*state_);
    const auto& events = s.events();
    const double now = *time_ + kTimeSlack;
    // Nothing is due unless the clock has moved past the mark. The max keeps the mark from sliding
    // back, which would make events fire again.
    if (events.empty() || now <= *eventMark_ + kTimeSlack) {
        *eventMark_ = std::max(*eventMark_, *time_);
        return;
    }
    // Both ends of the window carry the same slack, so one step's window begins where the last one
    // ended and an event on the border fires once.
    const double from = *eventMark_ + kTimeSlack;   // events after this and up to `now` are due
    const uint32_t epoch = *epoch_;
    int firstPass = 0;
    int lastPass = 0;
    if (s.loop) {
        // A window from 0.8 to 2.1 covers passes 0 to 2. An event at 0.5 is then tried at 0.5, 1.5
        // and 2.5, and 1.5 is the one that fires. A non-looping state stays at pass 0.
        firstPass = static_cast<int>(std::floor(std::max(0.0, from)));
        lastPass = static_cast<int>(std::floor(now));
        // Keeps the latest passes when there are too many: with lastPass 100 the search starts at
        // pass 37.
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerFrame + 1);
    }
    *eventMark_ = *time_;
    // The mark has already moved to the current time, so events left over after an early return
    // are dropped, and a reset made by a receiver is not overwritten afterwards.
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : events) {
            const double at = pass + e.time;
            if (at <= from || at > now) continue;
            // The once-only key is used up just when delivery fails, because firstTime runs after
            // sendMessage has returned false.
            if (!entity().sendMessage(e.method, e.arg) && controller_->firstTime("event:" + s.name + ":" + e.method))
                log::warn("animation event \"" + e.method + "\" of state \"" + s.name + "\" on " + entity().name +
                          " has no receiver");
            if (*epoch_ != epoch || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::callHooks(HookCall call, const StateInfo& info) {
    if (*state_ < 0 || static_cast<size_t>(*state_) >= hooks_->size()) return;
    const size_t s = static_cast<size_t>(*state_);
    const uint32_t epoch = *epoch_;
    ++*dispatching_;
    for (size_t i = 0; i < (*hooks_)[s].size(); ++i) {
        // The reference outlives a table swap made by the hook itself, because makeHooks moves the
        // table to retired_ while dispatching_ is above zero.
        StateHook& hook = *(*hooks_)[s][i];
        switch (call) {
        case HookCall::Enter: hook.onStateEnter(*this, info); break;
        case HookCall::Update: hook.onStateUpdate(*this, info); break;
        case HookCall::Exit: hook.onStateExit(*this, info); break;
        }
        // Must run before the loop condition is evaluated again: a new controller may have fewer
        // states, and index s would then fall outside the table.
        if (*epoch_ != epoch || !isActiveAndEnabled()) break;
    }
    // The count covers nested calls, so replaced tables are freed when the outermost one ends.
    if (--*dispatching_ == 0) retired_->clear();
}

// --- Root motion ---------------------------------------------------------------------------------

Vec3 Animator::rootMotionVelocity() const {
    if (!info_->valid()) return Vec3(0);
    // Scaled by both speeds, so a root velocity of 1.5 m/s at state speed 2 and animator speed 1
    // gives 3 m/s.
    const Vec3 local = info_->state->rootVelocity * (info_->state->speed * speed_);
    return attached() ? transform().rotation() * local : local;
}

float Animator::rootMotionAngularVelocity() const {
    return info_->valid() ? info_->state->rootAngularVelocity * info_->state->speed * speed_ : 0.0f;
}

void Animator::moveRoot(float dt) {
    if (!applyRootMotion || !info_->valid()) return;
    // Taken before the turn below, so this step's movement follows the heading the entity had at
    // its start. A turn of 90 degrees per second over 1/60 s gives 1.5 degrees.
    const Vec3 velocity = rootMotionVelocity();
    const float degrees = rootMotionAngularVelocity() * dt;
    if (moveRigidBody(velocity, degrees, dt)) return;
    Transform& t = transform();
    // Multiplying from the left turns about the world's vertical axis, even when the entity is
    // tilted.
    if (degrees != 0) t.setRotation(math::angleAxis(degrees, math::kUp) * t.rotation());
    t.setPosition(t.position() + velocity * dt);
}

bool Animator::moveRigidBody(const Vec3& velocity, float degrees, float dt) {
    refreshEntityCache();
    RigidBody* body = cache_->body.get();
    // A body out of the simulation follows its transform like any entity.
    if (!body || !body->isActiveAndEnabled()) return false;
    // The transform holds the latest pose of both kinds of body (the simulation's copy may lag a
    // kinematic body by a step).
    Transform& t = transform();
    if (degrees != 0) body->moveRotation(math::angleAxis(degrees, math::kUp) * t.rotation());
    if (body->isKinematic()) {
        // A kinematic body is given a target position. Returning true keeps moveRoot from moving
        // the transform a second time.
        body->movePosition(t.position() + velocity * dt);
        return true;
    }
    // The simulation integrates the velocity. The vertical part stays with gravity and collisions
    // unless the state itself moves up or down (a swing arc).
    const Vec3 current = body->velocity();
    // A state velocity of (2, 0, 0) on a body falling at -3 gives (2, -3, 0). The horizontal parts
    // are replaced in each step, so a state without root velocity stops sideways motion.
    body->setVelocity({velocity.x, velocity.y != 0 ? velocity.y : current.y, velocity.z});
    return true;
}

// --- Inverse kinematics --------------------------------------------------------------------------

void Animator::runIkPass() {
    if (!ikPass) return;
    refreshEntityCache();
    *inIkPass_ = true;
    // Behaviours added by a callback join next frame; the cache is not refreshed during the pass.
    for (size_t i = 0; i < cache_->behaviours.size(); ++i) {
        // A cached reference can be empty once its behaviour is gone, hence the null test. Whether
        // it is enabled is asked here and not in the cache, since that can change between frames.
        Behaviour* b = cache_->behaviours[i].get();
        if (b && b->isActiveAndEnabled()) b->onAnimatorIk();
        // Leaves the loop without returning, so the flag below is still cleared and later IK
        // writes are refused again.
        if (!isActiveAndEnabled()) break;
    }
    *inIkPass_ = false;
}

void Animator::refreshEntityCache() {
    const auto& components = entity().components();
    const Component* last = components.empty() ? nullptr : components.back().get();
    // Components are appended and removed only at the end of a frame, so the count and the last
    // one tell whether the list changed.
    if (components.size() == cache_->count && last == cache_->last) return;
    cache_->count = components.size();
    cache_->last = last;
    cache_->body.reset();
    cache_->behaviours.clear();
    for (const auto& c : components) {
        // Skips the animator itself and components already marked destroyed; disabled ones stay
        // in, because the users of the cache test for that.
        if (c.get() == this || c->destroyed()) continue;
        // The first rigid body in component order is the one root motion drives.
        if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && !cache_->body) cache_->body = Ref<RigidBody>(body);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) cache_->behaviours.emplace_back(b);
    }
}

// The setters share one warning key, so the first misplaced call is logged and later ones are
// dropped silently.
bool Animator::ikAllowed(std::string_view what) {
    if (*inIkPass_) return true;
    warnOnce("ik", "animator of " + (attached() ? entity().name : std::string("?")) + ": " + std::string(what) +
                       " outside the IK pass is ignored (set IK goals in onAnimatorIk)");
    return false;
}

// The goal doubles as the index into the two-entry array, so a new IkGoal value needs a larger
// array.
void Animator::setIkPosition(IkGoal goal, const Vec3& position) {
    if (ikAllowed("setIkPosition")) (*ik_)[static_cast<size_t>(goal)].position = position;
}
void Animator::setIkRotation(IkGoal goal, const Quat& rotation) {
    if (ikAllowed("setIkRotation")) (*ik_)[static_cast<size_t>(goal)].rotation = rotation;
}
void Animator::setIkPositionWeight(IkGoal goal, float weight) {
    // Weights are clamped to 0..1 on entry, so readers of the goals can blend with them directly.
    if (ikAllowed("setIkPositionWeight")) (*ik_)[static_cast<size_t>(goal)].positionWeight = math::clamp01(weight);
}
void Animator::setIkRotationWeight(IkGoal goal, float weight) {
    if (ikAllowed("setIkRotationWeight")) (*ik_)[static_cast<size_t>(goal)].rotationWeight = math::clamp01(weight);
}
void Animator::setLookAtPosition(const Vec3& position) {
    if (ikAllowed("setLookAtPosition")) *lookAt_ = position;
}
void Animator::setLookAtWeight(float weight) {
    if (ikAllowed("setLookAtWeight")) *lookAtWeight_ = math::clamp01(weight);
}

// --- Bones ---------------------------------------------------------------------------------------

Transform* Animator::boneTransform(HumanBone bone) const {
    const size_t i = static_cast<size_t>(bone);
    // Covers a value outside the bone table and an animator without an entity to search.
    if (i >= bones_->size() || !attached()) return nullptr;
    Transform* cached = (*bones_)[i].get();
    // Bones can be renamed, re-parented or destroyed: trust the cache only while it still fits.
    if (cached && cached->isChildOf(transform()) && cached->entity().name == humanBoneName(bone)) return cached;
    // A failed search stores null, so the next call searches again and finds a bone added in the
    // meantime.
    Transform* found = findHumanBone(transform(), bone);
    (*bones_)[i] = Ref<Transform>(found);
    return found;
}

} // namespace sky
