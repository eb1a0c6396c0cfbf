/*
 * Holds the description that animators play: parameters, states and transitions, declared by name
 * and looked up by index. Edits mark the derived tables as stale, and the next request for the
 * default state or for a state's transitions rebuilds them. That rebuild turns names into indexes,
 * reports and drops transitions that cannot work, and sorts the rest into one list per state.
 * Indexes are handed out in order of declaration, and animators rely on them to match their own
 * value and hook tables.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace sky {

namespace {

// Triggers have a mode of their own and are refused for True and False. Animator::advanceState
// clears a trigger by looking for that mode, so a trigger tested in another way would stay set.
bool modeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
    case ConditionMode::True:
    case ConditionMode::False: return type == ParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
    case ConditionMode::Equals:
    case ConditionMode::NotEqual: return type == ParameterType::Int || type == ParameterType::Float;
    case ConditionMode::Trigger: return type == ParameterType::Trigger;
    }
    return false;
}

} // namespace

void AnimatorController::addParameter(std::string name, ParameterType type, ParameterValue value) {
    if (name.empty()) {
        log::warn("controller \"" + name_ + "\": a parameter needs a name; ignored");
        return;
    }
    if (parameterIndex_.contains(name)) {
        log::warn("controller \"" + name_ + "\" already has a parameter \"" + name + "\"; the second one is ignored");
        return;
    }
    // The size before the append is the new parameter's index, so the first gets 0. The name is
    // copied here because the next line moves it away.
    parameterIndex_.emplace(name, static_cast<int>(parameters_.size()));
    parameters_.push_back({std::move(name), type, value});
    resolved_ = false;
}

void AnimatorController::addBool(std::string name, bool v) { addParameter(std::move(name), ParameterType::Bool, {.b = v}); }
void AnimatorController::addInt(std::string name, int v) { addParameter(std::move(name), ParameterType::Int, {.i = v}); }
void AnimatorController::addFloat(std::string name, float v) { addParameter(std::move(name), ParameterType::Float, {.f = v}); }
void AnimatorController::addTrigger(std::string name) { addParameter(std::move(name), ParameterType::Trigger, {}); }

int AnimatorController::parameterIndex(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

AnimatorState& AnimatorController::addState(std::string name, float length, bool loop) {
    if (auto it = stateIndex_.find(name); it != stateIndex_.end()) {
        log::warn("controller \"" + name_ + "\" already has a state \"" + name + "\"; returning that one");
        // The length and loop arguments of the repeated call are dropped; the first declaration
        // stands.
        return states_[static_cast<size_t>(it->second)];
    }
    // The negated test also catches NaN. Playback divides by the length, so a positive finite
    // value is needed.
    if (!(length > 0) || !std::isfinite(length)) {
        log::warn("state \"" + name + "\" of controller \"" + name_ + "\" has length " + std::to_string(length) +
                  "; using 1 second");
        length = 1;
    }
    stateIndex_.emplace(name, static_cast<int>(states_.size()));
    states_.emplace_back(std::move(name), length, loop);
    resolved_ = false;
    return states_.back();
}

AnimatorState* AnimatorController::findState(std::string_view name) {
    int i = stateIndex(name);
    resolved_ = false;   // the caller may change what the lookup tables were made from
    return i < 0 ? nullptr : &states_[static_cast<size_t>(i)];
}

const AnimatorState* AnimatorController::findState(std::string_view name) const {
    int i = stateIndex(name);
    return i < 0 ? nullptr : &states_[static_cast<size_t>(i)];
}

int AnimatorController::stateIndex(std::string_view name) const {
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

// The name is not checked here, so the state may be added afterwards; resolve() looks it up and
// falls back on the first state.
void AnimatorController::setDefaultState(std::string_view name) {
    defaultName_ = std::string(name);
    resolved_ = false;
}

int AnimatorController::defaultState() const {
    // Tested before resolving, because resolve() would otherwise report index 0 for a state that
    // does not exist.
    if (states_.empty()) return -1;
    resolve();
    return defaultState_;
}

// The caller fills in conditions, priority and exit time through the returned reference. Finish
// that before the next lookup, which copies the conditions and sorts by priority as they stand
// then.
AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to) {
    AnimatorTransition& t = transitions_.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    resolved_ = false;
    return t;
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string to) {
    AnimatorTransition& t = transitions_.emplace_back();
    t.to = std::move(to);
    t.fromAnyState = true;
    resolved_ = false;
    return t;
}

// Gives the routes in the order they are to be tried, and an empty list for an index out of range.
// The reference points into a table that is rebuilt after an edit, so do not keep it across one.
const std::vector<AnimatorController::ResolvedTransition>& AnimatorController::transitionsFrom(int state) const {
    static const std::vector<ResolvedTransition> none;
    resolve();
    if (state < 0 || state >= static_cast<int>(routes_.size())) return none;
    return routes_[static_cast<size_t>(state)];
}

// One bad condition discards the whole transition. Dropping just that condition would leave a
// transition that fires more readily than was declared.
std::optional<AnimatorController::ResolvedTransition> AnimatorController::resolveTransition(const AnimatorTransition& t) const {
    const std::string label = "controller \"" + name_ + "\": transition " +
                              (t.fromAnyState ? std::string("from any state") : "\"" + t.from + "\"") + " to \"" + t.to + "\"";
    ResolvedTransition r;
    // Points at the declared transition, from which the exit time, priority and self-transition
    // flag are read.
    r.source = &t;
    r.target = stateIndex(t.to);
    if (r.target < 0) {
        log::warn(label + " leads to no known state; it never fires");
        return std::nullopt;
    }
    if (t.fromAnyState && t.conditions.empty() && !t.exitTime)
        log::warn(label + " has no condition and no exit time; it fires whenever it can");
    for (const AnimatorCondition& c : t.conditions) {
        const int p = parameterIndex(c.parameter);
        if (p < 0) {
            log::warn(label + " tests unknown parameter \"" + c.parameter + "\"; it never fires");
            return std::nullopt;
        }
        const ParameterType type = parameters_[static_cast<size_t>(p)].type;
        if (!modeFits(c.mode, type)) {
            log::warn(label + " tests " + parameterTypeName(type) + " parameter \"" + c.parameter +
                      "\" in a way that does not fit its type; it never fires");
            return std::nullopt;
        }
        // The parameter's type travels along so that Animator::conditionHolds can choose between
        // the int and the float value.
        r.conditions.push_back({p, type, c.mode, c.threshold});
    }
    return r;
}

void AnimatorController::resolve() const {
    if (resolved_) return;
    // Set before the work, so mistakes are logged once per rebuild and not on each lookup.
    resolved_ = true;
    defaultState_ = 0;
    if (!defaultName_.empty()) {
        int i = stateIndex(defaultName_);
        if (i >= 0) defaultState_ = i;
        else log::warn("controller \"" + name_ + "\" has no state \"" + defaultName_ + "\" to start in; using the first");
    }
    // Resolve each transition once, then place it in the list of every state it leaves.
    struct Placed {
        ResolvedTransition route;
        int from;   // -1 for any state
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const AnimatorTransition& t = transitions_[i];
        int from = -1;
        if (!t.fromAnyState) {
            from = stateIndex(t.from);
            if (from < 0) {
                log::warn("controller \"" + name_ + "\": transition from unknown state \"" + t.from + "\" to \"" + t.to +
                          "\"; it never fires");
                continue;
            }
        }
        if (auto r = resolveTransition(t)) placed.push_back({std::move(*r), from});
    }
    // Higher priority comes first; at equal priority, routes from any state go before those from a
    // named one, and the stable sort keeps declaration order for the rest. Priorities 0 from state
    // 2, 0 from any state and 5 from state 2 end up as 5, any, 0.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.route.source->priority != b.route.source->priority) return a.route.source->priority > b.route.source->priority;
        return (a.from < 0) > (b.from < 0);
    });
    routes_.assign(states_.size(), {});
    for (const Placed& p : placed) {
        for (size_t s = 0; s < states_.size(); ++s) {
            if (p.from >= 0 && p.from != static_cast<int>(s)) continue;
            // Keeps an any-state route out of its own target's list unless it allows that. With
            // three states and target 1, it lands in lists 0 and 2. A route that names its own
            // state as source is not affected.
            if (p.from < 0 && p.route.target == static_cast<int>(s) && !p.route.source->canTransitionToSelf) continue;
            // Appending in sorted order leaves each state's list sorted as well, which
            // Animator::pickTransition depends on.
            routes_[s].push_back(p.route);
        }
    }
}

} // namespace sky
