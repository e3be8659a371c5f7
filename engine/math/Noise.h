#pragma once
// Gradient noise. Mathf::PerlinNoise(x, y) lives in Mathf.h; this header adds the 1D/3D forms.

#include "engine/math/Mathf.h"

namespace engine::Noise {

// Signed improved-Perlin noise, about -1..1, 0 on integer lattice points.
float Perlin2(float x, float y);
float Perlin3(float x, float y, float z);

}  // namespace engine::Noise
