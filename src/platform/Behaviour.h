#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Component.h"
#include "platform/Fresh.h"
#include "platform/Routine.h"

namespace sky {

class Collider;
struct Collision;

// Base of every scripted component. Hooks are empty; the engine stops calling the per-frame hooks a
// class does not override after their first call.
class Behaviour : public Component {
    SKY_ABSTRACT_COMPONENT(Behaviour, Component)
public:
    ~Behaviour() override = default;
    Behaviour* asBehaviour() final { return this; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { *skipFixedUpdate_ = true; }
    virtual void update() { *skipUpdate_ = true; }
    virtual void lateUpdate() { *skipLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics events (the physics layer defines Collider and Collision).
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    // The animator's inverse-kinematics pass; hand goals may be set only here.
    virtual void onAnimatorIk() {}

    // Timed routines. They stop when this behaviour's entity is switched off or destroyed,
    // but not when the behaviour is merely disabled.
    RoutineHandle startRoutine(Routine routine);
    // By name, from the method table; the name is kept for stopRoutine(name).
    RoutineHandle startRoutine(std::string_view method, const MessageArg& arg = {});
    // From a coroutine lambda, which the routine owns so its captures outlive every wait.
    template <class F>
        requires std::is_invocable_r_v<Routine, F&>
    RoutineHandle startRoutine(F&& makeRoutine) {
        auto owned = std::make_shared<std::decay_t<F>>(std::forward<F>(makeRoutine));
        return startOwned((*owned)(), owned);
    }
    void stopRoutine(RoutineHandle h);
    void stopRoutine(std::string_view method);
    void stopAllRoutines();

    // Delayed calls of this behaviour's methods by name, in scaled time. They survive disabling
    // and deactivation; destroying the behaviour cancels them.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float interval);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    bool started() const { return *started_; }

private:
    friend class Scene;
    friend class Entity;
    friend class RoutineScheduler;
    RoutineHandle startOwned(Routine routine, std::shared_ptr<void> owned, std::string name = {});

    bool enabled_ = true;
    // A copy keeps the enabled flag and nothing of the original's life.
    Fresh<bool> awoken_;
    Fresh<bool> started_;
    Fresh<bool> enabledInHierarchy_;   // between onEnable and onDisable
    Fresh<bool> skipUpdate_;
    Fresh<bool> skipFixedUpdate_;
    Fresh<bool> skipLateUpdate_;
    Fresh<bool> listed_;
    Fresh<int> liveRoutines_;
};

} // namespace sky
