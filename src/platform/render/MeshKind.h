#pragma once

namespace sky {

// The primitive shapes the renderer knows; each fits a unit cube centred on the entity (the plane
// is 10 x 10 units in x and z, the quad 1 x 1 facing -z), scaled by the transform.
enum class MeshKind { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

} // namespace sky
