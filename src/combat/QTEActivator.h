#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/character/BrawlerAi.h"

// Opens the quick-time event on its own object once, when the enemy's health first drops below 11.
class QTEActivator : public sky::Behaviour {
    SKY_COMPONENT(QTEActivator, sky::Behaviour)
public:
    QTEActivator() = default;
    QTEActivator(const QTEActivator&) = default;

    static constexpr float kThreshold = 11;

    sky::Ref<sky::kit::BrawlerAi> enemyAI;
    sky::Fresh<bool> onetime;

    void start() override;
    void update() override;
};
