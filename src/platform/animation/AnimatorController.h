#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"

namespace sky {

// An animation state machine asset, built in code and shared by every animator that plays it
// (std::shared_ptr<const AnimatorController>). Build it completely before handing it out: the
// lookup tables are made on first use.
class AnimatorController {
public:
    struct ResolvedCondition {
        int parameter = -1;
        ParameterType type = ParameterType::Bool;
        ConditionMode mode = ConditionMode::True;
        float threshold = 0;
    };
    // A transition with its names turned into indices, as the animator tests it.
    struct ResolvedTransition {
        const AnimatorTransition* source = nullptr;
        int target = -1;
        std::vector<ResolvedCondition> conditions;
    };

    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return name_; }

    // Parameters. A second declaration of a name is reported and ignored.
    void addBool(std::string name, bool defaultValue = false);
    void addInt(std::string name, int defaultValue = 0);
    void addFloat(std::string name, float defaultValue = 0);
    void addTrigger(std::string name);
    int parameterIndex(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    // States. The first state added is the default until setDefaultState says otherwise.
    AnimatorState& addState(std::string name, float length = 1, bool loop = false);
    AnimatorState* findState(std::string_view name);
    const AnimatorState* findState(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    int stateCount() const { return static_cast<int>(states_.size()); }
    const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
    void setDefaultState(std::string_view name);
    // -1 only when there are no states.
    int defaultState() const;

    // Transitions, by state name; the states may be added later.
    AnimatorTransition& addTransition(std::string from, std::string to);
    AnimatorTransition& addAnyStateTransition(std::string to);

    // What the animator tests while in `state`: transitions from any state and from that state, by
    // descending priority, any-state ones first among equals. Broken transitions are left out.
    const std::vector<ResolvedTransition>& transitionsFrom(int state) const;

    // True the first time it is asked about `key`: for messages worth giving once per controller.
    bool firstTime(const std::string& key) const { return reported_.insert(key).second; }

private:
    void addParameter(std::string name, ParameterType type, ParameterValue value);
    void resolve() const;
    std::optional<ResolvedTransition> resolveTransition(const AnimatorTransition& t) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::map<std::string, int, std::less<>> parameterIndex_;
    // Deques keep references handed out while building valid as more are added.
    std::deque<AnimatorState> states_;
    std::map<std::string, int, std::less<>> stateIndex_;
    std::deque<AnimatorTransition> transitions_;
    std::string defaultName_;


    mutable bool resolved_ = false;
    mutable std::vector<std::vector<ResolvedTransition>> routes_;
    mutable int defaultState_ = 0;
    mutable std::set<std::string, std::less<>> reported_;
};

} // namespace sky
