/*
 * Exercises the render devices by what they leave behind: pixels read back after clears and draws,
 * and the counters of what a draw uploaded. A pass sets the target and viewport, clears and draws
 * act inside it, and ReadPixels then shows the result. The upload counters add up until Reset, so
 * those tests draw once to fill the device's copy, change something, and look at the cost of the
 * next draw. Tests that need real rendering ask for a headless display and skip when they get a
 * null one. The active render texture, the overlay drawers and the quality settings outlive a
 * test, so each test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Color.h"
#include "engine/render/Display.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Overlay.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

// The viewport of the current pass bounds a clear: the first paints all 16 pixels red, the second
// only the 2x2 block starting at (2, 2), so (0, 0) stays red and (3, 3) turns blue.
TEST(NullDevice, ClearsAndReadsBackThroughTexture2D) {
    auto display = Display::CreateNull(8, 8);
    RenderTexture rt(4, 4);
    RenderDevice& dev = display->GetDevice();
    dev.BeginPass(&rt, {0, 0, 4, 4});
    dev.Clear(true, true, Color(1, 0, 0, 1));
    dev.BeginPass(&rt, {2, 2, 2, 2});
    dev.Clear(true, true, Color(0, 0, 1, 1));
    dev.EndPass();
    // Texture2D::ReadPixels takes its source from the active render texture, so the target must be
    // active before the read. It is set back to null afterwards so that nothing later reads from
    // rt, which dies with this test.
    RenderTexture::SetActive(&rt);
    Texture2D t(4, 4);
    ASSERT_TRUE(t.ReadPixels({0, 0, 4, 4}, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(t.GetPixel32(3, 3), Color32(0, 0, 255, 255));
    // Reading outside the source or past the destination fails without touching the texture.
    RenderTexture::SetActive(&rt);
    // The first rectangle would reach column 6 of a source 4 wide. The second fits the source, but
    // 2 pixels placed at 3 would end at 5 in a destination 4 wide.
    EXPECT_FALSE(t.ReadPixels({2, 2, 4, 4}, 0, 0));
    EXPECT_FALSE(t.ReadPixels({0, 0, 2, 2}, 3, 3));
    RenderTexture::SetActive(nullptr);
}

// Clears of the back buffer wait until someone reads; viewports hanging off the buffer are clipped, and
// one that lies wholly outside paints nothing.
TEST(NullDevice, BackBufferClearsAreClippedToTheBuffer) {
    NullDevice dev(4, 3);
    dev.BeginPass(nullptr, {0, 0, 4, 3});
    dev.Clear(true, true, Color(1, 0, 0, 1));
    // Three ways to miss the buffer: columns -3 and -2 end left of it, rows -5 and -4 end below
    // it, and column 4 is the first one past a width of 4. Green must not show up anywhere in the
    // read.
    for (const PixelRect& outside : {PixelRect{-3, 0, 2, 3}, PixelRect{0, -5, 4, 2}, PixelRect{4, 0, 3, 3}}) {
        dev.BeginPass(nullptr, outside);
        dev.Clear(true, true, Color(0, 1, 0, 1));
    }
    // Of the 5x5 viewport only pixel (3, 2) lies on the 4x3 buffer. Rows are stored one after
    // another, so it is index 2 * 4 + 3 = 11, the one blue pixel the loop below expects.
    dev.BeginPass(nullptr, {3, 2, 5, 5});  // the top right corner only
    dev.Clear(true, true, Color(0, 0, 1, 1));
    dev.Clear(false, true, Color(1, 1, 1, 1));  // depth only: the colours stay
    std::vector<Color32> px;
    ASSERT_TRUE(dev.ReadPixels(nullptr, {0, 0, 4, 3}, px));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(px[static_cast<size_t>(i)], i == 11 ? Color32(0, 0, 255, 255) : Color32(255, 0, 0, 255))
            << i;

    // Zero and negative sizes are raised to one pixel each way, so a 1x1 read succeeds.
    NullDevice tiny(0, -2);  // a minimised window still has one pixel to read
    EXPECT_TRUE(tiny.ReadPixels(nullptr, {0, 0, 1, 1}, px));
    EXPECT_EQ(px.size(), 1u);
}

TEST(NullDevice, UploadsOnlyWhatChanged) {
    NullDevice dev(4, 4);
    auto mesh = Primitives::UVSphere(1.f, 64, 32);
    Material mat;
    // The device has no copy of this mesh yet, so the first draw sends it whole. The second draw
    // finds the copy up to date and both counters stand still.
    dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    EXPECT_EQ(dev.GetStats().fullMeshUploads, 1);
    dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    EXPECT_EQ(dev.GetStats().fullMeshUploads, 1);
    EXPECT_EQ(dev.GetStats().partialMeshUploads, 0);
    // EditVertices hands out a writable span over vertices 100 to 109 and marks that range as
    // changed. The next draw then sends ten positions instead of the whole sphere.
    auto span = mesh->EditVertices(100, 10);
    for (Vec3& v : span)
        v *= 1.1f;
    // Without this reset the byte count would still include the full upload of the first draw.
    dev.GetStats().Reset();
    dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    EXPECT_EQ(dev.GetStats().partialMeshUploads, 1);
    EXPECT_EQ(dev.GetStats().meshBytesUploaded, 10 * sizeof(Vec3));
}

// A released target goes back to the pool and is handed out again for the same size. While b holds
// it, a further request must get another one, otherwise two users would draw into the same
// texture.
TEST(NullDevice, RenderTexturePoolReusesReleasedTargets) {
    auto a = RenderTexture::GetTemporary(32, 32);
    // The bare pointer serves for comparing identities and is never followed.
    RenderTexture* raw = a.get();
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(32, 32);
    EXPECT_EQ(b.get(), raw);
    auto c = RenderTexture::GetTemporary(32, 32);
    EXPECT_NE(c.get(), raw);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(b);  // twice is harmless
    RenderTexture::ReleaseTemporary(c);
}

// Draws a lit sphere straight through the device into the off-screen back buffer.
TEST(GlDevice, HeadlessLitSphereCoversTheMiddle) {
    auto display = Display::CreateHeadless(64, 64);
    // Where no GL context can be made the display comes back as a null one, which would not light
    // the sphere, so the test skips instead of failing.
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    RenderDevice& dev = display->GetDevice();
    auto sphere = Primitives::UVSphere(1.f);
    Material mat("Standard");
    mat.SetColor("_Color", Color(0.9f, 0.4f, 0.2f, 1));
    FrameParams frame;
    // The view matrix undoes the camera's own placement, hence the inverse. At distance 4 a unit
    // sphere spans about 14.5 degrees either side of the axis; with a 30 degree half angle its
    // outline lies about 14 pixels from the centre, so pixel (32, 32) is inside it and (1, 1) is
    // background.
    frame.view = glm::inverse(glm::translate(Mat4(1), Vec3(0, 0, -4)));  // camera at z=-4 looking +Z
    frame.projection = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.1f, 100.f);
    frame.cameraPosition = Vec3(0, 0, -4);
    // The direction is the way the light travels: its large +Z part goes into the scene with the
    // view, so the side facing the camera is the lit one.
    frame.lights.push_back(
        {LightType::Directional, Vec3(1), Vec3(0), glm::normalize(Vec3(0.3f, -0.5f, 1.f))});
    dev.BeginPass(nullptr, {0, 0, 64, 64});
    dev.Clear(true, true, Color(0, 0, 0, 1));
    dev.SetFrame(frame);
    dev.Draw({sphere.get(), 0, &mat, Mat4(1)});
    dev.EndPass();
    auto shot = display->ReadPixels();
    ASSERT_NE(shot, nullptr);
    const Color32 mid = shot->GetPixel32(32, 32);
    EXPECT_GT(mid.r, 60) << "middle pixel should be lit orange";
    EXPECT_GT(mid.r, mid.b);
    EXPECT_EQ(shot->GetPixel32(1, 1), Color32(0, 0, 0, 255));  // corners keep the background
    // The PNG carries the same picture.
    Texture2D back(1, 1);
    // Loading replaces the 1x1 size with that of the picture, so pixel (32, 32) exists afterwards.
    // PNG is lossless, which is why the colours are compared exactly.
    ASSERT_TRUE(back.LoadImage(shot->EncodeToPNG()));
    EXPECT_EQ(back.GetPixel32(32, 32), mid);
}

TEST(GlDevice, SendsOnlyChangedRangesOfMeshesAndTextures) {
    auto display = Display::CreateHeadless(16, 16);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    RenderDevice& dev = display->GetDevice();
    auto mesh = Primitives::UVSphere(1.f, 32, 16);
    auto tex = std::make_shared<Texture2D>(64, 64);
    Material mat("Standard");
    mat.SetTexture("_MainTex", tex);
    // No frame or lights are set here, because this test looks at the upload counters and not at
    // the picture.
    auto draw = [&] {
        dev.BeginPass(nullptr, {0, 0, 16, 16});
        dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
        dev.EndPass();
    };
    draw();
    EXPECT_EQ(dev.GetStats().fullMeshUploads, 1);
    // The first use of the texture sends all of it: 64 * 64 pixels of 4 bytes, 16384 bytes.
    EXPECT_EQ(dev.GetStats().textureBytesUploaded, 64u * 64u * 4u);
    dev.GetStats().Reset();
    draw();  // nothing changed: nothing sent
    EXPECT_EQ(dev.GetStats().meshBytesUploaded, 0u);
    EXPECT_EQ(dev.GetStats().textureUploads, 0);

    for (Vec3& v : mesh->EditVertices(40, 20))
        v *= 1.05f;
    // A 2x3 block starting at (8, 8) needs exactly six colours. At 4 bytes each, the next draw
    // should send 24 bytes rather than the full 16384.
    tex->SetPixels32(8, 8, 2, 3, std::vector<Color32>(6, Color32(255, 0, 0, 255)));
    tex->Apply();
    // Zeroing the counters after the edits and Apply means the bytes counted below must come from
    // the draw itself.
    dev.GetStats().Reset();
    draw();
    EXPECT_EQ(dev.GetStats().partialMeshUploads, 1);
    EXPECT_EQ(dev.GetStats().meshBytesUploaded, 20 * sizeof(Vec3));  // positions only
    EXPECT_EQ(dev.GetStats().textureBytesUploaded, 6u * 4u);
}

TEST(Overlay, DrawersRunInOrderOnTopOfTheFrame) {
    auto display = Display::CreateHeadless(32, 32);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    RenderDevice& dev = display->GetDevice();
    dev.BeginPass(nullptr, {0, 0, 32, 32});
    dev.Clear(true, true, Color(0, 0, 0, 1));
    dev.EndPass();
    // The drawers capture this vector, the quad helper and the indices by reference, so both must
    // be removed before the test returns, or a later DrawAll would call into dead locals.
    std::vector<int> order;
    // The corners run around the quad from (x0, y0) by way of (x0, y1), so triangles 0-1-2 and
    // 0-2-3 fill it.
    auto quad = [](float x0, float y0, float x1, float y1, Color c) {
        return std::vector<OverlayVertex>{
            {{x0, y0}, {0, 0}, c}, {{x0, y1}, {0, 1}, c}, {{x1, y1}, {1, 1}, c}, {{x1, y0}, {1, 0}, c}};
    };
    // The quad has four vertices, so 7, 8 and 9 name none of them. Such a triangle must be dropped
    // without losing the two good ones.
    const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3, 7, 8, 9};  // the last triangle is out of range
    const int back = Overlay::Add(0, [&](OverlayPainter& p) {
        order.push_back(0);
        p.DrawTriangles(quad(0, 0, 32, 32, Color(1, 0, 0, 1)), idx);
    });
    const int front = Overlay::Add(5, [&](OverlayPainter& p) {
        order.push_back(5);
        const PixelRect clip{0, 0, 16, 32};  // only the left half
        p.DrawTriangles(quad(0, 0, 32, 32, Color(0, 0, 1, 1)), idx, nullptr, &clip);
    });
    Overlay::DrawAll(dev);
    Overlay::Remove(back);
    Overlay::Remove(front);
    EXPECT_FALSE(Overlay::Has(back));
    EXPECT_EQ(order, (std::vector<int>{0, 5}));
    std::vector<Color32> px;
    // Column 4 is inside the clip of the front drawer and shows its blue on top. Column 28 is
    // outside it, so the red of the back drawer remains.
    ASSERT_TRUE(dev.ReadPixels(nullptr, {4, 16, 1, 1}, px));
    EXPECT_EQ(px[0], Color32(0, 0, 255, 255));
    ASSERT_TRUE(dev.ReadPixels(nullptr, {28, 16, 1, 1}, px));
    EXPECT_EQ(px[0], Color32(255, 0, 0, 255));
}

TEST(GlDevice, NormalMapTiltsTheLighting) {
    auto display = Display::CreateHeadless(16, 16);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    RenderDevice& dev = display->GetDevice();
    auto quad = Primitives::Quad(4.f);  // faces the camera at -Z
    FrameParams frame;
    frame.view = glm::inverse(glm::translate(Mat4(1), Vec3(0, 0, -3)));
    frame.projection = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.1f, 100.f);
    frame.cameraPosition = Vec3(0, 0, -3);
    // With black ambient light the directional light alone decides the brightness, so a change in
    // the centre pixel comes from the angle between the light and the normal.
    frame.ambient = Color(0, 0, 0, 1);
    frame.lights.push_back({LightType::Directional, Vec3(1), Vec3(0), Vec3(0, 0, 1)});  // straight at it
    // Renders the quad with one material and returns the red of the centre pixel. The lambda
    // returns a value, so the fatal ASSERT macros cannot be used in it; the empty check keeps a
    // failed read from indexing an empty vector.
    auto centre = [&](const Material& m) {
        dev.BeginPass(nullptr, {0, 0, 16, 16});
        dev.Clear(true, true, Color(0, 0, 0, 1));
        dev.SetFrame(frame);
        dev.Draw({quad.get(), 0, &m, Mat4(1)});
        dev.EndPass();
        std::vector<Color32> px;
        EXPECT_TRUE(dev.ReadPixels(nullptr, {8, 8, 1, 1}, px));
        return px.empty() ? 0 : static_cast<int>(px[0].r);
    };
    Material flat("Standard");
    flat.SetFloat("_Glossiness", 0.f);
    const int plain = centre(flat);
    auto tilted = std::make_shared<Texture2D>(2, 2);
    tilted->Fill(Color32(218, 128, 218, 255));  // about 60 degrees off the surface normal
    // Starting from a copy of the flat material leaves the normal map as the one difference
    // between the two measurements.
    Material bumped(flat);
    bumped.SetTexture("_BumpMap", tilted);
    const int withMap = centre(bumped);
    EXPECT_GT(plain, 200);
    // The tilted normal must darken the pixel clearly, yet leave it lit: a value near zero would
    // mean the normal had been turned away from the light altogether.
    EXPECT_LT(withMap, plain - 40);
    EXPECT_GT(withMap, 60);
}

TEST(NullDevice, KeepsDrawsOnlyWhenAskedAndForgetsDestroyedMeshes) {
    NullDevice dev(4, 4);
    Material mat;
    auto mesh = Primitives::UVSphere(1.f, 8, 4);
    for (int i = 0; i < 100; ++i)
        dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    // The log is off by default while the counters always run, so a hundred draws leave no entries
    // but a count of 100. Turning recording off again also empties the log.
    EXPECT_TRUE(dev.GetDrawLog().empty());
    EXPECT_EQ(dev.GetStats().drawCalls, 100);
    dev.RecordDraws(true);
    dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    ASSERT_EQ(dev.GetDrawLog().size(), 1u);
    EXPECT_EQ(dev.GetDrawLog()[0].mesh, mesh.get());
    dev.RecordDraws(false);
    EXPECT_TRUE(dev.GetDrawLog().empty());
    // Meshes made and dropped frame after frame leave nothing behind.
    for (int i = 0; i < 50; ++i) {
        auto temp = Primitives::UVSphere(1.f, 8, 4);
        dev.Draw({temp.get(), 0, &mat, Mat4(1)});
        // The mesh dies before Present, so the device must notice by then that its copy has no
        // owner. Without that, 50 stale entries would pile up; only the first mesh, still alive,
        // may remain.
        temp.reset();
        dev.Present();
    }
    EXPECT_EQ(dev.TrackedMeshCount(), 1u);
}

TEST(NullDevice, BackBufferShowsTheClearsInOrderWhenRead) {
    NullDevice dev(4, 4);
    std::vector<Color32> px;
    ASSERT_TRUE(dev.ReadPixels(nullptr, {0, 0, 4, 4}, px));
    EXPECT_EQ(px[0], Color32(0, 0, 0, 255));
    // Many frames of whole clears, then a corner: the read sees the last whole clear under the corner.
    for (int i = 0; i < 200; ++i) {
        dev.BeginPass(nullptr, {0, 0, 4, 4});
        // The last round is i = 199, which is odd, so red is the whole clear that has to survive.
        dev.Clear(true, true, i % 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
    }
    // The single-pixel viewports walk along row 0. The last four rounds, 36 to 39, are blue and
    // hit columns 0 to 3, so indices 0 to 3 end up blue and index 4, the start of row 1, is still
    // red.
    for (int i = 0; i < 40; ++i) {  // more partial clears than are kept waiting
        dev.BeginPass(nullptr, {i % 4, 0, 1, 1});
        dev.Clear(true, true, i < 36 ? Color(1, 1, 1, 1) : Color(0, 0, 1, 1));
    }
    dev.BeginPass(nullptr, {0, 2, 2, 2});
    dev.Clear(false, true, Color(1, 1, 0, 1));  // depth only: no colour
    ASSERT_TRUE(dev.ReadPixels(nullptr, {0, 0, 4, 4}, px));
    EXPECT_EQ(px[0], Color32(0, 0, 255, 255));
    EXPECT_EQ(px[3], Color32(0, 0, 255, 255));
    EXPECT_EQ(px[4], Color32(255, 0, 0, 255));
    EXPECT_EQ(px[15], Color32(255, 0, 0, 255));
    // Resizing starts a black picture again.
    dev.ResizeBackBuffer(2, 2);
    ASSERT_TRUE(dev.ReadPixels(nullptr, {0, 0, 2, 2}, px));
    EXPECT_EQ(px[3], Color32(0, 0, 0, 255));
    // The old 4x4 rectangle no longer fits the 2x2 buffer, so the read fails rather than returning
    // part of it.
    EXPECT_FALSE(dev.ReadPixels(nullptr, {0, 0, 4, 4}, px));
}

TEST(NullDevice, ScatteredEditsSendOnlyTheirRuns) {
    NullDevice dev(4, 4);
    auto mesh = Primitives::UVSphere(1.f, 64, 32);
    Material mat;
    dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    dev.GetStats().Reset();
    const std::vector<VertexRange> runs = {{10, 5}, {400, 3}, {1500, 2}};
    // The edit names its ranges and attributes up front. The position span covers the whole mesh,
    // so mesh indices can be used directly, and normals stay empty because they were not asked
    // for. The loop keeps to the named runs, since only those are sent again.
    MeshRangeEdit e = mesh->EditRanges(runs, kAttrPosition);
    ASSERT_EQ(e.vertices.size(), static_cast<size_t>(mesh->GetVertexCount()));
    EXPECT_TRUE(e.normals.empty());
    for (const VertexRange& r : runs)
        for (int i = r.first; i < r.End(); ++i)
            e.vertices[i] *= 1.1f;
    dev.Draw({mesh.get(), 0, &mat, Mat4(1)});
    // The three runs go out as one partial upload in the count, with 5 + 3 + 2 = 10 positions in
    // bytes.
    EXPECT_EQ(dev.GetStats().partialMeshUploads, 1);
    EXPECT_EQ(dev.GetStats().meshBytesUploaded, 10 * sizeof(Vec3));
}

// What a device copy of a mesh must resend: everything on a new layout (indices too, as the buffers are
// rebuilt), only the indices after new triangles, nothing when nothing changed.
TEST(MeshUploadState, PlansFollowWhatChanged) {
    auto mesh = Primitives::Quad();
    MeshUploadState state;
    // Plan compares the mesh with what the state saw last and then remembers the new situation.
    // Each plan below therefore answers for the changes since the call before it, and the order of
    // these steps matters.
    MeshUploadPlan first = state.Plan(*mesh);
    EXPECT_TRUE(first.vertices && first.reallocate && first.indices);

    MeshUploadPlan idle = state.Plan(*mesh);
    EXPECT_FALSE(idle.vertices || idle.indices);

    mesh->SetColors(std::vector<Color>(4, Colors::Red));  // a new attribute: new layout
    MeshUploadPlan layout = state.Plan(*mesh);
    EXPECT_TRUE(layout.vertices && layout.reallocate && layout.indices);

    mesh->SetTriangles(std::vector<int>{0, 2, 1});
    MeshUploadPlan indices = state.Plan(*mesh);
    EXPECT_TRUE(indices.indices);
    EXPECT_FALSE(indices.vertices);

    // Element 0 of the span is vertex 1. Only that one is written, but the plan covers the range
    // that was asked for, two vertices from vertex 1.
    mesh->EditVertices(1, 2)[0].z = 1.f;
    MeshUploadPlan moved = state.Plan(*mesh);
    EXPECT_TRUE(moved.vertices);
    EXPECT_FALSE(moved.reallocate || moved.indices);
    EXPECT_EQ(moved.first, 1);
    EXPECT_EQ(moved.count, 2);
    EXPECT_EQ(moved.attributes, kAttrPosition);
}

TEST(QualitySettings, ValuesAreKeptInRange) {
    // The settings are shared by the whole program, so the values found here are put back at the
    // end. The expectations in between do not stop the test, so a failed one still reaches the
    // restore.
    const float shadows = QualitySettings::GetShadowDistance();
    const int vsync = QualitySettings::GetVSyncCount();
    EXPECT_EQ(vsync, 1);  // synced to the display unless asked otherwise
    // Each pair is the value asked for and the value kept: the count is held between 0 and 4, so
    // -1 becomes 0 and 9 becomes 4.
    for (const auto& [asked, kept] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{2, 2}, std::pair{9, 4}}) {
        QualitySettings::SetVSyncCount(asked);
        EXPECT_EQ(QualitySettings::GetVSyncCount(), kept) << asked;
    }
    for (const auto& [asked, kept] : {std::pair{-5.f, 0.f}, std::pair{30.f, 30.f}}) {
        QualitySettings::SetShadowDistance(asked);
        EXPECT_EQ(QualitySettings::GetShadowDistance(), kept) << asked;
    }
    QualitySettings::SetVSyncCount(vsync);
    QualitySettings::SetShadowDistance(shadows);
}
