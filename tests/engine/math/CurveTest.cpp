/*
 * Checks animation curves, colour gradients, colour conversions and seeded random numbers against
 * values worked out by hand. The curve tests build keys and read them back through Evaluate, which
 * blends a segment by its tangents and follows the wrap modes outside the keys. The gradient tests
 * do the same with colour and alpha keys held in separate lists. The random tests use local
 * generators for ranges and fixed outputs, and the shared Random state for replay, where the state
 * has to be saved before the draws that are to be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

using namespace engine;

TEST(AnimationCurve, HermiteAtKeysAndBetween) {
    // Keyframe takes time, value, in tangent and out tangent. Tangents are slopes per unit of
    // time, so a segment scales them by its length before blending.
    AnimationCurve c({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, -1), Keyframe(3, 0, 0, 0)});
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0.f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1.f);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 0.f);
    // Segment 0..1 with m0 = 0, m1 = 2: at t = 0.5 -> 0.5 + (0.125 - 0.25) * 2 = 0.25.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.25f, 1e-6f);
    // Segment 1..3 (dt 2), out tangent -1 -> m0 = -2: at the middle 0.5 + 0.125 * -2 = 0.25.
    EXPECT_NEAR(c.Evaluate(2.f), 0.25f, 1e-6f);
    // Clamped ends.
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 0.f);
    EXPECT_FLOAT_EQ(c.Evaluate(10), 0.f);
    EXPECT_FLOAT_EQ(c.LastKeyTime(), 3.f);
    EXPECT_EQ(c.Length(), 3);
}

TEST(AnimationCurve, FactoriesAndEditing) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(lin.Evaluate(0.5f), 1.f, 1e-6f);
    EXPECT_NEAR(lin.Evaluate(1.5f), 3.f, 1e-6f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat tangents the blend is 3t^2 - 2t^3, here 0.1875 - 0.03125.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7.f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.f), 0.f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 5)}).Evaluate(0.f), 5.f);

    // An infinite out tangent turns the segment into a step that holds the left value until the
    // next key, where plain blending would give an infinity or NaN.
    AnimationCurve step({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 2)});
    EXPECT_EQ(step.Evaluate(0.9f), 1.f);

    AnimationCurve e;
    // AddKey returns the index at which the key lands in time order. Time 0 goes in front of time
    // 1, so the second call returns 0 as well.
    EXPECT_EQ(e.AddKey(1, 10), 0);
    EXPECT_EQ(e.AddKey(0, 0), 0);
    EXPECT_EQ(e.AddKey(0, 3), -1);  // same time
    // Moving the key from time 0 to 2 carries it past the key at 1, so its index becomes 1 and the
    // other key becomes the first. An index held across a move can therefore point at a different
    // key.
    EXPECT_EQ(e.MoveKey(0, Keyframe(2, 0)), 1);
    EXPECT_EQ(e[0].time, 1.f);
    e.RemoveKey(5);  // ignored
    e.RemoveKey(0);
    EXPECT_EQ(e.Length(), 1);
    EXPECT_EQ(e[2], Keyframe());  // past the end
    EXPECT_EQ(e[-1], Keyframe());

    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-5f);
    loop.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, LinearFromAnyStart) {
    AnimationCurve lin = AnimationCurve::Linear(1, 2, 3, 6);
    EXPECT_NEAR(lin.Evaluate(2.f), 4.f, 1e-5f);
    EXPECT_NEAR(lin.Evaluate(1.5f), 3.f, 1e-5f);
    AnimationCurve point = AnimationCurve::Linear(1, 2, 1, 6);  // no span: one key
    EXPECT_EQ(point.Length(), 1);
    // The key that is kept is the start one, so the value is 2 and not 6.
    EXPECT_EQ(point.Evaluate(7.f), 2.f);
}

// Wrapping repeats the curve's own span, which need not start at 0.
TEST(AnimationCurve, WrapModesRepeatTheKeysSpan) {
    AnimationCurve c = AnimationCurve::Linear(2, 0, 4, 2);  // value = time - 2 on 2..4
    c.preWrapMode = WrapMode::Loop;
    c.postWrapMode = WrapMode::Loop;
    // Time 5 is 3 past the start, and 3 wrapped by the span of 2 is 1, so the curve is read at
    // time 3. Time 1.5 is 0.5 before the start, which wraps up to 1.5 and reads time 3.5.
    EXPECT_NEAR(c.Evaluate(5.f), 1.f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.5f), 1.5f, 1e-5f);
    c.postWrapMode = WrapMode::PingPong;
    // 2.5 past the start is mirrored at the end: 4 - 2.5 = 1.5.
    EXPECT_NEAR(c.Evaluate(4.5f), 1.5f, 1e-5f);
    c.postWrapMode = WrapMode::Clamp;
    EXPECT_NEAR(c.Evaluate(9.f), 2.f, 1e-5f);
    // A span that does not divide its start: value = time - 1 on 1..4.
    AnimationCurve odd = AnimationCurve::Linear(1, 0, 4, 3);
    odd.preWrapMode = odd.postWrapMode = WrapMode::Loop;
    // The start must be subtracted before wrapping: 5 - 1 = 4 wraps to 1 over a span of 3, while
    // wrapping 5 itself would give 2. The 2..4 curve cannot show the difference, because its start
    // is a multiple of its span.
    EXPECT_NEAR(odd.Evaluate(5.f), 1.f, 1e-5f);
    EXPECT_NEAR(odd.Evaluate(0.5f), 2.5f, 1e-5f);
    odd.preWrapMode = odd.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(odd.Evaluate(5.f), 2.f, 1e-5f);
    EXPECT_NEAR(odd.Evaluate(0.5f), 0.5f, 1e-5f);
    // Keys with no span between them: wrapping has nothing to repeat and holds the end.
    AnimationCurve flat({Keyframe(1, 3), Keyframe(1, 5)});
    flat.postWrapMode = WrapMode::Loop;
    flat.preWrapMode = WrapMode::PingPong;
    // A remainder by a zero span would be NaN. The check asks for a finite result and leaves open
    // which key's value is held.
    EXPECT_TRUE(std::isfinite(flat.Evaluate(4.f)));
    EXPECT_TRUE(std::isfinite(flat.Evaluate(-4.f)));
}

TEST(AnimationCurve, MoveKeyOutOfRangeChangesNothing) {
    AnimationCurve c({Keyframe(0, 0), Keyframe(1, 1)});
    EXPECT_EQ(c.MoveKey(2, Keyframe(5, 5)), -1);
    EXPECT_EQ(c.MoveKey(-1, Keyframe(5, 5)), -1);
    EXPECT_EQ(c.Length(), 2);
    EXPECT_EQ(c[1].time, 1.f);
}

// A smoothed key takes the mean of the slopes on its two sides, scaled down by the weight; end keys go flat.
TEST(AnimationCurve, SmoothTangentsAverageTheNeighbouringSlopes) {
    struct Case {
        int index;
        float weight, expected;
    };
    // Key 1 has slope (2 - 0) / 1 = 2 on its left and (3 - 2) / (3 - 1) = 0.5 on its right, so the
    // mean is 1.25. Weight 0.5 halves it and weight 1 flattens it.
    for (Case c : {Case{1, 0.f, 1.25f}, Case{1, 0.5f, 0.625f}, Case{1, 1.f, 0.f}, Case{0, 0.f, 0.f},
                   Case{2, 0.f, 0.f}}) {
        // Tangents start at 9 so that an expected 0 proves they were written. SmoothTangents edits
        // the curve in place, hence a new one per case.
        AnimationCurve curve({Keyframe(0, 0, 9, 9), Keyframe(1, 2, 9, 9), Keyframe(3, 3, 9, 9)});
        curve.SmoothTangents(c.index, c.weight);
        EXPECT_NEAR(curve[c.index].inTangent, c.expected, 1e-6f) << c.index << " " << c.weight;
        EXPECT_NEAR(curve[c.index].outTangent, c.expected, 1e-6f) << c.index << " " << c.weight;
    }
    AnimationCurve curve({Keyframe(0, 0, 9, 9), Keyframe(1, 2, 9, 9)});
    // A neighbour at the same time adds no slope rather than an infinite one.
    AnimationCurve doubled({Keyframe(0, 0), Keyframe(1, 5), Keyframe(1, 2), Keyframe(3, 3)});
    // The left slope is 5 and the right neighbour counts as 0, but the sum is still halved: 2.5.
    // For key 2 the right slope of 0.5 gives 0.25 in the same way.
    doubled.SmoothTangents(1, 0.f);
    EXPECT_NEAR(doubled[1].outTangent, 2.5f, 1e-6f);
    doubled.SmoothTangents(2, 0.f);
    EXPECT_NEAR(doubled[2].inTangent, 0.25f, 1e-6f);
    curve.SmoothTangents(2, 0.f);  // past the end: ignored
    curve.SmoothTangents(-1, 0.f);
    EXPECT_EQ(curve[1].inTangent, 9.f);
    EXPECT_EQ(curve[0].outTangent, 9.f);
}

TEST(Gradient, BlendAndFixed) {
    // Alpha fades from 1 at time 0 to 0 at time 0.5 and then stays 0, whatever the colour keys do.
    Gradient g({{Colors::Red, 0.f}, {Colors::Blue, 1.f}}, {{1.f, 0.f}, {0.f, 0.5f}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.f, 1e-6f);
    EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(-1.f), Colors::Red);
    EXPECT_EQ(g.Evaluate(2.f).b, 1.f);
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.4f).b, 1.f);  // the next key's colour
    EXPECT_EQ(g.Evaluate(0.f), Colors::Red);
    EXPECT_EQ(Gradient().Evaluate(0.3f), Colors::White);
    // Keys given out of order are sorted.
    Gradient u({{Colors::Blue, 1.f}, {Colors::Red, 0.f}}, {});
    // An empty alpha list leaves the colour opaque, so the whole colour can be compared.
    EXPECT_EQ(u.Evaluate(0.f), Colors::Red);
}

TEST(Color, ConversionsRoundTrip) {
    float h, s, v;
    Colors::RGBToHSV(Color(1, 0.5f, 0), h, s, v);
    // Hue is a fraction of a full turn, not degrees.
    EXPECT_NEAR(h, 30.f / 360.f, 1e-5f);
    EXPECT_NEAR(s, 1.f, 1e-6f);
    EXPECT_NEAR(v, 1.f, 1e-6f);
    Color back = Colors::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.g, 0.5f, 1e-5f);
    // Channels are clamped and then rounded: alpha 2 becomes 255, and 0.5 * 255 = 127.5 becomes
    // 128.
    EXPECT_EQ(Colors::ToColor32(Color(1, 0, 0.5f, 2.f)), Color32(255, 0, 128, 255));
    EXPECT_EQ(Colors::FromColor32(Color32(255, 0, 0, 0)), Color(1, 0, 0, 0));
    Color lin = Colors::ToLinear(Color(0.5f, 0.5f, 0.5f, 0.3f));
    EXPECT_NEAR(lin.r, 0.214f, 1e-3f);
    // Alpha is not gamma encoded, so it must pass through exactly.
    EXPECT_EQ(lin.a, 0.3f);
    EXPECT_NEAR(Colors::ToGamma(lin).g, 0.5f, 1e-5f);
    Color parsed;
    EXPECT_TRUE(Colors::TryParseHtml("#FF8000", parsed));
    EXPECT_EQ(Colors::ToColor32(parsed), Color32(255, 128, 0, 255));
    EXPECT_FALSE(Colors::TryParseHtml("#GG0000", parsed));
    EXPECT_FALSE(Colors::TryParseHtml("#FFF", parsed));
    EXPECT_EQ(Colors::Lerp(Colors::Black, Colors::White, 2.f), Colors::White);
}

TEST(Random, RangesAndEnds) {
    RandomGenerator g(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = g.Range(-3, 3);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 3);
        seen.insert(r);
        float f = g.Range(2.f, 5.f);
        EXPECT_GE(f, 2.f);
        EXPECT_LE(f, 5.f);
        float v = g.Value();
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
        EXPECT_LE(Vector3::Magnitude(g.InsideUnitSphere()), 1.0001f);
        EXPECT_NEAR(Vector3::Magnitude(g.OnUnitSphere()), 1.f, 1e-4f);
        EXPECT_LE(Vector2::Magnitude(g.InsideUnitCircle()), 1.0001f);
    }
    // The upper end of an integer range is excluded, so the six values are -3 to 2. The float
    // range may return both its ends.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(g.Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(g.Range(5, 2), 5);
    EXPECT_EQ(g.Range(3.f, 3.f), 3.f);
    // The width of this range, 2^32 - 1, does not fit a signed 32-bit int.
    EXPECT_EQ(g.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(Random, SeedAndStateReproduce) {
    Random::InitState(1234);
    RandomGenerator::State saved = Random::GetState();
    int a[5];
    for (int& x : a)
        x = Random::Range(0, 1000000);
    Random::SetState(saved);
    for (int x : a)
        EXPECT_EQ(Random::Range(0, 1000000), x);
    Random::InitState(1234);
    EXPECT_EQ(Random::Range(0, 1000000), a[0]);
    // Golden values: changing the generator would reshuffle saved orders.
    RandomGenerator g(1);
    // Starting from the seed, a state word is the previous one times 1812433253 plus 1, modulo
    // 2^32: 1, then 1812433254, then 1900727103.
    EXPECT_EQ(g.GetState(), (RandomGenerator::State{1u, 1812433254u, 1900727103u, 3690981084u}));
    EXPECT_EQ(g.NextUInt(), 3690984874u);
    RandomGenerator z;
    z.SetState({});
    // A generator built on shifts and xors would stay at zero from an all-zero state. Joining two
    // draws with "or" allows one of them to be 0 by chance.
    EXPECT_NE(z.NextUInt() | z.NextUInt(), 0u);
}

// The particles' colour over life: between inner keys, at a key, and with two keys at one time.
TEST(Gradient, InnerKeysBlendTheirOwnNeighbours) {
    const Gradient g({{Colors::Red, 0.f}, {Colors::Green, 0.5f}, {Colors::Blue, 1.f}},
                     {{0.f, 0.f}, {1.f, 0.2f}, {0.5f, 0.6f}, {0.f, 1.f}});
    const Color q = g.Evaluate(0.75f);
    EXPECT_NEAR(q.r, 0.f, 1e-6f);
    EXPECT_NEAR(q.g, 0.5f, 1e-6f);
    EXPECT_NEAR(q.b, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(0.5f).g, 1.f);
    // 0.4 is halfway between the alpha keys at 0.2 and 0.6, so alpha is the mean of 1 and 0.5.
    EXPECT_NEAR(g.Evaluate(0.4f).a, 0.75f, 1e-6f);
    EXPECT_NEAR(g.Evaluate(0.8f).a, 0.25f, 1e-6f);
    // A key repeated at one time: just past it the later key holds.
    const Gradient step({{Colors::Red, 0.f}, {Colors::Red, 0.5f}, {Colors::Blue, 0.5f}, {Colors::Blue, 1.f}},
                        {});
    EXPECT_EQ(step.Evaluate(0.25f), Colors::Red);
    EXPECT_EQ(step.Evaluate(0.75f), Colors::Blue);
    const Gradient fade({}, {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 0.5f}, {0.f, 1.f}});
    EXPECT_EQ(fade.Evaluate(0.25f).a, 1.f);
    EXPECT_EQ(fade.Evaluate(0.75f).a, 0.f);
    // Fixed mode exactly on an inner key shows that key, not the next.
    Gradient fixed = g;
    fixed.mode = GradientMode::Fixed;
    EXPECT_EQ(fixed.Evaluate(0.5f).g, 1.f);
    EXPECT_EQ(fixed.Evaluate(0.5f).b, 0.f);
    EXPECT_EQ(fixed.Evaluate(0.51f).b, 1.f);
}
