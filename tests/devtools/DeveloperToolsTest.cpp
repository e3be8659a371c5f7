// The developer tools: the report of bundles no level uses, the thumbnail framing and the shrink-wrap.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <unistd.h>
#include <algorithm>
#include <filesystem>

#include "devtools/tools/BoundingBoxUtilityTest.h"
#include "devtools/tools/DeveloperToolsPanel.h"
#include "devtools/tools/GameResCalculate.h"
#include "devtools/tools/ModelItemThumbGenerator.h"
#include "devtools/tools/ScreenCaptureUtility.h"
#include "devtools/tools/hit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Image.h"
#include "engine/io/Paths.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/flow/LevelData.h"
#include "game/flow/Levels.h"
#include "game/items/ModelItem.h"
#include "tests/e2e/ContentScenario.h"

using engine::Vec3;

namespace {

// The match is by part of the name: "hulk" in use also takes "hulk_hd" off the report, while
// "level_a" leaves "level_b" on it. What is left keeps the order of the full list. With nothing in
// use the whole list comes back, and with no bundles the result is empty.
TEST(GameResCalculate, ABundleIsUnusedWhenNoUsedNameIsPartOfIt) {
    struct Case {
        std::vector<std::string> all, used, left;
    } cases[] = {
        {{"level_a", "level_b", "shared"}, {"level_a"}, {"level_b", "shared"}},
        {{"hulk", "hulk_hd", "alien"}, {"hulk"}, {"alien"}},  // a used name takes every bundle it is part of
        {{"a", "b"}, {}, {"a", "b"}},
        {{}, {"a"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameResCalculate::Unused(c.all, c.used), c.left);
}

TEST(GameResCalculate, EveryLevelResourceOfTheRecordIsCollected) {
    Game::Levels record;
    record.levels.resize(2);
    record.levels[0].levelResource = "hulk";
    record.levels[1].levelResource = "alien";
    // The list starts with an entry so that the check can tell adding to it from overwriting it.
    std::vector<std::string> used{"first"};
    GameResCalculate::CalculateUsingAssetName(record, used);
    EXPECT_EQ(used, (std::vector<std::string>{"first", "hulk", "alien"}));
}

// Gives the generator a camera at z = -10 and a square 512 by 512 screen, so that view width and
// height agree. The world is a member, so it exists before the constructor body creates objects in
// it.
class Thumbs : public ::testing::Test {
protected:
    Thumbs() {
        engine::Screen::SetSize(512, 512);
        auto* cam = engine::GameObject::Create("ThumbCamera");
        camera = cam->AddComponent<engine::Camera>();
        cam->GetTransform()->SetPosition(Vec3(0, 0, -10));
        gen = engine::GameObject::Create("Thumbs")->AddComponent<ModelItemThumbGenerator>();
        gen->cam = camera;
    }
    // The size goes into the mesh itself and the transform's scale is left alone, so a scale found
    // later comes from the fitting.
    engine::GameObject* Box(Vec3 size, Vec3 at) {
        auto* go = engine::GameObject::Create("Box");
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Cube(size));
        go->AddComponent<engine::MeshRenderer>();
        go->GetTransform()->SetPosition(at);
        return go;
    }
    engine::World world;
    engine::Camera* camera = nullptr;
    ModelItemThumbGenerator* gen = nullptr;
};

TEST_F(Thumbs, AWideObjectIsScaledByTheViewWidthAndCentredOnTheOrigin) {
    engine::GameObject* box = Box(Vec3(2, 1, 1), Vec3(3, 1, 0));
    const engine::Bounds b = ModelItemThumbGenerator::GetObjectBounds(box);
    EXPECT_EQ(b.center, Vec3(3, 1, 0));
    const engine::Vec2 view = gen->GetViewportSize();
    ASSERT_GT(view.x, 0.f);
    EXPECT_NEAR(view.x, view.y, 1e-4f) << "a square view";
    // The fitting works through a parent named "temp", which takes the scale, while the box is
    // moved so that its off-centre start at (3, 1, 0) ends at the origin.
    gen->SetObjetSizeToFitViewport(box, b);
    ASSERT_NE(gen->currentTemp.Get(), nullptr);
    EXPECT_EQ(gen->currentTemp->GetGameObject()->GetName(), "temp");
    // The box is 2 wide and 1 high, so the width decides: a view 8 units wide would give a scale
    // of 8 / 2 = 4.
    EXPECT_NEAR(gen->currentTemp->GetLocalScale().x, view.x / 2.f, 1e-4f);
    EXPECT_NEAR(glm::length(box->GetTransform()->GetPosition()), 0.f, 1e-4f);
    // The stored bounds are the ones passed in, measured before the move, so their centre is still
    // (3, 1, 0).
    EXPECT_EQ(gen->currentBounds.center, b.center);
}

TEST_F(Thumbs, TheItemsTagTurnsAndScalesTheFrame) {
    auto item = std::make_unique<ModelItem>();
    item->tag = "hat";
    // The unique_ptr above owns the item and must outlive the fitting, because the list gets a
    // reference made from the raw pointer.
    gen->modelItems = {engine::Ref<ModelItem>(item.get())};
    // The matching entry comes second, so taking the first one would show up as a turn about y and
    // a scale of 5.
    gen->tagOffsets = {{"shoe", Vec3(0, 90, 0), 5.f}, {"hat", Vec3(0, 0, 30), 0.5f}};
    engine::GameObject* box = Box(Vec3(1, 2, 1), Vec3(0.f));
    const engine::Bounds b = ModelItemThumbGenerator::GetObjectBounds(box);
    gen->SetObjetSizeToFitViewport(box, b);
    // This box is 2 high and 1 wide, so the height decides the fit, and the tag's 0.5 then halves
    // it: a view 8 units high gives 8 / 2 * 0.5 = 2.
    EXPECT_NEAR(gen->currentTemp->GetLocalScale().y, gen->GetViewportSize().y / 2.f * 0.5f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::EulerAngles(gen->currentTemp->GetRotation()).z, 30.f, 1e-3f);
}

TEST(Hit, EveryVertexIsCastOntoTheSurfaceAroundIt) {
    engine::World world;
    // A small ball inside a bigger one: the rays leave from inside and meet its back faces.
    auto* shell = engine::GameObject::Create("Shell");
    shell->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::UVSphere(2.f, 24, 12));
    shell->AddComponent<engine::MeshCollider>();
    auto* ball = engine::GameObject::Create("Ball");
    auto mesh = engine::Primitives::UVSphere(0.5f, 12, 6);
    ball->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    // A copy is taken before the frames run, since the component changes the very mesh that the
    // test holds.
    const auto normals = mesh->GetNormals();
    ball->AddComponent<hit>();
    world.RunFrames(2);
    // The ball stands unturned at the origin, so mesh coordinates equal world ones and a vertex
    // that landed on the shell has length 2. The shell is made of flat faces that dip slightly
    // inside the true sphere, hence the 0.05 of slack.
    for (const Vec3& v : mesh->GetVertices())
        EXPECT_NEAR(glm::length(v), 2.f, 0.05f);
    EXPECT_EQ(mesh->GetNormals(), normals) << "normals are left as they were";
    EXPECT_FALSE(engine::Physics::GetQueriesHitBackfaces()) << "the global setting is given back";
}

// Sends saved files to a temporary folder named after the process id, so test processes running at
// the same time don't overwrite each other's images. The destructor removes the folder with all it
// holds.
class Captures : public ::testing::Test {
protected:
    Captures() {
        dir_ = std::filesystem::temp_directory_path() / ("captures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Screen::SetSize(540, 960);
        auto* go = engine::GameObject::Create("Main Camera");
        camera = go->AddComponent<engine::Camera>();
    }
    ~Captures() override { std::filesystem::remove_all(dir_); }
    engine::World world;
    std::filesystem::path dir_;
    engine::Camera* camera = nullptr;
};

TEST_F(Captures, ACentredPartOfTheScreenIsSavedAtItsSize) {
    const std::string path = (dir_ / "half.png").string();
    // The two fractions are width, then height: 540 * 0.5 = 270 and 960 * 0.25 = 240 pixels.
    ASSERT_TRUE(ScreenCaptureUtility::CaptureScreen(camera, 0.5f, 0.25f, path));
    auto img = engine::Image::Load(path);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 270);
    EXPECT_EQ(img->height, 240);
    engine::Log::Capture log;
    // A width of zero leaves nothing to save: the call returns false, logs one error and creates
    // no file. The log capture starts after the successful save, so the count belongs to this
    // call.
    EXPECT_FALSE(ScreenCaptureUtility::CaptureScreen(camera, 0.f, 0.5f, (dir_ / "none.png").string()));
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.png"));
}

TEST_F(Captures, TheModelsAreFramedInASquareBandAndSavedAsTestPng) {
    auto* models = engine::GameObject::Create("Models");
    auto* box = engine::GameObject::Create("Box", models->GetTransform());
    box->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Cube(Vec3(1, 2, 1)));
    box->AddComponent<engine::MeshRenderer>();
    box->GetTransform()->SetPosition(Vec3(0, 1, 5));
    auto* tool = engine::GameObject::Create("Tool")->AddComponent<BoundingBoxUtilityTest>();
    tool->modelsRoot = models->GetTransform();
    tool->mainCamera = camera;
    // The tool sets the camera's rectangle during this frame, so it has to run before the band is
    // read.
    world.RunFrames(1);
    const engine::Rect band = camera->GetRect();
    // The band is as high as the screen is wide: 540 / 960 = 0.5625 of the height, which leaves (1
    // - 0.5625) / 2 = 0.21875 below it and as much above.
    EXPECT_NEAR(band.y, (1.f - 540.f / 960.f) / 2.f, 1e-5f);
    EXPECT_NEAR(band.height, 540.f / 960.f, 1e-5f);
    const std::string path = tool->CreateCube();
    EXPECT_EQ(path, engine::Paths::PersistentDataPath() + "/test.png");
    // The camera backs off until the box's height fills its view.
    const float back = 1.f / std::tan(camera->GetFieldOfView() * 0.017453292f / 2.f);
    // The box is 2 high, so half of it is 1 and the distance is 1 / tan(half the field of view),
    // about 1.73 for 60 degrees. It is measured from the box's centre, with no extra for its
    // depth.
    EXPECT_NEAR(glm::length(camera->GetTransform()->GetPosition() - Vec3(0, 1, 5)), back, 1e-3f);
    auto img = engine::Image::Load(path);
    ASSERT_TRUE(img.has_value());
    // The saved size is fixed at 512 by 512 and doesn't follow the 540 pixel band on the screen.
    EXPECT_EQ(img->width, 512);
    EXPECT_EQ(img->height, 512);
}

}  // namespace

namespace {

class ToolsInThePanel : public ContentScenario {
protected:
    ToolsInThePanel() : ContentScenario("developer_tools") {}
};

TEST_F(ToolsInThePanel, TheDebugPanelOffersTheCaptureAndTheBundleReport) {
    ASSERT_NE(engine::SceneManager::LoadScene("demo/lit"), nullptr);
    Frames(2);
    auto& panel = engine::DebugPanel::Instance();
    std::vector<std::string> tools;
    // Options are listed by their bare names within the category, while Invoke below takes the
    // category and the name joined by a slash.
    for (const engine::DebugOption* o : panel.OptionsIn(DeveloperToolsPanel::kCategory))
        tools.push_back(o->name);
    EXPECT_NE(std::find(tools.begin(), tools.end(), "CaptureScreen"), tools.end());
    EXPECT_NE(std::find(tools.begin(), tools.end(), "UnusedBundles"), tools.end());
    EXPECT_NE(std::find(tools.begin(), tools.end(), "ShelfModel"), tools.end());
    {
        // An empty shelf has no piece to build again.
        engine::Log::Capture log;
        // Invoke returns true although no shelf gets built, so its result doesn't tell whether the
        // tool found work to do; the log does. The inner block ends this capture before the next
        // tool runs.
        ASSERT_TRUE(panel.Invoke("DeveloperTools/ShelfModel"));
        EXPECT_TRUE(log.Contains("tShelfData == null"));
        EXPECT_EQ(engine::GameObject::Find("/Shelf"), nullptr);
    }
    ASSERT_TRUE(panel.Invoke("DeveloperTools/CaptureScreen"));
    // The return value alone wouldn't show that an image was written, so the file is looked for in
    // the scenario's data folder.
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / DeveloperToolsPanel::kCaptureFile));
    // A scene with no game controller has no levels to report on.
    engine::Log::Capture log;
    // Here too the option itself runs, and the missing levels are reported as a message in the
    // log.
    ASSERT_TRUE(panel.Invoke("DeveloperTools/UnusedBundles"));
    EXPECT_TRUE(log.Contains("the bundle report needs its levels"));
}

}  // namespace
