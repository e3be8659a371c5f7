/*
 * Keeps a Spline in step with the editable fields type, closed and points, and answers queries on
 * it in own space or in the world. Queries first compare the fields with the copies used for the
 * last build, so a direct write to a field takes effect at the next call without any notification.
 * A version counter links this sync to the world arc-length table, which is rebuilt when the
 * version or the transform matrix has changed. World distance queries turn a distance into a curve
 * parameter through that table, then evaluate there and transform the result.
 */
#include "engine/spline/SplineContainer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Reflection.h"

namespace engine {

SplineContainer::SplineContainer() {
    SetFrameCallbacks(0);
}

void SplineContainer::SyncFields() {
    if (type != madeType_) {
        spline_.SetType(type);
        madeType_ = type;
        ++splineVersion_;
    }
    if (closed != madeClosed_) {
        spline_.SetClosed(closed);
        madeClosed_ = closed;
        ++splineVersion_;
    }
    // This compares element by element, so a query costs time in proportion to the number of
    // points even when nothing has changed.
    if (points != madePoints_) {
        spline_.Clear();
        for (const Vec3& p : points)
            spline_.Add(p);
        madePoints_ = points;
        ++splineVersion_;
    }
}

// Edits made through the reference are not copied back to the fields, and a later change to points
// clears the spline and refills it. Fetch the reference again for each edit: the version moves
// here, not when the spline is edited.
Spline& SplineContainer::GetSpline() {
    SyncFields();
    // The caller may edit it: world tables are rebuilt on the next world query.
    ++splineVersion_;
    return spline_;
}

void SplineContainer::Add(Vec3 localPosition) {
    // Syncing first brings points and madePoints_ level, so appending the same value to both keeps
    // them equal and the next sync has nothing to rebuild.
    SyncFields();
    points.push_back(localPosition);
    madePoints_.push_back(localPosition);
    spline_.Add(localPosition);
    ++splineVersion_;
}

void SplineContainer::Clear() {
    points.clear();
    // The emptied points now differ from madePoints_, which makes the ordinary sync clear spline_
    // and raise the version.
    SyncFields();
}

Vec3 SplineContainer::EvaluatePosition(float t) {
    SyncFields();
    return spline_.EvaluatePosition(t);
}

Vec3 SplineContainer::EvaluateTangent(float t) {
    SyncFields();
    return spline_.EvaluateTangent(t);
}

Vec3 SplineContainer::EvaluatePositionWorld(float t) {
    return GetTransform()->TransformPoint(EvaluatePosition(t));
}

Vec3 SplineContainer::EvaluateTangentWorld(float t) {
    // The transform may scale the vector, so it is normalized again; a vector collapsed to almost
    // nothing gives zero instead of a division by zero.
    Vec3 v = GetTransform()->TransformVector(EvaluateTangent(t));
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0.f);
}

float SplineContainer::GetLength() {
    SyncFields();
    return spline_.GetLength();
}

Vec3 SplineContainer::GetPositionAtDistance(float distance) {
    SyncFields();
    return spline_.GetPositionAtDistance(distance);
}

Vec3 SplineContainer::GetTangentAtDistance(float distance) {
    SyncFields();
    return spline_.GetTangentAtDistance(distance);
}

void SplineContainer::BuildWorldTable() {
    SyncFields();
    const Mat4& m = GetTransform()->GetLocalToWorldMatrix();
    // worldTableVersion_ starts at the largest value while splineVersion_ starts at 0, so the
    // first call builds the table.
    if (worldTableVersion_ == splineVersion_ && m == worldTableMatrix_) return;
    worldTableVersion_ = splineVersion_;
    worldTableMatrix_ = m;
    int segs = spline_.SegmentCount();
    // Without segments this leaves a single 0 entry: the world length reads 0 and
    // WorldDistanceToParameter stops at its size check.
    size_t samples = static_cast<size_t>(segs) * Spline::kSamplesPerSegment + 1;
    worldCumulative_.assign(samples, 0.f);
    if (segs == 0) return;
    double total = 0.0;
    Vec3 prev = Vec3(m * Vec4(spline_.EvaluatePosition(0.f), 1.f));
    for (size_t i = 1; i < samples; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(samples - 1);
        Vec3 p = Vec3(m * Vec4(spline_.EvaluatePosition(t), 1.f));
        // Chords are measured between transformed points, so non-uniform scale is included, which
        // scaling the own-space length could not do.
        total += static_cast<double>(glm::length(p - prev));
        worldCumulative_[i] = static_cast<float>(total);
        prev = p;
    }
}

float SplineContainer::GetLengthWorld() {
    BuildWorldTable();
    return worldCumulative_.empty() ? 0.f : worldCumulative_.back();
}

float SplineContainer::WorldDistanceToParameter(float d) {
    BuildWorldTable();
    if (worldCumulative_.size() < 2) return 0.f;
    float length = worldCumulative_.back();
    if (length <= 0.f) return 0.f;
    if (spline_.IsClosed()) {
        // With length 10, a closed spline maps 23 to 3 and -3 to 7, while an open one clamps them
        // to 10 and 0.
        d = std::fmod(d, length);
        if (d < 0.f) d += length;
    } else {
        d = std::clamp(d, 0.f, length);
    }
    // Finds the first entry not below d, then interpolates inside that step. For a table of 0, 2,
    // 6 and d = 3, i is 2, f is 0.25 and the result is (1 + 0.25) / 2 = 0.625.
    auto it = std::lower_bound(worldCumulative_.begin(), worldCumulative_.end(), d);
    size_t i = static_cast<size_t>(it - worldCumulative_.begin());
    if (i == 0) return 0.f;
    if (i >= worldCumulative_.size()) return 1.f;
    float d0 = worldCumulative_[i - 1], d1 = worldCumulative_[i];
    float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.f;
    return (static_cast<float>(i - 1) + f) / static_cast<float>(worldCumulative_.size() - 1);
}

Vec3 SplineContainer::GetPositionAtDistanceWorld(float d) {
    return EvaluatePositionWorld(WorldDistanceToParameter(d));
}

Vec3 SplineContainer::GetTangentAtDistanceWorld(float d) {
    return EvaluateTangentWorld(WorldDistanceToParameter(d));
}

float SplineContainer::GetNearestPointWorld(Vec3 worldPoint, Vec3* nearest) {
    SyncFields();
    // Nearest in own space equals nearest in the world only without non-uniform scale; good enough for
    // picking, and exact for rigid placements.
    float t = spline_.GetNearestPoint(GetTransform()->InverseTransformPoint(worldPoint));
    if (nearest) *nearest = EvaluatePositionWorld(t);
    return t;
}

}  // namespace engine

ENGINE_ENUM(engine::SplineType, "SplineType", {"Linear", 0}, {"CatmullRom", 1}, {"Bezier", 2},
            {"BSpline", 3});

// The fields are registered as plain members, so a value written through them is noticed by the
// next SyncFields.
ENGINE_TYPE(engine::SplineContainer, "SplineContainer", engine::Component) {
    t.Field("type", &engine::SplineContainer::type);
    t.Field("closed", &engine::SplineContainer::closed);
    t.Field("points", &engine::SplineContainer::points);
}
