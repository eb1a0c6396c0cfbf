#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

class EnemySpawner;

// The HUD's kill line, "Kill N Thugs", with a bar of the kills so far; polled once a second.
// It decides nothing about the level: that is the level's own test.
class ObjectiveText : public sky::Behaviour {
    SKY_COMPONENT(ObjectiveText, sky::Behaviour)
public:
    static constexpr const char* kLevelTag = "level";

    // Found at run time on the object tagged "level".
    sky::Ref<EnemySpawner> spawner;
    // The enemies to kill; the scene may set it for a level without a spawner of its own.
    float totalEnemies = 0;
    // The bar's fraction, 0..1.
    sky::Fresh<float> toKill;
    sky::Ref<sky::UiSlider> slider;
    sky::Fresh<float> killed;
    // The line's text; the entity's own when unset.
    sky::Ref<sky::UiText> text;

    void EnemyDeath();
    void getValues();
    void checkValues();

    // "Kill " + n + " Thugs", with n in its shortest decimal form.
    static std::string killLine(float left);

    void start() override;

private:
    void show(float left);
};
