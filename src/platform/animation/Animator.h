#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBone.h"
#include "platform/animation/StateHook.h"
#include "platform/animation/StateInfo.h"

namespace sky {

class RigidBody;

enum class IkGoal { LeftHand, RightHand };

// A hand goal as the renderer reads it.
struct IkTarget {
    Vec3 position{0};
    Quat rotation = math::identity();
    float positionWeight = 0;
    float rotationWeight = 0;
};

// Plays a controller on its entity. The animation system steps it once per frame in the animation
// phase, in scaled time: transitions, state hooks, events, root motion, then the IK pass.
class Animator final : public Behaviour {
    SKY_COMPONENT(Animator, Behaviour)
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // With root motion on, the current state's velocity moves the entity (its rigid body if any).
    bool applyRootMotion = false;
    // Parameter writes of traced animators appear in the trace as "anim" lines.
    bool traced = false;
    // Whether the entity's behaviours get onAnimatorIk each frame.
    bool ikPass = true;
    // Steps in real time, so it plays on while the game is frozen (a preview on a pause screen).
    bool updateInRealTime = false;

    // Switching controllers starts over: default state, default parameters, fresh hooks.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Playback speed, multiplying every state's speed; negative values are refused.
    float speed() const { return speed_; }
    void setSpeed(float s);

    // Parameters by name. An unknown name or a wrong kind is reported once per name and ignored.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;   // also reads whether a trigger is set
    void setInt(std::string_view name, int value);
    int getInt(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    const StateInfo& currentState() const { return *info_; }
    bool isInState(std::string_view name) const { return info_->isName(name); }
    // Switches to a state at the next animation phase, like an instant transition.
    void play(std::string_view state, float normalizedTime = 0);
    // Back to the default state with every parameter at its default; hooks are made afresh and the
    // default state is entered at the next animation phase.
    void reset();

    // The current state's root motion in world space (m/s), whether or not it is applied.
    Vec3 rootMotionVelocity() const;
    // Degrees per second about the vertical axis.
    float rootMotionAngularVelocity() const;

    // Inverse kinematics goals: accepted only inside the IK pass (onAnimatorIk of the entity's
    // behaviours); kept until changed, for the renderer.
    void setIkPosition(IkGoal goal, const Vec3& position);
    void setIkRotation(IkGoal goal, const Quat& rotation);
    void setIkPositionWeight(IkGoal goal, float weight);
    void setIkRotationWeight(IkGoal goal, float weight);
    void setLookAtPosition(const Vec3& position);
    void setLookAtWeight(float weight);
    const IkTarget& ikGoal(IkGoal goal) const { return (*ik_)[static_cast<size_t>(goal)]; }
    Vec3 lookAtPosition() const { return *lookAt_; }
    float lookAtWeight() const { return *lookAtWeight_; }
    bool inIkPass() const { return *inIkPass_; }

    // A humanoid bone of the entity, or null when it has none.
    Transform* boneTransform(HumanBone bone) const;

    // Driven by the animation system.
    void step(float dt);
    void runIkPass();

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    enum class HookCall { Enter, Update, Exit };

    void initParameters();
    void makeHooks();
    void restartAtDefault(bool resolveNow);
    void syncParameters();
    const ParameterValue& value(int index) const;
    int parameter(std::string_view name, ParameterType wanted, std::string_view action) const;
    void traceWrite(std::string_view name, const ParameterValue& value, ParameterType type) const;
    bool warnOnce(const std::string& key, const std::string& message) const;
    bool ikAllowed(std::string_view what);

    void advanceState(float dt);
    void switchTo(int target, double startTime);
    const AnimatorController::ResolvedTransition* pickTransition(double before, double now) const;
    bool conditionHolds(const AnimatorController::ResolvedCondition& c) const;
    void fireEvents();
    void callHooks(HookCall call, const StateInfo& info);
    void refreshInfo();
    void moveRoot(float dt);
    // Root motion through the entity's rigid body; false when it has none in the simulation.
    bool moveRigidBody(const Vec3& velocity, float degrees, float dt);
    void leaveSystem();

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1;

    // Everything below is playback: a copy plays the same controller from its default state with
    // default parameters (an empty table reads as the defaults) and makes its own hooks.
    Fresh<std::vector<ParameterValue>> values_;
    Fresh<std::vector<std::vector<std::unique_ptr<StateHook>>>> hooks_;
    // Hook tables replaced while one of their hooks was running; freed once the call returns.
    Fresh<std::vector<std::vector<std::vector<std::unique_ptr<StateHook>>>>> retired_;
    Fresh<int> state_{-1};
    Fresh<bool> entered_;           // the enter hooks of state_ have run
    Fresh<double> time_;            // normalized time in state_
    Fresh<double> eventMark_;       // events up to this normalized time have fired
    Fresh<int> pendingPlay_{-1};
    Fresh<double> pendingPlayTime_;
    Fresh<uint32_t> epoch_;         // bumped by every switch, reset and rebind
    Fresh<int> dispatching_;
    Fresh<StateInfo> info_;

    Fresh<std::array<IkTarget, 2>> ik_;
    Fresh<Vec3> lookAt_{Vec3(0)};
    Fresh<float> lookAtWeight_;
    Fresh<bool> inIkPass_;

    // The entity's behaviours and body, found again only when its component list changes: the IK
    // pass and root motion would otherwise search it every frame.
    struct EntityCache {
        size_t count = 0;
        const Component* last = nullptr;
        Ref<RigidBody> body;
        std::vector<Ref<Behaviour>> behaviours;
    };
    void refreshEntityCache();
    Fresh<EntityCache> cache_;

    mutable Fresh<std::array<Ref<Transform>, kHumanBoneCount>> bones_;
    mutable Fresh<std::set<std::string, std::less<>>> warned_;
    Fresh<bool> registered_;
};

} // namespace sky
