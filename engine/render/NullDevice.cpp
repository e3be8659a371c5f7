/*
 * Keeps the back buffer as a size plus a queue of clears, and turns the queue into pixels only
 * when a read, a glow pass or a full queue calls for them. BeginPass sets the target and viewport
 * that Clear then works on, so it has to come first. Clears of a render texture skip the queue and
 * write to its CPU pixels at once. Draw writes no pixels: it counts calls and works out how much
 * vertex data each mesh would send, in entries that Present sweeps once their mesh is gone.
 */
#include "engine/render/NullDevice.h"

#include <algorithm>

#include "engine/render/GlowFilter.h"

namespace engine {

namespace {
// Clears of the back buffer waiting for a read; a clear of the whole buffer replaces all of them.
constexpr size_t kMaxPendingClears = 32;

// Both edges are clamped, so a rectangle that hangs over the side is cropped: with w = 10, x = -5
// and width = 20 give columns 0 to 9.
void Fill(std::vector<Color32>& buf, int w, int h, const PixelRect& r, Color32 v) {
    const int x0 = std::clamp(r.x, 0, w), y0 = std::clamp(r.y, 0, h);
    const int x1 = std::clamp(r.x + r.width, 0, w);
    const int y1 = std::clamp(r.y + r.height, 0, h);
    for (int y = y0; y < y1; ++y)
        std::fill(buf.begin() + static_cast<std::ptrdiff_t>(y) * w + x0,
                  buf.begin() + static_cast<std::ptrdiff_t>(y) * w + x1, v);
}
}  // namespace

NullDevice::NullDevice(int width, int height) {
    ResizeBackBuffer(width, height);
}

void NullDevice::ResizeBackBuffer(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // Dropping the pixels also marks the buffer as unbuilt, and queued clears go too because their
    // rectangles were meant for the old size.
    back_.clear();
    back_.shrink_to_fit();
    pending_.clear();
}

void NullDevice::FlushBackBuffer() {
    // Empty means nothing has been read since the last resize, so the pixels start as opaque
    // black. Otherwise the queue is applied over what is already there.
    if (back_.empty())
        back_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 255));
    // Oldest first, so where clears overlap the later colour wins.
    for (const PendingClear& c : pending_)
        Fill(back_, width_, height_, c.rect, c.color);
    pending_.clear();
}

// A null texture means the back buffer. The flush happens here so that whoever asks for the pixels
// gets them with every queued clear applied.
std::vector<Color32>* NullDevice::Buffer(RenderTexture* rt, int& w, int& h) {
    if (rt) {
        w = rt->GetWidth();
        h = rt->GetHeight();
        return &rt->CpuPixels();
    }
    w = width_;
    h = height_;
    FlushBackBuffer();
    return &back_;
}

void NullDevice::BeginPass(RenderTexture* target, const PixelRect& viewport) {
    target_ = target;
    if (target) target->Create();
    viewport_ = viewport;
}

void NullDevice::Clear(bool color, bool /*depth*/, const Color& c) {
    if (!color) return;
    const Color32 v = ToColor32(c);
    if (!target_) {
        // Only a viewport that covers the whole buffer hides the earlier clears; a partial one has
        // to queue behind them.
        const bool whole = viewport_.x <= 0 && viewport_.y <= 0 && viewport_.x + viewport_.width >= width_ &&
                           viewport_.y + viewport_.height >= height_;
        if (whole) pending_.clear();
        pending_.push_back({viewport_, v});
        // The 33rd entry forces a flush, which bounds the queue when nobody reads.
        if (pending_.size() > kMaxPendingClears) FlushBackBuffer();
        return;
    }
    int w = 0, h = 0;
    std::vector<Color32>* buf = Buffer(target_, w, h);
    Fill(*buf, w, h, viewport_, v);
}

void NullDevice::RecordDraws(bool on) {
    recordDraws_ = on;
    if (!on) {
        log_.clear();
        log_.shrink_to_fit();
    }
}

void NullDevice::Draw(const DrawCall& call) {
    ++stats_.drawCalls;
    if (recordDraws_) log_.push_back(call);
    // A call without a mesh is still counted and logged.
    if (!call.mesh) return;
    // Account uploads the way a GPU device would, so callers can check what would be sent.
    const int64_t id = call.mesh->GetInstanceID();
    auto it = std::find_if(uploads_.begin(), uploads_.end(), [id](const auto& e) { return e.first == id; });
    if (it == uploads_.end()) {
        uploads_.push_back({id, Upload{call.mesh->GetControl(), MeshUploadState{}}});
        // push_back may move the storage, which would leave the old iterator dangling.
        it = uploads_.end() - 1;
    }
    const MeshUploadPlan p = it->second.state.Plan(*call.mesh);
    if (p.vertices) {
        if (p.reallocate || p.count == call.mesh->GetVertexCount()) {
            ++stats_.fullMeshUploads;
        } else {
            ++stats_.partialMeshUploads;
        }
        // Only positions are counted: ranges totalling 10 vertices add 10 * sizeof(Vec3) bytes.
        const int sent = p.reallocate ? call.mesh->GetVertexCount() : RangesTotal(p.ranges);
        stats_.meshBytesUploaded += static_cast<size_t>(sent) * sizeof(Vec3);
    }
}

void NullDevice::Present() {
    Sweep();
}

void NullDevice::Sweep() {
    // Destroyed meshes keep no bookkeeping, so runs that make and drop meshes do not grow.
    std::erase_if(uploads_, [](const auto& e) { return !e.second.control || !e.second.control->object; });
}

void NullDevice::ApplyGlow(RenderTexture* target, const PixelRect& viewport, const GlowSettings& settings) {
    ++stats_.glowPasses;
    int w = 0, h = 0;
    std::vector<Color32>* buf = Buffer(target, w, h);
    if (buf->size() == static_cast<size_t>(w) * static_cast<size_t>(h))
        GlowFilter::Apply(*buf, w, viewport, settings);
}

bool NullDevice::ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<Color32>& out) {
    int w = 0, h = 0;
    auto* buf = Buffer(source, w, h);
    // A rectangle that leaves the buffer is refused, not cropped, and `out` is left as it was.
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
