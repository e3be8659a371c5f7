// Vertex range lists: what an edit, an upload and a collider refit hand each other.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/VertexRange.h"

using namespace engine;

using Ranges = std::vector<VertexRange>;

TEST(VertexRange, MergeSortsJoinsTouchingAndDropsEmpty) {
    struct Case {
        const char* what;
        Ranges in, out;
    };
    // A range is a first vertex and a count. {5, 4} covers 5 to 8 and {2, 5} covers 2 to 6, so
    // together they are {2, 7}. In the chain, vertex 5 is in no range, which keeps {0, 5} and {6,
    // 2} apart.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one", {{4, 2}}, {{4, 2}}},
        {"only empty ones", {{3, 0}, {5, -2}}, {}},
        {"empty beside one", {{3, 0}, {7, 2}}, {{7, 2}}},
        {"apart, out of order", {{10, 2}, {0, 3}}, {{0, 3}, {10, 2}}},
        {"touching", {{0, 3}, {3, 2}}, {{0, 5}}},
        {"overlapping", {{5, 4}, {2, 5}}, {{2, 7}}},
        {"one inside another", {{0, 10}, {2, 3}}, {{0, 10}}},
        {"a chain", {{6, 2}, {0, 2}, {2, 2}, {4, 1}, {20, 1}}, {{0, 5}, {6, 2}, {20, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MergeRanges edits the list in place, so it works on a copy of the case.
        Ranges r = c.in;
        MergeRanges(r);
        EXPECT_EQ(r, c.out);
    }
}

TEST(VertexRange, CoveringJoinsTheSmallestGapsWithinTheBudget) {
    struct Case {
        const char* what;
        std::vector<int> indices;
        float budget;
        Ranges out;
    };
    // The budget is a factor on the number of indices: four at 1.25 allow five covered vertices,
    // enough to fill a gap of one.
    const Case cases[] = {
        {"nothing", {}, 1.5f, {}},
        {"one index", {7}, 1.5f, {{7, 1}}},
        {"one run", {3, 4, 5, 6}, 1.5f, {{3, 4}}},
        {"no budget for gaps", {0, 1, 3, 4}, 1.f, {{0, 2}, {3, 2}}},
        {"one gap fits", {0, 1, 3, 4}, 1.25f, {{0, 5}}},
        // Gaps of 1 and 5 between three runs: six indices allow three more covered, so only the small one.
        {"smallest first", {0, 1, 3, 4, 10, 11}, 1.5f, {{0, 5}, {10, 2}}},
        {"the other order", {0, 1, 7, 8, 10, 11}, 1.5f, {{0, 2}, {7, 5}}},
        {"all joined", {0, 1, 7, 8, 10, 11}, 3.f, {{0, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ranges r = RangesCovering(c.indices, c.budget);
        EXPECT_EQ(r, c.out);
        // Adding 0.5 rounds the product, so a float error just below a whole number does not lower
        // the limit.
        EXPECT_LE(RangesTotal(r), static_cast<int>(c.budget * static_cast<float>(c.indices.size()) + 0.5f));
    }
    EXPECT_EQ(RangesTotal(Ranges{{0, 3}, {10, 4}}), 7);
    EXPECT_EQ(RangesTotal(Ranges{}), 0);
}
