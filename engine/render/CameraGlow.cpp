/*
 * Holds one process-wide list of glow settings keyed by camera id, at most one entry per id,
 * searched from the front.
 */
#include "engine/render/CameraGlow.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {
// A handful of cameras at most: a flat list beats a map.
std::vector<std::pair<int64_t, GlowSettings>>& Table() {
    static std::vector<std::pair<int64_t, GlowSettings>> table;
    return table;
}
}  // namespace

void CameraGlow::Set(int64_t cameraId, const GlowSettings& settings) {
    for (auto& [id, s] : Table())
        if (id == cameraId) {
            // Overwritten in place, so a pointer from an earlier Find sees the new values.
            s = settings;
            return;
        }
    Table().emplace_back(cameraId, settings);
}

void CameraGlow::Clear(int64_t cameraId) {
    std::erase_if(Table(), [cameraId](const auto& e) { return e.first == cameraId; });
}

const GlowSettings* CameraGlow::Find(int64_t cameraId) {
    // The pointer leads into the vector: adding or removing cameras can invalidate it, so don't
    // keep it.
    for (const auto& [id, s] : Table())
        if (id == cameraId) return &s;
    return nullptr;
}

void CameraGlow::ClearAll() {
    Table().clear();
}

}  // namespace engine
