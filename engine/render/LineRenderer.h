#pragma once
// Polylines drawn as camera-facing strips: positions in local or world space, optional loop,
// width = widthMultiplier x curve(t) (t = 0..1 along the line), colours blended start to end.

#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineAlignment { View, TransformZ };
enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    LineRenderer();

    int GetPositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    Vec3 GetPosition(int i) const;
    void SetPosition(int i, const Vec3& p);  // out of range: ignored
    const std::vector<Vec3>& GetPositions() const { return positions_; }
    void SetPositions(std::vector<Vec3> p) { positions_ = std::move(p); }

    bool GetLoop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    bool GetUseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool w) { worldSpace_ = w; }

    float GetWidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float w) { widthMultiplier_ = w; }
    const AnimationCurve& GetWidthCurve() const { return widthCurve_; }
    void SetWidthCurve(AnimationCurve c) { widthCurve_ = std::move(c); }
    // A straight curve from start to end width (multiplier becomes 1).
    void SetWidths(float start, float end);
    float GetStartWidth() const;
    float GetEndWidth() const;
    float WidthAt(float t) const;

    Color GetStartColor() const { return startColor_; }
    void SetStartColor(const Color& c) { startColor_ = c; }
    Color GetEndColor() const { return endColor_; }
    void SetEndColor(const Color& c) { endColor_ = c; }

    LineAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(LineAlignment a) { alignment_ = a; }
    LineTextureMode GetTextureMode() const { return textureMode_; }
    void SetTextureMode(LineTextureMode m) { textureMode_ = m; }

    Bounds GetBounds() const override;

    // Builds the strip facing `cameraPosition` (world space). Vertices are in world space when the
    // line uses world space, else in local space. Null when there is nothing to draw.
    const Mesh* BuildMesh(const Vec3& cameraPosition);

private:
    ENGINE_REFLECTED;
    std::vector<Vec3> positions_;
    bool loop_ = false;
    bool worldSpace_ = true;
    float widthMultiplier_ = 1.f;
    AnimationCurve widthCurve_ = AnimationCurve::Constant(0.f, 1.f, 1.f);
    Color startColor_{1, 1, 1, 1}, endColor_{1, 1, 1, 1};
    LineAlignment alignment_ = LineAlignment::View;
    LineTextureMode textureMode_ = LineTextureMode::Stretch;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
