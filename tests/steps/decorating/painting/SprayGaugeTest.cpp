// The spray's gauge on a small fixture: a held, still brush loads, then paints; lifting stops it; an
// eraser sprays subtractively; off the piece the gauge may wait for the piece.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/input/DragOnScreen.h"
#include "steps/decorating/DragPaint.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Sets up a camera, a paintable ball, a gauge and a spray brush, then feeds pointer input and runs
// the world for set times. A press must first stay still for 0.5 s, then load for 1 s, so spraying
// begins about 1.5 s after the press; the tests choose their run times around these marks. Results
// are read from the gauge pictures, the ball's texture and the events the spray raises. Two of
// those events are static, so the rig must unsubscribe before it goes away.
struct SprayRig {
    engine::World world;
    engine::Camera* cam = nullptr;
    engine::GameObject* ball = nullptr;
    engine::PaintableTexture* colour = nullptr;
    engine::GameObject* gauge = nullptr;
    engine::ui::Image* loading = nullptr;
    engine::ui::Image* ring = nullptr;  // the gauge's second picture fills with the first
    engine::ui::CanvasGroup* blender = nullptr;
    engine::HitScreenPainter* hit = nullptr;
    engine::PaintSphere* sphere = nullptr;
    engine::PaintSphere* glitterSphere = nullptr;
    DragPaint* spray = nullptr;
    int starts = 0;
    std::vector<bool> painting;
    engine::EventToken startToken = 0, globalToken = 0;
    // The first follows the brush's own event, the second the static one, so a test can tell
    // whether both were raised.
    bool sprayingNow = false, heardSpraying = false;

    explicit SprayRig(bool waitForPiece = false) {
        engine::GameObject* c = engine::GameObject::Create("Cam");
        c->SetTag("MainCamera");
        // The ball sits at the origin with radius 0.5, so the point nearest to this camera is at z
        // -0.5, the point OnBall() projects.
        c->GetTransform()->SetPosition(Vec3(0, 0, -3));
        cam = c->AddComponent<engine::Camera>();

        ball = engine::GameObject::Create("Ball");
        ball->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::UVSphere(0.5f, 24, 12));
        ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>("Sculpt/Paint"));
        // Same radius as the mesh, so the physics surface matches the drawn one.
        ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        colour = ball->AddComponent<engine::PaintableTexture>();
        colour->propertyName = "_Paint";
        // Alpha starts at 0, so Painted() counts nothing until paint lands.
        colour->color = engine::Color(1, 1, 1, 0);
        colour->width = colour->height = 64;
        // Comes after the name, base colour and size are set, so the texture starts with them.
        colour->Activate();

        gauge = engine::GameObject::Create("Gauge");
        loading =
            engine::GameObject::Create("Fill", gauge->GetTransform())->AddComponent<engine::ui::Image>();
        // The group sits on the fill picture itself; the ring is its sibling, so this alpha does
        // not cover the ring.
        blender = loading->GetGameObject()->AddComponent<engine::ui::CanvasGroup>();
        ring = engine::GameObject::Create("Ring", gauge->GetTransform())->AddComponent<engine::ui::Image>();

        engine::GameObject* brush = engine::GameObject::Create("Spray");
        auto* drag = brush->AddComponent<DragOnScreen>();
        drag->cam = cam;
        // The drag moves the very object that carries the painter and the spray, so paint goes
        // where the finger is.
        drag->brush = brush;
        drag->teleportUnderFinger = true;
        hit = brush->AddComponent<engine::HitScreenPainter>();
        sphere = brush->AddComponent<engine::PaintSphere>();
        sphere->radius = 0.15f;
        sphere->opacity = 0.2f;  // thin coats, so each frame of spraying shows
        glitterSphere = engine::GameObject::Create("Glitter")->AddComponent<engine::PaintSphere>();
        spray = brush->AddComponent<DragPaint>();
        spray->hit = hit;
        spray->paint = sphere;
        spray->paintGlitter = glitterSphere;
        spray->loadingGroup = gauge;
        spray->loading = loading;
        spray->loading2 = ring;
        spray->loadingBlender = blender;
        // With the next line this sets the timeline: at 1.0 s after a press the fill is (1.0 -
        // 0.5) / 1 = 0.5, and at 1.5 s it is full.
        spray->notMovingStartLoading = 0.5f;
        spray->loadingTime = 1.f;
        spray->needsToHitPaintableForLoading = waitForPiece;
        spray->OnPainting.Add([this](bool on) { painting.push_back(on); });
        spray->OnPaintingReal.Add([this](bool on) { sprayingNow = on; });
        // This event and the next one are static and their handlers capture this rig, so the
        // tokens are kept for the destructor.
        startToken = DragPaint::OnStartPaint.Add([this] { ++starts; });
        globalToken =
            DragPaint::OnGlobalPaintingReal.Add([this](bool, bool on, bool) { heardSpraying = on; });
        // Two frames pass before any press, so the tests begin with a rig that has already been
        // stepped.
        world.RunFrames(2, 1.f / 60.f);
    }
    // Without these removals the static events would keep handlers that point to a destroyed rig,
    // and the next rig's spraying would call them.
    ~SprayRig() {
        DragPaint::OnStartPaint.Remove(startToken);
        DragPaint::OnGlobalPaintingReal.Remove(globalToken);
    }

    Vec2 OnBall() const {
        const Vec3 s = cam->WorldToScreenPoint(Vec3(0, 0, -0.5f));
        return Vec2(s.x, s.y);
    }
    // Counts texels whose alpha is above 8 of 255, so a barely visible trace is not taken for
    // paint.
    int Painted() const {
        int n = 0;
        for (engine::Color32 c : colour->GetPaintPixels())
            n += c.a > 8;
        return n;
    }
};

TEST(SprayGauge, AStillHeldBrushLoadsThenPaintsUntilLifted) {
    SprayRig rig;
    rig.world.GetInputFeed().PointerDown(rig.OnBall());
    // 0.4 s is still inside the 0.5 s of standing still, so the gauge is shown but empty.
    rig.world.RunFor(0.4f);
    EXPECT_TRUE(rig.gauge->IsActiveSelf()) << "the gauge shows while held";
    EXPECT_FLOAT_EQ(rig.loading->GetFillAmount(), 0.f) << "nothing loads before the brush stood still";
    EXPECT_FLOAT_EQ(rig.blender->GetAlpha(), 0.f) << "the gauge fades in only once it loads";
    EXPECT_FALSE(rig.spray->IsPainting());
    rig.world.RunFor(0.6f);  // 0.5 s still, then half of the loading time
    // The tolerance of 0.05 equals three frames of loading at 60 frames a second.
    EXPECT_NEAR(rig.loading->GetFillAmount(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(rig.ring->GetFillAmount(), rig.loading->GetFillAmount());
    EXPECT_FLOAT_EQ(rig.blender->GetAlpha(), 1.f);
    EXPECT_FALSE(rig.spray->IsPainting());
    EXPECT_EQ(rig.Painted(), 0);
    // Brings the press to 1.6 s, just past the full mark at 1.5 s.
    rig.world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(rig.loading->GetFillAmount(), 1.f);
    ASSERT_TRUE(rig.spray->IsPainting());
    EXPECT_EQ(rig.starts, 1);
    ASSERT_FALSE(rig.painting.empty());
    EXPECT_TRUE(rig.painting.back());
    const int first = rig.Painted();
    EXPECT_GT(first, 0) << "the paint lands under the still finger";
    // The count of modifications is compared, not Painted(): a still brush goes over the same
    // texels, so the number of painted ones need not grow.
    const uint64_t modified = rig.colour->GetModifiedCount();
    rig.world.RunFor(0.3f);
    EXPECT_GT(rig.colour->GetModifiedCount(), modified) << "a still brush keeps spraying";
    EXPECT_EQ(rig.starts, 1) << "one start per loading";

    rig.world.GetInputFeed().PointerUp(rig.OnBall());
    rig.world.RunFrames(3, 1.f / 60.f);
    EXPECT_FALSE(rig.spray->IsPainting());
    EXPECT_FALSE(rig.gauge->IsActiveSelf());
    EXPECT_FALSE(rig.painting.back());
    // Taken after the lift has been handled, so that any later change would mean paint still
    // flowing without a finger.
    const uint64_t lifted = rig.colour->GetModifiedCount();
    rig.world.RunFor(0.3f);
    EXPECT_EQ(rig.colour->GetModifiedCount(), lifted);

    // A new press loads again from empty.
    rig.world.GetInputFeed().PointerDown(rig.OnBall());
    // Shorter than the 0.5 s wait, so a fill above 0 could only be left over from the previous
    // press.
    rig.world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(rig.loading->GetFillAmount(), 0.f);
    EXPECT_FALSE(rig.spray->IsPainting());
}

// The spray sound and haptics follow these reports: a brush put away mid-spray must say it stopped.
TEST(SprayGauge, PuttingTheBrushAwayMidSprayReportsItStoppedAndHidesTheGauge) {
    SprayRig rig;
    rig.world.GetInputFeed().PointerDown(rig.OnBall());
    rig.world.RunFor(1.7f);
    ASSERT_TRUE(rig.spray->IsPainting());
    EXPECT_TRUE(rig.sprayingNow);
    EXPECT_TRUE(rig.heardSpraying);
    // The finger is still down and no frame runs before the checks, so both reports must come from
    // the deactivation itself.
    rig.spray->GetGameObject()->SetActive(false);
    EXPECT_FALSE(rig.sprayingNow);
    EXPECT_FALSE(rig.heardSpraying);
    rig.world.GetInputFeed().PointerUp(rig.OnBall());
    rig.world.RunFrames(2, 1.f / 60.f);
    // Shown on purpose, so that the check below proves that taking the brush out hides the gauge,
    // rather than finding it hidden already.
    rig.gauge->SetActive(true);
    rig.spray->GetGameObject()->SetActive(true);
    EXPECT_FALSE(rig.gauge->IsActiveSelf()) << "a brush taken out again shows no gauge";
    EXPECT_FALSE(rig.spray->IsPainting());
}

TEST(SprayGauge, OffThePieceTheGaugeWaitsOnlyWhenItMustHitThePiece) {
    struct Case {
        bool waitForPiece;
        bool loads;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SprayRig rig(c.waitForPiece);
        rig.world.GetInputFeed().PointerDown(Vec2(5.f, 5.f));  // a corner, far from the ball
        // Well past the 1.5 s a gauge needs, so an empty one is waiting for the piece and not
        // merely late.
        rig.world.RunFor(2.f);
        EXPECT_EQ(rig.loading->GetFillAmount() >= 1.f, c.loads) << "wait for the piece " << c.waitForPiece;
        EXPECT_EQ(rig.spray->IsPainting(), c.loads);
    }
}

// Only the loading waits for the piece: a full gauge keeps spraying when the brush slides off it.
TEST(SprayGauge, AFullGaugeKeepsSprayingOffThePieceAndItsPictureFadesOut) {
    // Uses the rig whose loading does need the piece; without that setting the slide off the ball
    // would prove nothing.
    SprayRig rig(true);
    rig.world.GetInputFeed().PointerDown(rig.OnBall());
    rig.world.RunFor(1.7f);
    ASSERT_TRUE(rig.spray->IsPainting());
    rig.world.RunFor(0.3f);  // past the full mark, the gauge's picture fades away
    EXPECT_LT(rig.blender->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(rig.ring->GetFillAmount(), 1.f);
    const Vec2 off(5.f, 5.f);
    // Slides in ten equal steps, one frame each, so the brush crosses the ball's edge while moving
    // instead of jumping to the corner.
    for (int i = 1; i <= 10; ++i) {
        rig.world.GetInputFeed().PointerMove(rig.OnBall() +
                                             (off - rig.OnBall()) * (static_cast<float>(i) / 10.f));
        rig.world.RunFrames(1, 1.f / 60.f);
    }
    rig.world.RunFor(0.5f);
    EXPECT_TRUE(rig.spray->IsPainting()) << "sliding off the piece stopped a full spray";
    EXPECT_FLOAT_EQ(rig.loading->GetFillAmount(), 1.f);
    // Still one start: the slide neither stopped the spray nor made it load a second time.
    EXPECT_EQ(rig.starts, 1);
}

// The mask's highlight blinks by state: slowly while idle, held low while loading, brighter while spraying.
// The blink clocks are slowed to a crawl so each state sits at its upper bound.
TEST(SprayGauge, TheMaskHighlightEasesToTheBlinkOfEachState) {
    SprayRig rig;
    DragPaint& s = *rig.spray;
    s.maskRenderers = {rig.ball->GetComponent<engine::MeshRenderer>()};
    s.showMaskWhenPainting = false;
    // Blending from the hide colour to this one by t gives blue 0.2 + 0.8 t and alpha t. The three
    // states therefore read: idle t 0.9, blue 0.92; loading t 0.1, blue 0.28; spraying t 0.3, blue
    // 0.44.
    s.showMaskColor = engine::Color(0, 0, 1, 1);
    s.hideMaskColor = engine::Color(0, 0, 0.2f, 0);
    s.blinkMaskSpeed = s.notPaintingBlinkMaskSpeed = 1e-4f;
    s.blinkMaskMinT = 0.1f;
    s.blinkMaskMaxT = 0.3f;
    s.notPaintingBlinkMaskMinT = 0.6f;
    s.notPaintingBlinkMaskMaxT = 0.9f;
    // Each frame covers half of the remaining way: from blue 0 towards 0.92 the first frame
    // reaches 0.46, and after 0.3 s, about 18 frames, the rest is far below the tolerance.
    s.blinkMaskColorLerp = 0.5f;
    engine::Material* mat = rig.ball->GetComponent<engine::MeshRenderer>()->GetSharedMaterials().front();
    // A known start of zero is needed for the half way value checked after the first frame.
    mat->SetColor("_ShowMask", engine::Color(0, 0, 0, 0));
    auto highlight = [&] { return mat->GetColor("_ShowMask"); };

    rig.world.RunFrames(1, 1.f / 60.f);
    EXPECT_NEAR(highlight().b, 0.46f, 1e-3f) << "one frame goes half way";
    rig.world.RunFor(0.3f);
    EXPECT_NEAR(highlight().b, 0.92f, 0.01f) << "idle";
    EXPECT_NEAR(highlight().a, 0.9f, 0.01f);

    rig.world.GetInputFeed().PointerDown(rig.OnBall());
    rig.world.RunFor(0.3f);
    ASSERT_FALSE(s.IsPainting());
    EXPECT_NEAR(highlight().b, 0.28f, 0.01f) << "held while the gauge loads";

    // The press is now 1.8 s old: spraying began near 1.5 s, which leaves about 0.3 s for the
    // colour to settle again.
    rig.world.RunFor(1.5f);
    ASSERT_TRUE(s.IsPainting());
    EXPECT_NEAR(highlight().b, 0.44f, 0.01f) << "spraying";
}

TEST(SprayGauge, TheEraserSpraysSubtractivelyAndTheGlitterTabWhite) {
    SprayRig rig;
    rig.spray->SetColor(engine::Color(0.2f, 0.4f, 0.9f, 1.f), false, false, false);
    EXPECT_EQ(rig.sphere->blendMode, engine::PaintBlendMode::AlphaBlend);
    EXPECT_FLOAT_EQ(rig.sphere->color.b, 0.9f);
    // The colour passed in has red 0.2, so a 0 here shows that the glitter sphere does not simply
    // copy it.
    EXPECT_FLOAT_EQ(rig.glitterSphere->color.r, 0.f) << "the normal tab sprays black into the glitter mask";
    EXPECT_FALSE(rig.spray->IsSubtractive());
    // Called on the same brush, so the blend mode must change over from the previous call and not
    // just start out right.
    rig.spray->SetColor(engine::Color(1, 1, 1, 1), true, false, true);
    EXPECT_EQ(rig.sphere->blendMode, engine::PaintBlendMode::Subtractive);
    EXPECT_TRUE(rig.spray->IsSubtractive());
    EXPECT_FLOAT_EQ(rig.glitterSphere->color.r, 1.f);
}

}  // namespace
