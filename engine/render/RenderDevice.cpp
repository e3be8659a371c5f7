#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine {

namespace {
RenderDevice* gDevice = nullptr;
}

RenderDevice* GetRenderDevice() {
    return gDevice;
}
void SetRenderDevice(RenderDevice* device) {
    gDevice = device;
}

MeshUploadPlan MeshUploadState::Plan(const Mesh& mesh) {
    MeshUploadPlan p;
    if (layoutVersion != mesh.GetLayoutVersion()) {
        p.vertices = true;
        p.reallocate = true;
        p.count = mesh.GetVertexCount();
        p.attributes = kAttrAll;
        p.indices = true;
    } else if (vertexVersion != mesh.GetVertexVersion()) {
        const MeshChange c = mesh.GetVertexChangesSince(vertexVersion);
        p.vertices = c.any;
        p.reallocate = c.full;
        p.first = c.first;
        p.count = c.count;
        p.ranges = std::move(c.ranges);
        p.attributes = c.attributes;
    }
    if (indexVersion != mesh.GetIndexVersion()) p.indices = true;
    vertexVersion = mesh.GetVertexVersion();
    layoutVersion = mesh.GetLayoutVersion();
    indexVersion = mesh.GetIndexVersion();
    return p;
}

NullDevice::NullDevice(int width, int height) {
    ResizeBackBuffer(width, height);
}

void NullDevice::ResizeBackBuffer(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    back_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 255));
}

std::vector<Color32>* NullDevice::Buffer(RenderTexture* rt, int& w, int& h) {
    if (rt) {
        w = rt->GetWidth();
        h = rt->GetHeight();
        return &rt->CpuPixels();
    }
    w = width_;
    h = height_;
    return &back_;
}

void NullDevice::BeginPass(RenderTexture* target, const PixelRect& viewport) {
    target_ = target;
    if (target) target->Create();
    viewport_ = viewport;
}

void NullDevice::Clear(bool color, bool /*depth*/, const Color& c) {
    if (!color) return;
    int w = 0, h = 0;
    auto* buf = Buffer(target_, w, h);
    const Color32 v = ToColor32(c);
    const int x0 = std::clamp(viewport_.x, 0, w), y0 = std::clamp(viewport_.y, 0, h);
    const int x1 = std::clamp(viewport_.x + viewport_.width, 0, w);
    const int y1 = std::clamp(viewport_.y + viewport_.height, 0, h);
    for (int y = y0; y < y1; ++y)
        std::fill(buf->begin() + static_cast<std::ptrdiff_t>(y) * w + x0,
                  buf->begin() + static_cast<std::ptrdiff_t>(y) * w + x1, v);
}

void NullDevice::Draw(const DrawCall& call) {
    ++stats_.drawCalls;
    log_.push_back(call);
    if (!call.mesh) return;
    // Account uploads the way a GPU device would, so callers can check what would be sent.
    const int64_t id = call.mesh->GetInstanceID();
    auto it = std::find_if(uploads_.begin(), uploads_.end(), [id](const auto& e) { return e.first == id; });
    if (it == uploads_.end()) {
        uploads_.emplace_back(id, MeshUploadState{});
        it = uploads_.end() - 1;
    }
    const MeshUploadPlan p = it->second.Plan(*call.mesh);
    if (p.vertices) {
        if (p.reallocate || p.count == call.mesh->GetVertexCount()) {
            ++stats_.fullMeshUploads;
        } else {
            ++stats_.partialMeshUploads;
        }
        const int sent = p.reallocate ? call.mesh->GetVertexCount() : RangesTotal(p.ranges);
        stats_.meshBytesUploaded += static_cast<size_t>(sent) * sizeof(Vec3);
    }
}

bool NullDevice::ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<Color32>& out) {
    int w = 0, h = 0;
    auto* buf = Buffer(source, w, h);
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > w ||
        rect.y + rect.height > h)
        return false;
    out.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y)
        std::copy_n(buf->begin() + static_cast<std::ptrdiff_t>(rect.y + y) * w + rect.x, rect.width,
                    out.begin() + static_cast<std::ptrdiff_t>(y) * rect.width);
    return true;
}

}  // namespace engine
