// Components and helpers that prepare how content looks, once, at creation.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/behaviours/ImageHelper.h"
#include "game/behaviours/Prefabs.h"
#include "game/behaviours/RandomAnimatorTime.h"
#include "game/behaviours/RandomHSV.h"
#include "game/behaviours/RenderDepth.h"
#include "game/behaviours/SelectionBase.h"
#include "game/behaviours/SetSkinnedBounds.h"
#include "game/behaviours/SetVertexColors.h"
#include "game/behaviours/SpawnGrid.h"
#include "game/behaviours/TierShadows.h"
#include "game/behaviours/Wall.h"
#include "services/startup/switches/ABTest3_0_0.h"

// The tint depends on the A/B switch; when it is off, the material keeps the colour it already
// has.
void Wall::Awake() {
    if (ABTest3_0_0::Pink_background()) SetColor(engine::Color(1.f, 0.49411765f, 0.7176471f, 1.f));
}

// Does nothing when the object has no mesh renderer or the renderer has no material, so callers
// need not check first.
void Wall::SetColor(const engine::Color& color) {
    if (auto* r = GetComponent<engine::MeshRenderer>())
        if (engine::Material* m = r->GetMaterial()) m->SetColor("_Color", color);
}

void RandomHSV::Awake() {
    // The hue moves on from currentHue by a random step instead of being drawn afresh, so the step
    // range controls how far the new hue lies from the last value.
    currentHue += engine::Random::Range(minHueChange, maxHueChange);
    // Wraps the running hue into the span from minH to maxH. With minH 0.2, maxH 0.6 and
    // currentHue 0.9 this gives 0.2 + fmod(0.9, 0.4) = 0.3. Equal bounds take the other branch,
    // because fmod by zero gives NaN.
    const float h = maxH != minH ? minH + std::fmod(currentHue, maxH - minH) : minH;
    const float s = engine::Random::Range(minS, maxS), v = engine::Random::Range(minV, maxV);
    color = engine::Colors::HSVToRGB(h, s, v, true);
    color.a = 1.f;
    for (engine::Renderer* r : GetGameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        // Only mesh and skinned mesh renderers are tinted; other renderer kinds among the children
        // keep their look.
        if (!dynamic_cast<engine::MeshRenderer*>(r) && !dynamic_cast<engine::SkinnedMeshRenderer*>(r))
            continue;
        engine::Material* m = r->GetMaterial();
        if (!m) continue;
        if (!colorName.empty()) m->SetColor(colorName, color);
        // An empty name or a factor of zero or less leaves the secondary property untouched. A
        // factor of 0.5 turns (0.8, 0.4, 0.2) into (0.4, 0.2, 0.1), with alpha held at 1.
        if (!secondaryColorName.empty() && secondaryColorFactor > 0.f)
            m->SetColor(secondaryColorName,
                        engine::Color(color.r * secondaryColorFactor, color.g * secondaryColorFactor,
                                      color.b * secondaryColorFactor, 1.f));
    }
}

// Advances the animator by a random part of a second on each enable, so copies enabled together do
// not play in step.
void RandomAnimatorTime::OnEnable() {
    if (auto* a = GetComponent<engine::Animator>()) a->Update(engine::Random::Range(0.f, 1.f));
}

void SetVertexColors::Awake() {
    engine::Mesh* mesh = nullptr;
    if (auto* f = GetComponent<engine::MeshFilter>()) mesh = f->GetMesh();
    // The skinned mesh is a fallback, asked for only when no mesh filter supplied a mesh.
    if (!mesh)
        if (auto* s = GetComponent<engine::SkinnedMeshRenderer>()) mesh = s->GetSharedMesh();
    if (!mesh) {
        engine::Log::Warning("No MeshFilter or SkinnedMeshRenderer on: " + GetGameObject()->GetName());
        return;
    }
    // The array holds one entry per vertex, all the same colour, so its length matches the mesh.
    mesh->SetColors32(std::vector<engine::Color32>(static_cast<size_t>(mesh->GetVertexCount()),
                                                   engine::Colors::ToColor32(color)));
}

// One-shot setup: the flag lives on the renderer, so this component can remove itself once it is
// set.
void SetSkinnedBounds::Awake() {
    if (auto* s = GetComponent<engine::SkinnedMeshRenderer>()) s->SetUpdateWhenOffscreen(true);
    engine::Destroy(this);
}

// Writes a global quality setting, not one of this object, so the last call decides. With
// minimalTier 2, a DeviceTier of 1 gets distance 0 and a DeviceTier of 2 gets the default
// distance.
void TierShadows::Awake() {
    engine::QualitySettings::SetShadowDistance(DeviceTier < minimalTier ? 0.f : DefaultShadowDistance);
}

// The shader lookup decides whether the component stays on: if it finds nothing, supported is
// false, the component disables itself and the error names what has to be added.
void RenderDepth::Awake() {
    supported = engine::ShaderLibrary::Find(kShaderName) != nullptr;
    if (supported) return;
    SetEnabled(false);
    engine::Log::Error(std::string("Shader ") + "NOT FOUND, add to always included shaders: RenderDepth");
}

// Samples the source once per target pixel and returns a new texture in the source's format. A
// null source or a size of zero or less gives null, which callers must test for.
std::shared_ptr<engine::Texture2D> ImageHelper::ScaleTexture(const engine::Texture2D* source, int width,
                                                             int height, bool premultiply) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    auto out = std::make_shared<engine::Texture2D>(width, height, source->GetFormat(), source->HasMipChain());
    // Both factors are widened before multiplying, so a large size does not overflow int.
    std::vector<engine::Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Pixels are stored row by row. With width 4, index 6 is x 2, y 1, and its horizontal
        // sample point is (2 + 0.5) / 4 = 0.625.
        const int x = static_cast<int>(i % static_cast<size_t>(width)),
                  y = static_cast<int>(i / static_cast<size_t>(width));
        // Texel centres, so a same-size copy is exact.
        const engine::Color c =
            source->GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                     (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
        pixels[i] = premultiply ? PreMultiplyAlpha(c) : c;
    }
    out->SetPixels(pixels);
    out->Apply();
    return out;
}

// Reads, scales, encodes and writes in that order, and returns false at the first step that fails.
// The write comes last, so an earlier failure leaves the file as it was.
bool ImageHelper::ResizePNG(const std::string& file, int width, int height) {
    auto bytes = engine::File::ReadAllBytes(file);
    engine::Texture2D source(2, 2);
    // The test for missing bytes must come first, since the second half dereferences them.
    if (!bytes || !source.LoadImage(*bytes)) {
        engine::Log::Error("ResizePNG: cannot read " + file);
        return false;
    }
    // A PNG holds straight alpha: premultiplying would darken translucent pixels on every pass.
    auto scaled = ScaleTexture(&source, width, height, false);
    if (!scaled) {
        engine::Log::Error("ResizePNG: bad size for " + file);
        return false;
    }
    const auto png = scaled->EncodeToPNG();
    // An empty encoding counts as a failure, so the existing file is not replaced with nothing.
    if (png.empty() || !engine::File::WriteAtomic(file, png)) {
        engine::Log::Error("ResizePNG: cannot write " + file);
        return false;
    }
    return true;
}

// Removes every child of this object, including those that Spawn did not create.
void SpawnGrid::Clear() {
    engine::Transform* t = GetTransform();
    // Runs from the last child to the first: each child goes at once, and a forward loop would
    // skip the ones that move down into the freed index.
    for (int i = t->GetChildCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(t->GetChild(i)->GetGameObject());
}

// Rebuilds the grid from scratch, so repeated calls do not pile up copies. Cells are laid out
// along the world x and z axes from this object's position, whatever its rotation.
void SpawnGrid::Spawn() {
    Clear();
    const engine::Vec3 own = GetTransform()->GetPosition();
    // A width below 1 is raised to 1, because it is used as a divisor below.
    const int w = std::max(1, gridWidth);
    for (size_t i = 0; i < prefabs.size(); ++i) {
        // An empty slot is skipped but keeps its cell, since the cell comes from the index in
        // prefabs and not from a count of copies.
        if (!prefabs[i].Get()) continue;
        const int n = static_cast<int>(i);
        // Remainder gives the column, quotient the row. With gridWidth 3, index 4 lands in column
        // 1, row 1.
        const engine::Vec3 at(own.x + gridSpacing * static_cast<float>(n % w), own.y,
                              own.z + gridSpacing * static_cast<float>(n / w));
        // Copies are parented here so that Clear can find them later.
        engine::GameObject* copy = engine::Instantiate(prefabs[i].Get(), GetTransform());
        copy->GetTransform()->SetPosition(at);
    }
}

ENGINE_TYPE(Wall, "Wall", engine::Component) {}
// The hue step range and the running hue are not listed; only the bounds, the property names and
// the factor are.
ENGINE_TYPE(RandomHSV, "RandomHSV", engine::Component) {
    using R = RandomHSV;
    t.Field("colorName", &R::colorName)
        .Field("secondaryColorName", &R::secondaryColorName)
        .Field("secondaryColorFactor", &R::secondaryColorFactor)
        .Field("minH", &R::minH)
        .Field("maxH", &R::maxH)
        .Field("minS", &R::minS)
        .Field("maxS", &R::maxS)
        .Field("minV", &R::minV)
        .Field("maxV", &R::maxV);
}
ENGINE_TYPE(RandomAnimatorTime, "RandomAnimatorTime", engine::Component) {}
ENGINE_TYPE(SetVertexColors, "SetVertexColors", engine::Component) {
    t.Field("color", &SetVertexColors::color);
}
ENGINE_TYPE(SetSkinnedBounds, "SetSkinnedBounds", engine::Component) {}
ENGINE_TYPE(TierShadows, "TierShadows", engine::Component) {
    t.Field("minimalTier", &TierShadows::minimalTier);
}
ENGINE_TYPE(RenderDepth, "RenderDepth", engine::Component) {
    t.Field("depthLevel", &RenderDepth::depthLevel);
}
ENGINE_TYPE(SpawnGrid, "SpawnGrid", engine::Component) {
    t.Field("prefabs", &SpawnGrid::prefabs)
        .Field("gridWidth", &SpawnGrid::gridWidth)
        .Field("gridSpacing", &SpawnGrid::gridSpacing);
    // Both methods are registered by name as well, so they can be reached through reflection.
    t.Method("Spawn", &SpawnGrid::Spawn).Method("Clear", &SpawnGrid::Clear);
}
ENGINE_STRUCT(Prefabs::Prefab, "Prefabs.Prefab") {
    t.Field("prefab", &Prefabs::Prefab::prefab);
}
ENGINE_TYPE(Prefabs, "Prefabs", engine::DataAsset) {
    t.Field("prefabs", &Prefabs::prefabs);
}
ENGINE_TYPE(SelectionBase, "SelectionBase", engine::Component) {}
