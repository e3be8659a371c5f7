#pragma once
// A curve through control points, evaluated by parameter (0..1 over the whole spline) or by distance along
// it. Pure math in the spline's own space; SplineContainer puts one under a transform.

#include <cstddef>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

enum class SplineType {
    Linear,      // straight segments between the points
    CatmullRom,  // passes through every point, tangents from the neighbours
    Bezier,      // cubic segments with in/out handles per point (automatic handles when not broken)
    BSpline,  // uniform cubic B-spline: smooth, approximates the inner points, clamped to the ends when open
};

// One control point. Handles are offsets from the position; they are used by Bezier splines only.
struct SplineKnot {
    Vec3 position{0.f};
    Vec3 tangentIn{0.f};
    Vec3 tangentOut{0.f};
    bool autoTangents = true;  // handles follow the neighbours (Catmull-Rom-like); false uses the given ones

    SplineKnot() = default;
    explicit SplineKnot(Vec3 p) : position(p) {}
    SplineKnot(Vec3 p, Vec3 in, Vec3 out)
        : position(p), tangentIn(in), tangentOut(out), autoTangents(false) {}
};

class Spline {
public:
    Spline() = default;
    explicit Spline(SplineType type, bool closed = false) : type_(type), closed_(closed) {}

    SplineType GetType() const { return type_; }
    void SetType(SplineType type);
    bool IsClosed() const { return closed_; }
    void SetClosed(bool closed);

    // Control points.
    size_t Count() const { return knots_.size(); }
    void Add(Vec3 position) { Add(SplineKnot(position)); }
    void Add(const SplineKnot& knot);
    void Insert(size_t index, const SplineKnot& knot);
    void RemoveAt(size_t index);
    void Clear();
    const SplineKnot& GetKnot(size_t index) const { return knots_[index]; }
    void SetKnot(size_t index, const SplineKnot& knot);
    const std::vector<SplineKnot>& Knots() const { return knots_; }

    // Number of cubic (or straight) pieces the spline is made of.
    int SegmentCount() const;

    // By parameter t in 0..1 (uniform over the segments; clamped, or wrapped when closed).
    Vec3 EvaluatePosition(float t) const;
    Vec3 EvaluateDerivative(float t) const;  // d position / d t
    Vec3 EvaluateTangent(float t) const;     // unit direction of travel (zero when the spline has no extent)

    // By distance from the start along the curve (clamped to 0..length, wrapped when closed).
    float GetLength() const;
    float DistanceToParameter(float distance) const;
    float ParameterToDistance(float t) const;
    Vec3 GetPositionAtDistance(float distance) const {
        return EvaluatePosition(DistanceToParameter(distance));
    }
    Vec3 GetTangentAtDistance(float distance) const { return EvaluateTangent(DistanceToParameter(distance)); }

    // Closest point of the curve to p; returns its parameter and writes the point (and squared distance).
    float GetNearestPoint(Vec3 p, Vec3* nearest = nullptr, float* squaredDistance = nullptr) const;

    // Samples per segment used for the arc-length table.
    static constexpr int kSamplesPerSegment = 64;

private:
    void Invalidate() { tableValid_ = false; }
    void BuildTable() const;
    // Segment index and local parameter u in 0..1 for a global t.
    void Locate(float t, int& segment, float& u) const;
    // Cubic control points of one segment in Bezier form (for every kind).
    void SegmentControls(int segment, Vec3 out[4]) const;
    Vec3 Point(int i) const;  // control point by index, clamped or wrapped
    Vec3 PointPadded(int i) const;

    SplineType type_ = SplineType::CatmullRom;
    bool closed_ = false;
    std::vector<SplineKnot> knots_;

    mutable bool tableValid_ = false;
    mutable std::vector<float> cumulative_;  // arc length at each sample, kSamplesPerSegment per segment + 1
};

}  // namespace engine
