#pragma once
// The authored primitive shapes, in metres, centred on their object's origin:
//   Box       1 x 1 x 1
//   Plane     1 x 1 in X and Z, facing +Y (floors, ceilings; scale to size)
//   Quad      1 x 1 in X and Y, facing -Z (seen from a camera looking along +Z)
//   Sphere    diameter 1
//   Capsule   height 2 along Y, radius 0.5
//   Cylinder  height 2 along Y, radius 0.5, capped
// Texture coordinates run 0..1 over each face with v up.

#include <array>
#include <memory>

#include "platform/reflect/enum_names.h"
#include "platform/render/mesh.h"

namespace sh {

enum class PrimitiveType { None, Box, Plane, Quad, Sphere, Capsule, Cylinder };

template <>
struct EnumNames<PrimitiveType> {
  static constexpr std::array names{"None", "Box", "Plane", "Quad", "Sphere", "Capsule", "Cylinder"};
};

// A new mesh of that shape; null for None.
std::unique_ptr<Mesh> MakePrimitiveMesh(PrimitiveType type);

}  // namespace sh
