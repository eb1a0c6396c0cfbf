#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sky::app {

// An axis-aligned box of the level's geometry, as the dressing reads it.
struct DressBox {
    Vec3 centre{0};
    Vec3 half{0.5f};
    Vec3 min() const { return centre - half; }
    Vec3 max() const { return centre + half; }
};

// What the dressing is derived from: the drawn boxes of the level that is on.
struct DressingInput {
    std::vector<DressBox> buildings;   // walls with facades (glass or brick)
    std::vector<DressBox> grounds;     // wide flat slabs the streets are laid on
    std::vector<DressBox> waters;      // water the level already has
    std::vector<DressBox> solids;      // anything else solid (piers, crates): props keep clear of it
    // The place is a port: a sea along one edge of the ground with a quay, cranes and containers.
    bool harbour = false;
};

enum class PropShape : uint8_t { Box, Cylinder };
enum class PropSurface : uint8_t { Plain, Facade, Roof, Pavement, Road, Concrete, Metal, Stripes, Water, Lamp };
enum class PropKind : uint8_t {
    Cornice, RoofCap, WaterTower, RoofHut, Sidewalk, Lamp, Crane, Container, Bollard, Quay, Sea, Backdrop, FarGround
};

// One render-only piece of dressing. Props never collide and never change the game.
struct Prop {
    PropKind kind = PropKind::Sidewalk;
    PropShape shape = PropShape::Box;
    PropSurface surface = PropSurface::Plain;
    Vec3 centre{0};
    Vec3 size{1};
    Color color = Color::white();
    float glow = 0;
    // Texture repeats across the prop (world-sized tiles).
    Vec2 tiles{1, 1};
    // The building the prop stands on (roof dressing), or -1.
    int owner = -1;
    Vec3 min() const { return centre - size * 0.5f; }
    Vec3 max() const { return centre + size * 0.5f; }
};

// Derives the city's dressing from the level's boxes by fixed rules, so any layout gets it and the
// same layout always gets the same props: every building a cornice round its roof, a roof cap and,
// by a hash of its place, a water tower or a stair hut; pavements with kerbs and street lamps round
// every building; a backdrop of far blocks beyond the ground; and in a port a quay with bollards,
// gantry cranes and stacked containers along the sea. No prop overlaps a building or a solid box
// other than the building it stands on.
std::vector<Prop> dressCity(const DressingInput& input);

// The top of the pavement under a point (within half a metre below or above it), or the lowest
// float when there is none: soft shadows lie on it, not under it.
float surfaceUnder(const std::vector<Prop>& props, const Vec3& at);

// Whether two boxes overlap by more than `margin` on every axis.
bool overlaps(const Vec3& minA, const Vec3& maxA, const Vec3& minB, const Vec3& maxB, float margin = 0.0f);

// The edge of the ground the sea lies beyond in a port: 0 +x, 1 -x, 2 +z, 3 -z; the one with most
// free land along it (ties by that order). -1 without a ground.
int seaEdge(const DressingInput& input);

} // namespace sky::app
