/*
 * Checks how a mesh keeps its vertex arrays, triangles, sub-meshes and blend shapes consistent
 * while they are edited, and how it derives bounds, normals and tangents from them. Most cases
 * start from the same four-vertex quad, so many of the expected numbers can be read off its
 * corners. Setters refuse arrays that do not fit, and changing the vertex count drops data sized
 * for the old count. Edits also move version numbers: a consumer remembers the version it last saw
 * and asks for the changes since then, getting either a vertex range with attribute bits or a
 * request to take everything.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Two triangles forming a unit quad in the XY plane, facing -Z (towards a camera at -Z).
std::shared_ptr<Mesh> MakeQuad() {
    // Each corner's UV equals its x and y, so U grows along +x and V along +y; the tangent cases
    // rely on this. The corners run up, right, then down, which is clockwise for a viewer at -Z.
    auto m = std::make_shared<Mesh>("quad");
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    m->SetUV0({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return m;
}

}  // namespace

TEST(Mesh, BoundsFollowVerticesAndCanBeSet) {
    auto m = MakeQuad();
    EXPECT_EQ(m->GetBounds().Min(), Vec3(0, 0, 0));
    EXPECT_EQ(m->GetBounds().Max(), Vec3(1, 1, 0));
    // The new corner is written through the returned span, after EditVertices has finished, so the
    // bounds are recalculated explicitly. The corners are then (0,0,0), (0,1,0), (3,4,-2) and
    // (1,0,0), which gives the minimum and maximum below.
    m->EditVertices(2, 1)[0] = Vec3(3, 4, -2);
    m->RecalculateBounds();
    EXPECT_EQ(m->GetBounds().Min(), Vec3(0, 0, -2));
    EXPECT_EQ(m->GetBounds().Max(), Vec3(3, 4, 0));
    m->SetBounds(Bounds(Vec3(0), Vec3(10)));
    EXPECT_EQ(m->GetBounds().Size(), Vec3(10));
}

TEST(Mesh, RecalculateNormalsFacesTheViewerOfClockwiseTriangles) {
    auto m = MakeQuad();
    m->RecalculateNormals();
    // The size is asserted first because the loop below would pass without checking anything on an
    // empty array. For the first triangle, cross((0,1,0), (1,1,0)) is (0,0,-1), the expected
    // normal.
    ASSERT_EQ(m->GetNormals().size(), 4u);
    for (const Vec3& n : m->GetNormals()) {
        EXPECT_NEAR(n.x, 0, 1e-6);
        EXPECT_NEAR(n.y, 0, 1e-6);
        EXPECT_NEAR(n.z, -1, 1e-6);
    }
}

TEST(Mesh, RecalculateNormalsIsAreaWeightedAtSharedVertices) {
    // A big triangle in XY and a small one in XZ share vertex 0: the big one dominates.
    auto m = std::make_shared<Mesh>();
    // The cross products are (0,0,-100) for the big triangle and (0,1,0) for the small one. Their
    // sum normalises to a z of about -0.9999, while an unweighted average would give about -0.71
    // and fail the -0.9 limit.
    m->SetVertices({{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    m->SetTriangles(std::vector<int>{0, 1, 2, 0, 3, 4});
    m->RecalculateNormals();
    const Vec3 n = m->GetNormals()[0];
    EXPECT_LT(n.z, -0.9f);
    EXPECT_NEAR(glm::length(n), 1.f, 1e-5);
}

TEST(Mesh, RecalculateTangentsFollowsU) {
    auto m = MakeQuad();
    m->RecalculateNormals();
    m->RecalculateTangents();
    ASSERT_EQ(m->GetTangents().size(), 4u);
    for (const Vec4& t : m->GetTangents()) {
        EXPECT_NEAR(t.x, 1, 1e-5);
        EXPECT_NEAR(t.y, 0, 1e-5);
        EXPECT_NEAR(t.z, 0, 1e-5);
        // The w component carries only the handedness of the tangent frame, so it has to be
        // exactly 1 or -1.
        EXPECT_TRUE(t.w == 1.f || t.w == -1.f);
    }
    // Mirroring V flips the handedness.
    auto mirrored = MakeQuad();
    // U still grows along +x here and only V is turned over, so the change shows in the sign of w.
    mirrored->SetUV0({{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    mirrored->RecalculateNormals();
    mirrored->RecalculateTangents();
    EXPECT_EQ(mirrored->GetTangents()[0].w, -m->GetTangents()[0].w);
}

TEST(Mesh, TangentsNeedNormalsAndUVs) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m->SetTriangles(std::vector<int>{0, 1, 2});
    // This mesh has positions and triangles but neither normals nor UVs, so the call must leave
    // the tangents empty instead of inventing some.
    m->RecalculateTangents();
    EXPECT_TRUE(m->GetTangents().empty());
}

TEST(Mesh, CloneIsIndependent) {
    auto a = MakeQuad();
    a->SetColors32({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    ASSERT_TRUE(a->AddBlendShapeFrame("smile", 100, std::vector<Vec3>(4, Vec3(0, 1, 0))));
    auto b = a->Clone();
    EXPECT_EQ(b->GetName(), "quad");
    EXPECT_NE(b->GetInstanceID(), a->GetInstanceID());
    // Every kind of data is changed on the clone: positions, byte colours, triangles and blend
    // shapes. An array still shared between the two would show up in the checks on the source
    // mesh.
    b->EditVertices(0, 1)[0] = Vec3(9, 9, 9);
    b->EditColors32()[1] = Color32(0, 0, 0, 0);
    b->SetTriangles(std::vector<int>{0, 1, 2});
    b->ClearBlendShapes();
    EXPECT_EQ(a->GetVertices()[0], Vec3(0, 0, 0));
    EXPECT_EQ(a->GetColors32()[1], Color32(1, 2, 3, 4));
    EXPECT_EQ(a->GetTriangles().size(), 6u);
    EXPECT_EQ(a->GetBlendShapeCount(), 1);
}

TEST(Mesh, SubMeshesConcatenateAndCollapse) {
    auto m = MakeQuad();
    // The count has to be raised before sub-mesh 1 is filled, because triangles for a sub-mesh
    // that does not exist are refused.
    m->SetSubMeshCount(2);
    m->SetTriangles(std::vector<int>{0, 1, 2}, 0);
    m->SetTriangles(std::vector<int>{0, 2, 3}, 1);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m->GetTriangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Re-setting the first sub-mesh shifts the second.
    m->SetTriangles(std::vector<int>{3, 2, 1, 1, 0, 3}, 0);
    // Sub-mesh 0 grew from three indices to six, so the start of sub-mesh 1 moves from 3 to 6
    // while its own triangles stay the same.
    EXPECT_EQ(m->GetSubMesh(1).indexStart, 6);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    // Writing the whole list collapses to one sub-mesh.
    m->SetTriangles(std::vector<int>{0, 1, 2});
    EXPECT_EQ(m->GetSubMeshCount(), 1);
}

TEST(Mesh, BadTrianglesAreRefused) {
    auto m = MakeQuad();
    m->SetTriangles(std::vector<int>{0, 1, 7});  // index past the vertices
    // A refused call leaves the earlier triangles in place, so the quad's six indices are still
    // there after each bad list.
    EXPECT_EQ(m->GetTriangles().size(), 6u);
    m->SetTriangles(std::vector<int>{0, 1});  // not a multiple of three
    EXPECT_EQ(m->GetTriangles().size(), 6u);
    m->SetTriangles(std::vector<int>{0, 1, 2}, 5);  // no such sub-mesh
    EXPECT_EQ(m->GetTriangles().size(), 6u);
}

TEST(Mesh, LargeMeshesSwitchTo32BitIndices) {
    Mesh m;
    EXPECT_EQ(m.GetIndexFormat(), IndexFormat::UInt16);
    // A 16-bit index ends at 65535. Cut to 16 bits, 69999 would become 4463 and point at another
    // vertex, so the format has to widen and the index must read back whole.
    std::vector<Vec3> v(70000, Vec3(0));
    m.SetVertices(v);
    m.SetTriangles(std::vector<int>{0, 1, 69999});
    EXPECT_EQ(m.GetIndexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(m.GetTriangles()[2], 69999);
}

TEST(Mesh, ChangingVertexCountDropsMismatchedAttributes) {
    auto m = MakeQuad();
    m->RecalculateNormals();
    m->SetUV(1, std::vector<Vec2>(4, Vec2(0.5f)));
    // Going from four vertices to three leaves the normals and both UV channels one entry too
    // long, so they are dropped, not truncated.
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m->GetNormals().empty());
    EXPECT_TRUE(m->GetUV0().empty());
    EXPECT_TRUE(m->GetUV(1).empty());
    // Arrays of the wrong length are refused.
    m->SetNormals(std::vector<Vec3>(5, Vec3(0, 1, 0)));
    EXPECT_TRUE(m->GetNormals().empty());
}

TEST(Mesh, ColoursConvertBetweenBytesAndFloats) {
    auto m = MakeQuad();
    m->SetColors({{1, 0, 0.5f, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 0.8f}});
    // Channels are scaled by 255 and rounded to nearest: 0.5 gives 127.5, which becomes 128.
    EXPECT_EQ(m->GetColors32()[0], Color32(255, 0, 128, 255));
    EXPECT_FLOAT_EQ(m->GetColors()[3].g, 0.4f);  // float colours kept exactly
    m->SetColors32(std::vector<Color32>(4, Color32(51, 102, 153, 204)));
    // With byte colours set, the float view is computed from them (51 / 255 = 0.2) and the float
    // array set earlier is gone.
    EXPECT_NEAR(m->GetColors()[0].r, 0.2f, 1e-6);
    EXPECT_TRUE(m->GetColorsRaw().empty());
}

TEST(Mesh, ChangeTrackingReportsRangesPerConsumer) {
    auto m = MakeQuad();
    const uint64_t start = m->GetVertexVersion();
    // A consumer that has seen nothing passes 0 and is told to take everything; one that passes
    // the current version is told that nothing changed.
    EXPECT_TRUE(m->GetVertexChangesSince(0).full);
    EXPECT_FALSE(m->GetVertexChangesSince(start).any);

    m->EditVertices(1, 1)[0].x = 5;
    const uint64_t mid = m->GetVertexVersion();
    m->EditNormals(0, 0);  // nothing present, nothing recorded
    // The arguments are channel, first vertex and count, so this edit covers vertex 3 alone.
    m->EditUV(0, 3, 1)[0] = Vec2(0.5f);

    MeshChange c = m->GetVertexChangesSince(start);
    EXPECT_TRUE(c.any);
    EXPECT_FALSE(c.full);
    // The two edits touched vertices 1 and 3 and are merged into one covering range, 1 to 3.
    // Vertex 2 is included although nobody wrote it, and the attribute bits of both edits are
    // combined.
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.attributes, kAttrPosition | kAttrUV0);
    // A consumer that already saw the first edit only sees the second.
    c = m->GetVertexChangesSince(mid);
    EXPECT_EQ(c.first, 3);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.attributes, kAttrUV0);

    // Adding an attribute changes the layout.
    const uint64_t layout = m->GetLayoutVersion();
    // The quad had no normals until now. A new attribute alters what each vertex holds, so a range
    // of the old layout is no use and the answer turns full, even for a recent version.
    m->RecalculateNormals();
    EXPECT_GT(m->GetLayoutVersion(), layout);
    EXPECT_TRUE(m->GetVertexChangesSince(mid).full);
}

TEST(Mesh, OldHistoryFallsBackToFull) {
    auto m = MakeQuad();
    const uint64_t v = m->GetVertexVersion();
    // The edit history is limited. After 200 separate edits the record needed for the old version
    // is gone, and answering full is the only way not to miss a change.
    for (int i = 0; i < 200; ++i)
        m->EditVertices(0, 1)[0].x = static_cast<float>(i);
    EXPECT_TRUE(m->GetVertexChangesSince(v).full);
    // Falling back is not permanent: a consumer that takes the current version gets partial
    // answers again from the next edit.
    const uint64_t recent = m->GetVertexVersion();
    m->EditVertices(2, 1);
    EXPECT_FALSE(m->GetVertexChangesSince(recent).full);
}

TEST(Mesh, EditRangesAreClipped) {
    auto m = MakeQuad();
    EXPECT_EQ(m->EditVertices(2, 10).size(), 2u);
    // A negative start is moved to 0 and the count is kept, so this yields vertices 0 and 1. A
    // count running past the end is cut instead: 10 from vertex 2 leaves two.
    EXPECT_EQ(m->EditVertices(-3, 2).size(), 2u);
    EXPECT_TRUE(m->EditVertices(4, 1).empty());
}

TEST(Mesh, BlendShapeFramesByName) {
    auto m = MakeQuad();
    EXPECT_EQ(m->GetBlendShapeIndex("open"), -1);
    ASSERT_TRUE(m->AddBlendShapeFrame("open", 50, std::vector<Vec3>(4, Vec3(0, 0, 1))));
    // Adding under an existing name appends a frame to that shape, so after both calls "open" is
    // one shape with frames at 50 and 100.
    ASSERT_TRUE(m->AddBlendShapeFrame("open", 100, std::vector<Vec3>(4, Vec3(0, 0, 2))));
    EXPECT_FALSE(m->AddBlendShapeFrame("open", 80, std::vector<Vec3>(4, Vec3(0))));  // weights must rise
    EXPECT_FALSE(m->AddBlendShapeFrame("bad", 100, std::vector<Vec3>(3, Vec3(0))));  // wrong length
    ASSERT_TRUE(m->AddBlendShapeFrame("close", 100, std::vector<Vec3>(4, Vec3(1, 0, 0))));
    // The refused "bad" shape must not leave an empty entry behind, which is why the count is 2
    // and "close" gets index 1.
    EXPECT_EQ(m->GetBlendShapeCount(), 2);
    EXPECT_EQ(m->GetBlendShapeIndex("close"), 1);
    EXPECT_EQ(m->GetBlendShapeName(0), "open");
    EXPECT_EQ(m->GetBlendShapeFrameCount(0), 2);
    EXPECT_EQ(m->GetBlendShapeFrameWeight(0, 1), 100.f);
    std::vector<Vec3> dv, dn;
    // An output that is not wanted may be passed as null. The result tells whether the shape and
    // frame exist, as the last check shows with shape 3 of two.
    ASSERT_TRUE(m->GetBlendShapeFrameVertices(0, 1, &dv, &dn, nullptr));
    EXPECT_EQ(dv[3], Vec3(0, 0, 2));
    EXPECT_EQ(dn, std::vector<Vec3>(4, Vec3(0)));  // none given reads as zeros
    EXPECT_FALSE(m->GetBlendShapeFrameVertices(3, 0, &dv, nullptr, nullptr));
}

// Two UV channels, 0 and 1: every call names one, and any other index touches neither and is reported.
TEST(Mesh, UvChannelIndexIsBoundedToTheTwoChannels) {
    const std::vector<Vec2> uv0{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<Vec2> uv1{{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
    for (int channel : {-1, 0, 1, 2, 7}) {
        const bool valid = channel == 0 || channel == 1;
        auto m = MakeQuad();
        // Channel 1 is filled beforehand so that a write to either valid channel replaces existing
        // data and leaves the layout version alone.
        m->SetUV1(uv1);
        const uint64_t vertexVersion = m->GetVertexVersion(), layoutVersion = m->GetLayoutVersion();
        const std::vector<Vec2> wrote(4, Vec2(0.25f, 0.75f));
        // The capture has to exist before the call whose error message it is meant to catch.
        Log::Capture cap;
        m->SetUV(channel, wrote);
        EXPECT_EQ(cap.Contains(Log::Level::Error, "UV channel"), !valid) << channel;
        EXPECT_EQ(m->GetUV0(), channel == 0 ? wrote : uv0) << channel;
        EXPECT_EQ(m->GetUV1(), channel == 1 ? wrote : uv1) << channel;
        EXPECT_EQ(m->GetUV(channel), valid ? wrote : std::vector<Vec2>{}) << channel;
        EXPECT_EQ(m->GetVertexVersion() != vertexVersion, valid) << channel;
        EXPECT_EQ(m->GetLayoutVersion(), layoutVersion) << channel;  // same channels filled as before
        // The span begins at vertex 1, so its element 0 is the channel's element 1, as checked
        // below.
        std::span<Vec2> edit = m->EditUV(channel, 1, 2);
        EXPECT_EQ(edit.size(), valid ? 2u : 0u) << channel;
        if (valid) {
            edit[0] = Vec2(9.f);
            EXPECT_EQ(m->GetUV(channel)[1], Vec2(9.f)) << channel;
        }
    }
}

TEST(Mesh, ChangingVertexCountDropsBlendShapes) {
    auto m = MakeQuad();
    ASSERT_TRUE(m->AddBlendShapeFrame("open", 100, std::vector<Vec3>(4, Vec3(0, 0, 1))));
    Log::Capture cap;
    // Blend shape frames hold one offset per vertex, so frames made for four vertices cannot apply
    // to three.
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_EQ(m->GetBlendShapeCount(), 0);
    EXPECT_TRUE(cap.Contains(Log::Level::Warning, "blend shapes dropped"));
    // The same count keeps them.
    auto k = MakeQuad();
    ASSERT_TRUE(k->AddBlendShapeFrame("open", 100, std::vector<Vec3>(4, Vec3(0, 0, 1))));
    k->SetVertices({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}});
    EXPECT_EQ(k->GetBlendShapeCount(), 1);
}

TEST(Mesh, AnExplicitZeroCountEditsNothing) {
    auto m = MakeQuad();
    const uint64_t version = m->GetVertexVersion();
    EXPECT_TRUE(m->EditVertices(1, 0).empty());
    EXPECT_TRUE(m->EditUV(0, 1, 0).empty());
    EXPECT_EQ(m->GetVertexVersion(), version);
    // Leaving the count out differs from passing 0: from vertex 1 of four it covers the remaining
    // three.
    EXPECT_EQ(m->EditVertices(1).size(), 3u);  // no count: to the end
}

// Tangents follow the direction in which U grows, wherever the mesh stands and however its UVs turn.
TEST(Mesh, TangentsFollowUAwayFromTheOrigin) {
    struct Case {
        const char* name;
        std::vector<Vec2> uv;
        Vec3 tangent;
    };
    const Case cases[] = {{"u along x", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, Vec3(1, 0, 0)},
                          {"u along y", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Vec3(0, 1, 0)},
                          {"u against x", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, Vec3(-1, 0, 0)}};
    for (const Case& c : cases) {
        auto m = MakeQuad();
        // The quad stands away from the origin so that a tangent worked out from corner positions
        // instead of the differences between them would point the wrong way.
        m->SetVertices({{5, 3, 2}, {5, 4, 2}, {6, 4, 2}, {6, 3, 2}});
        m->SetUV0(c.uv);
        m->RecalculateNormals();
        m->RecalculateTangents();
        for (const Vec4& t : m->GetTangents()) {
            EXPECT_NEAR(t.x, c.tangent.x, 1e-5) << c.name;
            EXPECT_NEAR(t.y, c.tangent.y, 1e-5) << c.name;
            EXPECT_NEAR(t.z, c.tangent.z, 1e-5) << c.name;
        }
    }
}

// With no U gradient to follow, a tangent is still a unit vector across the normal, whichever way it faces.
TEST(Mesh, TangentsWithoutAUvGradientStayAcrossTheNormal) {
    // The normals cover three axes, so a fallback that used one fixed direction, such as x, would
    // be parallel to the normal in one of the cases.
    for (Vec3 facing : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1)}) {
        auto m = std::make_shared<Mesh>("flat uv");
        m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        // Equal UVs make the UV area of the triangle zero. Dividing by it would give values that
        // are not finite, and these fail the checks below.
        m->SetUV0(std::vector<Vec2>(3, Vec2(0.5f)));
        m->SetNormals(std::vector<Vec3>(3, facing));
        m->SetTriangles(std::vector<int>{0, 1, 2});
        m->RecalculateTangents();
        ASSERT_EQ(m->GetTangents().size(), 3u);
        const Vec3 t(m->GetTangents()[0]);
        EXPECT_NEAR(glm::length(t), 1.f, 1e-5f) << facing.x << facing.y << facing.z;
        EXPECT_NEAR(glm::dot(t, facing), 0.f, 1e-5f) << facing.x << facing.y << facing.z;
    }
}

// Whoever uploads the mesh reads these records: replacing an attribute with one of the same length is a
// partial change of that attribute only, while adding one changes the vertex layout.
TEST(Mesh, SettersRecordWhatTheyChanged) {
    struct Case {
        const char* name;
        uint32_t attribute;
        bool present;  // already on the quad
        void (*set)(Mesh&);
    };
    const Case cases[] = {
        {"positions", kAttrPosition, true,
         [](Mesh& m) {
             m.SetVertices({{0, 0, 1}, {0, 2, 0}, {1, 1, 0}, {1, 0, 0}});
         }},
        {"normals", kAttrNormal, false, [](Mesh& m) { m.SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1))); }},
        {"tangents", kAttrTangent, false,
         [](Mesh& m) { m.SetTangents(std::vector<Vec4>(4, Vec4(1, 0, 0, 1))); }},
        {"uv0", kAttrUV0, true, [](Mesh& m) { m.SetUV0(std::vector<Vec2>(4, Vec2(0.25f))); }},
        {"uv1", kAttrUV1, false, [](Mesh& m) { m.SetUV(1, std::vector<Vec2>(4, Vec2(0.75f))); }},
        {"colours", kAttrColor, false, [](Mesh& m) { m.SetColors(std::vector<Color>(4, Colors::Red)); }},
        {"bytes", kAttrColor, false,
         [](Mesh& m) { m.SetColors32(std::vector<Color32>(4, Color32(1, 2, 3, 4))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = MakeQuad();
        uint64_t layout = m->GetLayoutVersion();
        c.set(*m);
        // The first call raises the layout version only for an attribute the quad lacks. After it
        // the attribute is present in every case, so the second call is a plain replacement.
        EXPECT_EQ(m->GetLayoutVersion() > layout, !c.present);
        layout = m->GetLayoutVersion();
        const uint64_t seen = m->GetVertexVersion();
        c.set(*m);
        EXPECT_EQ(m->GetLayoutVersion(), layout);
        const MeshChange change = m->GetVertexChangesSince(seen);
        EXPECT_TRUE(change.any);
        // All four vertices changed, yet the record stays partial: full would make the consumer
        // reload the other attributes as well.
        EXPECT_FALSE(change.full);
        EXPECT_EQ(change.attributes, c.attribute);
        EXPECT_EQ(change.count, 4);
    }
}
