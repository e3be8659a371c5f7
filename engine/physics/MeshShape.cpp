#include "engine/physics/MeshShape.h"

#include <algorithm>
#include <limits>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

bool Inside(Vec3 p, Vec3 mn, Vec3 mx) {
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

}  // namespace

MeshShape::MeshShape() = default;
MeshShape::~MeshShape() = default;

bool MeshShape::Build(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
    shape_.reset();
    meshInterface_.reset();
    positions_.clear();
    indices_.clear();
    refits_ = 0;
    if (indices.size() < 3 || indices.size() % 3 != 0 || positions.empty()) return false;
    for (uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    positions_.assign(positions.begin(), positions.end());
    indices_.assign(indices.begin(), indices.end());
    CreateShape();
    return true;
}

void MeshShape::CreateShape() {
    shape_.reset();
    meshInterface_.reset();
    Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (const Vec3& p : positions_) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Room to grow: a quarter of the size on every side, and never a flat box.
    Vec3 size = mx - mn;
    float largest = std::max({size.x, size.y, size.z});
    Vec3 pad(0.25f * largest + 0.01f);
    quantMin_ = mn - pad;
    quantMax_ = mx + pad;

    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int32_t);
    part.m_numVertices = static_cast<int>(positions_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions_.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>();
    meshInterface_->addIndexedMesh(part, PHY_INTEGER);
    shape_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true, ToBt(quantMin_),
                                                      ToBt(quantMax_), true);
    refits_ = 0;
    ++builds_;
}

void MeshShape::Rebuild() {
    if (positions_.empty()) return;
    CreateShape();
}

MeshShape::Update MeshShape::SetPositions(std::span<const Vec3> positions, int hintFirst, int hintCount) {
    if (!shape_) return Update::None;
    if (positions.size() != positions_.size()) {
        // Another vertex count means another mesh: the indices may no longer fit.
        return Update::None;
    }
    size_t first = 0, last = positions.size();
    if (hintCount >= 0) {
        first = std::min(static_cast<size_t>(std::max(hintFirst, 0)), positions.size());
        last = std::min(first + static_cast<size_t>(hintCount), positions.size());
    }
    Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    bool changed = false, outside = false;
    for (size_t i = first; i < last; ++i) {
        const Vec3& now = positions[i];
        Vec3& was = positions_[i];
        if (now == was) continue;
        changed = true;
        // The box must reach the nodes that held the old triangles and cover where they are now.
        mn = glm::min(mn, glm::min(now, was));
        mx = glm::max(mx, glm::max(now, was));
        if (!Inside(now, quantMin_, quantMax_)) outside = true;
        was = now;
    }
    if (!changed) return Update::None;
    if (outside || refits_ >= maxRefits_) {
        CreateShape();
        return Update::Rebuild;
    }
    shape_->partialRefitTree(ToBt(mn), ToBt(mx));
    ++refits_;
    return Update::Refit;
}

}  // namespace engine
