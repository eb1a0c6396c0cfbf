#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Layers.h"

class HumanAI;

// The human AI's proximity sensor: a trigger sphere on its "Sensor" child that keeps the tagged
// colliders inside and hands the nearest to the AI as its target, one target at a time.
class AI_SphereSensor : public sky::Behaviour {
    SKY_COMPONENT(AI_SphereSensor, sky::Behaviour)
public:
    // The sensor's own tags, used only while it serves no AI: a sensor serving an AI uses the AI's
    // detection list itself (tagsToDetect()), so changing one changes the other.
    std::vector<std::string> ownTagsToDetect;
    // What hides a target from the AI's sight lines.
    sky::LayerMask obstacleLayer = sky::LayerMask::of(sky::Layers::kDefault);
    // Sort the targets by distance before choosing.
    bool getFromDistance = true;
    // Found in the parents at start when not set.
    sky::Ref<HumanAI> AIComponent;
    sky::Fresh<std::vector<sky::Ref<sky::Transform>>> targetsInArea;
    float SensorRadius = 5;

    void start() override;
    void onTriggerStay(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;

    std::vector<std::string>& tagsToDetect();
    void SetColliderRadius(float radius);
    // Adds the transform's tag to the detection list and the transform to the targets.
    void SetTagToDetect(sky::Transform* _transform);
    void RemoveTag(sky::Transform* _transform);
    sky::Transform* GetTargetTransform();
    // Drops at most one stale entry (gone or switched off) per call; otherwise sorts by distance.
    void SortTargets();
    void SortCharacters() { SortTargets(); }

private:
    bool listed(const std::string& tag);
    bool inArea(const sky::Transform& t) const;
};
