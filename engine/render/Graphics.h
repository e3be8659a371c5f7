#pragma once
// Whole-texture copies through a material: out = _MainTex(src) x _Color x _MultTex (each when present).
// A Texture2D destination is computed on the CPU and applied; a RenderTexture destination is drawn by
// the GPU device (or computed on the CPU with the null device). Source and destination must differ.

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::Graphics {

// False (logged) when a texture is missing, src == dst, or a render texture cannot be read.
bool Blit(Texture* src, Texture* dst, const Material* material = nullptr);

}  // namespace engine::Graphics
