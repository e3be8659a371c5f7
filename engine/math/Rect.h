/*
 * Describes rectangles by a corner and a size, with float and integer forms. Width and height in
 * Rect may be negative: the min and max accessors sort the edges, and the containment and overlap
 * tests go through them. Position, Size and the normalized conversions use the stored values, so
 * they keep the flipped direction.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Types.h"

namespace engine {

// Axis-aligned rectangle from (x, y) with width and height (y up).
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Rect(const Vec2& position, const Vec2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // Swapped bounds are kept as a negative size: xmin 5 and xmax 2 give x = 5 and width = -3,
    // while XMin still returns 2.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return Rect(xmin, ymin, xmax - xmin, ymax - ymin);
    }

    float XMin() const { return Mathf::Min(x, x + width); }
    float XMax() const { return Mathf::Max(x, x + width); }
    float YMin() const { return Mathf::Min(y, y + height); }
    float YMax() const { return Mathf::Max(y, y + height); }
    Vec2 Min() const { return {XMin(), YMin()}; }
    Vec2 Max() const { return {XMax(), YMax()}; }
    Vec2 Position() const { return {x, y}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    void SetCenter(const Vec2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }

    // Min edges are inside, max edges outside.
    bool Contains(const Vec2& p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons mean rectangles that only share an edge do not overlap.
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    Vec2 NormalizedToPoint(const Vec2& n) const {
        return {Mathf::Lerp(x, x + width, n.x), Mathf::Lerp(y, y + height, n.y)};
    }
    Vec2 PointToNormalized(const Vec2& p) const {
        return {Mathf::InverseLerp(x, x + width, p.x), Mathf::InverseLerp(y, y + height, p.y)};
    }
    bool operator==(const Rect&) const = default;
};

// Unlike Rect, the edges are not sorted, so a zero or negative size contains no point.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2i& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const RectInt&) const = default;
};

}  // namespace engine
