/*
 * Formats values by .NET-style numeric format strings and fills composite texts such as
 * "{0,5:F1}". CSharpArgs parses the text and hands each item to ToString, which picks a standard
 * letter format or a custom pattern. Both turn the number into a decimal digit string with a point
 * position, then shift, round and lay out those digits as text, so rounding works on decimal
 * digits rather than on binary fractions. A false result from ToString means a bad format, and
 * CSharpArgs then returns the whole input text unchanged.
 */
#include "engine/io/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine::Format {
namespace {

// A decimal number: digits (no leading zeros, trailing zeros trimmed; empty means zero) and the position
// of the decimal point counted from the first digit.
struct Digits {
    std::string d;
    // The value is 0.d times ten to the power dp: 1234.5 is "12345" with dp 4, and 0.05 is "5"
    // with dp -1. It may be negative or larger than the digit count.
    int dp = 0;
    // Can be set while the digits are empty, as for -0.0 or after rounding to zero, so the
    // formatters test for digits before printing a minus.
    bool neg = false;
};

// Dropping trailing zeros leaves dp alone because it counts from the front: "1200" with dp 4
// becomes "12" with dp 4.
void Trim(Digits& n) {
    while (!n.d.empty() && n.d.back() == '0')
        n.d.pop_back();
    if (n.d.empty()) n.dp = 0;
}

// Takes the digits from printf's exponent form. 1234.5 at precision 7 prints as 1.234500e+03,
// which gives "12345" and dp 3 + 1 = 4. The value must be finite, since "inf" and "nan" have no
// exponent to read; ToString handles those beforehand.
Digits FromDouble(double v, int precision) {
    Digits n;
    n.neg = std::signbit(v);
    v = std::fabs(v);
    if (v == 0) return n;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    char* e = buf;
    while (*e && *e != 'e')
        ++e;
    for (char* p = buf; p < e; ++p) {
        // Keeping only digits skips the decimal separator, whatever character the C locale uses
        // for it.
        if (*p >= '0' && *p <= '9') n.d.push_back(*p);
    }
    n.dp = std::atoi(e + 1) + 1;
    Trim(n);
    return n;
}

Digits FromUnsigned(uint64_t u, bool neg) {
    Digits n;
    n.neg = neg;
    n.d = std::to_string(u);
    n.dp = static_cast<int>(n.d.size());
    if (u == 0) n.d.clear(), n.dp = 0;
    Trim(n);
    return n;
}

// Keeps the first `pos` digits, rounding half away from zero on what is cut.
void RoundAt(Digits& n, int pos) {
    if (pos >= static_cast<int>(n.d.size())) return;
    // The cut lies at least one place left of the first digit, so the value is under half a unit
    // and becomes zero: 0.04 at no decimals has dp -1.
    if (pos < 0) {
        n.d.clear();
        n.dp = 0;
        return;
    }
    bool up = n.d[static_cast<size_t>(pos)] >= '5';
    n.d.resize(static_cast<size_t>(pos));
    if (up) {
        int i = pos - 1;
        while (i >= 0 && n.d[static_cast<size_t>(i)] == '9')
            n.d[static_cast<size_t>(i--)] = '0';
        // Every kept digit was a 9, or none was kept, so the number gains a leading 1 and the
        // point moves right. 9.99 cut to two digits becomes "1" with dp 2, which is 10; 0.6 cut to
        // none becomes 1.
        if (i < 0) {
            n.d.insert(n.d.begin(), '1');
            ++n.dp;
        } else {
            ++n.d[static_cast<size_t>(i)];
        }
    }
    Trim(n);
}

// Positions outside the stored digits read as zero. This supplies trimmed trailing zeros, and the
// zeros between the point and the first digit when dp is negative.
char DigitAt(const Digits& n, int i) {
    return i >= 0 && i < static_cast<int>(n.d.size()) ? n.d[static_cast<size_t>(i)] : '0';
}

// Yields nothing for a value below 1 unless minDigits asks for zeros; 1 gives the usual leading
// "0", and 0 lets custom patterns omit it.
std::string IntegerPart(const Digits& n, int minDigits) {
    std::string s;
    for (int i = 0; i < n.dp; ++i)
        s.push_back(DigitAt(n, i));
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

std::string Group(const std::string& digits) {
    std::string out;
    int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        out.push_back(digits[static_cast<size_t>(i)]);
        // Commas depend on how many digits remain, so groups align from the right: 1234567 becomes
        // 1,234,567.
        int left = len - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

std::string Fixed(Digits n, int decimals, bool group) {
    // The cut is counted from the first digit, hence dp + decimals. For 1234.567 at two decimals
    // it is 6, leaving "123457" and printing 1234.57. A carry may change dp, so the code below
    // reads it afresh.
    RoundAt(n, n.dp + decimals);
    std::string s = IntegerPart(n, 1);
    if (group) s = Group(s);
    if (decimals > 0) {
        s.push_back('.');
        for (int k = 0; k < decimals; ++k)
            s.push_back(DigitAt(n, n.dp + k));
    }
    // A value that rounded to zero prints without a minus: -0.001 at two decimals gives 0.00.
    if (n.neg && !n.d.empty()) s.insert(0, "-");
    return s;
}

std::string Exponent(int e, int minDigits, bool alwaysSign, char letter) {
    std::string s(1, letter);
    if (e < 0) {
        s.push_back('-');
        e = -e;
    } else if (alwaysSign) {
        s.push_back('+');
    }
    std::string num = std::to_string(e);
    if (static_cast<int>(num.size()) < minDigits)
        num.insert(0, static_cast<size_t>(minDigits) - num.size(), '0');
    return s + num;
}

std::string Scientific(Digits n, int decimals, char letter) {
    // One digit stands before the point, so decimals + 1 are kept: 1234.5 at two decimals gives
    // 1.23E+003. If rounding carries, dp has grown and the exponent follows it.
    RoundAt(n, decimals + 1);
    std::string s(1, DigitAt(n, 0));
    if (decimals > 0) {
        s.push_back('.');
        for (int k = 1; k <= decimals; ++k)
            s.push_back(DigitAt(n, k));
    }
    s += Exponent(n.d.empty() ? 0 : n.dp - 1, 3, true, letter);
    if (n.neg && !n.d.empty()) s.insert(0, "-");
    return s;
}

std::string General(Digits n, int precision, char letter) {
    RoundAt(n, precision);
    if (n.d.empty()) return "0";
    int exp = n.dp - 1;
    std::string s;
    // Exponent form is chosen after rounding. 0.0001 has exponent -4 and stays plain, while
    // 0.00001 prints as 1E-05; at precision 7, 12345678 prints as 1.234568E+07.
    if (exp >= precision || exp < -4) {
        s.push_back(n.d[0]);
        if (n.d.size() > 1) s += "." + n.d.substr(1);
        s += Exponent(exp, 2, true, letter);
    } else {
        s = IntegerPart(n, 1);
        if (static_cast<int>(n.d.size()) > n.dp) {
            // With a negative dp the loop starts at a negative index, and DigitAt returns the
            // zeros that follow the point.
            s.push_back('.');
            for (int i = n.dp; i < static_cast<int>(n.d.size()); ++i)
                s.push_back(DigitAt(n, i));
        }
    }
    if (n.neg) s.insert(0, "-");
    return s;
}

bool IsInteger(const Arg& a) {
    return a.kind == Arg::Kind::Int || a.kind == Arg::Kind::UInt;
}

Digits ToDigits(const Arg& a, int precision) {
    if (a.kind == Arg::Kind::Int) {
        // Negating in unsigned arithmetic handles INT64_MIN, whose magnitude does not fit in
        // int64_t.
        uint64_t mag = a.i < 0 ? 0 - static_cast<uint64_t>(a.i) : static_cast<uint64_t>(a.i);
        return FromUnsigned(mag, a.i < 0);
    }
    if (a.kind == Arg::Kind::UInt) return FromUnsigned(a.u, false);
    return FromDouble(a.d, precision);
}

int DefaultPrecision(const Arg& a) {
    return a.kind == Arg::Kind::Float ? 7 : 15;
}

// Tries the short precision first and uses the long one only if the text does not parse back to
// the same value. 0.1 stays "0.1", but 0.1 + 0.2 reads back differently at 15 digits and prints as
// 0.30000000000000004. Nine digits identify any float and 17 any double.
std::string RoundTrip(double d, bool isFloat) {
    char buf[64];
    const int tries[2] = {isFloat ? 7 : 15, isFloat ? 9 : 17};
    for (int p : tries) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, d);
        double back = std::strtod(buf, nullptr);
        if (isFloat ? static_cast<float>(back) == static_cast<float>(d) : back == d) {
            return General(FromDouble(d, p), p, 'E');
        }
    }
    return General(FromDouble(d, 17), 17, 'E');
}

// Custom numeric formats: 0 # . , % literals in quotes, backslash escapes and ; sections.
bool Custom(const Arg& a, std::string_view spec, std::string& out) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    // Splits at semicolons outside quotes and escapes, so a literal ';' does not start a new
    // section.
    for (size_t i = 0; i < spec.size(); ++i) {
        char c = spec[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(spec.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(spec.substr(start));
    if (sections.size() > 3) sections.resize(3);

    bool negative = IsInteger(a) ? (a.kind == Arg::Kind::Int && a.i < 0) : (a.d < 0);
    bool zero = IsInteger(a) ? (a.kind == Arg::Kind::Int ? a.i == 0 : a.u == 0) : (a.d == 0);
    std::string_view fmt = sections[0];
    bool signFromSection = false;
    // An empty section falls back to the first one. The second section supplies its own sign, so
    // "0;(0)" prints -5 as (5) with no minus.
    if (zero && sections.size() == 3 && !sections[2].empty()) {
        fmt = sections[2];
    } else if (negative && sections.size() >= 2 && !sections[1].empty()) {
        fmt = sections[1];
        signFromSection = true;
    }

    // First pass: the shape of the number.
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0, scale = 0, percent = 0;
    bool seenPoint = false, grouping = false, seenZeroInt = false;
    // A comma's meaning depends on what follows. Another integer placeholder makes it grouping, as
    // in "#,##0"; the point or the end of the pattern makes each pending comma divide by 1000, as
    // in "0,,".
    int pendingCommas = 0;
    quote = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '0' || c == '#') {
            if (seenPoint) {
                ++fracPlaces;
                // Records the position of the last '0', so earlier '#' places become mandatory
                // too: ".#0" needs two decimals.
                if (c == '0') minFrac = fracPlaces;
            } else {
                if (pendingCommas > 0 && intPlaces > 0) grouping = true;
                pendingCommas = 0;
                ++intPlaces;
                if (c == '0') seenZeroInt = true;
                // Every place from the first '0' onward is mandatory, so "0##" pads to three
                // digits.
                if (seenZeroInt) ++minInt;
            }
        } else if (c == ',' && !seenPoint) {
            ++pendingCommas;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            scale += pendingCommas;
            pendingCommas = 0;
        } else if (c == '%') {
            ++percent;
        }
    }
    if (!seenPoint) scale += pendingCommas;
    if (intPlaces == 0 && fracPlaces == 0) {
        // No digit placeholders: the section is all literal text.
        intPlaces = 0;
    }

    Digits n = ToDigits(a, IsInteger(a) ? 0 : DefaultPrecision(a));
    // Scaling only moves the point, so no precision is lost. With "0.0%", 0.125 goes from dp 0 to
    // dp 2 and prints as 12.5%.
    n.dp += 2 * percent - 3 * scale;
    if (n.d.empty()) n.dp = 0;
    RoundAt(n, n.dp + fracPlaces);
    std::string intDigits = IntegerPart(n, minInt);
    if (intDigits.size() == 1 && intDigits[0] == '0' && minInt == 0) intDigits.clear();
    std::string fracDigits;
    for (int k = 0; k < fracPlaces; ++k)
        fracDigits.push_back(DigitAt(n, n.dp + k));
    // Optional places lose their trailing zeros, but never below minFrac: 1.5 with "0.0##" keeps
    // just "5".
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();

    // Second pass: literals in place; integer digits fill the placeholders from the right (extra leading
    // digits go to the first one), fraction digits fill them from the left.
    std::string s;
    const int intLen = static_cast<int>(intDigits.size());
    auto emitInt = [&](int from, int to) {  // digits [from, to) of intDigits
        for (int idx = std::max(from, 0); idx < to; ++idx) {
            s.push_back(intDigits[static_cast<size_t>(idx)]);
            // Grouping counts from the right end of the whole integer part, so commas fall
            // correctly however the digits are spread over placeholders.
            int fromRight = intLen - 1 - idx;
            if (grouping && fromRight > 0 && fromRight % 3 == 0) s.push_back(',');
        }
    };
    int intSeen = 0, fracSeen = 0;
    seenPoint = false;
    quote = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                s.push_back(c);
            }
            continue;
        }
        if (c == '\\') {
            if (i + 1 < fmt.size()) s.push_back(fmt[++i]);
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!seenPoint) {
                int fromRight = intPlaces - 1 - intSeen;
                // The first placeholder takes all digits the later ones have no room for. With
                // "000-0000", 5551234 prints as 555-1234 and 2125551234 as 212555-1234. If there
                // are fewer digits than places, the range is empty and nothing is printed.
                if (intSeen == 0) {
                    emitInt(0, intLen - fromRight);
                } else {
                    emitInt(intLen - 1 - fromRight, intLen - fromRight);
                }
                ++intSeen;
            } else {
                if (fracSeen < static_cast<int>(fracDigits.size()))
                    s.push_back(fracDigits[static_cast<size_t>(fracSeen)]);
                ++fracSeen;
            }
        } else if (c == ',') {
            // grouping or scaling marker
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            // Without integer placeholders the integer digits still have to appear, so they go
            // before the point: 12.5 with ".00" gives 12.50.
            if (intPlaces == 0) emitInt(0, intLen);
            // The point disappears with its last decimal: 3 with "0.##" prints as 3.
            if (!fracDigits.empty()) s.push_back('.');
        } else if (c == '%') {
            s.push_back('%');
        } else {
            s.push_back(c);
        }
    }
    // Tested on the rounded digits, so a negative number that shows as zero gets no minus.
    bool anyDigit = !n.d.empty();
    if (negative && anyDigit && !signFromSection) s.insert(0, "-");
    out = std::move(s);
    return true;
}

// Returns false for a letter it does not know and for D or X on a non-integer. A precision of -1
// means none was given, so each letter applies its own default.
bool Standard(const Arg& a, char letter, int precision, std::string& out) {
    char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    bool integer = IsInteger(a);
    switch (upper) {
        case 'D': {
            if (!integer) return false;
            Digits n = ToDigits(a, 0);
            std::string s = IntegerPart(n, precision < 0 ? 1 : std::max(precision, 1));
            if (n.neg && !n.d.empty()) s.insert(0, "-");
            out = s;
            return true;
        }
        case 'X': {
            if (!integer) return false;
            uint64_t u = a.kind == Arg::Kind::UInt ? a.u : static_cast<uint64_t>(a.i);
            // Values that fit in 32 bits print as 32-bit numbers: -1 gives FFFFFFFF, not sixteen
            // digits. Values below INT32_MIN keep all 64 bits.
            if (a.kind == Arg::Kind::Int && a.i >= INT32_MIN && a.i <= INT32_MAX) u &= 0xFFFFFFFFu;
            char buf[32];
            std::snprintf(buf, sizeof buf, letter == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(u));
            std::string s = buf;
            if (precision > static_cast<int>(s.size()))
                s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
            out = s;
            return true;
        }
        case 'F':
            // Floats enter with 7 significant digits and doubles with 15; places beyond those
            // print as zero. A float of 123456789 with F0 gives 123456800.
            out = Fixed(ToDigits(a, DefaultPrecision(a)), precision < 0 ? 2 : precision, false);
            return true;
        case 'N':
            out = Fixed(ToDigits(a, DefaultPrecision(a)), precision < 0 ? 2 : precision, true);
            return true;
        case 'P': {
            Digits n = ToDigits(a, DefaultPrecision(a));
            // Multiplies by 100 by moving the point, so 0.256 prints as 25.60 %. Zero must keep dp
            // 0.
            if (!n.d.empty()) n.dp += 2;
            out = Fixed(n, precision < 0 ? 2 : precision, true) + " %";
            return true;
        }
        case 'C': {
            Digits n = ToDigits(a, DefaultPrecision(a));
            bool neg = n.neg;
            n.neg = false;
            std::string s = Fixed(n, precision < 0 ? 2 : precision, true);
            // Fixed rounded its own copy, so the same rounding is repeated here to learn whether
            // anything is left. Parentheses mark only amounts that do not show as zero.
            RoundAt(n, n.dp + (precision < 0 ? 2 : precision));
            out = (neg && !n.d.empty()) ? "(\u00A4" + s + ")" : "\u00A4" + s;
            return true;
        }
        case 'E':
            out = Scientific(ToDigits(a, DefaultPrecision(a)), precision < 0 ? 6 : precision, letter);
            return true;
        case 'G': {
            char e = letter == 'g' ? 'e' : 'E';
            if (integer) {
                Digits n = ToDigits(a, 0);
                // By default the precision covers the full length, including trimmed zeros, so
                // integers never switch to exponent form: 1200 has two stored digits but dp 4.
                int p = precision > 0 ? precision : std::max(static_cast<int>(n.d.size()), n.dp);
                out = General(n, std::max(p, 1), e);
            } else {
                int p = precision > 0 ? precision : DefaultPrecision(a);
                out = General(ToDigits(a, DefaultPrecision(a)), p, e);
            }
            return true;
        }
        case 'R':
            if (integer) return Standard(a, 'D', -1, out);
            out = RoundTrip(a.d, a.kind == Arg::Kind::Float);
            return true;
        default:
            return false;
    }
}

}  // namespace

// The components are rendered at construction and kept as a string. A format given later has no
// effect, since ToString returns strings as they are.
Arg::Arg(const Vec2& v) : kind(Kind::String) {
    s = "(" + ToString(Arg(v.x), "F1") + ", " + ToString(Arg(v.y), "F1") + ")";
}
Arg::Arg(const Vec3& v) : kind(Kind::String) {
    s = "(" + ToString(Arg(v.x), "F1") + ", " + ToString(Arg(v.y), "F1") + ", " + ToString(Arg(v.z), "F1") +
        ")";
}
Arg::Arg(const Vec4& v) : kind(Kind::String) {
    s = "(" + ToString(Arg(v.x), "F1") + ", " + ToString(Arg(v.y), "F1") + ", " + ToString(Arg(v.z), "F1") +
        ", " + ToString(Arg(v.w), "F1") + ")";
}

// Null, bool and string arguments ignore the format. False means the format is invalid for this
// value, which is different from an empty result.
bool ToString(const Arg& a, std::string_view spec, std::string& out) {
    switch (a.kind) {
        case Arg::Kind::Null:
            out.clear();
            return true;
        case Arg::Kind::Bool:
            out = a.b ? "True" : "False";
            return true;
        case Arg::Kind::String:
            out = a.s;
            return true;
        default:
            break;
    }
    // Must come before any digit extraction, because FromDouble cannot handle these values.
    if (!IsInteger(a)) {
        if (std::isnan(a.d)) {
            out = "NaN";
            return true;
        }
        if (std::isinf(a.d)) {
            out = a.d > 0 ? "Infinity" : "-Infinity";
            return true;
        }
    }
    if (spec.empty()) return Standard(a, 'G', -1, out);
    char letter = spec[0];
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    std::string_view rest = spec.substr(1);
    // A standard format is one letter with at most two digits. Anything longer, such as "F100", is
    // treated as a custom pattern.
    bool standard = isLetter && rest.size() <= 2;
    for (char c : rest)
        standard = standard && c >= '0' && c <= '9';
    if (standard) {
        int precision = rest.empty() ? -1 : std::atoi(std::string(rest).c_str());
        if (Standard(a, letter, precision, out)) return true;
        // An unknown letter with digits is a custom format in .NET; D or X on a fraction is an error.
        char upper = static_cast<char>(letter & ~0x20);
        if (upper == 'D' || upper == 'X') return false;
    }
    return Custom(a, spec, out);
}

// An invalid format gives an empty string here, so a caller that must tell the two apart needs the
// bool overload.
std::string ToString(const Arg& value, std::string_view spec) {
    std::string out;
    if (!ToString(value, spec, out)) return std::string();
    return out;
}

// Alignment widths can ask for up to a million spaces per item; a text beyond this is a bad format.
constexpr size_t kMaxOutput = size_t{1} << 20;

std::string CSharpArgs(std::string_view f, std::span<const Arg> args) {
    std::string out;
    out.reserve(f.size() + 16);
    size_t pos = 0;
    const size_t len = f.size();
    // Returns the untouched format text, dropping any output built so far, so a mistake stays
    // visible and nothing is thrown for it.
    auto fail = [&]() { return std::string(f); };
    while (pos < len) {
        char c = f[pos];
        if (c == '}') {
            if (pos + 1 < len && f[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            // A single closing brace outside an item is an error; a literal one has to be doubled.
            return fail();
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < len && f[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        ++pos;
        // The index must follow the brace directly. Spaces are accepted only after it.
        if (pos >= len || f[pos] < '0' || f[pos] > '9') return fail();
        size_t index = 0;
        while (pos < len && f[pos] >= '0' && f[pos] <= '9') {
            index = index * 10 + static_cast<size_t>(f[pos++] - '0');
            // Stopping here keeps the number from overflowing on a long run of digits; the width
            // below has the same limit.
            if (index >= 1000000) return fail();
        }
        while (pos < len && f[pos] == ' ')
            ++pos;
        int width = 0;
        bool left = false;
        if (pos < len && f[pos] == ',') {
            ++pos;
            while (pos < len && f[pos] == ' ')
                ++pos;
            if (pos < len && f[pos] == '-') {
                left = true;
                ++pos;
            }
            if (pos >= len || f[pos] < '0' || f[pos] > '9') return fail();
            while (pos < len && f[pos] >= '0' && f[pos] <= '9') {
                width = width * 10 + (f[pos++] - '0');
                if (width >= 1000000) return fail();
            }
        }
        while (pos < len && f[pos] == ' ')
            ++pos;
        std::string spec;
        if (pos < len && f[pos] == ':') {
            ++pos;
            for (;;) {
                if (pos >= len) return fail();
                char s = f[pos];
                if (s == '{') {
                    if (pos + 1 < len && f[pos + 1] == '{') {
                        spec.push_back('{');
                        pos += 2;
                        continue;
                    }
                    return fail();
                }
                if (s == '}') {
                    // Doubled braces are matched first, so "{0:F1}}}" has the spec "F1}" and ends
                    // at the third brace.
                    if (pos + 1 < len && f[pos + 1] == '}') {
                        spec.push_back('}');
                        pos += 2;
                        continue;
                    }
                    break;
                }
                spec.push_back(s);
                ++pos;
            }
        }
        if (pos >= len || f[pos] != '}') return fail();
        ++pos;
        // Checked before args is indexed, so an item with no matching argument fails the whole
        // text.
        if (index >= args.size()) return fail();
        std::string text;
        if (!ToString(args[index], spec, text)) return fail();
        // The width is a minimum: longer text is never cut.
        if (static_cast<int>(text.size()) < width) {
            std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
        if (out.size() > kMaxOutput) return fail();
    }
    return out;
}

}  // namespace engine::Format
