#pragma once
// Procedural meshes, all with normals, tangents and UV0, front faces clockwise seen from outside,
// centred on the origin unless noted. Bad arguments are clamped to the smallest sensible value.

#include <memory>
#include <span>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace engine::Primitives {

// Latitude/longitude sphere; the seam column is duplicated so UVs run 0..1.
std::shared_ptr<Mesh> UVSphere(float radius = 0.5f, int longitudeSegments = 32, int latitudeSegments = 16);
// Subdivided icosahedron (12 vertices at 0, x4 faces per level); UVs from the direction (seam not split).
std::shared_ptr<Mesh> IcoSphere(float radius = 0.5f, int subdivisions = 2);
// Axis-aligned box with 24 vertices (flat faces), each face UV 0..1.
std::shared_ptr<Mesh> Cube(const Vec3& size = Vec3(1.f));
// Along Y, from -height/2 to +height/2, with flat caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 32);
// Along Y; total height includes the hemispheres (clamped to at least 2 * radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 32, int capRings = 8);
// In XZ, facing +Y, size x size, subdivided.
std::shared_ptr<Mesh> Plane(float size = 10.f, int subdivisions = 10);
// In XY, facing -Z (towards a default camera), size x size.
std::shared_ptr<Mesh> Quad(float size = 1.f);
// Ring around Y.
std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.2f, int majorSegments = 32,
                            int minorSegments = 16);
// Surface of revolution around Y of a profile of (radius, height) points listed from bottom to top
// (then the normals face outwards). UV: u around, v along the profile length.
std::shared_ptr<Mesh> Lathe(std::span<const Vec2> profile, int segments = 32);

}  // namespace engine::Primitives
