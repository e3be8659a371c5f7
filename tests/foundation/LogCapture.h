#pragma once
// Collects the foundation's log lines during one test.

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/core/RandomSource.h"

namespace Ostrel::Core {
using LogLevel = engine::Log::Level;
}  // namespace Ostrel::Core

namespace foundation_test {

class LogCapture {
public:
    int Count(Ostrel::Core::LogLevel level) const {
        return static_cast<int>(capture_.Count(static_cast<engine::Log::Level>(level)));
    }
    bool Contains(const std::string& text) const { return capture_.Contains(text); }
    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    int CountContaining(const std::string& text) const {
        int n = 0;
        for (const auto& l : capture_.Lines())
            n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    const std::vector<engine::Log::Line>& Lines() const { return capture_.Lines(); }

private:
    engine::Log::Capture capture_;
};

// Draws from a fixed script of integers (each taken modulo the range); floats return the range's low end.
class ScriptedRandom : public Ostrel::Core::RandomSource {
public:
    // Registers itself as the shared source, so it must stay alive while code draws from it. The
    // destructor sets null and does not bring back an earlier source, so use one at a time.
    explicit ScriptedRandom(std::vector<int> script) : script_(std::move(script)) {
        Ostrel::Core::SetSharedRandom(this);
    }
    ~ScriptedRandom() override { Ostrel::Core::SetSharedRandom(nullptr); }
    // With script {2}, Range(0, 3) gives 0 + 2 % 3 = 2. The script starts over when it runs out.
    // An empty range returns its low end without using up an entry, though the call is still
    // recorded.
    int Range(int minInclusive, int maxExclusive) override {
        calls.push_back({minInclusive, maxExclusive});
        if (maxExclusive <= minInclusive) return minInclusive;
        const int v = script_.empty() ? 0 : script_[next_++ % script_.size()];
        return minInclusive + v % (maxExclusive - minInclusive);
    }
    float Range(float minInclusive, float) override { return minInclusive; }

    std::vector<std::pair<int, int>> calls;

private:
    std::vector<int> script_;
    size_t next_ = 0;
};

}  // namespace foundation_test
