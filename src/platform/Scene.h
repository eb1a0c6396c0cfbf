#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneSystem.h"

namespace sky {

// The loaded world: entities in creation order, templates outside it, the routines, delayed calls
// and engine systems of this scene.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new root entity (or child of `parent`), active.
    Entity& createEntity(std::string name, Transform* parent = nullptr);
    // A template (asset) entity: never called, never found; only copied.
    Entity& createTemplate(std::string name, Transform* parent = nullptr);
    // Copies a template or a live entity with all its children and components. References inside
    // the copied hierarchy are pointed at the copies; references outside it are kept.
    Entity& instantiate(const Entity& original, Transform* parent = nullptr);
    Entity& instantiate(const Entity& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

    // Takes effect at the end of the frame, or after `delay` seconds of scaled time.
    void destroy(Entity& e, float delay = 0);
    void destroy(Component& c, float delay = 0);

    // Active entities only, in creation order.
    Entity* find(std::string_view nameOrPath) const;
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    // Any entity by name or path, active or not (the console and the headless driver use it).
    Entity* findAny(std::string_view nameOrPath) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& e : entities_)
            if (e->activeInHierarchy())
                for (auto& c : e->components())
                    if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) {
                        if constexpr (std::is_base_of_v<Behaviour, T>) {
                            if (!t->enabled()) continue;
                        }
                        return t;
                    }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& e : entities_)
            if (e->activeInHierarchy())
                for (auto& c : e->components())
                    if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) {
                        if constexpr (std::is_base_of_v<Behaviour, T>) {
                            if (!t->enabled()) continue;
                        }
                        out.push_back(t);
                    }
        return out;
    }
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }

    RoutineScheduler& routines() { return routines_; }

    template <class S>
    S& system() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return *t;
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        addSystem(std::move(owned));
        return ref;
    }
    template <class S>
    S* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    void addSystem(std::unique_ptr<SceneSystem> s);

    // Delayed calls (used by Behaviour::invoke).
    void addTimer(Behaviour& target, std::string_view method, double delay, double interval);
    void cancelTimers(const Behaviour& target, std::optional<std::string_view> method);
    bool hasTimer(const Behaviour& target, std::optional<std::string_view> method) const;

    // Frame phases, called by the engine's frame loop in this order.
    void finishBuilding();
    void afterInput();
    void fixedStep(float dt);
    void startAndUpdate(float dt);
    void routinesAndTimers();
    void animate(float dt);
    void lateUpdate(float dt);
    void endOfFrame();
    void applyDestroys();
    // Destroys every entity with its callbacks (a scene load).
    void unload();
    bool building() const { return building_; }
    // True while a scene load tears this scene down.
    bool unloading() const { return unloading_; }

private:
    friend class Entity;
    friend class Behaviour;
    struct Timer {
        Ref<Behaviour> target;
        std::string method;
        double due = 0;
        double interval = 0;
        int64_t frame = 0;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Identity> target;
        bool isEntity = false;
        double due = 0;
    };

    Entity& newEntity(std::string name, Transform* parent, bool isTemplate);
    Entity& instantiateAt(const Entity& original, Transform* parent, std::optional<std::pair<Vec3, Quat>> pose);
    Entity& copyHierarchy(const Entity& original, Transform* parent, CloneContext& ctx, bool isTemplate);
    void activate(Entity& root);
    // Called by entities when their active-in-hierarchy state flips.
    void behaviourActivated(Behaviour& b);
    void behaviourDeactivated(Behaviour& b, bool entitySwitchedOff);
    void listBehaviour(Behaviour& b);
    void destroyNow(Entity& e);
    void destroyComponentNow(Component& c);
    void compactLists();
    template <class Fn>
    void forEachSystem(Fn fn);
    template <class Hook>
    void runHook(std::vector<Behaviour*>& list, Hook hook);

    std::string name_;
    int buildIndex_;
    bool building_ = true;
    bool unloading_ = false;
    std::vector<std::unique_ptr<Entity>> entities_;
    uint64_t nextCreationIndex_ = 0;
    std::vector<std::unique_ptr<Entity>> templates_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<Behaviour*> starters_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Timer> timers_;
    std::vector<PendingDestroy> destroys_;
    RoutineScheduler routines_;
    bool listsDirty_ = false;
    int suppressActivation_ = 0;
};

} // namespace sky
