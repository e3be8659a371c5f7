#pragma once

#include <string>
#include <string_view>

// Names typed into content (scenes, tables, tags, asset files) are matched without regard to ASCII case
// or the white space around them, so every layer folds them the same way, whatever the C locale.
namespace engine {

constexpr char LowerAsciiChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = LowerAsciiChar(c);
    return out;
}

inline std::string TrimBlanks(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(kBlanks) - b + 1));
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
    return true;
}

}  // namespace engine
