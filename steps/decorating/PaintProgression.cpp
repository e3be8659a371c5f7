/*
 * Measures painted coverage by sampling textures at mesh vertices. Initialize marks the vertices
 * that count, using the mask. A measurement then tries to attach to the painter that owns the
 * paint texture, whose Recount and OnTexelChanged calls keep a running total, and reads the whole
 * texture only when no such painter is found. The vertex table is built once on demand, so
 * Initialize has to be called again after the mask or mesh changes.
 */
#include "steps/decorating/PaintProgression.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using engine::Color32;
using engine::Vec2;

void PaintProgression::Awake() {
    rend = GetComponent<engine::Renderer>();
}

void PaintProgression::OnDestroy() {
    Detach();
}

engine::Material* PaintProgression::PaintMaterial() {
    engine::Renderer* r = rend.Get();
    if (!r) return nullptr;
    // The material that carries the paint, wherever its slot; the first one when none does.
    engine::Material* first = nullptr;
    for (engine::Material* m : r->GetSharedMaterials()) {
        if (!m) continue;
        if (!first) first = m;
        if (m->GetTexture(paintTextureName)) return m;
    }
    return first;
}

engine::Texture* PaintProgression::PaintTexture() {
    mat = PaintMaterial();
    return mat ? mat->GetTexture(paintTextureName) : nullptr;
}

const std::vector<Vec2>* PaintProgression::MeshUVs() const {
    auto* filter = GetComponent<engine::MeshFilter>();
    engine::Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
    return mesh ? &mesh->GetUV0() : nullptr;
}

int PaintProgression::GetTexelIndex(int width, int height, Vec2 uv) {
    // Single precision, then to the nearest integer with halves to even (the default rounding mode).
    const float fx = std::nearbyint(uv.x * static_cast<float>(width));
    // Halves go to the even neighbour: with height 4, v = 0.375 gives 1.5 and becomes 2, and v =
    // 0.625 gives 2.5 and also becomes 2.
    const float fy = std::nearbyint(uv.y * static_cast<float>(height));
    // The clamp in float comes first because casting a float outside the int range is undefined.
    // With width 4, u = 1 gives 4 and ends at column 3, while u = -5 gives -20, then -1, and ends
    // at column 0.
    const int x = std::clamp(static_cast<int>(std::clamp(fx, -1.f, static_cast<float>(width))), 0, width - 1);
    const int y =
        std::clamp(static_cast<int>(std::clamp(fy, -1.f, static_cast<float>(height))), 0, height - 1);
    return y * width + x;
}

Color32 PaintProgression::GetTexturePixel(std::span<const Color32> pixels, int width, int height, Vec2 uv) {
    // An empty or short buffer yields a fully transparent pixel, which passes neither the mask
    // test nor the paint test.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return Color32(0, 0, 0, 0);
    return pixels[static_cast<size_t>(GetTexelIndex(width, height, uv))];
}

std::vector<Color32> PaintProgression::GetPixels32FromTexture(engine::Texture* texture) {
    if (auto* t2d = dynamic_cast<engine::Texture2D*>(texture)) return t2d->GetPixels32();
    if (auto* rt = dynamic_cast<engine::RenderTexture*>(texture)) {
        engine::Texture2D readable(rt->GetWidth(), rt->GetHeight());
        // ReadPixels takes its data from the active render texture, so the target is switched for
        // the read and put back to leave other rendering undisturbed.
        engine::RenderTexture* previous = engine::RenderTexture::GetActive();
        engine::RenderTexture::SetActive(rt);
        readable.ReadPixels({0, 0, rt->GetWidth(), rt->GetHeight()}, 0, 0);
        engine::RenderTexture::SetActive(previous);
        return readable.GetPixels32();
    }
    return {};
}

void PaintProgression::Initialize() {
    mat = PaintMaterial();
    const std::vector<Vec2>* uvs = MeshUVs();
    const size_t n = uvs ? uvs->size() : 0;
    paintableVertex.assign(n, false);
    numPaintableVertices = 0;
    engine::Texture* mask = mat ? mat->GetTexture(maskTextureName) : nullptr;
    const std::vector<Color32> pixels = GetPixels32FromTexture(mask);
    // A null mask also gives an empty pixel list, so the test for emptiness is what keeps mask
    // from being dereferenced. With a mask, alpha 15 & 0xF0 is 0 and leaves the vertex out, while
    // alpha 16 lets it in.
    for (size_t i = 0; i < n; ++i) {
        // Without a readable mask the whole part counts.
        const bool in = pixels.empty()
                            ? true
                            : (GetTexturePixel(pixels, mask->GetWidth(), mask->GetHeight(), (*uvs)[i]).a &
                               kMaskAlphaBits) != 0;
        paintableVertex[i] = in;
        numPaintableVertices += in ? 1 : 0;
    }
    initialized = true;
    // Dropping the texel table makes OnTexelChanged ignore writes, and the null texture forces the
    // next measurement to attach again. followed_ is kept so that Attach can still unregister from
    // the old painter.
    verticesPerTexel_.clear();
    followedTexture_ = nullptr;
}

float PaintProgression::ComputeProgressFullPass() {
    engine::Texture* paint = PaintTexture();
    if (!paint) return 0.f;
    if (!initialized) Initialize();
    const std::vector<Vec2>* uvs = MeshUVs();
    const std::vector<Color32> pixels = GetPixels32FromTexture(paint);
    int count = 0;
    if (uvs && !pixels.empty()) {
        // The mesh may have changed since Initialize, so only indices present in both arrays are
        // read.
        const size_t n = std::min(uvs->size(), paintableVertex.size());
        for (size_t i = 0; i < n; ++i)
            if (paintableVertex[i] &&
                Painted(GetTexturePixel(pixels, paint->GetWidth(), paint->GetHeight(), (*uvs)[i])))
                ++count;
    }
    // A part with no paintable vertices reports 0, which also avoids dividing by zero.
    if (numPaintableVertices <= 0) return 0.f;
    return std::clamp(static_cast<float>(count) / static_cast<float>(numPaintableVertices), 0.f, 1.f);
}

float PaintProgression::ComputeProgressSUPERMEGASLOW() {
    engine::Texture* paint = PaintTexture();
    if (!paint) return 0.f;
    if (!initialized) Initialize();
    // Attaches again when the material now holds another paint texture or the followed painter is
    // gone; otherwise the running total is used as it stands.
    if (paint != followedTexture_ || !followed_.Get()) Attach(paint);
    if (!followed_.Get()) return ComputeProgressFullPass();
    if (numPaintableVertices <= 0) return 0.f;
    return std::clamp(static_cast<float>(paintedVertices_) / static_cast<float>(numPaintableVertices), 0.f,
                      1.f);
}

void PaintProgression::Attach(engine::Texture* paint) {
    Detach();
    // The painter that owns this texture, so the count can follow its texel writes.
    engine::PaintableTexture* owner = nullptr;
    // When several painters match, the last one wins. Those flagged normalMapConversion are passed
    // over.
    for (engine::PaintableTexture* p : GetGameObject()->GetComponents<engine::PaintableTexture>())
        if (p->GetTexture() == paint && !p->normalMapConversion) owner = p;
    if (!owner) return;
    const std::vector<Vec2>* uvs = MeshUVs();
    const int w = paint->GetWidth(), h = paint->GetHeight();
    // Several vertices can fall on one texel. If three do, its entry is 3 and a single write there
    // moves the total by 3.
    verticesPerTexel_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (uvs)
        for (size_t i = 0; i < std::min(uvs->size(), paintableVertex.size()); ++i)
            if (paintableVertex[i]) ++verticesPerTexel_[static_cast<size_t>(GetTexelIndex(w, h, (*uvs)[i]))];
    followed_ = owner;
    followedTexture_ = paint;
    // Registration comes last because both counter callbacks read the texel table. Attach does not
    // set paintedVertices_ itself; Recount is what computes it from scratch.
    owner->AddCounter(this);
}

void PaintProgression::Detach() {
    // Unregisters before the reference is dropped, so that the painter does not keep a pointer to
    // this counter after OnDestroy.
    if (engine::PaintableTexture* p = followed_.Get()) p->RemoveCounter(this);
    followed_ = nullptr;
    followedTexture_ = nullptr;
}

void PaintProgression::Recount(std::span<const Color32> pixels) {
    paintedVertices_ = 0;
    const size_t n = std::min(pixels.size(), verticesPerTexel_.size());
    for (size_t i = 0; i < n; ++i)
        if (verticesPerTexel_[i] && Painted(pixels[i])) paintedVertices_ += verticesPerTexel_[i];
}

void PaintProgression::OnTexelChanged(size_t index, Color32 before, Color32 after) {
    if (index >= verticesPerTexel_.size()) return;
    const int32_t k = verticesPerTexel_[index];
    if (!k) return;
    // Only a crossing of the alpha threshold matters. For an entry of 3, alpha 3 to 200 adds 3,
    // 200 to 0 subtracts 3, and 100 to 200 changes nothing. The before value must be the texel's
    // real old colour, or the total drifts.
    const bool was = Painted(before), is = Painted(after);
    if (was != is) paintedVertices_ += is ? k : -k;
}

ENGINE_TYPE(PaintProgression, "PaintProgression", engine::Component) {
    t.Field("maskTextureName", &PaintProgression::maskTextureName);
    t.Field("paintTextureName", &PaintProgression::paintTextureName);
}
