/*
 * Keeps an entity's effective active state in step with its ancestors and delivers calls by name
 * to its behaviours. Components hear of a change only when the effective state flips, not whenever
 * the entity's own flag does. The three message senders share one delivery routine, which looks
 * the name up in each behaviour's method table. Callbacks and receivers may change the hierarchy,
 * so the loops walk copies and check again as they go.
 */
#include "platform/Entity.h"

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sky {

// The transform is linked by hand instead of through attach, so it gets no attachedToEntity call.
// activeInHierarchy stays false until refreshActive runs.
Entity::Entity(Scene& scene, std::string n, bool isTemplate) : name(std::move(n)), scene_(&scene), template_(isTemplate) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->entity_ = this;
    components_.push_back(std::move(t));
}

Entity::~Entity() = default;

std::string Entity::path() const {
    std::string p = name;
    // Prepends one ancestor per step: for C under B under A, p goes from C to B/C to A/B/C.
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->entity().name + "/" + p;
    return p;
}

void Entity::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    activeSelf_ = active;
    if (!template_ && !scene_->building() && !scene_->unloading()) {
        auto& tr = Engine::get().trace;
        if (tr.enabled()) tr.write(active ? "show" : "hide", {{"object", path()}});
    }
    const Transform* parent = transform_->parent();
    // A root has no parent to ask, so it counts as having an active one unless it is a template.
    refreshActive(parent ? parent->entity().activeInHierarchy() : !template_);
}

void Entity::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !template_ && !destroyed_;
    // Children depend only on this value, so an unchanged result ends the walk for the whole
    // subtree.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Callbacks may change the hierarchy: walk copies of the lists.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed()) continue;
        if (auto* b = c->asBehaviour()) {
            if (now) scene_->behaviourActivated(*b);
            else scene_->behaviourDeactivated(*b, true);
        } else {
            c->activeChanged(now);
        }
        // The nested call has already told components and children the newer state; going on would
        // send them the stale one.
        if (activeInHierarchy_ != now) return;   // a callback flipped us back
    }
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) child->entity().refreshActive(activeInHierarchy_);
}

Component& Entity::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->entity_ = this;
    components_.push_back(std::move(c));
    ref.attachedToEntity();
    // On an inactive entity the component waits: refreshActive activates it when the entity turns
    // active.
    if (activeInHierarchy_) {
        if (auto* b = ref.asBehaviour()) scene_->behaviourActivated(*b);
        else ref.activeChanged(true);
    }
    return ref;
}

void Entity::removeComponent(Component& c) {
    if (&c == transform_) return;   // an entity always keeps its transform
    scene_->destroy(c);
}

namespace {
bool deliver(const Entity& e, std::string_view method, const MessageArg& arg) {
    if (!e.activeInHierarchy()) return false;
    bool found = false;
    std::vector<Ref<Component>> receivers;
    for (auto& c : e.components())
        if (!c->destroyed() && c->asBehaviour()) receivers.emplace_back(c.get());
    // Activity was checked once, before the loop, so a receiver that deactivates the entity does
    // not keep the message from the remaining ones.
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c) continue;   // destroyed by an earlier receiver
        const MethodTable::Entry* entry = c->methods().find(method);
        if (!entry) continue;
        found = true;
        if (entry->call) entry->call(*c, arg);
        else if (entry->routine) static_cast<Behaviour*>(c)->startRoutine(method, arg);
    }
    return found;
}
} // namespace

bool Entity::sendMessage(std::string_view method, const MessageArg& arg) { return deliver(*this, method, arg); }

std::string Entity::messageArgumentProblem(std::string_view method, const MessageArg& arg) const {
    // Delivery skips inactive entities, so no argument can be a problem there.
    if (!activeInHierarchy()) return {};
    for (auto& c : components()) {
        if (c->destroyed() || !c->asBehaviour()) continue;
        const MethodTable::Entry* entry = c->methods().find(method);
        if (entry && entry->argumentProblem)
            if (std::string problem = entry->argumentProblem(arg); !problem.empty()) return problem;
    }
    return {};
}

bool Entity::sendMessageUpwards(std::string_view method, const MessageArg& arg) {
    bool found = false;
    Ref<Entity> current(this);
    while (Entity* e = current.get()) {
        // An inactive entity receives nothing, but the climb still goes on to its parent.
        found |= deliver(*e, method, arg);
        // A receiver may have destroyed or moved things: re-read the parent afterwards.
        if (!current) break;
        Transform* parent = e->transform().parent();
        current = parent ? Ref<Entity>(&parent->entity()) : Ref<Entity>();
    }
    return found;
}

bool Entity::broadcastMessage(std::string_view method, const MessageArg& arg) {
    bool found = deliver(*this, method, arg);
    // Listed after this entity's own delivery, so children its receivers just added are included.
    std::vector<Ref<Entity>> children;
    for (Transform* c : transform_->children()) children.emplace_back(&c->entity());
    for (auto& c : children)
        if (Entity* e = c.get()) found |= e->broadcastMessage(method, arg);
    return found;
}

} // namespace sky
