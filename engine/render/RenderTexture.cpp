/*
 * Keeps a render target's size, CPU pixels and device slot in step, and recycles temporary
 * targets. GetTemporary moves a matching target from the free pool to the in-use list, or makes
 * one, and ReleaseTemporary moves it back. The active target is a raw pointer, cleared when its
 * target is destroyed or returned to the pool.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {
RenderTexture* gActive = nullptr;
std::vector<std::shared_ptr<RenderTexture>>& TempPool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
std::vector<std::shared_ptr<RenderTexture>>& TempInUse() {
    static std::vector<std::shared_ptr<RenderTexture>> used;
    return used;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
    SetName("RenderTexture");
    // An out-of-range size such as 0x64 logs an error and falls back to 1x1.
    if (!SetSize(width, height)) SetSize(1, 1);
}

RenderTexture::~RenderTexture() {
    if (gActive == this) gActive = nullptr;
}

bool RenderTexture::SetSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        RENDER_ERROR("RenderTexture '{}': invalid size {}x{}", GetName(), width, height);
        return false;
    }
    // An unchanged size keeps both the pixels and the device data; a real resize discards them.
    if (width == width_ && height == height_) return true;
    Release();
    width_ = width;
    height_ = height;
    cpu_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
    ++version_;
    return true;
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    deviceData_.reset();
}

RenderTexture* RenderTexture::GetActive() {
    return gActive;
}
void RenderTexture::SetActive(RenderTexture* rt) {
    gActive = rt;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
    auto& pool = TempPool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        auto& rt = *it;
        // All four properties must match exactly. A recycled target keeps its old contents, so
        // callers must clear it themselves.
        if (rt->GetWidth() == width && rt->GetHeight() == height && rt->GetDepth() == depth &&
            rt->GetFormat() == format) {
            // Copied before the erase, because rt refers to the pool element being removed.
            auto found = rt;
            pool.erase(it);
            TempInUse().push_back(found);
            return found;
        }
    }
    auto rt = std::make_shared<RenderTexture>(width, height, depth, format);
    rt->SetName("TempBuffer");
    TempInUse().push_back(rt);
    return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    auto& used = TempInUse();
    auto it = std::find(used.begin(), used.end(), rt);
    if (it == used.end()) return;  // not ours, or released twice
    if (gActive == rt.get()) gActive = nullptr;
    TempPool().push_back(*it);
    used.erase(it);
    // Keep the free pool small.
    if (TempPool().size() > 8) TempPool().erase(TempPool().begin());
}

}  // namespace engine
