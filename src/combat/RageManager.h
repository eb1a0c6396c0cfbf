#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// The rage presentation: the rage camera and particles, with the game running at 1.5 times speed
// while they show. The rage moves' animation events call Show() and Hide().
class RageManager : public sky::Behaviour {
    SKY_COMPONENT(RageManager, sky::Behaviour)
public:
    RageManager() = default;
    RageManager(const RageManager&) = default;

    static constexpr float kRageTimeScale = 1.5f;

    sky::Ref<sky::Entity> Cam;
    sky::Ref<sky::Entity> Particles;

    void start() override;
    void onDisable() override;

    void Show();
    void Hide();
    bool showing() const { return *showing_; }

private:
    void setShown(bool on);

    sky::Fresh<bool> showing_;
};
