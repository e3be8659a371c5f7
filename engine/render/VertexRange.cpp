/*
 * Turns vertex selections into short lists of runs. One path tidies a list of ranges in place; the
 * other builds such a list from single indices, trading a few extra vertices for fewer runs, and
 * the total can then be read off either list.
 */
#include "engine/render/VertexRange.h"

#include <algorithm>
#include <numeric>

namespace engine {

void MergeRanges(std::vector<VertexRange>& ranges) {
    // Empty ranges go first, as a zero-count range would still be kept or joined by the scan
    // below.
    std::erase_if(ranges, [](const VertexRange& r) { return r.count <= 0; });
    if (ranges.size() < 2) return;
    std::sort(ranges.begin(), ranges.end(),
              [](const VertexRange& a, const VertexRange& b) { return a.first < b.first; });
    size_t out = 0;
    for (size_t i = 1; i < ranges.size(); ++i) {
        // Entries up to out are final; {0,4}, {2,3}, {5,1}, {8,2} become {0,6}, {8,2}.
        VertexRange& last = ranges[out];
        if (ranges[i].first <= last.End()) {
            last.count = std::max(last.End(), ranges[i].End()) - last.first;
        } else {
            ranges[++out] = ranges[i];
        }
    }
    ranges.resize(out + 1);
}

std::vector<VertexRange> RangesCovering(std::span<const int> idx, float budget) {
    std::vector<VertexRange> runs;
    for (int i : idx) {
        if (!runs.empty() && runs.back().End() == i) {
            ++runs.back().count;
        } else {
            runs.push_back({i, 1});
        }
    }
    if (runs.size() < 2) return runs;
    // Close the smallest gaps first while the covered total stays within budget.
    std::vector<int> gaps(runs.size() - 1);
    std::iota(gaps.begin(), gaps.end(), 0);
    auto gapSize = [&](int g) { return runs[g + 1].first - runs[g].End(); };
    std::sort(gaps.begin(), gaps.end(), [&](int a, int b) { return gapSize(a) < gapSize(b); });
    // Six indices 0,1,2,4,5,9 with budget 1.5 allow 9 vertices: the gap of 1 brings the total to
    // 7, the gap of 3 would make 10, leaving {0,6}, {9,1}.
    const long long allowed = static_cast<long long>(budget * static_cast<float>(idx.size()));
    long long covered = static_cast<long long>(idx.size());
    std::vector<char> join(gaps.size(), 0);
    for (int g : gaps) {
        // Gaps come in ascending size, so once one does not fit, no later one can.
        if (covered + gapSize(g) > allowed) break;
        covered += gapSize(g);
        join[g] = 1;
    }
    std::vector<VertexRange> out;
    out.reserve(runs.size());
    out.push_back(runs[0]);
    for (size_t i = 1; i < runs.size(); ++i) {
        if (join[i - 1]) {
            out.back().count = runs[i].End() - out.back().first;
        } else {
            out.push_back(runs[i]);
        }
    }
    return out;
}

int RangesTotal(std::span<const VertexRange> ranges) {
    int n = 0;
    for (const VertexRange& r : ranges)
        n += r.count;
    return n;
}

}  // namespace engine
