#pragma once
// Profanity patterns from the locale data: case-insensitive regular expressions with a bounded match effort,
// so a pathological pattern from content cannot stall the game.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brae::Txt {

class ProfanityPattern {
public:
    // nullopt and the compiler's message in error when the pattern does not compile.
    static std::unique_ptr<ProfanityPattern> Compile(const std::string& pattern, std::string& error);
    ~ProfanityPattern();
    ProfanityPattern(const ProfanityPattern&) = delete;
    ProfanityPattern& operator=(const ProfanityPattern&) = delete;

    // True when the pattern matches anywhere in the text. A match that runs out of its budget counts as none.
    bool Matches(std::string_view text) const;
    const std::string& Pattern() const { return pattern_; }

    // Backtracking budget of one match.
    static constexpr unsigned kMatchLimit = 200000;
    static constexpr unsigned kDepthLimit = 5000;

private:
    ProfanityPattern() = default;
    std::string pattern_;
    void* code_ = nullptr;     // pcre2_code_8
    void* context_ = nullptr;  // pcre2_match_context_8
};

}  // namespace Brae::Txt
