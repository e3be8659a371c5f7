// The cutters and the line-cutting demos: a cutter cuts what its trigger touches once and goes, a drawn
// line becomes a plane square to the view, a short touch is a push, and the touch demo scene cuts its
// object when the player swipes across it.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "devtools/splitters/CameraLineSplitter.h"
#include "devtools/splitters/CutPlane.h"
#include "devtools/splitters/MobileLineSplitter.h"
#include "devtools/splitters/SplitterSingleCut.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "steps/decorating/splitter/Splitable.h"
#include "tests/e2e/ContentScenario.h"

using engine::Vec2;
using engine::Vec3;
using MeshSplitting::Splitable;

namespace {

// A cuttable cube of side 1 at `at`, with no gravity so it stays put.
Splitable* Block(Vec3 at) {
    engine::GameObject* go = engine::GameObject::Create("Block");
    go->GetTransform()->SetPosition(at);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Cube(Vec3(1.f)));
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::MeshCollider>()->convex = true;
    go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* s = go->AddComponent<Splitable>();
    s->Convex = true;
    return s;
}

// Looks the cutter up by its shared name, so null means no cutter is alive at that moment. A
// cutter that touches nothing is gone after about a tenth of a second, so call this within a few
// frames of the stroke.
engine::GameObject* FindPlane() {
    return engine::GameObject::Find(MeshSplitting::CutPlane::kName);
}

// The block survives its own cut: it keeps the lower part as its mesh, and GetHalf(0) hands out
// the other part, which is null until a cut has happened.
TEST(SplitterSingleCut, CutsWhatItTouchesOnceAndGoes) {
    engine::World world;
    Splitable* block = Block(Vec3(0.f));
    world.RunFrames(1);
    // Held through a Ref because the cutter destroys itself: Get() then turns null, where a plain
    // pointer would dangle. Its size of 3 spans the whole cross-section of the unit cube.
    engine::Ref<engine::GameObject> cutter(MeshSplitting::CutPlane::Create(Vec3(0, 0.2f, 0), 3.f));
    world.RunFrames(3);
    ASSERT_NE(block->GetHalf(0), nullptr) << "not cut";
    EXPECT_EQ(cutter.Get(), nullptr) << "the cutter outlived its cut";
    // The cube spans -0.5 to 0.5 in y, so a cut at 0.2 leaves -0.5 to 0.2. The block sits unturned
    // at the origin, so mesh bounds and world heights agree.
    const engine::Bounds b = block->GetComponent<engine::MeshFilter>()->GetSharedMesh()->GetBounds();
    EXPECT_NEAR(b.Max().y, 0.2f, 1e-4f) << "the block is the lower half, cut at the cutter";
}

TEST(SplitterSingleCut, TouchingNothingItLivesATenthOfASecond) {
    engine::World world;
    engine::Ref<engine::GameObject> cutter(MeshSplitting::CutPlane::Create(Vec3(0, 5, 0), 1.f));
    // This plain pointer is valid only while the cutter lives, so it is read only after the
    // assertion below has shown that the cutter is still there.
    auto* c = cutter->GetComponent<MeshSplitting::SplitterSingleCut>();
    EXPECT_TRUE(cutter->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_TRUE(cutter->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(cutter->GetComponent<engine::Rigidbody>()->GetUseGravity());
    // The two runs straddle the lifetime: 0.05 s is before its end, and 0.05 + 0.1 = 0.15 s is
    // past it.
    world.RunFor(0.05f);
    ASSERT_NE(cutter.Get(), nullptr);
    EXPECT_FALSE(c->HasCut());
    world.RunFor(0.1f);
    EXPECT_EQ(cutter.Get(), nullptr);
}

TEST(CutPlane, TheNormalIsSquareToTheLineAndTheView) {
    struct Case {
        // The expected sign follows (a - eye) x (b - a): for the level line (-1,0,5) x (2,0,0) =
        // (0,10,0), which is +y. When that product is zero there is no plane, so some is false and
        // normal is not read.
        Vec3 a, b, eye;
        bool some;
        Vec3 normal;
    } cases[] = {
        {{-1, 0, 5}, {1, 0, 5}, {0, 0, 0}, true, {0, 1, 0}},   // a level line seen ahead: a level plane
        {{0, -1, 5}, {0, 1, 5}, {0, 0, 0}, true, {-1, 0, 0}},  // an upright line: an upright plane
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}, false, {}},          // no length
        {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}, false, {}},          // seen end on
    };
    for (const Case& c : cases) {
        const auto n = MeshSplitting::CutPlane::Normal(c.a, c.b, c.eye);
        // Has to stop the test on a mismatch, since the next check dereferences the optional.
        ASSERT_EQ(n.has_value(), c.some);
        if (c.some) {
            // Measures the distance between the vectors, so a flipped normal fails too: it would
            // be 2 away.
            EXPECT_LT(glm::length(*n - c.normal), 1e-5f);
        }
    }
}

// Fixture for the two line-drawing demos: a world, a screen of known size and a scripted pointer.
// Each test adds the splitter it needs to the object Camera() returns.
class LineDemo : public ::testing::Test {
protected:
    // Fixes the pixel coordinates the tests use: the middle of the screen is (400, 300).
    LineDemo() { engine::Screen::SetSize(800, 600); }
    engine::GameObject* Camera() {
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::LineRenderer>();
        return cam;
    }
    engine::InputFeed& Feed() { return world.GetInputFeed(); }
    // Gives each pointer event a frame of its own, so press, halfway point, end and release are
    // seen one after another. With from equal to to it becomes a click of no length.
    void Line(Vec2 from, Vec2 to) {
        Feed().PointerDown(from);
        world.RunFrames(1);
        Feed().PointerMove((from + to) * 0.5f);
        world.RunFrames(1);
        Feed().PointerMove(to);
        world.RunFrames(1);
        Feed().PointerUp(to);
        world.RunFrames(1);
    }
    engine::World world;
};

TEST_F(LineDemo, TheDesktopLineCutsOnlyInCutModeAndOnlyWithALength) {
    auto* demo = Camera()->AddComponent<MeshSplitting::CameraLineSplitter>();
    world.RunFrames(1);
    Line({200, 300}, {600, 300});
    EXPECT_EQ(FindPlane(), nullptr) << "a line without space held";

    // The key gets a frame before the pointer goes down, so cut mode is already on when the line
    // starts.
    Feed().KeyDown(engine::Key::Space);
    world.RunFrames(1);
    EXPECT_TRUE(demo->InCutMode());
    Line({400, 300}, {400, 300});
    EXPECT_EQ(FindPlane(), nullptr) << "a line of no length";
    // Spelled out instead of calling Line() so the renderer can be checked between press and
    // release.
    Feed().PointerDown({200, 300});
    world.RunFrames(1);
    EXPECT_TRUE(demo->GetComponent<engine::LineRenderer>()->IsEnabled()) << "the line shows while drawn";
    Feed().PointerMove({600, 300});
    world.RunFrames(1);
    Feed().PointerUp({600, 300});
    world.RunFrames(1);
    engine::GameObject* plane = FindPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_FALSE(demo->GetComponent<engine::LineRenderer>()->IsEnabled());
    // A level line ahead of the camera: a level plane, its extent square to the view.
    EXPECT_NEAR(std::abs(plane->GetTransform()->Up().y), 1.f, 1e-4f);
    EXPECT_NEAR(std::abs(plane->GetTransform()->Forward().z), 1.f, 1e-3f);
    EXPECT_NEAR(plane->GetTransform()->GetLossyScale().x, demo->CutPlaneSize, 1e-4f);

    // The key release and the new press arrive in the same frame, and leaving cut mode must win:
    // the press may not start a line.
    Feed().KeyUp(engine::Key::Space);
    Feed().PointerDown({100, 100});
    world.RunFrames(1);
    EXPECT_FALSE(demo->InCutMode());
    EXPECT_FALSE(demo->HasStart()) << "leaving cut mode forgets the line";
}

TEST_F(LineDemo, ATouchOfTwentyPixelsIsAPushAndALongerOneACut) {
    Block(Vec3(0, 1, 0));
    engine::GameObject* cam = Camera();
    auto* demo = cam->AddComponent<MeshSplitting::MobileLineSplitter>();
    // The camera has to reach its orbit position before the block's screen point is worked out
    // from it.
    world.RunFrames(2);
    auto* body = engine::FindObjectOfType<Splitable>()->GetComponent<engine::Rigidbody>();
    // The camera orbits to the target; the block sits on it.
    const Vec3 at = cam->GetComponent<engine::Camera>()->WorldToScreenPoint(Vec3(0, 1, 0));
    const Vec2 mid(at.x, at.y);
    // Exactly on the limit, so a cut needs a line strictly longer than MinSplitDistance.
    Line(mid, mid + Vec2(demo->MinSplitDistance, 0.f));
    EXPECT_EQ(FindPlane(), nullptr) << "a line of exactly the limit is a tap";
    world.RunFrames(2);
    const Vec3 away = glm::normalize(Vec3(0, 1, 0) - cam->GetTransform()->GetPosition());
    // The dot product takes only the speed along the view direction, so sideways drift does not
    // count.
    EXPECT_GT(glm::dot(body->GetVelocity(), away), 0.5f) << "the tap pushes the block away from the eye";

    // The push has already set the block moving, so this 200 pixel line is only checked for making
    // a cutter, not for hitting the block.
    Line(mid - Vec2(100, 0), mid + Vec2(100, 0));
    EXPECT_NE(FindPlane(), nullptr);
}

TEST_F(LineDemo, TheControlsTurnTheCameraAndSwapTheObject) {
    engine::GameObject* a = engine::GameObject::Create("TemplateA");
    a->SetActive(false);
    auto* demo = Camera()->AddComponent<MeshSplitting::MobileLineSplitter>();
    // Two slots give two icons, which with the two bars make the four rectangles counted below.
    demo->SplitableTemplates = {engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(a)};
    demo->Layout(800, 600);
    // w = 40, h = 30: icons of 80 px from (40, 30), the bars at the right and the foot.
    ASSERT_EQ(demo->Rects().size(), 4u);
    // The second icon starts one icon width after the first: 40 + 80 = 120.
    EXPECT_EQ(demo->Rects()[1], engine::Rect(120, 30, 80, 80));
    EXPECT_EQ(demo->Rects()[2], engine::Rect(720, 30, 50, 450));
    EXPECT_EQ(demo->Rects()[3], engine::Rect(30, 520, 650, 50));
    world.RunFrames(1);
    // Dragged down the vertical bar, the camera comes down to level; a swipe that starts on a control
    // cuts nothing.
    Line({745, 600 - 40}, {745, 600 - 479});
    // Control rectangles count y from the top and the pointer from the bottom, hence the 600 - y.
    // The bar covers 30 to 480, so the drag ends at 479, one pixel inside its end.
    EXPECT_NEAR(demo->View.x, 0.f, 0.2f);
    EXPECT_EQ(FindPlane(), nullptr);
    // A click 5 pixels into the 650 pixel bar is under 1% from its left end, hence the tolerance
    // of 3 around kYawLeft.
    Line({35, 600 - 545}, {35, 600 - 545});
    EXPECT_NEAR(demo->View.y, MeshSplitting::MobileLineSplitter::kYawLeft, 3.f);
    // The second icon puts a copy of its template up.
    Line({150, 600 - 60}, {150, 600 - 60});
    engine::GameObject* copy = engine::GameObject::Find("TemplateA(Clone)");
    ASSERT_NE(copy, nullptr);
    // The template is inactive, so the demo has to switch the copy on itself.
    EXPECT_TRUE(copy->IsActiveSelf());
    EXPECT_EQ(copy->GetTransform()->GetPosition(), Vec3(0, 2, 0));
}

class SplitterScene : public ContentScenario {
protected:
    SplitterScene() : ContentScenario("splitter_demo") {}
};

TEST_F(SplitterScene, BothDemoScenesLoadAndASwipeCutsTheTouchDemosObject) {
    {
        // The scope ends this capture before the next one starts, so each scene's errors are
        // counted apart.
        engine::Log::Capture log;
        ASSERT_NE(engine::SceneManager::LoadScene("demo/splitter_desktop"), nullptr);
        Frames(30);
        EXPECT_EQ(log.Count(engine::Log::Level::Error), 0u);
    }
    engine::Log::Capture log;
    ASSERT_NE(engine::SceneManager::LoadScene("demo/splitter_touch"), nullptr);
    world_->RunFor(2.f);  // the first object drops onto the floor
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 0u);
    Splitable* shown = engine::FindObjectOfType<Splitable>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetGameObject()->GetName(), "Cube(Clone)");
    const Vec3 centre = shown->GetTransform()->GetPosition();
    EXPECT_NEAR(centre.y, 0.5f, 0.05f) << "resting on the floor";
    // Projected only after the object has come to rest, or the swipe would aim at a place it has
    // left.
    const Vec3 at = engine::Camera::Main()->WorldToScreenPoint(centre);
    Drag({Vec2(at.x - 150.f, at.y), Vec2(at.x, at.y), Vec2(at.x + 150.f, at.y)});
    // The cutter appears when the finger lifts and needs frames to touch the object; five are
    // about 0.08 s, inside its lifetime.
    Frames(5);
    ASSERT_NE(shown->GetHalf(0), nullptr) << "the swipe did not cut";
    EXPECT_NE(shown->GetHalf(0)->GetComponent<Splitable>(), nullptr) << "the upper half can be cut again";
}

}  // namespace
