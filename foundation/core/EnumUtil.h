/*
 * Turns text into a value of enum T and reports success as a bool. The overload that takes a
 * member list does the parsing; the other one first builds that list from reflection through
 * CollectMembers and then calls it. On failure both return false with result set to zero, so a
 * caller who wants another default has to set it after the call.
 */
#pragma once
// Enum parsing without exceptions: a member name, a comma-separated list of names (or'ed), or a number.
// Names compare case-sensitively; surrounding white space is ignored.

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/core/EnumMember.h"

namespace Ostrel::Core {

struct EnumUtil {
    template <class T>
    static bool ToEnum(std::string_view text, T& result, std::span<const EnumMember<T>> members) {
        static_assert(std::is_enum_v<T>);
        using U = std::underlying_type_t<T>;
        result = static_cast<T>(0);
        text = Trim(text);
        if (text.empty()) return false;
        const char c = text.front();
        // A leading digit or sign picks the number path, where the value need not match any
        // member.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
            std::string_view digits = text;
            // from_chars accepts a minus sign but no plus, so the plus is cut off; "+" alone
            // leaves nothing to read and fails.
            if (digits.front() == '+') digits.remove_prefix(1);
            int64_t n = 0;
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // The ptr check refuses leftovers such as "12abc", where reading stops at the 'a'.
            if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
            // For an enum over uint8_t, 255 passes, while 256 and -1 are refused instead of
            // wrapping.
            if (n < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
                n > static_cast<int64_t>(std::numeric_limits<U>::max()))
                return false;
            result = static_cast<T>(static_cast<U>(n));
            return true;
        }
        U acc = 0;
        size_t start = 0;
        // With "A," the last round has start equal to the size and looks up an empty name, so the
        // text is refused unless a member has that name.
        while (start <= text.size()) {
            size_t comma = text.find(',', start);
            if (comma == std::string_view::npos) comma = text.size();
            const std::string_view part = Trim(text.substr(start, comma - start));
            bool found = false;
            for (const auto& m : members) {
                if (m.name == part) {
                    // With Read = 1 and Write = 2, "Read, Write" gives 1 | 2 = 3.
                    acc = static_cast<U>(acc | static_cast<U>(m.value));
                    found = true;
                    break;
                }
            }
            if (!found) return false;
            start = comma + 1;
        }
        result = static_cast<T>(acc);
        return true;
    }

    // Members from the enum's reflected names (ENGINE_ENUM).
    template <class T>
    static bool ToEnum(std::string_view text, T& result) {
        std::vector<EnumMember<T>> members;
        std::vector<std::string> names;
        CollectMembers(typeid(T), names);
        members.reserve(names.size() / 2);
        for (size_t i = 0; i + 1 < names.size(); i += 2) {
            int64_t v = 0;
            std::from_chars(names[i + 1].data(), names[i + 1].data() + names[i + 1].size(), v);
            // The member's name is a view into names, so names must stay unchanged until the parse
            // below is done.
            members.push_back({names[i], static_cast<T>(v)});
        }
        return ToEnum<T>(text, result, std::span<const EnumMember<T>>(members));
    }

private:
    // Flattened (name, number) pairs of a reflected enum; empty when it is not registered.
    static void CollectMembers(const std::type_info& type, std::vector<std::string>& out);
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    }
};

using EnumExtensions = EnumUtil;

}  // namespace Ostrel::Core
