// The painting step's pieces on small fixtures: the visual mask's flights, the spray's Clear, and the
// glitter pieces' limit.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "steps/decorating/DragPaint.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/ParticleCollisionMeshGenerator.h"
#include "steps/decorating/SplitMaskCreator.h"
#include "steps/sculpting/core/SculptableMesh.h"

using engine::Vec3;

namespace {

// Exercises separate parts of the painting step on simple spheres: the split mask that flies in
// and out, the cut behind it, the spray's Clear and ShowMask, and the cap on glitter pieces.
// PaintableBall makes the common target, a sphere of radius 0.5 with a paint material. MaskRig
// adds the step, the sculpted head and a record of the mask events, while the remaining tests
// build just the objects they need. Time passes only through the world, so the flight checks
// depend on how long it is run.
engine::GameObject* PaintableBall(const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::UVSphere(0.5f, 24, 12));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Sculpt/Paint"));
    return go;
}

struct MaskRig {
    engine::World world;
    // Members initialise in the order they are declared: the world comes first, and each parent
    // must come before its child.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* root = engine::GameObject::Create("Piece", holder->GetTransform());
    engine::GameObject* head = PaintableBall("Head", root->GetTransform());
    engine::GameObject* stepGo = engine::GameObject::Create("Step");
    PaintingStep* step = nullptr;
    SculptableMesh* sculpt = nullptr;
    Game::Level::PartInfo part;
    std::vector<bool> events;
    engine::EventToken token = 0;

    MaskRig() {
        // Left unrotated at the head's origin, the plane faces +z, which is the side the cut test
        // expects to keep.
        engine::GameObject* plane = engine::GameObject::Create("Plane", head->GetTransform());
        sculpt = head->AddComponent<SculptableMesh>();
        sculpt->separationPlane = plane->GetTransform();
        step = stepGo->AddComponent<PaintingStep>();
        part.paintMask = nullptr;
        // The handler captures this rig, while the event is static and outlives it.
        token = PaintingStep::OnVisualMask.Add([this](bool shown) { events.push_back(shown); });
    }
    // Without the removal, a later mask event would call into a destroyed rig.
    ~MaskRig() { PaintingStep::OnVisualMask.Remove(token); }
};

TEST(VisualMask, CutKeepsTheBackHalfAndLandsAfterItsFlight) {
    MaskRig rig;
    // With no offset and no inflation the cut lies exactly on the plane, so the kept vertices can
    // be checked against z = 0 with a small tolerance.
    rig.step->visualMaskCutPlaneOffset = 0.f;
    rig.step->visualMaskInflate = 0.f;
    // A known value set before the mask is created, so the check at the end can tell that it was
    // given back.
    engine::QualitySettings::SetShadowDistance(20.f);
    engine::Renderer* r = rig.step->CreateVisualMask(&rig.part, rig.sculpt);
    ASSERT_NE(r, nullptr);
    engine::GameObject* mask = rig.step->GetVisualMask();
    EXPECT_EQ(mask->GetName(), "SplitMask");
    EXPECT_FLOAT_EQ(engine::QualitySettings::GetShadowDistance(), 4.f) << "overridden while the mask lives";
    // Only vertices on the plane's forward side (+z) remain, seen from the holder's space.
    const auto& v = mask->GetComponent<engine::MeshFilter>()->GetSharedMesh()->GetVertices();
    ASSERT_FALSE(v.empty());
    // Vertices are local to the mask, so each is carried through its transform before z is
    // compared.
    for (const Vec3& p : v)
        EXPECT_GE(mask->GetTransform()->TransformPoint(p).z, -1e-4f);
    EXPECT_NE(mask->GetTransform()->Find("ReversedMask"), nullptr);
    EXPECT_NE(mask->GetTransform()->Find("Shadow only mask"), nullptr);

    rig.step->AnimateVisualMask(true);
    // Together the two runs place the landing between 1 s and 1.2 s.
    rig.world.RunFor(1.f);
    EXPECT_TRUE(rig.events.empty()) << "still flying at 1 s";
    rig.world.RunFor(0.2f);
    EXPECT_EQ(rig.events, std::vector<bool>{true});
    // Switching the step off must both drop the mask and restore the shadow distance.
    rig.stepGo->SetActive(false);
    EXPECT_FLOAT_EQ(engine::QualitySettings::GetShadowDistance(), 20.f) << "given back when the step goes";
    EXPECT_EQ(rig.step->GetVisualMask(), nullptr);
}

TEST(VisualMask, FlyingInAgainDuringTheLeaveEndsShownAndLanded) {
    MaskRig rig;
    rig.step->CreateVisualMask(&rig.part, rig.sculpt);
    rig.step->AnimateVisualMask(true);
    // Long enough for the first flight to land, which records the first true.
    rig.world.RunFor(1.2f);
    rig.step->AnimateVisualMask(false);
    rig.world.RunFor(0.3f);
    // A reset brings it back before the leave ended: the leave's switch-off must not hide it afterwards.
    rig.step->AnimateVisualMask(true);
    // Runs well past a full flight, so a switch-off left over from the broken leave would have had
    // time to act.
    rig.world.RunFor(2.f);
    EXPECT_TRUE(rig.step->GetVisualMask()->IsActiveSelf());
    // The false is recorded although the leave was cut short, and the second landing reports true
    // again.
    EXPECT_EQ(rig.events, (std::vector<bool>{true, false, true}));
}

TEST(SplitMaskCreator, PlaneInWorldSpaceIsCarriedIntoTheMesh) {
    engine::World world;
    engine::GameObject* ball = PaintableBall("Ball");
    ball->GetTransform()->SetPosition(Vec3(5, 0, 0));
    // Scaled by 2, the ball spans world x from 4 to 6. The plane at 5.5 becomes (5.5 - 5) / 2 =
    // 0.25 in mesh space, halfway from the centre to the surface.
    ball->GetTransform()->SetLocalScale(Vec3(2.f));
    auto* filter = ball->GetComponent<engine::MeshFilter>();
    // A world plane through x = 5.5 facing +x keeps the cap beyond it.
    auto upper = SplitMaskCreator::SplitMeshData(filter, Vec3(1, 0, 0), Vec3(5.5f, 0, 0), true);
    auto lower = SplitMaskCreator::SplitMeshData(filter, Vec3(1, 0, 0), Vec3(5.5f, 0, 0), false);
    ASSERT_GT(upper->GetVertexCount(), 0);
    for (const Vec3& p : upper->GetVertices())
        EXPECT_GE(p.x, 0.25f - 1e-4f) << "local 0.25 is world 5.5 at scale 2";
    // The cut is off centre, so the side holding the centre must have more vertices than the cap.
    EXPECT_GT(lower->GetVertexCount(), upper->GetVertexCount());
}

TEST(DragPaint, ClearEmptiesColourAndGlitterOfEveryMaskRenderer) {
    engine::World world;
    engine::GameObject* ball = PaintableBall("Ball");
    auto* colour = ball->AddComponent<engine::PaintableTexture>();
    colour->propertyName = "_Paint";
    // Colour starts transparent and glitter starts opaque black, so paint shows in alpha for the
    // first and in red for the second.
    colour->color = engine::Color(1, 1, 1, 0);
    colour->width = colour->height = 64;
    colour->Activate();
    auto* glitter = ball->AddComponent<engine::PaintableTexture>();
    glitter->propertyName = "_paintGlodMask";
    glitter->group = 20;
    glitter->color = engine::Color(0, 0, 0, 1);
    glitter->width = glitter->height = 64;
    glitter->Activate();
    engine::PaintBrush brush;
    brush.radius = 0.3f;
    brush.color = engine::Color(1, 1, 1, 1);
    // The point lies on the sphere's surface, at its radius of 0.5 along -z.
    colour->PaintSphere(Vec3(0, 0, -0.5f), brush);
    glitter->PaintSphere(Vec3(0, 0, -0.5f), brush);
    // Counts texels more than half lit. Channel 3 reads alpha, and other values read red.
    const auto lit = [](engine::PaintableTexture* p, int channel) {
        int n = 0;
        for (engine::Color32 c : p->GetPaintPixels())
            n += (channel == 3 ? c.a : c.r) > 128;
        return n;
    };
    // Both textures must hold paint first, or the zero counts after Clear would prove nothing.
    ASSERT_GT(lit(colour, 3), 0);
    ASSERT_GT(lit(glitter, 0), 0);

    engine::GameObject* spray = engine::GameObject::Create("Spray");
    auto* paint = spray->AddComponent<DragPaint>();
    // The spray is given only the renderer, so Clear has to reach both paint textures through it.
    paint->maskRenderers = {engine::Ref<engine::Renderer>(ball->GetComponent<engine::Renderer>())};
    paint->Clear();
    EXPECT_EQ(lit(colour, 3), 0);
    EXPECT_EQ(lit(glitter, 0), 0) << "glitter goes with the colour";
    EXPECT_FALSE(spray->IsActiveSelf()) << "the brush is put away";
}

TEST(DragPaint, ShowMaskBlinksTheMaterialThatCarriesThePaint) {
    engine::World world;
    // The paint sits on the second material; the first must not blink.
    engine::GameObject* ball = PaintableBall("Ball");
    auto* r = ball->GetComponent<engine::Renderer>();
    r->SetSharedMaterials(
        {std::make_shared<engine::Material>("Standard"), std::make_shared<engine::Material>("Sculpt/Paint")});
    auto* colour = ball->AddComponent<engine::PaintableTexture>();
    colour->propertyName = "_Paint";
    // The slot must match the position of the paint material in the list above.
    colour->slotIndex = 1;
    colour->width = colour->height = 16;
    colour->Activate();
    engine::GameObject* spray = engine::GameObject::Create("Spray");
    auto* paint = spray->AddComponent<DragPaint>();
    paint->maskRenderers = {engine::Ref<engine::Renderer>(r)};
    paint->showMaskDuration = 0.4f;
    // Both materials are fetched after the list is set and the paint is active, so these are the
    // ones the renderer holds.
    engine::Material* first = r->GetSharedMaterials()[0];
    engine::Material* second = r->GetSharedMaterials()[1];
    const engine::Color untouched = first->GetColor("_ShowMask");

    paint->ShowMask();
    // A quarter of the 0.4 s blink.
    world.RunFor(0.1f);  // the end of the first leg: shown
    const engine::Color shown = second->GetColor("_ShowMask");
    EXPECT_NEAR(shown.r, paint->showMaskColor.r, 0.05f);
    EXPECT_NEAR(shown.a, paint->showMaskColor.a, 0.05f);
    const engine::Color firstNow = first->GetColor("_ShowMask");
    EXPECT_TRUE(firstNow.r == untouched.r && firstNow.a == untouched.a)
        << "a material without the paint blinked";
}

TEST(ParticleCollisionMeshGenerator, OldestPieceGoesPastTheLimit) {
    engine::World world;
    engine::GameObject* tmpl = engine::GameObject::Create("Piece");
    engine::GameObject* root = engine::GameObject::Create("Glitter");
    engine::GameObject* emitter = engine::GameObject::Create("Emitter");
    auto* gen = emitter->AddComponent<ParticleCollisionMeshGenerator>();
    gen->particleMeshTemplate = tmpl;
    gen->generatedMeshParent = root->GetTransform();
    gen->maxSibling = 5;
    gen->normalOffset = 0.01f;
    engine::GameObject* first = gen->AddPiece(Vec3(0, 0, 0), Vec3(0, 1, 0));
    EXPECT_NEAR(first->GetTransform()->GetPosition().y, 0.01f, 1e-6f) << "lifted along the normal";
    // Four more pieces join the first, which reaches the limit of 5 exactly with nothing removed.
    for (int i = 1; i < 5; ++i)
        gen->AddPiece(Vec3(static_cast<float>(i), 0, 0), Vec3(0, 1, 0));
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 5);
    gen->AddPiece(Vec3(9, 0, 0), Vec3(0, 1, 0));
    // Counted with no frame run in between, so the surplus piece has to leave the parent within
    // AddPiece itself.
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 5) << "the count stays at the limit";
    // The first piece may be gone by now, so its pointer is only compared and not followed.
    EXPECT_NE(root->GetTransform()->GetChild(0)->GetGameObject(), first) << "the oldest went first";
}

}  // namespace
