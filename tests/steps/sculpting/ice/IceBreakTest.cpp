// The breaking cascade, the end test, the polish progress and the melt count.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "steps/sculpting/ice/IceBrokenControl.h"
#include "steps/sculpting/ice/IceBrokenPieceFlag.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceMeltObj.h"
#include "steps/sculpting/ice/IcePolishStep.h"
#include "steps/sculpting/ice/IceSmoothControl.h"
#include "steps/sculpting/ice/IceSmoothSphereTrigger.h"

using engine::Vec3;

namespace {

// A row of n chunks 0.14 apart under a flag: neighbours within 0.3 are two on each side.
struct Row {
    IceBrokenPieceFlag* flag = nullptr;
    std::vector<IceBrokenControl*> chunks;
    // At the default spacing the chunks 0.14 and 0.28 away are neighbours and the one at 0.42 is
    // not. A spacing above 0.3 gives a row with no neighbours at all.
    explicit Row(int n, float spacing = 0.14f) {
        flag = engine::GameObject::Create("Chunks")->AddComponent<IceBrokenPieceFlag>();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* c = engine::GameObject::Create("Chunk", flag->GetTransform());
            c->GetTransform()->SetPosition(Vec3(static_cast<float>(i) * spacing, 0, 0));
            // Kinematic bodies hold the row in place until a break releases them.
            c->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            chunks.push_back(c->AddComponent<IceBrokenControl>());
        }
        // Neighbours are found from positions, so this has to come after all chunks have been
        // created and placed.
        flag->GeneratorBrokenControllerNeighboorData();
    }
    // This reads each chunk through a raw pointer, so call it before broken chunks are removed,
    // three seconds after their break.
    int Broken() const {
        int b = 0;
        for (auto* c : chunks)
            b += c->IsBroken() ? 1 : 0;
        return b;
    }
};

}  // namespace

TEST(IceBreakTest, NeighboursAreTheChunksWithinTheDistance) {
    engine::World world;
    Row row(5);
    // An end chunk has neighbours on one side only, hence 2 against 4 in the middle.
    EXPECT_EQ(row.chunks[0]->NeighbourCount(), 2);
    EXPECT_EQ(row.chunks[2]->NeighbourCount(), 4);
}

TEST(IceBreakTest, AFarBreakLeavesAWeaklyHeldChunkStanding) {
    engine::World world;
    Row row(12);
    // Every chunk of a row has at most four neighbours, so all are weakly held; only a neighbour's break
    // loosens one.
    IceBrokenControl* far = row.chunks[11];
    // Chunk 0 is 11 x 0.14 = 1.54 away from the broken one, so it must refuse to break and keep
    // its count.
    EXPECT_FALSE(row.chunks[0]->OnIceBroken(far)) << "not its neighbour";
    EXPECT_EQ(row.chunks[0]->NeighbourCount(), 2);
    // Chunk 9 is 0.28 away, so it drops the broken chunk from its four neighbours and reports that
    // it should break too.
    EXPECT_TRUE(row.chunks[9]->OnIceBroken(far));
    EXPECT_EQ(row.chunks[9]->NeighbourCount(), 3);
}

TEST(IceBreakTest, TheCascadeWorklistBreaksWhatTheRecursionBreaksAndMakesTheBodiesFall) {
    engine::World world;
    // Starting at the end and inside the row makes the cascade spread in one direction and then in
    // both.
    for (int first : {0, 5}) {
        SCOPED_TRACE(first);
        // Breaking changes the chunks, so each algorithm gets its own identical row.
        Row a(40), b(40);
        const int viaList = IceBrokenControl::BreakCascade(a.chunks[first], a.chunks);
        const int viaRecursion = IceBrokenControl::BreakCascadeRecursive(b.chunks[first], b.chunks);
        // The returned count includes the first chunk, which is why a complete fall gives 40.
        EXPECT_EQ(viaList, viaRecursion);
        EXPECT_EQ(a.Broken(), b.Broken());
        for (size_t i = 0; i < a.chunks.size(); ++i)
            EXPECT_EQ(a.chunks[i]->IsBroken(), b.chunks[i]->IsBroken()) << i;
        EXPECT_EQ(viaList, 40) << "a row of weak chunks falls from any break";
        auto* rb = a.chunks[first]->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(rb->IsKinematic());
        EXPECT_TRUE(rb->GetUseGravity());
    }
    Row c(3);
    // Trigger breaks the chunk beforehand, so the cascade finds it already broken and must stop
    // with a count of 0.
    c.chunks[1]->Trigger();
    EXPECT_EQ(IceBrokenControl::BreakCascade(c.chunks[1], c.chunks), 0)
        << "a broken chunk breaks nothing again";
}

TEST(IceBreakTest, BrokenChunksGoThreeSecondsLater) {
    engine::World world;
    Row row(3, 1.f);  // far apart: no neighbours, no cascade
    IceBrokenControl::BreakCascade(row.chunks[1], row.chunks);
    // 2.9 s is just short of the delay and the further 0.2 s passes it; only the one broken chunk
    // leaves the parent.
    world.RunFor(2.9f);
    EXPECT_EQ(row.flag->ChildCount(), 3);
    world.RunFor(0.2f);
    EXPECT_EQ(row.flag->ChildCount(), 2);
}

TEST(IceBreakTest, TheSweepStartsAtAFifthLeftAndABlockWithoutChunksIsDone) {
    struct Case {
        int left, start;
        bool sweep;
    };
    // The limit itself counts: 20 of 100 starts the sweep, 21 does not. With 0 of 0 there is no
    // share to compute, and the answer must still be true.
    for (const Case c : {Case{21, 100, false}, Case{20, 100, true}, Case{0, 100, true}, Case{0, 0, true}})
        EXPECT_EQ(Game::IceBrokenSculptStep::ShouldSweep(c.left, c.start), c.sweep)
            << c.left << "/" << c.start;
}

TEST(IcePolishTest, ProgressIsPaintedOverTheFullCountAtMostOne) {
    struct Case {
        int64_t painted;
        int max;
        float progress;
    };
    // 250 of 100 would be 2.5 and is capped at 1. A maximum of 0 must not be divided by: a default
    // count takes its place, and 42000 giving 0.5 puts that default at 84000.
    for (const Case c : {Case{0, 100, 0.f}, Case{50, 100, 0.5f}, Case{250, 100, 1.f}, Case{42000, 0, 0.5f}})
        EXPECT_FLOAT_EQ(Game::IcePolishStep::Progress(c.painted, c.max), c.progress) << c.painted;
}

TEST(IceMeltTest, BitsMeltInsideTheSphereAndAllGoOnceMostAreGone) {
    engine::World world;
    engine::GameObject* parent = engine::GameObject::Create("Bits");
    std::vector<IceMeltObj*> bits;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* b = engine::GameObject::Create("Bit", parent->GetTransform());
        // The first bit starts at twice the normal size to exercise the scale limit on its first
        // melting frame.
        b->GetTransform()->SetLocalScale(Vec3(i == 0 ? 2.f : 1.f));
        bits.push_back(b->AddComponent<IceMeltObj>());
    }
    auto* sphere = engine::GameObject::Create("Sphere")->AddComponent<IceSmoothSphereTrigger>();
    engine::GameObject* tool = engine::GameObject::Create("Tool");
    auto* control = engine::GameObject::Create("Melt")->AddComponent<IceSmoothControl>();
    // The control's references are filled in before the first step, so they are in place when the
    // components first update.
    control->m_smoothObjParent = parent;
    control->m_smoothSphereTrigger = sphere;
    control->m_toolWood = tool;
    world.Step(1.f / 60.f);
    // Until Begin is called the sphere rests at its off scale.
    EXPECT_FLOAT_EQ(sphere->GetTransform()->GetLocalScale().x, IceSmoothSphereTrigger::kOffScale);
    control->Begin();
    EXPECT_TRUE(sphere->IsOn());
    // A bit above scale 1 is brought to 1 on its first melting frame.
    bits[0]->EnableMelt();
    world.Step(0.01f);
    EXPECT_LE(bits[0]->GetTransform()->GetLocalScale().x, 1.f);
    // Leaving the sphere stops a bit; three of five melted is not yet the end (the holder is not counted).
    bits[0]->DisableMelt();
    for (int i = 1; i < 4; ++i)
        bits[i]->EnableMelt();
    world.RunFor(0.5f);
    // Three of five is 0.6; counting the parent as well would give 3 / 6 = 0.5.
    EXPECT_NEAR(control->MeltedRatio(), 0.6f, 1e-5f);
    EXPECT_FALSE(control->IsEnd());
    // The first bit was stopped early, so it must not have gone on shrinking with the others.
    EXPECT_GT(bits[0]->GetTransform()->GetLocalScale().x, 0.1f);
    // A fourth melted bit makes 4 / 5 = 0.8, which is enough to end the step although the first
    // bit has not melted yet.
    bits[4]->EnableMelt();
    world.RunFor(0.5f);
    EXPECT_TRUE(control->IsEnd());
    EXPECT_FALSE(tool->IsActiveSelf());
    EXPECT_TRUE(bits[0]->IsMelting()) << "the end melts every bit for good";
    // After the end, leaving the sphere no longer stops a bit, so this call must have no effect.
    bits[0]->DisableMelt();
    EXPECT_TRUE(bits[0]->IsMelting());
}

TEST(IceBreakTest, AChunkLeftWithTenNeighboursBreaksAndWithElevenStands) {
    // A centre chunk ringed by n others 0.2 away: one of them breaking leaves it n - 1.
    for (const int n : {11, 12}) {
        engine::World world;
        auto* flag = engine::GameObject::Create("Chunks")->AddComponent<IceBrokenPieceFlag>();
        // Places a chunk before returning it, so that its position is final when the neighbour
        // data is generated.
        auto make = [&](Vec3 at) {
            engine::GameObject* c = engine::GameObject::Create("Chunk", flag->GetTransform());
            c->GetTransform()->SetPosition(at);
            c->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            return c->AddComponent<IceBrokenControl>();
        };
        IceBrokenControl* centre = make(Vec3(0));
        std::vector<IceBrokenControl*> ring;
        for (int i = 0; i < n; ++i) {
            // The ring is spaced evenly by angle at radius 0.2, inside the 0.3 reach, so each of
            // the n chunks counts as a neighbour of the centre.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            ring.push_back(make(Vec3(std::cos(a), std::sin(a), 0) * 0.2f));
        }
        flag->GeneratorBrokenControllerNeighboorData();
        // The arithmetic below relies on this starting count, so the test stops here if it is
        // wrong.
        ASSERT_EQ(centre->NeighbourCount(), n);
        // One ring chunk is reported broken: 11 neighbours become 10 and the centre breaks, while
        // 12 become 11 and it stands.
        EXPECT_EQ(centre->OnIceBroken(ring[0]), n - 1 <= 10) << n;
    }
}
