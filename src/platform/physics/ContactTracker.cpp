/*
 * Turns each step's contacts into trigger and collision events. touch() gathers contacts,
 * endStep() compares them with the last step's pairs and queues events, and dispatch() hands these
 * to the behaviours on both sides. Pairs and events hold Refs that are checked again at delivery,
 * but touches hold plain pointers, so endStep() must run while the touched colliders still exist.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace sky::detail {

// Orders the pair by serial so that both contact orders share one key. Serials 7 and 3 give the
// key {3, 7}; the colliders and velocities then trade places and the normal flips, so it still
// points from b toward a.
void ContactTracker::touch(uint64_t serialA, Collider& a, uint64_t serialB, Collider& b, bool trigger,
                           const Contact& c) {
    Touch t;
    t.trigger = trigger;
    t.contact = c;
    if (serialA < serialB) {
        t.key = {serialA, serialB};
        t.a = &a;
        t.b = &b;
    } else {
        t.key = {serialB, serialA};
        t.a = &b;
        t.b = &a;
        t.contact.normal = -c.normal;
        std::swap(t.contact.velocityA, t.contact.velocityB);
    }
    touches_.push_back(t);
}

// Both lists are in key order, so one forward walk sorts out new, continuing and ended pairs. With
// old pairs {1,2} and {1,3} and touches {1,3} and {1,4}, the first has ended, {1,3} continues and
// {1,4} is new. Solid pairs queue only an enter.
void ContactTracker::endStep() {
    // One touch per pair: the deepest point stands for the pair.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.contact.separation < y.contact.separation;
    });
    // Last step's list, emptied, takes this step's pairs: no allocation once the lists have grown.
    std::vector<Pair>& next = spare_;
    next.clear();
    next.reserve(touches_.size());
    size_t old = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        int count = 1;
        // Further contacts of the same pair only raise the count, as the sort has put the deepest
        // first.
        while (i + 1 < touches_.size() && touches_[i + 1].key == t.key) {
            ++i;
            ++count;
        }
        // Old keys below the current one were not touched this step, so those pairs have ended.
        while (old < pairs_.size() && pairs_[old].key < t.key) {
            const Pair& gone = pairs_[old++];
            if (gone.trigger) queue_.push_back({Kind::TriggerExit, gone.a, gone.b, {}});
        }
        const bool known = old < pairs_.size() && pairs_[old].key == t.key;
        Contact c = t.contact;
        c.count = count;
        // A pair already known keeps its references (a serial always names the same collider).
        if (known) next.push_back(std::move(pairs_[old++]));
        else next.push_back({t.key, Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger});
        // A collider's trigger flag can change while the pair keeps touching; the latest value
        // decides whether an exit is queued later.
        next.back().trigger = t.trigger;
        const Pair& p = next.back();
        if (t.trigger) queue_.push_back({known ? Kind::TriggerStay : Kind::TriggerEnter, p.a, p.b, c});
        else if (!known) queue_.push_back({Kind::CollisionEnter, p.a, p.b, c});
    }
    // Old pairs beyond the last touched key have ended too; with no touches at all, that is all of
    // them.
    for (; old < pairs_.size(); ++old)
        if (pairs_[old].trigger) queue_.push_back({Kind::TriggerExit, pairs_[old].a, pairs_[old].b, {}});
    std::swap(pairs_, next);
    touches_.clear();
}

// Erasing keeps the remaining pairs in key order, which the walk in endStep() relies on.
void ContactTracker::forget(uint64_t serial, bool withExits) {
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.key.lo != serial && p.key.hi != serial) return false;
        if (withExits && p.trigger) queue_.push_back({Kind::TriggerExit, p.a, p.b, {}});
        return true;
    });
}

void ContactTracker::dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    // By index: callbacks may queue more events.
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Event e = queue_[i];   // a copy: a callback may queue more and move the queue
        deliver(e);
    }
    queue_.clear();
    dispatching_ = false;
}

void ContactTracker::clear() {
    touches_.clear();
    pairs_.clear();
    spare_.clear();
    queue_.clear();
}

// Tells side a first, then side b. Exits skip the registration check, because a collider that has
// just left the world still has its exit to deliver.
void ContactTracker::deliver(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    const bool needRegistered = e.kind != Kind::TriggerExit;
    if (needRegistered && (!a->registered() || !b->registered())) return;
    deliverTo(e, *a, *b, true);
    // The first side's callbacks may have switched either collider off or destroyed it.
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    if (needRegistered && (!a->registered() || !b->registered())) return;
    deliverTo(e, *b, *a, false);
}

// Lists the receivers before any callback runs, since a callback may change the entity's
// components. The Refs let deliverTo() notice a behaviour destroyed in the meantime.
void ContactTracker::collectReceivers(Collider& c) {
    receivers_.clear();
    auto add = [&](const Entity& e) {
        for (auto& comp : e.components())
            if (Behaviour* beh = comp->asBehaviour(); beh && beh->isActiveAndEnabled())
                receivers_.emplace_back(beh);
    };
    add(c.entity());
    // A body on the collider's own entity is left out, or its behaviours would be told twice.
    if (RigidBody* body = c.attachedBody(); body && &body->entity() != &c.entity()) add(body->entity());
}

void ContactTracker::deliverTo(const Event& e, Collider& self, Collider& other, bool selfIsA) {
    if (!self.attached() || !other.attached()) return;
    // Deliveries never nest (events raised meanwhile wait in the queue), so one list serves.
    collectReceivers(self);
    Collision collision;
    if (e.kind == Kind::CollisionEnter) {
        collision.point = e.contact.point;
        // Each side sees the normal pointing toward itself and its own velocity minus the other's:
        // with a at 3 and b at 1 along an axis, a gets 2 and b gets -2.
        collision.normal = selfIsA ? e.contact.normal : -e.contact.normal;
        collision.separation = e.contact.separation;
        collision.contactCount = e.contact.count;
        collision.relativeVelocity = selfIsA ? e.contact.velocityA - e.contact.velocityB
                                             : e.contact.velocityB - e.contact.velocityA;
    }
    const Ref<Collider> selfRef(&self);
    const Ref<Collider> otherRef(&other);
    for (const Ref<Behaviour>& r : receivers_) {
        Behaviour* beh = r.get();
        Collider* o = otherRef.get();
        if (!beh || !o || !selfRef) return;
        // Checked before each receiver, because the previous callback may have taken either
        // collider out of the world. That ends this side's delivery, while a disabled behaviour is
        // merely skipped.
        if (e.kind != Kind::TriggerExit && (!o->registered() || !selfRef->registered())) return;
        if (!beh->isActiveAndEnabled()) continue;
        switch (e.kind) {
        case Kind::TriggerEnter: beh->onTriggerEnter(*o); break;
        case Kind::TriggerStay: beh->onTriggerStay(*o); break;
        case Kind::TriggerExit: beh->onTriggerExit(*o); break;
        case Kind::CollisionEnter:
            // Filled in for each receiver, since an earlier callback can change which body the
            // other collider belongs to.
            collision.collider = o;
            collision.thisCollider = selfRef.get();
            collision.entity = &o->entity();
            collision.transform = &o->transform();
            collision.body = o->attachedBody();
            beh->onCollisionEnter(collision);
            break;
        }
    }
}

} // namespace sky::detail
