/*
 * Copies one texture into another, multiplied by a tint and an optional second texture. Blit
 * checks its arguments, then takes one of two routes: a render texture with a working device gets
 * a quad drawn in a pass of its own, and other destinations go through CpuBlit, which works on
 * snapshots and fills a pixel array for Blit to store. On the CPU route the destination is written
 * after the whole array has been computed, so a failed read leaves it untouched.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/GlDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/RenderLog.h"

namespace engine::Graphics {

namespace {

// A CPU snapshot of any texture kind (render textures are read back through the device).
std::shared_ptr<Texture2D> Snapshot(Texture* t) {
    if (auto* t2 = dynamic_cast<Texture2D*>(t)) return t2->Clone();
    auto* rt = dynamic_cast<RenderTexture*>(t);
    RenderDevice* dev = GetRenderDevice();
    // Null for a texture of neither kind, or for a render texture with no device to read it back.
    // CpuBlit turns that into a failed blit.
    if (!rt || !dev) return nullptr;
    std::vector<Color32> px;
    if (!dev->ReadPixels(rt, {0, 0, rt->GetWidth(), rt->GetHeight()}, px)) return nullptr;
    auto out = std::make_shared<Texture2D>(rt->GetWidth(), rt->GetHeight());
    // Clamping keeps bilinear samples near a border from mixing in the opposite edge.
    out->SetWrapMode(TextureWrapMode::Clamp);
    out->SetPixels32(px);
    return out;
}

bool CpuBlit(Texture* src, int w, int h, const Material* material, std::vector<Color32>& out) {
    auto s = Snapshot(src);
    if (!s) return false;
    std::shared_ptr<Texture2D> mult;
    Color tint(1, 1, 1, 1);
    if (material) {
        if (Texture* m = material->GetTexture("_MultTex")) {
            mult = Snapshot(m);
            // A multiply texture that is set but unreadable fails the blit instead of being
            // ignored.
            if (!mult) return false;
        }
        // Without this check an undeclared "_Color" would read as (0,0,0,0) and blank the whole
        // result; the tint stays white instead.
        if (material->HasProperty("_Color")) tint = material->GetColor("_Color");
    }
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // At equal sizes pixels are fetched by index, so the source is not filtered.
    const bool same = s->GetWidth() == w && s->GetHeight() == h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres: with w = 4, x = 0 gives u = 0.125 and x = 3 gives 0.875.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            Color c = same ? s->GetPixel(x, y) : s->GetPixelBilinear(u, v);
            c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
            if (mult) {
                const Color m = mult->GetPixelBilinear(u, v);
                c = Color(c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a);
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = ToColor32(c);
        }
    }
    return true;
}

}  // namespace

bool Blit(Texture* src, Texture* dst, const Material* material) {
    if (!src || !dst) {
        RENDER_ERROR("Blit: missing {} texture", src ? "destination" : "source");
        return false;
    }
    if (src == dst) {
        RENDER_ERROR("Blit: '{}' cannot be both source and destination", src->GetName());
        return false;
    }
    // The destination is known to be non-null here, so an unset multiply texture cannot match it
    // by accident.
    if (material && material->GetTexture("_MultTex") == dst) {
        RENDER_ERROR("Blit: the destination '{}' is also the multiply texture", dst->GetName());
        return false;
    }
    const int w = dst->GetWidth(), h = dst->GetHeight();
    auto* rt = dynamic_cast<RenderTexture*>(dst);
    RenderDevice* dev = GetRenderDevice();
    if (rt && dev && !dev->IsNull()) {
        // A screen-filling quad through the unlit shader.
        static std::shared_ptr<Mesh> quad = [] {
            auto m = std::make_shared<Mesh>("BlitQuad");
            m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
            m->SetUV0({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
            m->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
            return m;
        }();
        // Works on a copy, so the shader name, main texture, queue and keywords forced below never
        // reach the caller's material.
        Material mat = material ? Material(*material) : Material("Unlit/Texture");
        mat.SetShaderName("Unlit/Texture");
        mat.SetTexture("_MainTex", src);
        mat.SetRenderQueue(RenderQueue::Overlay);
        mat.EnableKeyword("TWO_SIDED");
        mat.EnableKeyword("NO_BLEND");
        dev->BeginPass(rt, {0, 0, w, h});
        dev->SetFrame(FrameParams{});
        dev->Draw({quad.get(), 0, &mat, Mat4(1.f)});
        dev->EndPass();
        return true;
    }
    std::vector<Color32> px;
    if (!CpuBlit(src, w, h, material, px)) {
        RENDER_ERROR("Blit: '{}' could not be read", src->GetName());
        return false;
    }
    if (auto* t2 = dynamic_cast<Texture2D*>(dst)) {
        t2->SetPixels32(px);
        t2->Apply();
        return true;
    }
    // Reached when there is no device or it is the null device; otherwise the draw above has
    // already returned.
    if (rt) {
        rt->CpuPixels() = std::move(px);
        return true;
    }
    RENDER_ERROR("Blit: unsupported destination '{}'", dst->GetName());
    return false;
}

}  // namespace engine::Graphics
