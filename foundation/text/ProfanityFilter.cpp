/*
 * Compiles regular expressions from content with PCRE2 and tests text against them. Compile hands
 * back either a ready pattern, which owns its compiled code and match context, or null with an
 * error text. Matches runs that code under the limits stored in the context, and the destructor
 * frees both.
 */
#include "foundation/text/ProfanityFilter.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "foundation/core/FoundationLog.h"

namespace Brae::Txt {

std::unique_ptr<ProfanityPattern> ProfanityPattern::Compile(const std::string& pattern, std::string& error) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The length is passed explicitly, so no terminating null is needed. UTF and UCP make caseless
    // matching and classes such as \w follow Unicode rather than ASCII.
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP, &errorCode, &errorOffset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
        error =
            std::string(reinterpret_cast<const char*>(buffer)) + " at offset " + std::to_string(errorOffset);
        return nullptr;
    }
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    std::unique_ptr<ProfanityPattern> p(new ProfanityPattern());
    p->pattern_ = pattern;
    p->code_ = code;
    p->context_ = context;
    return p;
}

ProfanityPattern::~ProfanityPattern() {
    pcre2_match_context_free(static_cast<pcre2_match_context*>(context_));
    pcre2_code_free(static_cast<pcre2_code*>(code_));
}

bool ProfanityPattern::Matches(std::string_view text) const {
    auto* code = static_cast<pcre2_code*>(code_);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data,
                               static_cast<pcre2_match_context*>(context_));
    pcre2_match_data_free(data);
    // No match and errors are negative codes, so zero counts as a hit too.
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT) {
        Ostrel::Core::LogWarning("DESIGN> Profanity regex gave up (match limit): " + pattern_);
    } else if (rc != PCRE2_ERROR_NOMATCH) {
        // Text that is not valid UTF-8 also ends here, since PCRE2_UTF makes the match check its
        // subject.
        Ostrel::Core::LogWarning("DESIGN> Profanity regex failed with code " + std::to_string(rc) + ": " +
                                 pattern_);
    }
    return false;
}

}  // namespace Brae::Txt
