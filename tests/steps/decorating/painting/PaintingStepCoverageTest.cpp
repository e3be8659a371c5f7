// The step's coverage over a piece of several parts: every part the step makes paintable is measured,
// weighted by its vertices, also when its paint slot is not the renderer's first material.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "steps/decorating/PaintProgression.h"
#include "steps/decorating/PaintingStep.h"

namespace {

// Two spheres of different fineness hang under one root; the step is initialised on that root, and
// its coverage is compared with a share worked out from the mesh vertex counts. Texels are written
// straight into each part's texture, so no brush or input takes part. The order matters: the parts
// get their textures from the step's initialisation, so painting can only follow it.
struct TwoPartPiece {
    // Members are initialised in declaration order, so the world and the root must stay above the
    // parts: Part() reads the root's transform while head and ears are being built.
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("Piece");
    engine::GameObject* head = Part("Head", 24, 12, false);
    // The paint slot sits on the second material of the ears.
    engine::GameObject* ears = Part("Ears", 8, 6, true);
    PaintingStep* step = engine::GameObject::Create("Step")->AddComponent<PaintingStep>();

    engine::GameObject* Part(const char* name, int lon, int lat, bool paintSecond) {
        engine::GameObject* go = engine::GameObject::Create(name, root->GetTransform());
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::UVSphere(0.5f, lon, lat));
        auto paint = std::make_shared<engine::Material>("Sculpt/Paint");
        auto* r = go->AddComponent<engine::MeshRenderer>();
        if (paintSecond)
            r->SetSharedMaterials({std::make_shared<engine::Material>("Standard"), paint});
        else
            r->SetSharedMaterial(paint);
        return go;
    }
    static int Vertices(engine::GameObject* go) {
        return go->GetComponent<engine::MeshFilter>()->GetSharedMesh()->GetVertexCount();
    }
    // ASSERT_NE returns from this helper only, which is why it must be void; after a missing
    // texture the calling test still runs on.
    static void PaintAll(engine::GameObject* go) {
        engine::PaintableTexture* p = engine::PaintableTexture::FindOn(go, 0);
        ASSERT_NE(p, nullptr) << go->GetName();
        // Texels are indexed row by row: at width 32, x 3 and y 2 give texel 67.
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                p->WriteTexel(y * p->width + x, engine::Color32(250, 200, 20, 255));
    }
};

TEST(PaintingStepCoverage, EveryPartCountsByItsVerticesWhereverItsPaintSlotIs) {
    TwoPartPiece piece;
    // The size is set before InitWith so that the textures are small, 32 x 32 or 1024 texels for
    // each part.
    piece.step->paintableTextureWidth = piece.step->paintableTextureHeight = 32;
    piece.step->InitWith(nullptr, nullptr, piece.root);
    ASSERT_EQ(piece.step->GetPaintProgressions().size(), 2u) << "one measure per part";
    EXPECT_FLOAT_EQ(piece.step->MeasureCoverage(), 0.f);

    const float head = static_cast<float>(TwoPartPiece::Vertices(piece.head));
    const float ears = static_cast<float>(TwoPartPiece::Vertices(piece.ears));
    TwoPartPiece::PaintAll(piece.ears);
    // The ears' sphere is coarser than the head's, so the expected share lies below one half;
    // counting both parts equally would give 0.5 and fail here.
    EXPECT_NEAR(piece.step->MeasureCoverage(), ears / (head + ears), 1e-4f) << "the ears alone";
    TwoPartPiece::PaintAll(piece.head);
    EXPECT_FLOAT_EQ(piece.step->MeasureCoverage(), 1.f);
}

}  // namespace
