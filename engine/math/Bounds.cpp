/*
 * Intersects a ray with a box by narrowing one entry and exit interval over the three axes.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vec3 mn = Min(), mx = Max();
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to this slab never crosses its faces, so it misses unless it starts
        // between them; this also avoids dividing by zero.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) {
                distance = 0.f;
                return false;
            }
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) {
            distance = 0.f;
            return false;
        }
    }
    // The whole interval lies behind the origin.
    if (tmax < 0.f) {
        distance = 0.f;
        return false;
    }
    distance = tmin > 0.f ? tmin : 0.f;
    return true;
}

}  // namespace engine
