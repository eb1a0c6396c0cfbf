#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/Ref.h"

namespace sky {

// A list of handlers bound by the scene builder. Raising an empty event does nothing. Handlers hold
// weak references: a destroyed target is skipped. Copies made with a template keep pointing at the
// copied targets.
template <class... Args>
class BasicSceneEvent {
public:
    template <class T>
    void bind(T& target, void (T::*method)(Args...)) {
        Ref<T> ref(&target);
        handlers_.push_back([ref, method](Args... args) {
            if (T* t = ref.get()) (t->*method)(args...);
        });
    }
    // By name, through the target's method table (the argument, if any, is passed on).
    void bindByName(Component& target, std::string method) {
        Ref<Component> ref(&target);
        handlers_.push_back([ref, method](Args... args) {
            Component* t = ref.get();
            if (!t) return;
            auto* entry = t->methods().find(method);
            if (!entry || !entry->call) {
                log::warn("scene event: " + std::string(t->typeName()) + " has no method \"" + method + "\"");
                return;
            }
            MessageArg arg;
            if constexpr (sizeof...(Args) == 1 && (std::is_constructible_v<MessageArg, Args> && ...))
                arg = MessageArg(args...);
            else
                ((void)args, ...);
            entry->call(*t, arg);
        });
    }
    // A free handler; its captures are the caller's concern.
    void bindFunction(std::function<void(Args...)> f) { handlers_.push_back(std::move(f)); }

    void raise(Args... args) const {
        // A handler may rebind this event: call the list as it was.
        auto snapshot = handlers_;
        for (auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { raise(args...); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

using SceneEvent = BasicSceneEvent<>;
template <class A>
using SceneEvent1 = BasicSceneEvent<A>;

} // namespace sky
