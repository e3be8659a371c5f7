#pragma once
// How much of a paintable part has been painted, counted over mesh vertices: a vertex belongs to the area
// when the paint mask is opaque enough at its texture coordinate, and counts as painted when the paint
// texture is. The count follows the paint texel by texel, so a measurement costs nothing; the full pass
// over the texture stays as the fallback for textures no painter owns.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/paint/PaintOps.h"

namespace engine {
class Material;
class PaintableTexture;
class Renderer;
class Texture;
}  // namespace engine

class PaintProgression : public engine::Component, public engine::PaintCounter {
public:
    std::string maskTextureName = "_Mask";
    std::string paintTextureName = "_Paint";
    int numPaintableVertices = 0;
    engine::Ref<engine::Renderer> rend;
    engine::Ref<engine::Material> mat;
    std::vector<bool> paintableVertex;
    bool initialized = false;

    static constexpr uint8_t kMaskAlphaBits = 0xF0;   // mask alpha 16 or more
    static constexpr uint8_t kPaintAlphaBits = 0xFC;  // paint alpha 4 or more

    void Awake() override;
    void OnDestroy() override;

    // The painted fraction, 0..1.
    float ComputeProgressSUPERMEGASLOW();
    // The same by reading the whole paint texture and walking every vertex (the reference form).
    float ComputeProgressFullPass();
    // Builds the vertex table from the mask the material holds now.
    void Initialize();
    int GetPaintedVertexCount() const { return paintedVertices_; }

    // The texture's pixels row by row from the first row; render textures are read back. Empty when the
    // texture cannot be read.
    static std::vector<engine::Color32> GetPixels32FromTexture(engine::Texture* texture);
    // Nearest texel, halves to the even neighbour, clamped to the texture.
    static int GetTexelIndex(int width, int height, engine::Vec2 uv);
    static engine::Color32 GetTexturePixel(std::span<const engine::Color32> pixels, int width, int height,
                                           engine::Vec2 uv);

    void Recount(std::span<const engine::Color32> pixels) override;
    void OnTexelChanged(size_t index, engine::Color32 before, engine::Color32 after) override;

private:
    engine::Material* PaintMaterial();
    engine::Texture* PaintTexture();
    const std::vector<engine::Vec2>* MeshUVs() const;
    void Attach(engine::Texture* paint);
    void Detach();
    static bool Painted(engine::Color32 c) { return (c.a & kPaintAlphaBits) != 0; }

    // Paintable vertices per texel of the followed texture.
    std::vector<int32_t> verticesPerTexel_;
    engine::Ref<engine::PaintableTexture> followed_;
    const engine::Texture* followedTexture_ = nullptr;
    int paintedVertices_ = 0;
};
