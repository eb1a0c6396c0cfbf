/*
 * Chooses a character's colours and writes them into the material of its body. wearLook finds the
 * body drawer, hashes the character's name into a seed, lets lookFor turn kind and seed into a
 * look, and has applyLook copy that to the material. Nothing is random, so the same name and kind
 * give the same look on each run. The body drawer must exist before wearLook is called.
 */
#include "content/CharacterLooks.h"

#include <array>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Color;

constexpr std::array<Color, 6> kCasualShirts{{{0.98f, 0.78f, 0.12f, 1}, {0.95f, 0.36f, 0.55f, 1}, {0.2f, 0.72f, 0.95f, 1},
                                              {0.55f, 0.85f, 0.2f, 1}, {0.98f, 0.5f, 0.15f, 1}, {0.7f, 0.45f, 0.95f, 1}}};
constexpr std::array<Color, 3> kCasualTrousers{{{0.25f, 0.35f, 0.6f, 1}, {0.75f, 0.65f, 0.45f, 1}, {0.92f, 0.92f, 0.88f, 1}}};
constexpr std::array<Color, 4> kSkins{{{0.92f, 0.74f, 0.6f, 1}, {0.78f, 0.56f, 0.4f, 1}, {0.55f, 0.37f, 0.25f, 1}, {0.36f, 0.24f, 0.16f, 1}}};
constexpr std::array<Color, 4> kHair{{{0.1f, 0.07f, 0.05f, 1}, {0.35f, 0.22f, 0.1f, 1}, {0.75f, 0.6f, 0.3f, 1}, {0.05f, 0.05f, 0.05f, 1}}};

// Takes an entry by the seed's bits from `shift` upwards. Different shifts keep skin, hair and
// clothes from changing in step: seed 1000 gives skin (1000 >> 3) % 4 = 1, but hair (1000 >> 7) %
// 4 = 3. Changing a list's length deals its colours out anew.
template <size_t N>
const Color& pick(const std::array<Color, N>& list, uint32_t seed, int shift) {
    return list[(seed >> shift) % N];
}

CharacterLook boss(Color suit, Color glow) {
    CharacterLook l;
    l.clothes = suit;
    // Trousers are the suit darkened to 45 percent: a blue of 0.7 becomes 0.315.
    l.trousers = {suit.r * 0.45f, suit.g * 0.45f, suit.b * 0.45f, 1};
    l.shoes = {0.08f, 0.08f, 0.1f, 1};
    l.emblem = glow;
    l.glow = glow;
    l.hair = Color::clear();
    return l;
}

} // namespace

// A 32-bit FNV-1a hash, written out because std::hash may differ between standard libraries. An
// empty name still gives a valid seed.
uint32_t lookSeed(std::string_view name) {
    uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 the same whether char is signed or not; the unsigned product
    // wraps by definition.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Folds the high bits into the low ones, which the picks depend on most.
    return h ^ (h >> 15);
}

CharacterLook lookFor(LookKind kind, uint32_t seed) {
    CharacterLook l;
    // Skin and hair are dealt before the switch so that a kind can override them, as the zombie
    // and the brute do.
    l.skin = pick(kSkins, seed, 3);
    l.hair = pick(kHair, seed, 7);
    switch (kind) {
    case LookKind::Brawler:
        // A leather jacket over jeans, work boots.
        l.clothes = {0.42f, 0.27f, 0.16f, 1};
        l.trousers = {0.22f, 0.3f, 0.5f, 1};
        l.shoes = {0.3f, 0.2f, 0.12f, 1};
        break;
    case LookKind::Thug:
        // A grey hoodie and dark jeans.
        l.clothes = {0.4f, 0.42f, 0.45f, 1};
        l.trousers = {0.16f, 0.2f, 0.3f, 1};
        break;
    case LookKind::Gunman:
        // A black suit with a white shirt front.
        l.clothes = {0.1f, 0.1f, 0.12f, 1};
        l.trousers = {0.08f, 0.08f, 0.1f, 1};
        l.emblem = {0.92f, 0.92f, 0.9f, 1};
        break;
    case LookKind::Civilian:
        l.clothes = pick(kCasualShirts, seed, 0);
        l.trousers = pick(kCasualTrousers, seed, 11);
        l.shoes = (seed >> 13) % 2 ? Color{0.92f, 0.92f, 0.92f, 1} : Color{0.2f, 0.15f, 0.12f, 1};
        break;
    case LookKind::Runner:
        // The red hoodie the chase follows.
        l.clothes = {0.78f, 0.14f, 0.12f, 1};
        l.trousers = {0.15f, 0.15f, 0.17f, 1};
        l.shoes = {0.9f, 0.9f, 0.9f, 1};
        break;
    case LookKind::Zombie:
        // Green-grey skin and rags gone the same grey.
        l.skin = {0.5f, 0.6f, 0.46f, 1};
        l.clothes = {0.4f, 0.43f, 0.37f, 1};
        l.trousers = {0.3f, 0.32f, 0.3f, 1};
        l.shoes = {0.5f, 0.6f, 0.46f, 1};
        l.hair = Color::clear();
        l.glow = {0.35f, 0.55f, 0.2f, 0.5f};
        l.armsAhead = true;
        break;
    case LookKind::Brute:
        // A bare-armed giant in a torn vest.
        l.clothes = {0.3f, 0.25f, 0.22f, 1};
        l.trousers = {0.26f, 0.22f, 0.18f, 1};
        l.skin = {0.7f, 0.5f, 0.38f, 1};
        l.hair = Color::clear();
        break;
    // The boss kinds return a look of their own, dropping the skin and hair picked above, so their
    // colours do not depend on the name.
    case LookKind::BossSpin: return boss({0.16f, 0.3f, 0.7f, 1}, {0.45f, 0.75f, 1.0f, 1});
    case LookKind::BossFreeze: return boss({0.78f, 0.9f, 0.95f, 1}, {0.55f, 0.95f, 1.0f, 1});
    case LookKind::BossLaser: return boss({0.55f, 0.04f, 0.1f, 1}, {1.0f, 0.2f, 0.15f, 1});
    case LookKind::BossRage: return boss({0.88f, 0.52f, 0.1f, 1}, {1.0f, 0.6f, 0.1f, 1});
    }
    return l;
}

void applyLook(sky::RenderMaterial& m, const CharacterLook& look) {
    m.setColor(look.clothes);
    m.setColor("_SecondColor", look.trousers);
    m.setColor("_SkinColor", look.skin);
    m.setColor("_ShoeColor", look.shoes);
    m.setColor("_HairColor", look.hair);
    // Emblem, glow and raised arms are written only when the look has them; otherwise the material
    // keeps its present values.
    if (look.emblem.a > 0) m.setColor("_EmblemColor", look.emblem);
    if (look.glow.a > 0) m.setColor("_GlowColor", look.glow);
    if (look.armsAhead) m.setFloat("_ArmsAhead", 1);
}

void wearLook(sky::Entity& character, LookKind kind) {
    for (sky::MeshDrawer* d : character.getComponentsInChildren<sky::MeshDrawer>(true)) {
        // Only a drawer named "Body" directly under the character counts, so effects and nested
        // characters are passed over.
        if (d->entity().name != "Body" || &d->transform().parent()->entity() != &character || !d->sharedMaterial()) continue;
        // The colours go into the drawer's shared material, so a character needs a body material
        // of its own to look different from others. The name is read now; renaming the character
        // later does not recolour it.
        applyLook(*d->sharedMaterial(), lookFor(kind, lookSeed(character.name)));
        return;
    }
    sky::log::warn("wearLook: " + character.name + " has no body drawer; its look stays as it was");
}

} // namespace content
