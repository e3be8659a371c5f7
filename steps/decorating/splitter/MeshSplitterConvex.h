#pragma once
// Cuts a triangle mesh with a plane like the concave splitter, but closes each cut face with one fan from
// its lowest point: cheaper, and right only where the section is convex.

#include <vector>

#include "engine/math/Types.h"
#include "steps/decorating/splitter/IMeshSplitter.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/PlaneMath.h"

namespace MeshSplitting {

class MeshSplitterConvex : public IMeshSplitter {
public:
    static inline const engine::Vec2 Vector2Up{0.f, 1.f};

    bool UseCapUV = false;
    bool CustomUV = false;
    engine::Vec2 CapUVMin{0.f, 0.f};
    engine::Vec2 CapUVMax{1.f, 1.f};

    MeshSplitterConvex(MeshContainer& mesh, const PlaneMath& splitPlane, const engine::Quat& splitRotation);

    void SetCapUV(bool useCapUV, bool customUV, engine::Vec2 uvMin, engine::Vec2 uvMax) override;
    void MeshSplit() override;
    void MeshCreateCaps() override;

    const std::vector<int>& GetCapIndices() const { return capInds; }
    const std::vector<int>& GetCapsSorted() const { return capsSorted; }
    const std::vector<engine::Vec2>& GetCapsUV() const { return capsUV; }

private:
    void SplitTriangle(int offset);
    void SplitTriangleAlternative(int offset);
    void AddCapIndex(int index);
    void CreateCap();
    // The cap points in the plane's 2D coordinates, in capInds order.
    std::vector<engine::Vec2> CapPoints() const;
    static void SortByAngle(std::vector<int>& order, const std::vector<engine::Vec2>& points);
    static std::vector<int> DropCollinear(const std::vector<int>& order,
                                          const std::vector<engine::Vec2>& points);

    MeshContainer& _mesh;
    const PlaneMath& _splitPlane;
    engine::Quat _splitRotation;
    engine::Quat _ownRotation;
    int triIndicies[3] = {0, 0, 0};
    float lineLerp[3] = {0.f, 0.f, 0.f};
    bool lineHit[3] = {false, false, false};
    engine::Vec3 triVertices[3];
    int smallTri[3] = {0, 0, 0};
    int bigTri[6] = {0, 0, 0, 0, 0, 0};
    std::vector<int> capInds;
    std::vector<int> capsSorted;
    std::vector<engine::Vec2> capsUV;
};

}  // namespace MeshSplitting
