/*
 * Reads text as integers, doubles, floats or bools without consulting the locale, giving nullopt
 * unless the whole trimmed text fits the grammar. Both integer readers share one template. Double
 * copies the number into a cleaned string while checking it, then hands that to from_chars, and
 * Float narrows what Double returns. No state is kept between calls.
 */
#include "engine/io/Parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine::Parse {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Folds only ASCII letters, so the result doesn't depend on the locale and other bytes must match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class T>
std::optional<T> Integer(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // One sign at most is taken: "+-5" fails at the digit loop, and a lone sign fails the empty
    // check below.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate as a negative number so the minimum value parses.
    T value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int d = c - '0';
        // Tests before multiplying, since signed overflow is undefined. Division truncates toward
        // zero: for a 32-bit int and d = 8 the bound is -214748364, so that value passes and
        // becomes -2147483648; with d = 9 the bound is -214748363 and it is refused.
        if (value < (std::numeric_limits<T>::min() + d) / 10) return std::nullopt;
        value = static_cast<T>(value * 10 - d);
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "2147483648" is refused while "-2147483648"
        // reads.
        if (value == std::numeric_limits<T>::min()) return std::nullopt;
        value = static_cast<T>(-value);
    }
    return value;
}

// For a checked number out of double range: true when it is too small rather than too large, from
// where its first significant digit sits (many integer digits can outweigh a negative exponent).
bool Underflows(std::string_view clean) {
    const size_t e = clean.find('e');
    const std::string_view mantissa = clean.substr(0, e);
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        const bool negativeExp = i < clean.size() && clean[i] == '-';
        if (i < clean.size() && (clean[i] == '-' || clean[i] == '+')) ++i;
        // The cap keeps a very long exponent from overflowing the sum.
        for (; i < clean.size(); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (clean[i] - '0'), 1'000'000'000);
        if (negativeExp) exponent = -exponent;
    }
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    // Power of ten of the first nonzero digit: "123.4" gives 3 - 0 - 1 = 2, "0.05" gives -(3 - 1)
    // = -2. A leading minus shifts both positions alike and cancels out.
    const int64_t place =
        first < point ? static_cast<int64_t>(point - first) - 1 : -static_cast<int64_t>(first - point);
    // The sign is enough because the caller has already learned that the number is out of range:
    // "1e-400" gives -400, too small.
    return place + exponent < 0;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> Int(std::string_view text) {
    return Integer<int>(text);
}
std::optional<int64_t> Int64(std::string_view text) {
    return Integer<int64_t>(text);
}

std::optional<double> Double(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Compared with the sign still on, so "-NaN" is refused, whereas Infinity is matched after the
    // sign.
    if (EqualsNoCase(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (EqualsNoCase(body, "Infinity")) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    // Check the grammar ourselves (from_chars would take "inf", "nan" and hex forms).
    std::string clean;
    clean.reserve(body.size() + 1);
    // A leading plus is dropped because from_chars doesn't accept one.
    if (negative) clean.push_back('-');
    size_t i = 0;
    int digits = 0;
    // Commas need a digit before them and are skipped without checking group sizes: "1,234" and
    // "12,34" both become "1234".
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && digits > 0))) {
        if (body[i] != ',') {
            clean.push_back(body[i]);
            ++digits;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++digits;
        }
    }
    // Digits on either side of the point count, so ".5" and "5." pass and "." doesn't.
    if (digits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean.push_back(body[i++]);
        int expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    double value = 0;
    // When the result is out of range, from_chars leaves value untouched and doesn't say in which
    // direction, hence the call to Underflows.
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is an error.
        if (!Underflows(clean)) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || end != clean.data() + clean.size()) return std::nullopt;
    return value;
}

std::optional<float> Float(std::string_view text) {
    auto d = Double(text);
    if (!d) return std::nullopt;
    // NaN and the infinities bypass this check and carry over to float. The limit below is halfway
    // between the largest float and 2^128, where rounding to even would already give infinity.
    if (std::isfinite(*d) && std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) {
        // Values that round to the largest float still read; beyond that is out of range.
        if (std::fabs(*d) >= 3.4028235677973366e38) return std::nullopt;
    }
    return static_cast<float>(*d);
}

std::optional<bool> Bool(std::string_view text) {
    text = Trim(text);
    // Trim doesn't treat zero characters as space, so they are removed here: "True" followed by a
    // zero byte still reads.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    if (EqualsNoCase(text, "true")) return true;
    if (EqualsNoCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace engine::Parse
