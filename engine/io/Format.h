#pragma once
// Composite formatting of content strings in the C# style, invariant culture:
//   {0} {1,5} {1,-5} {0:n0} {0:N2} {0:F1} {0:D3} {0:P0} {0:X4} {0:E2} {0:G} {0:0.0} {0:#,0} {{ }}
// A malformed format (unclosed brace, bad index, index past the arguments, a specifier the value does
// not take) gives back the format text unchanged; nothing throws.
// Numbers are first cut to 7 (float) or 15 (double) significant digits, then rounded half away from
// zero to the asked precision, so 2.5 -> "3" with F0 and 1.005 -> "1.01" with F2. A negative value that
// rounds to zero prints without its sign. Bools print "True"/"False", NaN "NaN", infinities
// "Infinity"/"-Infinity". The default text of a float is its "G" form (7 digits), of a double "G" (15).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Types.h"

namespace engine::Format {

struct Arg {
    enum class Kind { Null, Bool, Int, UInt, Float, Double, String };
    Kind kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string s;

    Arg() = default;
    Arg(std::nullptr_t) {}
    Arg(bool v) : kind(Kind::Bool), b(v) {}
    Arg(char v) : kind(Kind::String), s(1, v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, char> && std::is_signed_v<T>,
                                        int> = 0>
    Arg(T v) : kind(Kind::Int), i(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, char> && std::is_unsigned_v<T>,
                                        int> = 0>
    Arg(T v) : kind(Kind::UInt), u(v) {}
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    Arg(T v) : Arg(static_cast<std::underlying_type_t<T>>(v)) {}
    Arg(float v) : kind(Kind::Float), d(v) {}
    Arg(double v) : kind(Kind::Double), d(v) {}
    Arg(const char* v) : kind(v ? Kind::String : Kind::Null), s(v ? v : "") {}
    Arg(std::string_view v) : kind(Kind::String), s(v) {}
    Arg(const std::string& v) : kind(Kind::String), s(v) {}
    // Vectors print as "(x.x, y.y, z.z)" with one decimal, the text the game shows and logs for them.
    Arg(const Vec2& v);
    Arg(const Vec3& v);
    Arg(const Vec4& v);
};

std::string CSharpArgs(std::string_view format, std::span<const Arg> args);

template <class... A>
std::string CSharp(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return CSharpArgs(format, {});
    } else {
        const Arg list[] = {Arg(args)...};
        return CSharpArgs(format, list);
    }
}

// value.ToString(spec) for one value; empty spec gives the default text. False with out untouched
// when the format does not apply to the value.
bool ToString(const Arg& value, std::string_view spec, std::string& out);
std::string ToString(const Arg& value, std::string_view spec = "");

}  // namespace engine::Format
