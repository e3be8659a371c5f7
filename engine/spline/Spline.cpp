/*
 * Evaluates four kinds of spline through one path: Locate turns a global parameter into a segment
 * and a local one, SegmentControls expresses that segment as a cubic Bezier, and the Bezier
 * helpers compute the point or derivative. Distances go through a table of accumulated chord
 * lengths, built when first needed. Methods that change the knots, type or closed flag mark that
 * table stale, and any new one must do the same.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

Vec3 BezierPoint(const Vec3 c[4], float u) {
    float v = 1.f - u;
    return c[0] * (v * v * v) + c[1] * (3.f * v * v * u) + c[2] * (3.f * v * u * u) + c[3] * (u * u * u);
}

// The derivative is with respect to the local u; callers wanting it per global t must scale it by
// the segment count.
Vec3 BezierDerivative(const Vec3 c[4], float u) {
    float v = 1.f - u;
    return (c[1] - c[0]) * (3.f * v * v) + (c[2] - c[1]) * (6.f * v * u) + (c[3] - c[2]) * (3.f * u * u);
}

}  // namespace

void Spline::SetType(SplineType type) {
    type_ = type;
    Invalidate();
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    Invalidate();
}

void Spline::Add(const SplineKnot& knot) {
    knots_.push_back(knot);
    Invalidate();
}

void Spline::Insert(size_t index, const SplineKnot& knot) {
    // An index past the end appends.
    index = std::min(index, knots_.size());
    knots_.insert(knots_.begin() + static_cast<std::ptrdiff_t>(index), knot);
    Invalidate();
}

void Spline::RemoveAt(size_t index) {
    if (index >= knots_.size()) return;
    knots_.erase(knots_.begin() + static_cast<std::ptrdiff_t>(index));
    Invalidate();
}

void Spline::Clear() {
    knots_.clear();
    Invalidate();
}

void Spline::SetKnot(size_t index, const SplineKnot& knot) {
    if (index >= knots_.size()) return;
    knots_[index] = knot;
    Invalidate();
}

int Spline::SegmentCount() const {
    int n = static_cast<int>(knots_.size());
    if (n < 2) return 0;
    if (closed_) return n;
    // The repeated end points add two pieces: four knots give 3 segments when open, 5 as an open
    // B-spline and 4 when closed, where the last joins the first.
    if (type_ == SplineType::BSpline) return n + 1;
    return n - 1;
}

// Needs at least one knot, or the modulo divides by zero. For four knots, index -1 means knot 3
// when closed and knot 0 when open.
Vec3 Spline::Point(int i) const {
    int n = static_cast<int>(knots_.size());
    if (closed_) {
        i %= n;
        if (i < 0) i += n;
        return knots_[static_cast<size_t>(i)].position;
    }
    return knots_[static_cast<size_t>(std::clamp(i, 0, n - 1))].position;
}

// Open curves through their points get a mirrored neighbour at each end, so the end tangents follow the
// first and last segments instead of collapsing to zero.
Vec3 Spline::PointPadded(int i) const {
    int n = static_cast<int>(knots_.size());
    if (closed_ || (i >= 0 && i < n)) return Point(i);
    // For points at 0 and 3 the mirrored neighbour is -3, so the first Catmull-Rom handle is (3 +
    // 3) / 6 = 1, a third of the segment, as on a straight line. This needs two knots, which a
    // nonzero segment count guarantees.
    if (i < 0) return 2.f * Point(0) - Point(1);
    return 2.f * Point(n - 1) - Point(n - 2);
}

// Expects s from 0 to SegmentCount() - 1. Neighbouring segments must produce the same shared end
// point, or the curve would break there.
void Spline::SegmentControls(int s, Vec3 c[4]) const {
    switch (type_) {
        case SplineType::Linear: {
            Vec3 a = Point(s), b = Point(s + 1);
            c[0] = a;
            // Handles at the thirds make the cubic run at constant speed, so u is also the
            // fraction of the way along.
            c[1] = a + (b - a) / 3.f;
            c[2] = a + (b - a) * (2.f / 3.f);
            c[3] = b;
            return;
        }
        case SplineType::CatmullRom: {
            Vec3 p0 = PointPadded(s - 1), p1 = Point(s), p2 = Point(s + 1), p3 = PointPadded(s + 2);
            c[0] = p1;
            c[1] = p1 + (p2 - p0) / 6.f;
            c[2] = p2 - (p3 - p1) / 6.f;
            c[3] = p2;
            return;
        }
        case SplineType::Bezier: {
            int n = static_cast<int>(knots_.size());
            // On a closed spline the last segment ends at knot 0, hence the wrap of b.
            int a = s % n, b = (s + 1) % n;
            const SplineKnot& ka = knots_[static_cast<size_t>(a)];
            const SplineKnot& kb = knots_[static_cast<size_t>(b)];
            Vec3 outA = ka.autoTangents ? (PointPadded(s + 1) - PointPadded(s - 1)) / 6.f : ka.tangentOut;
            // Negated because an incoming handle points backward from its knot, matching the sense
            // of tangentIn.
            Vec3 inB = kb.autoTangents ? -(PointPadded(s + 2) - PointPadded(s)) / 6.f : kb.tangentIn;
            c[0] = ka.position;
            c[1] = ka.position + outA;
            c[2] = kb.position + inB;
            c[3] = kb.position;
            return;
        }
        case SplineType::BSpline: {
            // Open splines repeat the end points three times so the curve starts and ends on them.
            int base = closed_ ? s - 1 : s - 2;
            Vec3 b0 = Point(base), b1 = Point(base + 1), b2 = Point(base + 2), b3 = Point(base + 3);
            // With b0, b1 and b2 all on the first knot this gives (1 + 4 + 1) / 6 of it, so an
            // open curve starts exactly there.
            c[0] = (b0 + 4.f * b1 + b2) / 6.f;
            c[1] = (2.f * b1 + b2) / 3.f;
            c[2] = (b1 + 2.f * b2) / 3.f;
            c[3] = (b1 + 4.f * b2 + b3) / 6.f;
            return;
        }
    }
}

// Needs at least one segment, so callers deal with a count of zero first.
void Spline::Locate(float t, int& segment, float& u) const {
    int segs = SegmentCount();
    if (closed_) {
        t = t - std::floor(t);
    } else {
        t = std::clamp(t, 0.f, 1.f);
    }
    float x = t * static_cast<float>(segs);
    // An open spline at t = 1 with 3 segments gives x = 3, which the cap turns into segment 2 with
    // u = 1. When closed, t = 1 has already wrapped to 0.
    segment = std::min(static_cast<int>(x), segs - 1);
    u = x - static_cast<float>(segment);
}

Vec3 Spline::EvaluatePosition(float t) const {
    // No knots give the origin, and a single knot gives its own position for any t.
    if (knots_.empty()) return Vec3(0.f);
    if (SegmentCount() == 0) return knots_[0].position;
    int s;
    float u;
    Locate(t, s, u);
    Vec3 c[4];
    SegmentControls(s, c);
    return BezierPoint(c, u);
}

Vec3 Spline::EvaluateDerivative(float t) const {
    int segs = SegmentCount();
    if (segs == 0) return Vec3(0.f);
    int s;
    float u;
    Locate(t, s, u);
    Vec3 c[4];
    SegmentControls(s, c);
    // Chain rule: u advances by the segment count while t goes from 0 to 1.
    return BezierDerivative(c, u) * static_cast<float>(segs);
}

Vec3 Spline::EvaluateTangent(float t) const {
    int segs = SegmentCount();
    if (segs == 0) return Vec3(0.f);
    int s;
    float u;
    Locate(t, s, u);
    Vec3 c[4];
    SegmentControls(s, c);
    Vec3 d = BezierDerivative(c, u);
    // Compares squared length, so the limit is a length of 1e-10; normalizing anything near zero
    // would yield noise or NaN.
    if (glm::dot(d, d) > 1e-20f) return glm::normalize(d);
    // A stationary point (clamped B-spline ends, coincident handles): the direction of travel is that of
    // the first derivative of higher order that does not vanish.
    Vec3 d2 = 6.f * ((1.f - u) * (c[2] - 2.f * c[1] + c[0]) + u * (c[3] - 2.f * c[2] + c[1]));
    // Close to a stop at the end of a segment the curve is slowing down, so its second derivative
    // points against the travel and has to be negated.
    if (glm::dot(d2, d2) > 1e-20f) return glm::normalize(u < 0.5f ? d2 : -d2);
    Vec3 d3 = 6.f * (c[3] - 3.f * c[2] + 3.f * c[1] - c[0]);
    // No sign change here: the speed grows with the square of the distance from the stop, so
    // travel has the same direction on both sides.
    if (glm::dot(d3, d3) > 1e-20f) return glm::normalize(d3);
    // A segment of zero length: look a little way along instead.
    float h = 1e-3f;
    float a = closed_ ? t - h : std::max(0.f, t - h);
    float b = closed_ ? t + h : std::min(1.f, t + h);
    Vec3 chord = EvaluatePosition(b) - EvaluatePosition(a);
    return glm::dot(chord, chord) > 1e-20f ? glm::normalize(chord) : Vec3(0.f);
}

// Fills mutable members, so the first distance query after a change writes to the object although
// it is const.
void Spline::BuildTable() const {
    if (tableValid_) return;
    int segs = SegmentCount();
    // One entry per sample plus the leading 0: three segments take 193 entries, and a spline
    // without segments just one.
    size_t samples = static_cast<size_t>(segs) * kSamplesPerSegment + 1;
    cumulative_.assign(samples, 0.f);
    if (segs > 0) {
        // Summed in double, as adding many short chords in float would let rounding errors pile
        // up.
        double total = 0.0;
        Vec3 prev = knots_.empty() ? Vec3(0.f) : EvaluatePosition(0.f);
        for (int s = 0; s < segs; ++s) {
            Vec3 c[4];
            SegmentControls(s, c);
            prev = BezierPoint(c, 0.f);
            for (int k = 1; k <= kSamplesPerSegment; ++k) {
                Vec3 p = BezierPoint(c, static_cast<float>(k) / kSamplesPerSegment);
                total += static_cast<double>(glm::length(p - prev));
                cumulative_[static_cast<size_t>(s) * kSamplesPerSegment + static_cast<size_t>(k)] =
                    static_cast<float>(total);
                prev = p;
            }
        }
    }
    tableValid_ = true;
}

float Spline::GetLength() const {
    BuildTable();
    return cumulative_.empty() ? 0.f : cumulative_.back();
}

// Inverts the table: finds the first entry not below the distance and interpolates from the one
// before it. With 64 steps and entries 0, 2, 6, a distance of 3 lies a quarter into the second
// step and gives 1.25 / 64.
float Spline::DistanceToParameter(float distance) const {
    BuildTable();
    float length = GetLength();
    if (length <= 0.f || cumulative_.size() < 2) return 0.f;
    if (closed_) {
        // fmod keeps the sign of its input, so negative distances need one length added to land in
        // range.
        distance = std::fmod(distance, length);
        if (distance < 0.f) distance += length;
    } else {
        distance = std::clamp(distance, 0.f, length);
    }
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t i = static_cast<size_t>(it - cumulative_.begin());
    if (i == 0) return 0.f;
    if (i >= cumulative_.size()) return 1.f;
    float d0 = cumulative_[i - 1], d1 = cumulative_[i];
    float f = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.f;
    float steps = static_cast<float>(cumulative_.size() - 1);
    return (static_cast<float>(i - 1) + f) / steps;
}

float Spline::ParameterToDistance(float t) const {
    BuildTable();
    if (cumulative_.size() < 2) return 0.f;
    if (closed_) {
        float whole = std::floor(t);
        t -= whole;
    } else {
        t = std::clamp(t, 0.f, 1.f);
    }
    float steps = static_cast<float>(cumulative_.size() - 1);
    float x = t * steps;
    // Capped so that i + 1 exists: at t = 1 with 64 steps, i is 63 and f is 1, which yields the
    // last entry.
    size_t i = std::min(static_cast<size_t>(x), cumulative_.size() - 2);
    float f = x - static_cast<float>(i);
    return cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * f;
}

// Works on squared distance. With fewer than two knots the search is skipped and the result is
// parameter 0.
float Spline::GetNearestPoint(Vec3 p, Vec3* nearest, float* squaredDistance) const {
    auto dist2 = [&](float t) {
        Vec3 d = EvaluatePosition(t) - p;
        return glm::dot(d, d);
    };
    int segs = SegmentCount();
    float bestT = 0.f;
    if (segs > 0) {
        // Coarse scan, then a golden-section search around the best sample.
        int samples = segs * 16;
        float best = dist2(0.f);
        for (int i = 1; i <= samples; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(samples);
            float d = dist2(t);
            // Equal distances keep the earlier parameter.
            if (d < best) {
                best = d;
                bestT = t;
            }
        }
        float step = 1.f / static_cast<float>(samples);
        // The minimum near the best sample is sought one step to either side. On a closed spline
        // the bracket may leave 0..1, which evaluation wraps, and the final floor brings the
        // result back.
        float a = bestT - step, b = bestT + step;
        if (!closed_) {
            a = std::max(a, 0.f);
            b = std::min(b, 1.f);
        }
        // This ratio satisfies g * g = 1 - g, so after each cut one inner point becomes the other
        // one of the smaller bracket and just one new evaluation is needed.
        const float g = 0.6180339887f;
        float x1 = b - g * (b - a), x2 = a + g * (b - a);
        float f1 = dist2(x1), f2 = dist2(x2);
        // Forty cuts shrink the bracket to about 4e-9 of its width.
        for (int it = 0; it < 40; ++it) {
            if (f1 < f2) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - g * (b - a);
                f1 = dist2(x1);
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + g * (b - a);
                f2 = dist2(x2);
            }
        }
        float refined = 0.5f * (a + b);
        // The coarse sample stays unless the refined one is nearer, for instance when it sits
        // exactly on a corner.
        if (dist2(refined) < best) bestT = refined;
        if (closed_) bestT -= std::floor(bestT);
    }
    Vec3 q = EvaluatePosition(bestT);
    if (nearest) *nearest = q;
    if (squaredDistance) *squaredDistance = glm::dot(q - p, q - p);
    return bestT;
}

}  // namespace engine
