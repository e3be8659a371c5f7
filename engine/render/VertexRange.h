#pragma once
// A run of consecutive vertices, and the list form edits, uploads and collider refits share.

#include <span>
#include <vector>

namespace engine {

struct VertexRange {
    int first = 0;
    int count = 0;
    int End() const { return first + count; }
    bool operator==(const VertexRange&) const = default;
};

// Sorts the ranges and joins those that overlap or touch; empty ones are dropped.
void MergeRanges(std::vector<VertexRange>& ranges);

// Ranges covering the sorted, distinct indices, joining runs across small gaps while the covered total
// stays within `budget` times the number of indices (so an upload stays close to the touched set).
std::vector<VertexRange> RangesCovering(std::span<const int> sortedIndices, float budget = 1.5f);

int RangesTotal(std::span<const VertexRange> ranges);

}  // namespace engine
