#include "common/calendar.h"
#include "common/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdio.h>
#include <unistd.h>

namespace tarvo {
namespace {

struct DateRow {
    int year, month, day, hour, minute, second, millisecond;
    double j2000;
    int weekday;
    std::string timeStamp, hourZ;
};

// Made by make_calendar_fixture.py from Python's datetime.
std::vector<DateRow> LoadDates() {
    std::ifstream in(TARVO_SOURCE_DIR "/tests/common/fixtures/calendar_dates.txt");
    std::vector<DateRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        DateRow r;
        s >> r.year >> r.month >> r.day >> r.hour >> r.minute >> r.second >> r.millisecond >>
            r.j2000 >> r.weekday >> r.timeStamp >> r.hourZ;
        r.hourZ[r.hourZ.find('_')] = ' ';
        rows.push_back(r);
    }
    return rows;
}

TEST(Calendar, MatchesAnIndependentCalendar) {
    auto rows = LoadDates();
    ASSERT_GE(rows.size(), 20u);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.timeStamp);
        int32_t weekday = 0;
        double t = DateToJ2000(r.year, r.month, r.day, r.hour, r.minute,
                               r.second + r.millisecond / 1000.0, weekday);
        EXPECT_EQ(t, r.j2000);
        EXPECT_EQ(weekday, r.weekday);

        int32_t y, mo, d, h, mi, wd;
        double s;
        J2000ToDate(r.j2000, y, mo, d, h, mi, s, wd);
        EXPECT_EQ(y, r.year);
        EXPECT_EQ(mo, r.month);
        EXPECT_EQ(d, r.day);
        EXPECT_EQ(h, r.hour);
        EXPECT_EQ(mi, r.minute);
        EXPECT_NEAR(s, r.second + r.millisecond / 1000.0, 1e-4);
        EXPECT_EQ(wd, r.weekday);
        EXPECT_EQ(FormatTimeStamp(r.j2000), r.timeStamp);
        EXPECT_EQ(FormatDateHourZ(r.j2000), r.hourZ);
        EXPECT_EQ(FormatDateISO(r.j2000), r.timeStamp.substr(0, 10));
    }
}

// Either side of midnights, to the microsecond: the day and the time of day always name the
// same instant (made by make_calendar_fixture.py).
TEST(Calendar, InstantsAroundMidnightKeepTheirDay) {
    std::ifstream in(TARVO_SOURCE_DIR "/tests/common/fixtures/calendar_midnights.txt");
    ASSERT_TRUE(in.is_open());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        double j2000;
        int year, month, day, hour, minute, second, microsecond, weekday;
        std::string timeStamp, longForm;
        row >> j2000 >> year >> month >> day >> hour >> minute >> second >> microsecond >>
            weekday >> timeStamp;
        std::getline(row >> std::ws, longForm);
        SCOPED_TRACE(line);
        int32_t y, mo, d, h, mi, wd;
        double s;
        J2000ToDate(j2000, y, mo, d, h, mi, s, wd);
        EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, wd}),
                  std::vector<int>({year, month, day, hour, minute, weekday}));
        EXPECT_NEAR(s, second + microsecond * 1e-6, 1e-6);
        EXPECT_EQ(FormatTimeStamp(j2000), timeStamp);
        EXPECT_EQ(FormatDateTimeLong(j2000, true, true), longForm);
        EXPECT_EQ(FormatDateCompact(j2000, 2),
                  timeStamp.substr(0, 4) + timeStamp.substr(5, 2) + timeStamp.substr(8, 2) +
                      timeStamp.substr(11, 2) + timeStamp.substr(14, 2) + timeStamp.substr(17, 2));
    }
}

TEST(Calendar, WorkedValues) {
    int32_t wd;
    EXPECT_EQ(DateToJ2000(2000, 1, 1, 12, 0, 0), 0);
    EXPECT_EQ(DateToJ2000(2000, 1, 1, 0, 0, 0, wd), -43200);
    EXPECT_EQ(wd, 6);
    EXPECT_EQ(DateToJ2000(2024, 1, 15, 12, 34, 56.5, wd), 758594096.5);
    EXPECT_EQ(wd, 1);
    EXPECT_EQ(DateToJ2000(9999, 12, 31, 23, 59, 59), 252455572799.0);
}

TEST(Calendar, UncheckedFieldsCountOn) {
    EXPECT_EQ(DateToJ2000(2023, 2, 31, 0, 0, 0), DateToJ2000(2023, 3, 3, 0, 0, 0));
    EXPECT_EQ(DateToJ2000(2024, 2, 31, 0, 0, 0), DateToJ2000(2024, 3, 2, 0, 0, 0));
    EXPECT_EQ(DateToJ2000(2024, 3, 0, 0, 0, 0), DateToJ2000(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(DateToJ2000(2023, 13, 1, 0, 0, 0), DateToJ2000(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(DateToJ2000(2024, 0, 1, 0, 0, 0), DateToJ2000(2023, 12, 1, 0, 0, 0));
}

TEST(Calendar, ThirtyTwoBitRangesOverflow) {
    int32_t y, mo, d, h, mi, wd;
    double s;
    J2000ToDate(4.6e13, y, mo, d, h, mi, s, wd); // still inside
    EXPECT_THROW(J2000ToDate(4.7e13, y, mo, d, h, mi, s, wd), OverflowError);
    EXPECT_THROW(J2000ToDate(1e300, y, mo, d, h, mi, s, wd), OverflowError);
    EXPECT_THROW(J2000ToDate(NAN, y, mo, d, h, mi, s, wd), OverflowError);
    EXPECT_THROW(FormatDateISO(5e13), OverflowError);
    DateToJ2000(1460000, 6, 1, 0, 0, 0);
    EXPECT_THROW(DateToJ2000(1480000, 6, 1, 0, 0, 0), OverflowError);
}

// Before 0000-03-01 the fields are no real date (month -1, weekday -2 …): a negative year still
// has four digits after its sign, and the name tables refuse such indexes instead of reading
// past their ends.
TEST(Calendar, BeforeDayZero) {
    EXPECT_EQ(FormatDateISO(-6.4e10), "-0028-00-03");
    EXPECT_THROW(FormatDateLong(-7e10, false, true), std::out_of_range);
    EXPECT_THROW(FormatDateHourZ(-7e10), std::out_of_range);
    EXPECT_THROW(FormatDateTimeLong(-1.3e11, true, false), std::out_of_range);
}

TEST(Calendar, J2000ToDateJustBeforeMidnight) {
    int32_t y, mo, d, h, mi, wd;
    double s;
    J2000ToDate(-43201, y, mo, d, h, mi, s, wd);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, wd}), std::vector<int>({1999, 12, 31, 23, 59, 5}));
    EXPECT_EQ(s, 59);
    J2000ToDate(0, y, mo, d, h, mi, s, wd);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi}), std::vector<int>({2000, 1, 1, 12, 0}));
    EXPECT_EQ(s, 0);
    // A microsecond before midnight is still the old day, not the end of the new one.
    J2000ToDate(-43200.000001, y, mo, d, h, mi, s, wd);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, wd}), std::vector<int>({1999, 12, 31, 23, 59, 5}));
    EXPECT_NEAR(s, 59.999999, 1e-9);
    // The largest double below a midnight is that midnight: no hour 24, no day skipped.
    J2000ToDate(std::nextafter(-43200.0, -1e9), y, mo, d, h, mi, s, wd);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi}), std::vector<int>({2000, 1, 1, 0, 0}));
    EXPECT_GE(s, 0);
    EXPECT_LT(s, 1e-6);
    J2000ToDate(std::nextafter(3e9 - 43200, 0.0), y, mo, d, h, mi, s, wd);
    EXPECT_GE(s, 0);
    EXPECT_LT(h, 24);
}

TEST(CalendarFormat, Forms) {
    const double t = DateToJ2000(2024, 1, 15, 12, 34, 56.96);
    struct Case {
        std::string got, want;
    } cases[] = {
        {FormatDateTimeLong(t, true, true), "2024 Jan 15 Mon 12:34:56"},
        {FormatDateTimeLong(t, false, false), "2024 01 15  12:34:56"},
        {FormatDateLong(t, true, false), "2024 01 15 Mon"},
        {FormatDateLong(t, false, true), "2024 Jan 15 "},
        {FormatDateISO(t), "2024-01-15"},
        {FormatDateHourZ(t), "2024Jan15 12Z"},
        {FormatTimeOfDay(t, true), "12:34:56.9"},
        {FormatTimeOfDay(t, false), "12:34:56"},
        {FormatHourMinute(t), "12:34"},
        {FormatDateCompact(t, 0), "20240115"},
        {FormatDateCompact(t, 1), "2024011512"},
        {FormatDateCompact(t, 3), "123456"},
        {FormatDateCompact(t, 2), "20240115123456"},
        {FormatDateCompact(t, 7), "20240115123456"},
        {FormatTimeStamp(0), "2000-01-01T12:00:00.000Z"},
        {FormatTimeStamp(0.5), "2000-01-01T12:00:00.500Z"},
        // seconds truncate and never carry into the minute
        {FormatTimeOfDay(DateToJ2000(2024, 1, 15, 23, 59, 59.999), false), "23:59:59"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Clocks, NowTodayAndStamps) {
    double now = NowJ2000(false);
    time_t unix = time(nullptr);
    EXPECT_NEAR(now, unix - 946728000.0, 2);
    double today = TodayJ2000();
    EXPECT_LE(today, now + 1);
    EXPECT_GT(today + 86400, now - 1);
    EXPECT_EQ(FormatDateCompact(today, 2).substr(8), "000000");

    std::string stamp = NowStamp(false);
    ASSERT_EQ(stamp.size(), 15u);
    EXPECT_EQ(stamp[8], '.');
    EXPECT_EQ(stamp.substr(0, 8), FormatDateCompact(NowJ2000(false), 0).substr(0, 8));

    double a = Clock(), b = Clock();
    EXPECT_GE(b, a);
}

TEST(Clocks, FileDates) {
    EXPECT_EQ(FileDateText("/nonexistent/file"), "");
    EXPECT_EQ(FileDateStamp(""), "");
    std::string path = testing::TempDir() + "file_date_probe";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    std::string stamp = FileDateStamp(path), text = FileDateText(path);
    unlink(path.c_str());
    ASSERT_EQ(stamp.size(), 14u);
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + text.substr(12, 2) +
                  text.substr(15, 2) + text.substr(18, 2),
              stamp);
    EXPECT_EQ(text.substr(10, 2), "  ");
    EXPECT_EQ(stamp.substr(0, 8), NowStamp(true).substr(0, 8));
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

double Day(int y, int m, int d) {
    return DateToJ2000(y, m, d, 0, 0, 0);
}

TEST(DateParser, OrdersWindowsAndClamps) {
    struct Case {
        const char *text;
        bool compact;
        int order;
        double want;
        int flag;
    } cases[] = {
        {"99-12-31", false, 0, Day(1999, 12, 31), 0},
        {"89-1-1", false, 0, Day(2089, 1, 1), 0},
        {"2024", false, 0, Day(2024, 1, 1), 0},
        {"2024/3", false, 0, Day(2024, 3, 1), 0},
        {"", false, 0, Day(2000, 1, 1), 0},
        {"2024 01 15 Mon", false, 0, Day(2024, 1, 15), 0},
        {"15/01/2024", false, 1, Day(2024, 1, 15), 0},
        {"01/15/2024", false, 2, Day(2024, 1, 15), 0},
        {"15/01", false, 1, Day(2000, 1, 1), 0},
        {"15/01/2024", false, 5, Day(2000, 1, 1), 0},
        {"2024 Jan 15", false, 0, Day(2024, 1, 15), -1},
        {"2024-01-15 12:00", false, 0, Day(2024, 1, 31), -1},
        {"2024-13-00", false, 0, Day(2024, 12, 1), -1},
        {"-5-1-1", false, 0, Day(2000, 5, 1), 0}, // "-" separates: parts "", "5", "1-1"
        {"12345.6.7", false, 0, Day(9999, 6, 7), -1},
        {"1e30.6.7", false, 0, Day(9999, 6, 7), -1},
        {"2024-02-31", false, 0, Day(2024, 3, 2), 0}, // the day is not checked against the month
        {"150124", true, 0, Day(2024, 1, 15), 0},
        {"1501", true, 0, Day(2000, 1, 1), -1},
    };
    for (const auto &c : cases) {
        int32_t flag = 0;
        EXPECT_EQ(ParseDate(c.text, c.compact, c.order, flag), c.want) << c.text;
        EXPECT_EQ(flag, c.flag) << c.text;
    }
    int32_t flag = -1;
    ParseDate("2024-01-15", false, 0, flag);
    EXPECT_EQ(flag, -1); // never set back
}

TEST(TimeParser, SeparatorsFractionsAndClamps) {
    struct Case {
        const char *text;
        bool compact;
        double want;
        int flag;
    } cases[] = {
        {"12:34:56.5", false, 45296.5, 0},
        {"12.5", false, 12 * 3600 + 5 * 60, 0},
        {"7", false, 7 * 3600, 0},
        {"", false, 0, 0},
        {"25:61:70", false, 23 * 3600 + 59 * 60 + 59.999999, -1},
        {"-1:00", false, 60, 0}, // "-" is preferred: parts "", "1:00"
        {"123519.50", true, 45319.5, 0},
        {"1235", true, 0, 0},
    };
    for (const auto &c : cases) {
        int32_t flag = 0;
        EXPECT_NEAR(ParseTimeOfDay(c.text, c.compact, flag), c.want, 1e-9) << c.text;
        EXPECT_EQ(flag, c.flag) << c.text;
    }
}

TEST(DateParser, CompactNamesAndCatalogueEpochs) {
    EXPECT_EQ(ParseDateCompact("2024011518f003.grb", false), DateToJ2000(2024, 1, 15, 18, 0, 0));
    EXPECT_EQ(ParseDateCompact("20240115_06", true), DateToJ2000(2024, 1, 15, 6, 0, 0));
    EXPECT_EQ(ParseDateAt("K 20240115.5 x", 3, -1), DateToJ2000(2024, 1, 15, 12, 0, 0));
    EXPECT_EQ(ParseDateAt("20240115.2599", 1, 2), DateToJ2000(2024, 1, 15, 6, 0, 0)); // ".25"
    EXPECT_EQ(ParseDateAt("20240115.25", 1, 0), DateToJ2000(2024, 1, 15, 0, 0, 0));
}

} // namespace
} // namespace tarvo
