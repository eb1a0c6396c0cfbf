#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/character/DamageRecord.h"
#include "platform/Fresh.h"

namespace sky::kit {

class MeleeFighter;

// A fist, foot or weapon blade: trigger colliders on this entity (a child of the fighter, carried
// by the fighter's rigid body) that are switched on only while an attack's hit window is open.
// Each armed attack hurts every damage receiver it touches once.
class HitBox : public Behaviour {
    SKY_COMPONENT(HitBox, Behaviour)
public:
    // Which attacks use it: attack hooks list body parts by these names.
    std::string bodyPart = "RightHand";
    // The fighter it belongs to; found among the ancestors when unset.
    Ref<MeleeFighter> owner;

    void awake() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

    // Switches the colliders on for one attack, identified by `serial`, carrying `damage`.
    void arm(int serial, const DamageRecord& damage);
    void disarm();
    bool armed() const { return *armed_; }
    int attackSerial() const { return *serial_; }
    // Every delivery this hit box has made.
    int deliveries() const { return *deliveries_; }

private:
    void tryHit(Collider& other);
    void setCollidersOn(bool on);
    MeleeFighter* fighter();

    Fresh<bool> armed_;
    Fresh<int> serial_;
    Fresh<int> deliveries_;
    Fresh<DamageRecord> damage_;
    // Receivers already hurt by the armed attack.
    Fresh<std::vector<Ref<Entity>>> struck_;
};

} // namespace sky::kit
