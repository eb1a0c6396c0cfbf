/*
 * Owns the entities, templates, systems, timers and routines of one scene and drives the
 * behaviours through their callbacks. While a scene is being built or a copy is being made,
 * activation callbacks are held back; finishBuilding and instantiateAt release them once the
 * objects are wired up. Activated behaviours enter raw-pointer lists that the per-frame phases
 * walk, each phase running behaviours before systems. Destruction is queued by destroy and carried
 * out in applyDestroys, which clears those lists before memory is freed.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <array>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

void Scene::unload() {
    unloading_ = true;
    for (auto& s : systems_) s->sceneEnding(*this);
    // Weak references, because the callbacks of one root's destruction may destroy another root
    // before its turn.
    std::vector<Ref<Entity>> roots;
    for (auto& e : entities_)
        if (!e->transform().parent()) roots.emplace_back(e.get());
    for (auto& r : roots)
        if (Entity* e = r.get()) destroyNow(*e);
    routines_.stopEverything();
    timers_.clear();
    destroys_.clear();
}

Scene::~Scene() {
    // Routines first: their frames may refer to members of behaviours about to go.
    routines_.stopEverything();
    building_ = true;   // no callbacks while tearing down
    // All references expire while every object still exists, so a destructor that checks a Ref to
    // a scene entity or component gets none instead of an object already freed.
    for (auto& e : entities_) {
        for (auto& c : e->components()) c->expireReferences();
        e->expireReferences();
    }
    // Children are owned by the scene's list too; clear hierarchy links before freeing anything.
    for (auto& e : entities_) e->transform().children_->clear();
    for (auto& e : templates_) e->transform().children_->clear();
    entities_.clear();
    templates_.clear();
    systems_.clear();
}

Entity& Scene::newEntity(std::string name, Transform* parent, bool isTemplate) {
    // A child of a template is a template too, whatever the caller asked for. Template roots are
    // refreshed as inactive and their children take the parent's state, which keeps whole
    // templates switched off.
    isTemplate = isTemplate || (parent && parent->entity().isTemplate());
    auto owned = std::make_unique<Entity>(*this, std::move(name), isTemplate);
    Entity& e = *owned;
    e.creationIndex_ = nextCreationIndex_++;
    (isTemplate ? templates_ : entities_).push_back(std::move(owned));
    if (parent) {
        *e.transform().parent_ = parent;
        parent->children_->push_back(&e.transform());
    }
    e.refreshActive(parent ? parent->entity().activeInHierarchy() : !isTemplate);
    return e;
}

Entity& Scene::createEntity(std::string name, Transform* parent) { return newEntity(std::move(name), parent, false); }

Entity& Scene::createTemplate(std::string name, Transform* parent) { return newEntity(std::move(name), parent, true); }

// Copies one entity and then its children, recording every original and its copy in ctx so that
// remapAll can redirect references later. The new entity already has a transform, so the pose is
// copied into it and the original's transform is skipped among the components.
Entity& Scene::copyHierarchy(const Entity& original, Transform* parent, CloneContext& ctx, bool isTemplate) {
    Entity& copy = newEntity(original.name, parent, isTemplate);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.activeSelf_ = original.activeSelf_;
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    ctx.map(&original, &copy);
    ctx.map(&from, &to);
    for (auto& c : original.components()) {
        if (c.get() == &from || c->destroyed()) continue;
        auto cloned = c->clone();
        ctx.map(c.get(), cloned.get());
        copy.attach(std::move(cloned));
    }
    for (Transform* child : from.children()) copyHierarchy(child->entity(), &to, ctx, isTemplate);
    return copy;
}

Entity& Scene::instantiate(const Entity& original, Transform* parent) {
    return instantiateAt(original, parent, std::nullopt);
}

Entity& Scene::instantiate(const Entity& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return instantiateAt(original, parent, std::make_pair(position, rotation));
}

Entity& Scene::instantiateAt(const Entity& original, Transform* parent, std::optional<std::pair<Vec3, Quat>> pose) {
    // No callbacks until every copy exists, every internal reference points at a copy and the copy
    // stands where it should.
    ++suppressActivation_;
    Entity* root = nullptr;
    {
        CloneContext ctx;
        root = &copyHierarchy(original, parent, ctx, false);
        // A Ref inside the copy that pointed at a child of the original now points at the copied
        // child; one that pointed outside the hierarchy finds no mapping and keeps its target. The
        // context ends right after this, so references copied in later callbacks are not tracked.
        ctx.remapAll();
    }
    if (pose) {
        root->transform().setPosition(pose->first);
        root->transform().setRotation(pose->second);
    }
    --suppressActivation_;
    // The active flags were set while callbacks were suppressed. Clearing them over the whole copy
    // makes the refresh below start from an inactive tree.
    std::vector<Entity*> stack{root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        e->activeInHierarchy_ = false;
        for (Transform* c : e->transform().children()) stack.push_back(&c->entity());
    }
    root->refreshActive(parent ? parent->entity().activeInHierarchy() : true);
    return *root;
}

// awake runs once, even for a behaviour that is itself disabled, and onEnable follows only if it
// is enabled. Since awake may switch off or destroy its own entity, the state is checked again
// before going on. The enabledInHierarchy_ flag keeps a repeated activation from enabling twice.
void Scene::behaviourActivated(Behaviour& b) {
    if (building_ || suppressActivation_ > 0 || b.destroyed()) return;
    if (!*b.awoken_) {
        *b.awoken_ = true;
        b.awake();
        if (!b.entity().activeInHierarchy() || b.destroyed()) return;
    }
    if (!b.enabled_ || *b.enabledInHierarchy_) return;
    *b.enabledInHierarchy_ = true;
    listBehaviour(b);
    b.onEnable();
}

// Routines stop only when the entity goes inactive or the behaviour is destroyed; disabling just
// the behaviour leaves them running. The flag is cleared before onDisable so that a nested call
// does not report it again.
void Scene::behaviourDeactivated(Behaviour& b, bool entitySwitchedOff) {
    if (entitySwitchedOff) routines_.stopAll(b);
    if (building_ || !*b.enabledInHierarchy_) return;
    *b.enabledInHierarchy_ = false;
    b.onDisable();
}

// A behaviour switched off and on before its start can enter starters_ twice, which startAndUpdate
// sorts out through started_. The update lists take it only once: a disabled behaviour stays in
// them and is skipped, so enabling it again keeps its place.
void Scene::listBehaviour(Behaviour& b) {
    if (!*b.started_) starters_.push_back(&b);
    if (*b.listed_) return;
    *b.listed_ = true;
    updaters_.push_back(&b);
    fixedUpdaters_.push_back(&b);
    lateUpdaters_.push_back(&b);
}

void Scene::finishBuilding() {
    building_ = false;
    // Entities were created without callbacks so that the builder could wire their fields first.
    std::vector<Entity*> roots;
    for (auto& e : entities_)
        if (!e->transform().parent()) roots.push_back(e.get());
    for (Entity* r : roots) activate(*r);
    std::sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
    for (auto& s : systems_) s->sceneBuilt(*this);
}

// Parents are activated before children, and an inactive entity ends the descent. Components and
// children are copied to local lists because the callbacks may change the originals.
void Scene::activate(Entity& e) {
    if (!e.activeInHierarchy()) return;
    std::vector<Component*> comps;
    for (auto& c : e.components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (auto* b = c->asBehaviour()) behaviourActivated(*b);
        else c->activeChanged(true);
    }
    std::vector<Transform*> children = e.transform().children();
    for (Transform* c : children) activate(c->entity());
}

template <class Fn>
void Scene::forEachSystem(Fn fn) {
    // A system created during a phase (the first collider of a scene) re-sorts the list: walk the
    // list as it was, and let the newcomer start with the next phase.
    // A scene has a handful of systems: the copy lives on the stack, so the phases allocate nothing.
    constexpr size_t kInline = 16;
    std::array<SceneSystem*, kInline> inlineCopy{};
    std::vector<SceneSystem*> heapCopy;
    SceneSystem** snapshot = inlineCopy.data();
    if (systems_.size() > kInline) {
        heapCopy.resize(systems_.size());
        snapshot = heapCopy.data();
    }
    const size_t count = systems_.size();
    // Sorting moves the owning pointers and not the systems, so these addresses stay valid when
    // the list is reordered.
    for (size_t i = 0; i < count; ++i) snapshot[i] = systems_[i].get();
    for (size_t i = 0; i < count; ++i) fn(*snapshot[i]);
}

void Scene::addSystem(std::unique_ptr<SceneSystem> s) {
    systems_.push_back(std::move(s));
    // Stable, so systems of equal order keep the order in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
}

template <class Hook>
void Scene::runHook(std::vector<Behaviour*>& list, Hook hook) {
    // Behaviours listed during the walk lie past this count and wait for the next run; the index
    // stays valid if the list grows. A hook returns false when the behaviour's skip flag is set,
    // before or during the call, and the dirty mark then lets applyDestroys drop it from the list.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!*b->enabledInHierarchy_ || !*b->started_ || b->destroyed()) continue;
        if (!hook(*b)) listsDirty_ = true;
    }
}

void Scene::afterInput() {
    forEachSystem([&](SceneSystem& sys) { sys.afterInput(*this); });
}

void Scene::fixedStep(float dt) {
    runHook(fixedUpdaters_, [](Behaviour& b) {
        if (*b.skipFixedUpdate_) return false;
        b.fixedUpdate();
        return !*b.skipFixedUpdate_;
    });
    forEachSystem([&](SceneSystem& sys) { sys.fixedStep(*this, dt); });
    auto& c = Engine::get().clock;
    routines_.scan(RoutineScheduler::Phase::FixedStep, c.frameCount(), c.time(), c.unscaledTime());
}

void Scene::startAndUpdate(float dt) {
    // Repeats until nothing is left, so a behaviour activated by another's start is itself started
    // before any update of this frame. One that is disabled when its turn comes is dropped here
    // and listed again when next enabled, since started_ is still false.
    while (!starters_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(starters_);
        for (Behaviour* b : batch) {
            if (*b->started_ || !*b->enabledInHierarchy_ || b->destroyed()) continue;
            *b->started_ = true;
            b->start();
        }
    }
    runHook(updaters_, [](Behaviour& b) {
        if (*b.skipUpdate_) return false;
        b.update();
        return !*b.skipUpdate_;
    });
    forEachSystem([&](SceneSystem& sys) { sys.afterUpdate(*this, dt); });
}

void Scene::routinesAndTimers() {
    auto& c = Engine::get().clock;
    routines_.scan(RoutineScheduler::Phase::Frame, c.frameCount(), c.time(), c.unscaledTime());
    // Due delayed calls, earliest first; calls added now wait for a later frame.
    const double now = c.time();
    const int64_t frame = c.frameCount();
    // Indices remain valid through the calls below, because timers are only appended or marked
    // cancelled until the erase at the end.
    std::vector<size_t> due;
    for (size_t i = 0; i < timers_.size(); ++i)
        if (!timers_[i].cancelled && timers_[i].frame < frame && timers_[i].due <= now + 1e-4) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return timers_[a].due < timers_[b].due; });
    for (size_t idx : due) {
        // Copy: a call may add timers and move the vector.
        Timer t = timers_[idx];
        // An earlier call in this same pass may have cancelled this timer.
        if (timers_[idx].cancelled) continue;
        // Advanced before the call, so the method can cancel its own repetition. Counting from the
        // due time avoids drift: due at 2.0 with interval 0.5 and run at 2.03, it is next due at
        // 2.5. A timer that has fallen behind catches up by one call per frame.
        if (t.interval > 0) timers_[idx].due += t.interval;
        else timers_[idx].cancelled = true;
        Behaviour* target = t.target.get();
        if (!target) {
            timers_[idx].cancelled = true;
            continue;
        }
        // A plain method is called even on an inactive entity, but a routine is started only on an
        // active one. A repeating timer that skips for this reason tries again at its next due
        // time; a single one is used up.
        const MethodTable::Entry* entry = target->methods().find(t.method);
        if (entry && entry->call) entry->call(*target, {});
        else if (entry && entry->routine && target->entity().activeInHierarchy()) target->startRoutine(t.method);
        else if (!entry) log::warn(std::string(target->typeName()) + " has no method \"" + t.method + "\" to call later");
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.target; });
}

// A negative delay counts as zero, which still means a later frame because of the stored frame
// number. An interval of zero or less makes a single call.
void Scene::addTimer(Behaviour& target, std::string_view method, double delay, double interval) {
    auto& c = Engine::get().clock;
    timers_.push_back(Timer{Ref<Behaviour>(&target), std::string(method), c.time() + std::max(0.0, delay),
                            std::max(0.0, interval), c.frameCount(), false});
}

// Only marks the timers, since this may be called from a method that routinesAndTimers is running.
// Without a method name it cancels all timers of the target.
void Scene::cancelTimers(const Behaviour& target, std::optional<std::string_view> method) {
    for (auto& t : timers_)
        if (t.target.get() == &target && (!method || t.method == *method)) t.cancelled = true;
}

// Inside its own call a single timer already counts as gone, while a repeating one is still
// reported.
bool Scene::hasTimer(const Behaviour& target, std::optional<std::string_view> method) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.cancelled && t.target.get() == &target && (!method || t.method == *method);
    });
}

void Scene::animate(float dt) {
    forEachSystem([&](SceneSystem& sys) { sys.animate(*this, dt); });
}

void Scene::lateUpdate(float dt) {
    runHook(lateUpdaters_, [](Behaviour& b) {
        if (*b.skipLateUpdate_) return false;
        b.lateUpdate();
        return !*b.skipLateUpdate_;
    });
    forEachSystem([&](SceneSystem& sys) { sys.afterLateUpdate(*this, dt); });
}

void Scene::endOfFrame() {
    auto& c = Engine::get().clock;
    routines_.scan(RoutineScheduler::Phase::EndOfFrame, c.frameCount(), c.time(), c.unscaledTime());
}

// Only queues the entity, which stays usable until applyDestroys runs at or after the due time.
// Queuing it twice is harmless: the weak reference of the second request reads as none by then.
void Scene::destroy(Entity& e, float delay) {
    if (e.isTemplate()) {
        log::warn("templates are assets and cannot be destroyed: " + e.name);
        return;
    }
    destroys_.push_back({Ref<Identity>(&e), true, Engine::get().clock.time() + std::max(0.0f, delay)});
}

void Scene::destroy(Component& c, float delay) {
    destroys_.push_back({Ref<Identity>(&c), false, Engine::get().clock.time() + std::max(0.0f, delay)});
}

void Scene::applyDestroys() {
    const double now = Engine::get().clock.time();
    bool any = false;
    // Callbacks of a destroy may queue more destroys: loop until none is due.
    for (int guard = 0; guard < 16; ++guard) {
        std::vector<PendingDestroy> due;
        std::erase_if(destroys_, [&](PendingDestroy& d) {
            if (!d.target) return true;
            if (d.due > now + 1e-6) return false;
            due.push_back(d);
            return true;
        });
        if (due.empty()) break;
        for (auto& d : due) {
            Identity* target = d.target.get();
            // An earlier entry may have taken this one along, as when a parent and its child are
            // both due.
            if (!target) continue;
            if (d.isEntity) destroyNow(*static_cast<Entity*>(target));
            else destroyComponentNow(*static_cast<Component*>(target));
            any = true;
        }
    }
    if (any || listsDirty_) compactLists();
}

// Destroys the whole subtree in stages: stop routines, send disable callbacks, send onDestroy to
// behaviours that were awoken, and only then expire references. Because expiry is a separate pass,
// an onDestroy can still reach other members of the subtree through a Ref.
void Scene::destroyNow(Entity& root) {
    if (root.destroyed_) return;
    std::vector<Entity*> subtree;
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        subtree.push_back(e);
        for (Transform* c : e->transform().children()) stack.push_back(&c->entity());
    }
    for (Entity* e : subtree)
        for (auto& c : e->components())
            if (auto* b = c->asBehaviour()) routines_.stopAll(*b);
    // Switching off first gives every enabled behaviour its disable callback.
    if (root.activeInHierarchy()) {
        root.activeSelf_ = false;
        root.refreshActive(false);
    }
    for (Entity* e : subtree) {
        e->destroyed_ = true;
        for (auto& c : e->components()) {
            if (auto* b = c->asBehaviour(); b && *b->awoken_ && !c->destroyed_) b->onDestroy();
        }
    }
    for (Entity* e : subtree) {
        for (auto& c : e->components()) {
            c->detachingFromEntity();
            c->destroyed_ = true;
            c->expireReferences();
        }
        e->expireReferences();
    }
    // Only the root needs unlinking, since the links below it disappear together with the subtree.
    // The lists are compacted before the erase because they hold raw pointers into it.
    root.transform().detachFromParent();
    compactLists();
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->destroyed_; });
}

void Scene::destroyComponentNow(Component& c) {
    // The transform cannot be removed on its own, because hierarchy and lookup code reads it from
    // every entity.
    if (c.destroyed_ || &c == &c.entity().transform()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        routines_.stopAll(*b);
        behaviourDeactivated(*b, true);
        if (*b->awoken_) b->onDestroy();
    }
    c.detachingFromEntity();
    c.destroyed_ = true;
    c.expireReferences();
    // Must come before the erase below, as it reads every listed behaviour, this one included.
    compactLists();
    auto& comps = c.entity().components_;
    std::erase_if(comps, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// A behaviour dropped for its skip flag is not listed again, because listed_ stays set.
void Scene::compactLists() {
    listsDirty_ = false;
    std::erase_if(starters_, [](Behaviour* b) { return b->destroyed(); });
    std::erase_if(updaters_, [](Behaviour* b) { return b->destroyed() || *b->skipUpdate_; });
    std::erase_if(fixedUpdaters_, [](Behaviour* b) { return b->destroyed() || *b->skipFixedUpdate_; });
    std::erase_if(lateUpdaters_, [](Behaviour* b) { return b->destroyed() || *b->skipLateUpdate_; });
}

namespace {
// Matches a path against an entity's trailing names: "Dialog/Button" finds a Button under a Dialog.
bool matchesPath(const Entity& e, std::string_view path) {
    const Entity* cur = &e;
    while (true) {
        // For "Dialog/Button" the first pass compares "Button" with the entity and the second
        // "Dialog" with its parent; then no slash is left and the match succeeds, whatever lies
        // above. Running out of parents first is a mismatch.
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->name != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        const Transform* p = cur->transform().parent();
        cur = p ? &p->entity() : nullptr;
    }
}
} // namespace

// Finds inactive entities too, unlike find. Both return the earliest created match and never a
// template, since templates live in a separate list.
Entity* Scene::findAny(std::string_view path) const {
    for (auto& e : entities_)
        if (!e->destroyed() && matchesPath(*e, path)) return e.get();
    return nullptr;
}

Entity* Scene::find(std::string_view path) const {
    for (auto& e : entities_)
        if (e->activeInHierarchy() && matchesPath(*e, path)) return e.get();
    return nullptr;
}

Entity* Scene::findWithTag(std::string_view tag) const {
    for (auto& e : entities_)
        if (e->activeInHierarchy() && e->tag == tag) return e.get();
    return nullptr;
}

std::vector<Entity*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (e->activeInHierarchy() && e->tag == tag) out.push_back(e.get());
    return out;
}

} // namespace sky
