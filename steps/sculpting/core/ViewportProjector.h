#pragma once
// The rows of an object-to-viewport matrix that a 2D brush test needs, applied inline: a stroke projects
// thousands of points, and only x, y and w matter.

#include "engine/math/Types.h"

class ViewportProjector {
public:
    explicit ViewportProjector(const engine::Mat4& m)
        : x_(m[0][0], m[1][0], m[2][0], m[3][0]),
          y_(m[0][1], m[1][1], m[2][1], m[3][1]),
          w_(m[0][3], m[1][3], m[2][3], m[3][3]) {}

    float W(const engine::Vec3& p) const { return Dot(w_, p); }
    engine::Vec2 Project(const engine::Vec3& p) const {
        const float w = Dot(w_, p);
        return engine::Vec2(Dot(x_, p) / w, Dot(y_, p) / w);
    }

private:
    static float Dot(const engine::Vec4& r, const engine::Vec3& p) {
        return r.x * p.x + r.y * p.y + r.z * p.z + r.w;
    }
    engine::Vec4 x_, y_, w_;
};
