#pragma once
// Collects the foundation's log lines during one test.

#include <string>
#include <vector>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/RandomSource.h"

namespace foundation_test {

class LogCapture {
public:
    LogCapture() {
        Ostrel::Core::SetLogHook([this](Ostrel::Core::LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { Ostrel::Core::SetLogHook(nullptr); }

    int Count(Ostrel::Core::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.level == level ? 1 : 0;
        return n;
    }
    bool Contains(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int CountContaining(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    struct Line {
        Ostrel::Core::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// Draws from a fixed script of integers (each taken modulo the range); floats return the range's low end.
class ScriptedRandom : public Ostrel::Core::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> script) : script_(std::move(script)) {
        Ostrel::Core::SetSharedRandom(this);
    }
    ~ScriptedRandom() override { Ostrel::Core::SetSharedRandom(nullptr); }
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
