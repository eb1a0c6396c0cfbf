#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class Behaviour;
class Collider;
}

namespace sky::detail {

// Trigger and collision bookkeeping per pair of colliders, and the dispatch of their events.
// Pairs are keyed by the colliders' registration serials, so events come in the same order on
// every run. Events raised while dispatching (a callback switching something off) join the queue
// and are delivered after the callback that caused them.
class ContactTracker {
public:
    struct Contact {
        Vec3 point{0};
        Vec3 normal{0};          // from b toward a
        float separation = 0;
        int count = 0;
        Vec3 velocityA{0}, velocityB{0};
    };

    // A touching pair seen in this step's contacts (any order of a and b).
    void touch(uint64_t serialA, Collider& a, uint64_t serialB, Collider& b, bool trigger, const Contact& c);
    // Compares this step's touches with the last step's pairs and queues enter, stay and exit.
    void endStep();
    // Drops every pair of a collider leaving the world, queueing trigger exits when asked.
    void forget(uint64_t serial, bool withExits);
    // Delivers the queue; does nothing when already delivering (the running loop picks new
    // events up).
    void dispatch();
    void clear();
    size_t pairCount() const { return pairs_.size(); }
    bool dispatching() const { return dispatching_; }

private:
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Key {
        uint64_t lo = 0, hi = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Touch {
        Key key;
        Collider* a = nullptr;   // the collider with serial lo
        Collider* b = nullptr;
        bool trigger = false;
        Contact contact;
    };
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        Contact contact;
    };

    void deliver(const Event& e);
    void deliverTo(const Event& e, Collider& self, Collider& other, bool selfIsA);
    void collectReceivers(Collider& c);

    std::vector<Touch> touches_;
    std::vector<Pair> pairs_;   // sorted by key
    std::vector<Pair> spare_;   // the list before, kept for its storage
    std::vector<Event> queue_;
    std::vector<Ref<Behaviour>> receivers_;
    bool dispatching_ = false;
};

} // namespace sky::detail
