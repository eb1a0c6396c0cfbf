#pragma once
#include "app/gl/MeshData.h"

namespace sky::app {

// The primitive shapes scenes are built from, each filling the unit cube around the origin (so an
// entity's scale is the shape's size): a cube, a sphere, a capsule and a cylinder along y, plus a
// 10 x 10 plane on xz facing up and a 1 x 1 quad on xy facing -z (toward a camera looking along +z).
namespace primitives {

MeshData box();
MeshData sphere(int slices = 24, int stacks = 16);
// `capHeight` is the height of each rounded end in mesh units (at most 0.5, a sphere): the
// renderer picks it from the entity's scale so that the ends come out round, not squashed.
MeshData capsule(float capHeight, int slices = 20, int capStacks = 6);
MeshData cylinder(int slices = 24);
MeshData plane(int cells = 10);
MeshData quad();

} // namespace primitives
} // namespace sky::app
