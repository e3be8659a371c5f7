/*
 * Carves small lumps with a knife and checks the shape, the count of finished vertices and the
 * steps that depend on that count. MakeWheel builds lump, target and knife from a short table, so
 * table entry i is vertex i in the results. Carving tests pass a knife radius straight to
 * UpdateTarget; the drag and wheel tests step the World by single frames so that input and
 * progress are picked up. Each test creates its World before its objects. The bake switch and the
 * screen size are set globally rather than on a World.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "steps/sculpting/clay/BakeClayStep.h"
#include "steps/sculpting/clay/ClayStep.h"
#include "steps/sculpting/clay/DoughsUI.h"
#include "steps/sculpting/clay/Test_Kinfe.h"

using namespace engine;

namespace {

// A lump with one vertex per entry: (height, radius now, target radius), all at angle 0 (on +z).
struct Wheel {
    // Plain pointers into the current World, so a Wheel must not be used after that World is gone.
    GameObject* lump = nullptr;
    GameObject* target = nullptr;
    GameObject* knifeRoot = nullptr;
    Test_Kinfe* knife = nullptr;
};

// With x at 0, a vertex's radius is simply its z, which is why the tests read z to see how deep a
// cut went.
struct V {
    float y, r, target;
};

// Lump and target get the same number of vertices in the same order and at the same heights, so
// the knife can compare them index by index. Neither mesh has triangles, since carving needs just
// the positions.
Wheel MakeWheel(const std::vector<V>& vs) {
    Wheel w;
    std::vector<Vec3> lump, target;
    for (const V& v : vs) {
        lump.emplace_back(0.f, v.y, v.r);
        target.emplace_back(0.f, v.y, v.target);
    }
    auto lm = std::make_shared<Mesh>();
    lm->SetVertices(lump);
    auto tm = std::make_shared<Mesh>();
    tm->SetVertices(target);
    w.lump = GameObject::Create("Rock_turning");
    w.lump->AddComponent<MeshFilter>()->SetSharedMesh(lm);
    w.target = GameObject::Create("Target");
    w.target->AddComponent<MeshFilter>()->SetSharedMesh(tm);
    w.knifeRoot = GameObject::Create("KnifeRoot");
    // The tip height is 0 here, the value that the heights in the tables are measured against. It
    // is also the start position that the drag test expects after a press.
    w.knifeRoot->GetTransform()->SetLocalPosition(Vec3(-2.f, 0.f, 0.f));
    GameObject* holder = GameObject::Create("Knife");
    // The holder stays inactive until every reference is filled in, so the knife does not start up
    // with null objects. Activating it earlier would break that order.
    holder->SetActive(false);
    w.knife = holder->AddComponent<Test_Kinfe>();
    w.knife->KnifeRoot = w.knifeRoot->GetTransform();
    // Root and tip are one transform, so moving the root moves the cutting height by the same
    // amount.
    w.knife->point = w.knifeRoot->GetTransform();
    w.knife->Rock_turning = w.lump;
    w.knife->TargetRock = w.target;
    holder->SetActive(true);
    return w;
}

}  // namespace

TEST(KnifeTest, CarvesBackToTheKnifeButNeverInsideTheTargetAndCountsOnce) {
    World world;
    // Heights against the tip at 0: inside the band, at its edge, and outside it.
    Wheel w = MakeWheel({{0.f, 1.f, 0.6f}, {0.2f, 1.f, 0.9f}, {0.25f, 1.f, 0.6f}, {0.f, 0.7f, 0.5f}});
    // The double negative passes when UpdateTarget returns true, meaning that at least one vertex
    // moved. The argument is the knife's radius: 0.8 cuts a surface at 1.0 but leaves one at 0.7
    // alone.
    EXPECT_FALSE(w.knife->UpdateTarget(0.8f) == false);
    auto v = w.knife->GetVertices();
    EXPECT_NEAR(v[0].z, 0.8f, 1e-6f) << "cut back to the knife";
    // The target radius 0.9 lies outside the knife's 0.8, so the vertex stops at 0.9 and counts as
    // finished. Vertex 0 stops at 0.8, short of its target 0.6, and is not counted yet.
    EXPECT_NEAR(v[1].z, 0.9f, 1e-6f) << "the knife is inside its target: snapped to it";
    EXPECT_TRUE(w.knife->IsCounted(1));
    // Height 0.2 is still cut and 0.25 is not, so the edge of the band lies between them.
    EXPECT_EQ(v[2].z, 1.f) << "outside the height band nothing changes";
    EXPECT_NEAR(v[3].z, 0.7f, 1e-6f) << "already nearer than the knife";
    EXPECT_EQ(w.knife->GetEndPointCount(), 1);
    // The lump on screen shows the cut.
    const auto& shown = w.lump->GetComponent<MeshFilter>()->GetSharedMesh()->GetVertices();
    // The comparison is exact because the mesh on screen must receive the knife's own values, not
    // a recomputed set.
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(shown[i], v[i]) << i;
    // A single changed vertex is a change.
    Wheel one = MakeWheel({{0.f, 1.f, 0.5f}});
    EXPECT_TRUE(one.knife->UpdateTarget(0.8f));
    // The first call already brought the radius to 0.8, and a repeat at the same depth must report
    // no change.
    EXPECT_FALSE(one.knife->UpdateTarget(0.8f)) << "nothing left to cut at that depth";

    // Deeper than every target: all in the band count, each once, and land on their target.
    w.knife->UpdateTarget(0.3f);
    // Repeating the cut shows that finished vertices are not counted again: vertex 1 was counted
    // at 0.8, vertices 0 and 3 join at 0.3, and the total stays 3.
    w.knife->UpdateTarget(0.3f);
    v = w.knife->GetVertices();
    EXPECT_EQ(w.knife->GetEndPointCount(), 3);
    EXPECT_NEAR(v[0].z, 0.6f, 1e-6f);
    EXPECT_NEAR(v[3].z, 0.5f, 1e-6f);
    // Back out: nothing is uncounted or moved.
    EXPECT_FALSE(w.knife->UpdateTarget(2.f));
    EXPECT_EQ(w.knife->GetEndPointCount(), 3);
    // The share is taken over the whole lump, so vertex 2, which the band never reached, still
    // counts in the 4.
    EXPECT_FLOAT_EQ(w.knife->GetEndPointValue(), 3.f / 4.f);
    // The reference form reaches the same shape.
    Wheel n = MakeWheel({{0.f, 1.f, 0.6f}, {0.2f, 1.f, 0.9f}, {0.25f, 1.f, 0.6f}, {0.f, 0.7f, 0.5f}});
    // The plain form serves as a check on the faster one. It runs through the same depths, and the
    // results must match exactly, not just closely.
    n.knife->UpdateTargetNaive(0.8f);
    n.knife->UpdateTargetNaive(0.3f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(n.knife->GetVertices()[i], v[i]) << i;
}

TEST(KnifeTest, TheDragMovesTheKnifeWithinItsRangeAndTheSameOnEveryScreen) {
    struct Case {
        int height;
    } screens[] = {{960}, {2436}};
    float travelled[2] = {0.f, 0.f};
    for (int s = 0; s < 2; ++s) {
        World world;
        // The width follows a 9:16 shape, giving 540 by 960 and 1370 by 2436, so the two screens
        // differ almost only in scale.
        Screen::SetSize(screens[s].height * 9 / 16, screens[s].height);
        Wheel w = MakeWheel({{0.f, 1.f, 0.5f}});
        Transform* root = w.knifeRoot->GetTransform();
        const Vec2 start(100.f, 100.f);
        // The press lands away from the origin, so a knife that took the pointer's position for a
        // movement would jump in this frame.
        world.GetInputFeed().PointerDown(start);
        world.Step(1.f / 60.f);
        EXPECT_EQ(root->GetLocalPosition(), Vec3(-2.f, 0.f, 0.f)) << "a fresh press never moves the knife";
        // A tenth of the screen height upwards.
        world.GetInputFeed().PointerMove(start + Vec2(0.f, 0.1f * static_cast<float>(screens[s].height)));
        world.Step(1.f / 60.f);
        // Read before the large moves below push the knife against its limits; 0.4872 is well
        // inside them.
        travelled[s] = root->GetLocalPosition().y;
        // Far right and far down: clamped.
        world.GetInputFeed().PointerMove(start + Vec2(5000.f, -9000.f));
        world.Step(1.f / 60.f);
        // Sideways movement is mirrored: dragging right lowers x to its limit -2.5, dragging left
        // raises it to -0.4. Height follows the finger, from -1 to 2.
        EXPECT_FLOAT_EQ(root->GetLocalPosition().x, -2.5f);
        EXPECT_FLOAT_EQ(root->GetLocalPosition().y, -1.f);
        world.GetInputFeed().PointerMove(start + Vec2(-9000.f, 9000.f));
        world.Step(1.f / 60.f);
        EXPECT_FLOAT_EQ(root->GetLocalPosition().x, -0.4f);
        EXPECT_FLOAT_EQ(root->GetLocalPosition().y, 2.f);
    }
    EXPECT_NEAR(travelled[0], travelled[1], 1e-4f);
    // The travel is measured in pixels of a 2436-high screen, 500 to a unit: 243.6 / 500 = 0.4872.
    // The 960 screen must give the same, although its finger moved just 96 pixels.
    EXPECT_NEAR(travelled[1], 0.1f * 2436.f / 500.f, 1e-4f);
}

// Of 200 vertices, 195 are 97.5 percent and do not end the step, while 197 are 98.5 percent and
// do. The threshold lies between, so a few stray vertices cannot hold the player up.
TEST(ClayStepTest, TheWheelStopsOnlyOnceAlmostEveryVertexIsCounted) {
    struct Case {
        int counted;
        bool ends;
    } cases[] = {{195, false}, {197, true}, {200, true}};
    for (const Case& c : cases) {
        World world;
        std::vector<V> vs;
        for (int i = 0; i < 200; ++i)
            vs.push_back({i < c.counted ? 0.f : 5.f, 1.f, 0.6f});
        Wheel w = MakeWheel(vs);
        auto* step = GameObject::Create("Wheel")->AddComponent<ClayStep>();
        step->kinfe = w.knife;
        // Radius 0.5 is inside the target 0.6, so one call finishes every vertex at height 0.
        // Those at height 5 are outside the band and stay uncounted.
        w.knife->UpdateTarget(0.5f);
        world.Step(1.f / 60.f);
        EXPECT_EQ(step->IsEnding(), c.ends) << c.counted;
        // Ending and being ready to move on are separate states: one frame after the threshold is
        // met the step is ending but does not yet let the player continue.
        EXPECT_FALSE(step->CanGoToNextStepNow());
    }
    World world;
    Wheel w = MakeWheel({{0.f, 1.f, 0.6f}});
    auto* step = GameObject::Create("Wheel")->AddComponent<ClayStep>();
    step->kinfe = w.knife;
    world.Step(1.f / 60.f);
    // Nothing has been carved, yet progress reads 0.01 and not 0.
    EXPECT_NEAR(step->GetProgression(), 0.01f, 1e-6f);
    // The End button ends the step at any progress.
    step->EndBtnClick();
    // The button takes effect at once, before another frame runs; the ending state is checked
    // after the next step.
    EXPECT_TRUE(step->CanGoToNextStepNow());
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    world.Step(1.f / 60.f);
    EXPECT_TRUE(step->IsEnding());
}

TEST(BakeClayStepTest, TheSwitchPicksTheVariantAndOthersFallBackToTheScenes) {
    World world;
    auto* bake = GameObject::Create("Bake")->AddComponent<BakeClayStep>();
    bake->defaultVariant = 2;
    struct Case {
        int switchValue, variant;
    } cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {-1, 2}};
    // Just 1 to 3 name a variant. The values 0, 4 and -1 all fall back to the scene's 2, so an
    // unknown switch value cannot select a variant that does not exist.
    for (const Case& c : cases) {
        ABTest3_0_0::bake_clay = c.switchValue;
        EXPECT_EQ(bake->Variant(), c.variant) << c.switchValue;
    }
    // The switch is shared by the whole program and outlives this World, so it must not keep the
    // last case's -1 for tests that run later.
    ABTest3_0_0::bake_clay = 0;
    EXPECT_EQ(bake->GetScore(), 0);
}

TEST(DoughsUITest, OffersTheLevelsDoughFirstThenDistinctNonGlowingOnes) {
    World world;
    auto* picker = GameObject::Create("Doughs")->AddComponent<Game::DoughsUI>();
    picker->minLevelForNonFreeDough = 0;
    picker->doughs = {{"Dough_Glow", {}, {0.7f, 1.f, 0.6f, 1.f}, 100, false},
                      {"dough_red", {}, {0.9f, 0.1f, 0.1f, 1.f}, 100, false},
                      {"dough_red2", {}, {0.95f, 0.1f, 0.1f, 0.f}, 100, false},
                      {"dough_blue", {}, {0.1f, 0.2f, 0.9f, 1.f}, 100, false},
                      {"dough_glow2", {}, {0.1f, 0.9f, 0.2f, 1.f}, 100, false}};
    // The level's own dough comes first even when it glows and is written with capitals.
    picker->first = " dough_glow ";
    // The draw goes by weight and may differ from run to run, so the rules are checked over many
    // fills.
    for (int run = 0; run < 20; ++run) {
        picker->Fill(4);
        const auto& offer = picker->GetOffer();
        ASSERT_FALSE(offer.empty());
        // The wanted name has spaces around it and different capitals, so it matches only after
        // trimming and ignoring case. The offer keeps the spelling of the list.
        EXPECT_EQ(offer.front()->materialName, "Dough_Glow");
        bool red = false, red2 = false;
        for (size_t i = 1; i < offer.size(); ++i) {
            EXPECT_EQ(offer[i]->materialName.find("glow"), std::string::npos);
            red |= offer[i]->materialName == "dough_red";
            red2 |= offer[i]->materialName == "dough_red2";
        }
        EXPECT_FALSE(red && red2) << "colours 0.05 apart are never offered together; alpha does not count";
        // Four were asked for but three is the most possible: the glowing first, the blue, and one
        // of the two reds. The fill settles for fewer rather than break a rule.
        EXPECT_LE(offer.size(), 3u);
    }
    // Nothing left to draw: the offer keeps the first and the fill says so.
    for (auto& d : picker->doughs)
        d.weight = 0;
    // Capture has to exist before Fill, or the message would be missed.
    engine::Log::Capture log;
    picker->Fill(3);
    EXPECT_EQ(picker->GetOffer().size(), 1u);
    EXPECT_TRUE(log.Contains("Couldn't fill 3 doughts"));
    // The distance is taken over red, green and blue: the root of 0.09 + 0.16 is 0.5. Alpha
    // differs by 1 and adds nothing.
    EXPECT_FLOAT_EQ(Game::DoughsUI::ColorDifference({0, 0, 0, 0}, {0.3f, 0.4f, 0.f, 1.f}), 0.5f);
    // With no doughs to compare, the answer is -1, which no real distance can equal.
    EXPECT_FLOAT_EQ(Game::DoughsUI::GetClosestDoughInColor({}, {1, 1, 1, 1}), -1.f);
}
