/*
 * Converts between wall-clock fields and UTC seconds and shifts dates by days. Date shifts go
 * through a day count worked out with integer formulas, so they need no zone, while zone
 * conversions go through mktime and localtime_r. LocalToUtc asks mktime once per daylight flag and
 * checks the answers by sending them back through UtcToLocal.
 */
#include "platform/notifications/LocalTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so a leap day falls at its end. For 1970-01-01 this gives y
    // = 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::tm ToTm(const LocalDateTime& l, int isDst) {
    std::tm t{};
    t.tm_year = l.year - 1900;
    t.tm_mon = l.month - 1;
    t.tm_mday = l.day;
    t.tm_hour = l.hour;
    t.tm_min = l.minute;
    t.tm_sec = l.second;
    t.tm_isdst = isDst;
    return t;
}

}  // namespace

LocalDateTime LocalDateTime::AddDays(int64_t days) const {
    LocalDateTime r = *this;
    CivilFromDays(DaysFromCivil(year, month, day) + days, r.year, r.month, r.day);
    return r;
}

std::string LocalDateTime::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    const std::string s(text);
    LocalDateTime r;
    char tail = 0;
    // %c matches a character after the seconds and makes the count 7, so trailing text is refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &r.year, &r.month, &r.day, &r.hour, &r.minute,
                    &r.second, &tail) != 6) {
        return std::nullopt;
    }
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour < 0 || r.hour > 23 || r.minute < 0 ||
        r.minute > 59 || r.second < 0 || r.second > 60) {
        return std::nullopt;
    }
    return r;
}

int64_t LocalToUtc(const LocalDateTime& local) {
    // localtime_r need not reread TZ, so that is done here before the round-trip check.
    tzset();
    std::vector<int64_t> exact;
    std::vector<int64_t> any;
    for (int isDst : {0, 1}) {
        std::tm t = ToTm(local, isDst);
        const std::time_t r = std::mktime(&t);
        if (r == static_cast<std::time_t>(-1)) continue;
        any.push_back(r);
        if (UtcToLocal(r) == local) exact.push_back(r);
    }
    // A repeated 02:30 matches under both flags; the smaller value is its first occurrence.
    if (!exact.empty()) return *std::min_element(exact.begin(), exact.end());
    // For a skipped 02:30 at UTC+1, flag 0 gives 01:30 UTC and flag 1 gives 00:30; the larger
    // reads back as 03:30.
    if (!any.empty()) return *std::max_element(any.begin(), any.end());
    // No usable zone data: read the fields as UTC.
    return DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 + local.minute * 60 +
           local.second;
}

LocalDateTime UtcToLocal(int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace engine
