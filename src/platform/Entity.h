#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Methods.h"
#include "platform/Transform.h"

namespace sky {

class Scene;

// A named thing in a scene: a tag, a layer, an active flag, a transform and components.
// Entities belong to their scene; everything else holds Refs to them.
class Entity final : public Identity {
public:
    Entity(Scene& scene, std::string name, bool isTemplate);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }
    bool isTemplate() const { return template_; }
    // Rises with every entity the scene creates: the scene's own order of its entities.
    uint64_t creationIndex() const { return creationIndex_; }
    bool destroyed() const { return destroyed_; }

    bool activeSelf() const { return activeSelf_; }
    // Itself and every ancestor active; always false for templates.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    // Path from the root, names joined by '/'.
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& addClonedComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    // Removal takes effect at the end of the frame.
    void removeComponent(Component& c);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then each ancestor. Inactive entities count only when asked.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const Entity& e = t->entity();
            if (!includeInactive && !e.activeInHierarchy() && !e.isTemplate()) continue;
            if (auto* c = e.getComponent<T>()) return c;
        }
        return nullptr;
    }
    // Self first, then the children depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy() || isTemplate())
            if (auto* c = getComponent<T>()) return c;
        for (Transform* child : transform_->children())
            if (auto* c = child->entity().getComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a method by name on every behaviour of this entity that has it. Reaches behaviours of
    // active entities, enabled or not. Returns whether any receiver was found.
    bool sendMessage(std::string_view method, const MessageArg& arg = {});
    // Empty when every active receiver of `method` can take `arg`, else the first receiver's
    // reason (a number its parameter cannot hold, text where it needs a number).
    std::string messageArgumentProblem(std::string_view method, const MessageArg& arg) const;
    // The same on this entity and each of its ancestors.
    bool sendMessageUpwards(std::string_view method, const MessageArg& arg = {});
    // The same on this entity and all its descendants.
    bool broadcastMessage(std::string_view method, const MessageArg& arg = {});

private:
    friend class Scene;
    friend class Transform;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy() || isTemplate())
            for (T* c : getComponents<T>()) out.push_back(c);
        for (Transform* child : transform_->children())
            child->entity().collectInChildren<T>(out, includeInactive);
    }
    Component& attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool template_;
    uint64_t creationIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
};

inline Transform& Component::transform() const { return entity_->transform(); }

} // namespace sky
