#include "level/ObjectiveText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "enemies/EnemySpawner.h"
#include "platform/Entity.h"
#include "platform/Scene.h"

SKY_METHODS(ObjectiveText) {
    m.add("EnemyDeath", &ObjectiveText::EnemyDeath);
    m.add("getValues", &ObjectiveText::getValues);
    m.add("checkValues", &ObjectiveText::checkValues);
}

void ObjectiveText::start() {
    invoke("getValues", 1.2f);
    invokeRepeating("checkValues", 2, 1);
}

void ObjectiveText::EnemyDeath() { *killed += 1; }

std::string ObjectiveText::killLine(float left) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), left);
    return "Kill " + std::string(buffer.data(), result.ptr) + " Thugs";
}

void ObjectiveText::show(float left) {
    // Kills go on past the quota (a web and a knock-out, late spawns): the line stops at none
    // left rather than asking for a negative number, and the bar at full.
    if (sky::UiSlider* bar = slider.get()) bar->setValue(std::clamp(*toKill, 0.0f, 1.0f));
    sky::UiText* line = text ? text.get() : entity().getComponent<sky::UiText>();
    if (line) line->setText(killLine(std::max(0.0f, left)));
}

void ObjectiveText::getValues() {
    sky::Entity* level = scene().findWithTag(kLevelTag);
    EnemySpawner* found = level ? level->getComponent<EnemySpawner>() : nullptr;
    if (!found) return;
    spawner = found;
    totalEnemies = static_cast<float>(found->TotalEnemies);
    if (totalEnemies <= 0) return;
    *toKill = *killed / totalEnemies;
    show(totalEnemies - static_cast<float>(*found->EnemyCount));
}

void ObjectiveText::checkValues() {
    // No spawner found and no total from the scene: nothing to count against.
    if (totalEnemies <= 0) return;
    *toKill = *killed / totalEnemies;
    show(totalEnemies - *killed);
}
