#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class DrawOrder : public ::testing::Test {
protected:
    World world;
    std::unique_ptr<Display> display = Display::CreateNull(64, 64);
    NullDevice* dev = static_cast<NullDevice*>(&display->GetDevice());

    void SetUp() override {
        dev->RecordDraws(true);
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>()->SetFarClipPlane(100.f);
    }
    void TearDown() override { RenderSystem::SetSortingLayers({}); }

    // A unit sphere on the view axis whose material carries its name.
    MeshRenderer* Sphere(const std::string& name, int queue, float z, const std::string& layer = "Default",
                         int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(Vec3(0, 0, z));
        go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::UVSphere(1.f));
        auto mat = std::make_shared<Material>("Standard");
        mat->SetName(name);
        mat->SetRenderQueue(queue);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(mat);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> names;
        for (const DrawCall& d : dev->GetDrawLog())
            names.push_back(d.material ? d.material->GetName() : "?");
        return names;
    }
};

}  // namespace

// Opaque queues draw first, each nearest first; from queue 2500 on, transparent queues follow, each by
// sorting layer, then sorting order, then farthest first, and ties keep the order they were made in.
TEST_F(DrawOrder, OpaqueNearestFirstThenTransparentBackToFront) {
    RenderSystem::SetSortingLayers({"Default", "Front"});
    // Made out of their drawing order, so that the order they were made in cannot pass for it.
    Sphere("overlay", RenderQueue::Overlay, 2);
    Sphere("front layer", RenderQueue::Transparent, 12, "Front");
    Sphere("glass near", RenderQueue::Transparent, 4);
    Sphere("tie first", RenderQueue::Transparent, 6);
    Sphere("tie second", RenderQueue::Transparent, 6);
    Sphere("ordered", RenderQueue::Transparent, 15, "Default", 1);
    Sphere("glass far", RenderQueue::Transparent, 9);
    Sphere("boundary far", 2500, 8);
    Sphere("boundary near", 2500, 3);
    // The same pair made the other way round, so that neither making order passes for the sorted one.
    Sphere("later near", 2500, 3, "Default", 1);
    Sphere("later far", 2500, 8, "Default", 1);
    Sphere("last opaque", 2499, 2);
    Sphere("cutout", RenderQueue::AlphaTest, 3);
    Sphere("far solid", RenderQueue::Geometry, 9);
    Sphere("near solid", RenderQueue::Geometry, 4);
    world.Step(1.f / 60);
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"near solid", "far solid", "cutout", "last opaque", "boundary far",
                                        "boundary near", "later far", "later near", "glass far", "tie first",
                                        "tie second", "glass near", "ordered", "front layer", "overlay"}));
}

// Distance is measured along the view, not straight out from the eye: a sphere far off to the side but
// shallow draws before a deeper one on the axis.
TEST_F(DrawOrder, DistanceRunsAlongTheView) {
    Camera::Main()->SetFieldOfView(120.f);
    Sphere("deep", RenderQueue::Geometry, 6);
    MeshRenderer* wide = Sphere("wide", RenderQueue::Geometry, 4);
    wide->GetTransform()->SetPosition(Vec3(5, 0, 4));  // 6.4 from the eye, 4 along the view
    Sphere("glass deep", RenderQueue::Transparent, 6);
    Sphere("glass wide", RenderQueue::Transparent, 4)->GetTransform()->SetPosition(Vec3(5, 0, 4));
    world.Step(1.f / 60);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"wide", "deep", "glass deep", "glass wide"}));
}

TEST_F(DrawOrder, UnknownSortingLayersSortWithDefault) {
    RenderSystem::SetSortingLayers({"Back", "Front"});  // "Default" is put first when left out
    EXPECT_EQ(RenderSystem::SortingLayerIndex("Default"), 0);
    EXPECT_EQ(RenderSystem::SortingLayerIndex("Back"), 1);
    EXPECT_EQ(RenderSystem::SortingLayerIndex("Front"), 2);
    EXPECT_EQ(RenderSystem::SortingLayerIndex("Nowhere"), 0);
    RenderSystem::SetSortingLayers({"Back", "Default", "Front"});  // kept where it is named
    EXPECT_EQ(RenderSystem::SortingLayerIndex("Default"), 1);
    EXPECT_EQ(RenderSystem::SortingLayerIndex("Nowhere"), 1);
    Sphere("front", RenderQueue::Transparent, 20, "Front");
    Sphere("lost", RenderQueue::Transparent, 30, "Nowhere");
    Sphere("back", RenderQueue::Transparent, 5, "Back");
    world.Step(1.f / 60);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "lost", "front"}));
}

// Each material slot draws its own sub-mesh; slots past the last sub-mesh draw the last one again.
TEST_F(DrawOrder, MaterialSlotsDrawTheirSubMeshes) {
    auto mesh = Primitives::Cube();
    const std::vector<int> all = mesh->GetTriangles();
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + 6), 0);
    mesh->SetTriangles(std::vector<int>(all.begin() + 6, all.end()), 1);
    GameObject* go = GameObject::Create("Box");
    go->GetTransform()->SetPosition(Vec3(0, 0, 5));
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(
        {std::make_shared<Material>(), std::make_shared<Material>(), std::make_shared<Material>()});
    world.Step(1.f / 60);
    const auto& log = dev->GetDrawLog();
    ASSERT_EQ(log.size(), 3u);
    for (size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(log[i].material, r->GetSharedMaterial(static_cast<int>(i))) << i;
    EXPECT_EQ(log[0].subMesh, 0);
    EXPECT_EQ(log[1].subMesh, 1);
    EXPECT_EQ(log[2].subMesh, 1);
}

// A turned camera's side planes lean across the world axes, so the box corner tested against each must
// follow the plane's own normal: a sphere whose box pokes across an edge is drawn, one beyond is not.
TEST_F(DrawOrder, CullingFollowsATurnedCamera) {
    Camera* cam = Camera::Main();
    cam->SetFieldOfView(90.f);  // at depth 10 the edges are 10 off the axis (the screen is square)
    Transform* t = cam->GetTransform();
    t->SetEulerAngles(Vec3(0, 30, 0));
    const Vec3 ahead = t->Forward() * 10.f;
    struct Case {
        const char* what;
        Vec3 side;
        float beyond;  // past the edge, along the screen
        bool drawn;
    };
    const Case cases[] = {
        {"across the right", t->Right(), 11.4f, true}, {"past the right", t->Right(), 12.4f, false},
        {"across the left", -t->Right(), 11.4f, true}, {"past the left", -t->Right(), 12.4f, false},
        {"across the top", t->Up(), 11.4f, true},      {"past the top", t->Up(), 12.4f, false},
        {"across the bottom", -t->Up(), 11.4f, true},  {"past the bottom", -t->Up(), 12.4f, false},
    };
    for (const Case& c : cases)
        Sphere(c.what, RenderQueue::Geometry, 0)->GetTransform()->SetPosition(ahead + c.side * c.beyond);
    world.Step(1.f / 60);
    const std::vector<std::string> drawn = Drawn();
    for (const Case& c : cases)
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c.what), c.drawn ? 1 : 0) << c.what;
}

namespace {

// Logs the passes a camera opens and closes.
class PassLog : public NullDevice {
public:
    PassLog() : NullDevice(32, 32) {}
    void BeginPass(RenderTexture* target, const PixelRect& viewport) override {
        log += target ? "[rt" : "[screen";
        NullDevice::BeginPass(target, viewport);
    }
    void Draw(const DrawCall& call) override {
        log += " draw";
        NullDevice::Draw(call);
    }
    void EndPass() override { log += "]"; }
    std::string log;
};

}  // namespace

// Every camera's pass is closed before the next begins, lowest depth first; a camera with an empty
// viewport opens none. A mesh without vertices is not submitted.
TEST_F(DrawOrder, EachCameraOpensAndClosesOnePass) {
    PassLog spy;
    SetRenderDevice(&spy);
    GameObject* go = GameObject::Create("Second");
    auto* second = go->AddComponent<Camera>();
    second->SetDepth(-1);
    second->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    GameObject* hidden = GameObject::Create("Squashed");
    hidden->AddComponent<Camera>()->SetRect(Rect(0, 0, 0, 1));
    Sphere("ball", RenderQueue::Geometry, 5);
    GameObject* empty = GameObject::Create("Empty");
    empty->GetTransform()->SetPosition(Vec3(0, 0, 5));
    empty->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>("nothing"));
    empty->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    world.Step(1.f / 60);
    SetRenderDevice(dev);
    EXPECT_EQ(spy.log, "[rt draw][screen draw]");
}
