#include "common/calendar.h"

#include "common/errors.h"
#include "common/files.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace tarvo {

const char *const MonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const WeekdayNames[8] = {"", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

namespace {

// The day-number steps are 32-bit whole-number arithmetic; a step outside that range overflows.
int32_t L(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw OverflowError();
    return static_cast<int32_t>(v);
}

int32_t FloorToLong(double x) {
    double f = std::floor(x);
    if (!(f >= std::numeric_limits<int32_t>::min() && f <= std::numeric_limits<int32_t>::max()))
        throw OverflowError();
    return static_cast<int32_t>(f);
}

int32_t WeekdayOf(int32_t n) { return L(int64_t{n} + 730431) % 7 + 1; }

struct Fields {
    int32_t year, month, day, hour, minute, weekday;
    double seconds;
    int32_t whole() const { return FloorToLong(seconds); }
};

Fields FieldsOf(double j2000) {
    Fields f;
    J2000ToDate(j2000, f.year, f.month, f.day, f.hour, f.minute, f.seconds, f.weekday);
    return f;
}

// Zero-padded to at least width digits; a negative value keeps its sign in front.
std::string Pad(int64_t v, int width) {
    char digits[24];
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const size_t n =
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    std::string s(v < 0 ? 1 : 0, '-');
    if (n < static_cast<size_t>(width))
        s.append(static_cast<size_t>(width) - n, '0');
    s.append(digits, n);
    return s;
}

// Before day 0 (0000-03-01) the fields are not a real date and may fall outside the tables.
const char *MonthName(int32_t month) {
    if (month < 1 || month > 12)
        throw std::out_of_range("Subscript out of range");
    return MonthNames[month];
}

const char *WeekdayName(int32_t weekday) {
    if (weekday < 1 || weekday > 7)
        throw std::out_of_range("Subscript out of range");
    return WeekdayNames[weekday];
}

std::string Ymd(const Fields &f, const char *sep) {
    return Pad(f.year, 4) + sep + Pad(f.month, 2) + sep + Pad(f.day, 2);
}

std::string Hms(const Fields &f, const char *sep) {
    return Pad(f.hour, 2) + sep + Pad(f.minute, 2) + sep + Pad(f.whole(), 2);
}

// The "YYYY Mon DD Wkd" / "YYYY MM DD " head of the long forms.
std::string LongDate(const Fields &f, bool withWeekday, bool monthName) {
    std::string s = Pad(f.year, 4) + " " + (monthName ? MonthName(f.month) : Pad(f.month, 2)) +
                    " " + Pad(f.day, 2) + " ";
    if (withWeekday)
        s += WeekdayName(f.weekday);
    return s;
}

// Calendar fields of a broken-down platform time, written in the program's forms.
std::string Stamp(const std::tm &t, const char *dateTimeSep, const char *timeSep) {
    Fields f{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, 0,
             static_cast<double>(t.tm_sec)};
    return Ymd(f, "") + dateTimeSep + Hms(f, timeSep);
}

std::string FileTime(const std::string &path, bool text) {
    struct stat st;
    if (stat(ResolvePath(path).c_str(), &st) != 0)
        return "";
    std::tm t;
    if (!localtime_r(&st.st_mtime, &t))
        return "";
    if (!text)
        return Stamp(t, "", "");
    Fields f{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, 0,
             static_cast<double>(t.tm_sec)};
    return Ymd(f, "-") + "  " + Hms(f, ":");
}

// Seconds from 1970-01-01 00:00 UTC to the J2000 instant.
constexpr double kUnixToJ2000 = 946728000;

} // namespace

double DateToJ2000(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   double seconds, int32_t &weekday) {
    int32_t y = year, m = month;
    if (month < 3) {
        y = L(int64_t{year} - 1);
        m = L(int64_t{month} + 12);
    }
    int32_t n = L(int64_t{L(36525 * int64_t{y % 100})} / 100 +
                  L(146097 * int64_t{y / 100}) / 4 + L(153 * int64_t{m} - 457) / 5 + day - 1);
    weekday = WeekdayOf(n);
    return ((n - 730425.5) * 86400 + hour * 3600.0) + minute * 60.0 + seconds;
}

double DateToJ2000(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   double seconds) {
    int32_t weekday;
    return DateToJ2000(year, month, day, hour, minute, seconds, weekday);
}

void J2000ToDate(double j2000, int32_t &year, int32_t &month, int32_t &day, int32_t &hour,
                 int32_t &minute, double &seconds, int32_t &weekday) {
    // The day and the time of day come from one division of the seconds since 2000-01-01
    // 00:00, so that an instant just before midnight cannot count as the next day.
    const double h = j2000 + 43200;
    double q = std::floor(h / 86400);
    double s = h - q * 86400;
    if (s < 0) { // h / 86400 rounded up onto a whole number
        q -= 1;
        s += 86400;
    }
    if (s >= 86400) { // a remainder within rounding of the whole day is the next midnight
        q += 1;
        s -= 86400;
    }
    int32_t n = L(int64_t{FloorToLong(q)} + 730425);
    int32_t b = L(4 * int64_t{n} + 3) / 146097;
    int32_t c = L(n - L(146097 * int64_t{b}) / 4);
    int32_t d = L(100 * int64_t{c} + 99) / 36525;
    int32_t e = L(c - L(36525 * int64_t{d}) / 100);
    year = L(100 * int64_t{b} + d);
    month = L(5 * int64_t{e} + 461) / 153;
    day = L(e - L(153 * int64_t{month} - 457) / 5 + 1);
    if (month > 12) {
        month -= 12;
        year = L(int64_t{year} + 1);
    }
    // A quotient that rounds up onto the next whole hour or minute would leave a negative rest.
    hour = FloorToLong(s / 3600);
    if (3600.0 * hour > s)
        --hour;
    const double r = s - 3600.0 * hour;
    minute = FloorToLong(r / 60);
    if (60.0 * minute > r)
        --minute;
    seconds = r - 60.0 * minute;
    weekday = WeekdayOf(n);
}

std::string FormatDateTimeLong(double j2000, bool withWeekday, bool monthName) {
    Fields f = FieldsOf(j2000);
    return LongDate(f, withWeekday, monthName) + " " + Hms(f, ":");
}

std::string FormatDateLong(double j2000, bool withWeekday, bool monthName) {
    return LongDate(FieldsOf(j2000), withWeekday, monthName);
}

std::string FormatDateISO(double j2000) { return Ymd(FieldsOf(j2000), "-"); }

std::string FormatDateHourZ(double j2000) {
    Fields f = FieldsOf(j2000);
    return Pad(f.year, 4) + MonthName(f.month) + Pad(f.day, 2) + " " + Pad(f.hour, 2) + "Z";
}

std::string FormatTimeOfDay(double j2000, bool tenths) {
    Fields f = FieldsOf(j2000);
    std::string s = Hms(f, ":");
    if (tenths)
        s += "." + std::to_string(FloorToLong((f.seconds - std::floor(f.seconds)) * 10));
    return s;
}

std::string FormatHourMinute(double j2000) {
    Fields f = FieldsOf(j2000);
    return Pad(f.hour, 2) + ":" + Pad(f.minute, 2);
}

std::string FormatDateCompact(double j2000, int32_t mode) {
    Fields f = FieldsOf(j2000);
    switch (mode) {
    case 0:
        return Ymd(f, "");
    case 1:
        return Ymd(f, "") + Pad(f.hour, 2);
    case 3:
        return Hms(f, "");
    default:
        return Ymd(f, "") + Hms(f, "");
    }
}

std::string FormatTimeStamp(double j2000) {
    Fields f = FieldsOf(j2000);
    int32_t ms = FloorToLong((f.seconds - std::floor(f.seconds)) * 1000);
    return Ymd(f, "-") + "T" + Hms(f, ":") + "." + Pad(ms, 3) + "Z";
}

double NowJ2000(bool local) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    double t = (ts.tv_sec - kUnixToJ2000) + ts.tv_nsec * 1e-9;
    if (local) {
        std::tm lt;
        time_t sec = ts.tv_sec;
        if (localtime_r(&sec, &lt))
            t += lt.tm_gmtoff;
    }
    return t;
}

double TodayJ2000() { return (std::floor(NowJ2000(false) / 86400 - 0.5) + 0.5) * 86400; }

std::string NowStamp(bool local) {
    time_t now = time(nullptr);
    std::tm t;
    if (local)
        localtime_r(&now, &t);
    else
        gmtime_r(&now, &t);
    return Stamp(t, ".", "");
}

std::string FileDateStamp(const std::string &path) { return FileTime(path, false); }

std::string FileDateText(const std::string &path) { return FileTime(path, true); }

// The monotonic clock counts nanoseconds: its frequency is fixed, so nothing needs caching.
double Clock() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

} // namespace tarvo
