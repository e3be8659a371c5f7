#pragma once
// A spline placed under a transform. Own-space queries read the spline as stored; world-space ones go
// through the transform (distances are measured in the world, so a scaled container is longer). Queries
// keep working while the object is inactive.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplineContainer : public Component {
public:
    SplineContainer();

    // Designer-set: the curve kind and closure of the spline, and its points (own space).
    SplineType type = SplineType::CatmullRom;
    bool closed = false;
    std::vector<Vec3> points;

    // The spline itself; fields above are copied in whenever they change.
    Spline& GetSpline();
    // Appends a control point in own space.
    void Add(Vec3 localPosition);
    void Clear();

    Vec3 EvaluatePosition(float t);  // own space
    Vec3 EvaluateTangent(float t);   // own space, unit
    Vec3 EvaluatePositionWorld(float t);
    Vec3 EvaluateTangentWorld(float t);  // unit
    float GetLength();                   // own space
    float GetLengthWorld();
    Vec3 GetPositionAtDistance(float distance);  // own space
    Vec3 GetTangentAtDistance(float distance);   // own space
    Vec3 GetPositionAtDistanceWorld(float worldDistance);
    Vec3 GetTangentAtDistanceWorld(float worldDistance);
    float WorldDistanceToParameter(float worldDistance);
    // Nearest point of the curve to a world point: its parameter, and the point in world space.
    float GetNearestPointWorld(Vec3 worldPoint, Vec3* nearest = nullptr);

private:
    void SyncFields();
    void BuildWorldTable();

    Spline spline_;
    SplineType madeType_ = SplineType::CatmullRom;
    bool madeClosed_ = false;
    std::vector<Vec3> madePoints_;
    // World arc-length table, valid for one transform and one spline state.
    std::vector<float> worldCumulative_;
    Mat4 worldTableMatrix_{0.f};
    uint64_t splineVersion_ = 0, worldTableVersion_ = ~0ull;
};

}  // namespace engine
