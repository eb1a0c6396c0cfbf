#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Math.h"

namespace sky {
class Entity;
class RenderMaterial;
} // namespace sky

namespace content {

// Who a character is, as far as its clothes tell.
enum class LookKind { Brawler, Gunman, Civilian, Zombie, Brute, Runner, Thug, BossSpin, BossFreeze, BossLaser, BossRage };

// The colours a character's figure is drawn in (see docs/rendering.md, Characters): clothes on the
// torso and arms, trousers on the pelvis and legs, skin on the head and hands, shoes, hair (none
// when transparent), a chest mark and a glow round the silhouette (none when transparent).
struct CharacterLook {
    sky::Color clothes{0.5f, 0.5f, 0.5f, 1};
    sky::Color trousers{0.2f, 0.22f, 0.3f, 1};
    sky::Color skin{0.86f, 0.66f, 0.52f, 1};
    sky::Color shoes{0.12f, 0.1f, 0.1f, 1};
    sky::Color hair{0.16f, 0.11f, 0.08f, 1};
    sky::Color emblem{0, 0, 0, 0};
    sky::Color glow{0, 0, 0, 0};
    // Walks with both arms reaching ahead.
    bool armsAhead = false;
};

// Enemies read at a glance: brawlers in street clothes, gunmen in black suits, civilians in bright
// casual colours (picked by `seed`, so a crowd is varied and the same every run), zombies
// green-grey, bosses each in a colour of their own with a glow of it.
CharacterLook lookFor(LookKind kind, uint32_t seed = 0);
// A seed from a character's name.
uint32_t lookSeed(std::string_view name);

// Writes the look into a body material as the renderer reads it.
void applyLook(sky::RenderMaterial& material, const CharacterLook& look);
// Dresses a character built with a body drawer (`addBodyDrawer`); a character without one is
// left as it is, with a log line.
void wearLook(sky::Entity& character, LookKind kind);

} // namespace content
