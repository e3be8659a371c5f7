#pragma once
// Invariant-culture parsing of numbers and bools as the content and saves write them.
// Leading and trailing white space is allowed, as is a leading '+' or '-'.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::Parse {

std::optional<int> Int(std::string_view text);  // out of range: nullopt
std::optional<int64_t> Int64(std::string_view text);
// Digits with an optional '.' fraction and exponent; ',' group separators in the integer part;
// "NaN", "Infinity", "-Infinity" (any case). Out of range: nullopt.
std::optional<float> Float(std::string_view text);
std::optional<double> Double(std::string_view text);
std::optional<bool> Bool(std::string_view text);  // "True" / "False", any case

inline bool TryParseInt(std::string_view text, int& out) {
    auto v = Int(text);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParseInt64(std::string_view text, int64_t& out) {
    auto v = Int64(text);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParseFloat(std::string_view text, float& out) {
    auto v = Float(text);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParseDouble(std::string_view text, double& out) {
    auto v = Double(text);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParseBool(std::string_view text, bool& out) {
    auto v = Bool(text);
    if (v) out = *v;
    return v.has_value();
}

// The white-space rule shared by the parsers (ASCII space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);

}  // namespace engine::Parse
