// The cutting line (outline edges, chains, samples, marks) and the line cut's drag rule.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineContainer.h"
#include "steps/sculpting/ice/IceLineCutStep.h"
#include "steps/sculpting/ice/IceLineFirstCutTool.h"
#include "steps/sculpting/ice/IceLineSecondCutTool.h"

using engine::Vec3;
using Tool = IceLineRendererTool;

namespace {

// A fan of n triangles round the origin: its outline is the n-gon, a loop of n edges.
std::vector<int> Fan(int n, int offset = 0) {
    std::vector<int> t;
    for (int i = 0; i < n; ++i)
        t.insert(t.end(), {offset, offset + 1 + i, offset + 1 + (i + 1) % n});
    return t;
}

std::vector<Vec3> Ring(int n, float r, Vec3 c = Vec3(0.f)) {
    std::vector<Vec3> v{c};
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        v.push_back(c + Vec3(std::cos(a) * r, std::sin(a) * r, 0.f));
    }
    return v;
}

Tool* MakeTool(const std::vector<Vec3>& v, const std::vector<int>& tris, engine::AnimationCurve curve = {}) {
    auto mesh = std::make_shared<engine::Mesh>("outline");
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    engine::GameObject* go = engine::GameObject::Create("Cut");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* tool = go->AddComponent<IceLineFirstCutTool>();
    tool->m_animCurve = curve;
    auto* spline =
        engine::GameObject::Create("Spline", go->GetTransform())->AddComponent<engine::SplineContainer>();
    spline->type = engine::SplineType::Linear;
    spline->closed = true;
    return tool;
}

}  // namespace

TEST(IceLineTest, EdgeKeysIgnoreOrderAndSharedEdgesAreNotOutline) {
    EXPECT_EQ(Tool::Line::LineID(7, 3), Tool::Line::LineID(3, 7));
    EXPECT_EQ(Tool::Line::LineID(7, 3), 3 + 7 * int64_t{10000000});
    // Two triangles sharing (1, 2): four outline edges, in the order their keys were first met.
    const auto outline = Tool::TrianglesEdgeAnalysis1({0, 1, 2, 2, 1, 3});
    const std::vector<Tool::Edge> expected{{0, 1}, {0, 2}, {2, 3}, {1, 3}};
    EXPECT_EQ(outline, expected);
}

TEST(IceLineTest, ChainsMatchTheLinearSearchForClosedOpenAndTwoOutlines) {
    struct Case {
        const char* name;
        std::vector<int> tris;
        size_t chains;
        std::vector<size_t> lengths;
    };
    std::vector<int> two = Fan(6);
    for (int k : Fan(4, 7))
        two.push_back(k);
    const std::vector<Case> cases{
        {"hexagon", Fan(6), 1, {6}},
        {"two outlines", two, 2, {6, 4}},
        {"strip (open)", {0, 1, 2, 2, 1, 3, 2, 3, 4}, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edges = Tool::TrianglesEdgeAnalysis1(c.tris);
        const auto fast = Tool::SpliteLines(edges);
        EXPECT_EQ(fast, Tool::SpliteLinesLinear(edges));
        ASSERT_EQ(fast.size(), c.chains);
        for (size_t i = 0; i < fast.size(); ++i)
            EXPECT_EQ(fast[i].size(), c.lengths[i]);
    }
    // A closed outline lists its start once.
    const auto hex = Tool::SpliteLines(Tool::TrianglesEdgeAnalysis1(Fan(6)));
    EXPECT_EQ(hex[0], (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(IceLineTest, ShowBuildsTheSampledLineAndMapsProgressByTheSplinesLength) {
    engine::World world;
    Tool* tool = MakeTool(Ring(8, 1.f), Fan(8), engine::AnimationCurve({{0, 1}, {0, 0.2f}, {1, 1}, {1, 1}}));
    tool->m_pieces = 40;
    tool->Show(0.f, 1.f);
    ASSERT_TRUE(tool->HasLine());
    EXPECT_EQ(tool->Samples().size(), 41u);
    ASSERT_NE(tool->GetLineRenderer(), nullptr);
    EXPECT_TRUE(tool->GetLineRenderer()->GetLoop());
    EXPECT_FALSE(tool->GetLineRenderer()->GetUseWorldSpace());
    // The octagon's perimeter: 8 sides of 2 sin(pi / 8).
    EXPECT_NEAR(tool->TotalDistance(), 16.f * std::sin(3.14159265f / 8.f), 1e-3f);
    // Half-way round the loop from vertex 1 (1, 0) is vertex 5 (-1, 0).
    EXPECT_LT(glm::length(tool->GetPositionByDistance(0.5f) - Vec3(-1, 0, 0)), 1e-3f);
    // Marks: the cut stretch holds key 0's width, the uncut one key 1's, with hard edges.
    tool->FreshAnimCurve(0.3f, 0.7f);
    const auto* lr = tool->GetLineRenderer();
    EXPECT_FLOAT_EQ(lr->WidthAt(0.1f) / lr->GetWidthMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(lr->WidthAt(0.5f) / lr->GetWidthMultiplier(), 0.2f);
    EXPECT_FLOAT_EQ(lr->WidthAt(0.69f) / lr->GetWidthMultiplier(), 0.2f);
    EXPECT_FLOAT_EQ(lr->WidthAt(0.9f) / lr->GetWidthMultiplier(), 1.f);
    // Showing again leaves one drawn line.
    tool->Show(0.f, 1.f);
    world.Step(1.f / 60.f);
    int lines = 0;
    for (int i = 0; i < tool->GetTransform()->GetChildCount(); ++i)
        lines +=
            tool->GetTransform()->GetChild(i)->GetGameObject()->GetName().find("MeshVertexLine") == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST(IceLineTest, AnOutlinelessMeshOrAShortCurveIsReportedAndSafe) {
    engine::World world;
    engine::Log::Capture cap;
    // A closed box surface has no single-use edge.
    Tool* tool = MakeTool({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
                          {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}, engine::AnimationCurve({{0, 1}, {1, 1}}));
    tool->Show(0.f, 1.f);
    EXPECT_TRUE(cap.Contains("Calculate wrong, there is not any valid line"));
    EXPECT_FALSE(tool->HasLine());
    EXPECT_EQ(tool->TotalDistance(), 0.f);
    EXPECT_EQ(tool->GetPositionByDistance(0.5f), tool->GetTransform()->GetPosition());
    tool->FreshAnimCurve(0.2f, 0.8f);  // two keys: nothing to move, nothing read past the end
}

TEST(IceLineCutTest, LinePositionWrapsBackwardDragsAndNeverWrapsForward) {
    struct Case {
        float raw, line;
    };
    for (const Case c :
         {Case{0.25f, 0.25f}, Case{-0.1f, 0.9f}, Case{1.4f, 1.f}, Case{-1.5f, 0.f}, Case{0.f, 0.f}})
        EXPECT_NEAR(Game::IceLineCutStep::LinePosition(c.raw), c.line, 1e-6f) << c.raw;
}

TEST(IceLineCutTest, TiltIsTheAngleFromUpFoldedForTheTravel) {
    struct Case {
        Vec3 tangent;
        float folded, signedAngle;
    };
    const std::vector<Case> cases{
        {Vec3(1, 1, 0), 45.f, 45.f},     // up and right
        {Vec3(-1, 1, 0), 135.f, -45.f},  // up and left: folded by 180
        {Vec3(0, -1, 0), 0.f, -180.f},   // straight down (x = 0 counts as not right)
        {Vec3(0, 0, 1), 0.f, 0.f},       // end-on: no tilt
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Game::IceLineCutStep::TiltAngle(c.tangent, true), c.folded, 1e-3f);
        EXPECT_NEAR(Game::IceLineCutStep::TiltAngle(c.tangent, false), c.signedAngle, 1e-3f);
    }
    // Folded, the tilt is the line's, whichever way the stick travels along it.
    const float a = Game::IceLineCutStep::TiltAngle(Vec3(1, 0.3f, 0), true);
    const float b = Game::IceLineCutStep::TiltAngle(-Vec3(1, 0.3f, 0), true);
    EXPECT_NEAR(a, b, 1e-3f);
}
