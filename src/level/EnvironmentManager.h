#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"

// Keeps only the current level's environment switched on.
class EnvironmentManager : public sky::Behaviour {
    SKY_COMPONENT(EnvironmentManager, sky::Behaviour)
public:
    // Indexed like the levels; several entries may share one object.
    std::vector<sky::Ref<sky::Entity>> EnvForLevel;

    void start() override;
};
