#!/usr/bin/python3
"""Writes calendar_dates.txt: J2000 seconds, weekday and text forms of a spread of instants,
computed with Python's datetime (proleptic Gregorian, no leap seconds) as an independent check.
Run with Debian's interpreter: /usr/bin/python3 make_calendar_fixture.py"""
import datetime
import os

J2000 = datetime.datetime(2000, 1, 1, 12, 0, 0)
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()

# Fractions of a second are binary fractions, so the truncating formatters see them exactly.
instants = [
    datetime.datetime(1, 1, 1, 0, 0, 0),
    datetime.datetime(1, 3, 1, 0, 0, 0),
    datetime.datetime(100, 2, 28, 23, 59, 59),
    datetime.datetime(100, 3, 1, 0, 0, 0),
    datetime.datetime(400, 2, 29, 6, 0, 0),
    datetime.datetime(1582, 10, 4, 0, 0, 0),
    datetime.datetime(1582, 10, 15, 0, 0, 0),
    datetime.datetime(1858, 11, 17, 0, 0, 0),
    datetime.datetime(1899, 12, 31, 23, 59, 59, 750000),
    datetime.datetime(1900, 2, 28, 12, 0, 0),
    datetime.datetime(1900, 3, 1, 0, 0, 1),
    datetime.datetime(1957, 10, 4, 19, 28, 34),
    datetime.datetime(1969, 7, 20, 20, 17, 40),
    datetime.datetime(1970, 1, 1, 0, 0, 0),
    datetime.datetime(1999, 12, 31, 23, 59, 59),
    datetime.datetime(2000, 1, 1, 0, 0, 0),
    datetime.datetime(2000, 1, 1, 12, 0, 0),
    datetime.datetime(2000, 2, 29, 18, 30, 0, 250000),
    datetime.datetime(2000, 3, 1, 0, 0, 0),
    datetime.datetime(2001, 1, 1, 0, 0, 0),
    datetime.datetime(2004, 2, 29, 23, 0, 0),
    datetime.datetime(2012, 6, 30, 23, 59, 59),
    datetime.datetime(2024, 1, 15, 12, 34, 56, 500000),
    datetime.datetime(2024, 12, 31, 23, 59, 59, 875000),
    datetime.datetime(2038, 1, 19, 3, 14, 8),
    datetime.datetime(2100, 2, 28, 0, 0, 0),
    datetime.datetime(2100, 3, 1, 0, 0, 0),
    datetime.datetime(2400, 2, 29, 15, 45, 30),
    datetime.datetime(5000, 7, 4, 9, 8, 7),
    datetime.datetime(9999, 12, 31, 23, 59, 59),
]

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "fixtures", "calendar_dates.txt"), "w", newline="\n") as out:
    out.write("# year month day hour minute second millisecond j2000 weekday iso hourz\n")
    for t in instants:
        delta = t - J2000
        seconds = delta.days * 86400 + delta.seconds + delta.microseconds / 1e6
        out.write("%d %d %d %d %d %d %d %.3f %d %s %04d%s%02d_%02dZ\n" % (
            t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond // 1000,
            seconds, t.isoweekday(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ" % (
                t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond // 1000), t.year, MONTHS[t.month - 1], t.day, t.hour))

# Instants a few microseconds to half a second either side of midnights: month, leap-day and
# year ends, before and after 2000. The J2000 value is written exactly (repr) and the expected
# fields are those of the instant that double stands for, to the microsecond.
WEEKDAYS = "Mon Tue Wed Thu Fri Sat Sun".split()
midnights = [
    datetime.datetime(1900, 1, 1),
    datetime.datetime(1900, 3, 1),
    datetime.datetime(1969, 8, 1),
    datetime.datetime(1996, 2, 29),
    datetime.datetime(1996, 3, 1),
    datetime.datetime(2000, 1, 1),
    datetime.datetime(2000, 1, 2),
    datetime.datetime(2000, 3, 1),
    datetime.datetime(2001, 1, 1),
    datetime.datetime(2024, 2, 29),
    datetime.datetime(2024, 3, 1),
    datetime.datetime(2099, 12, 1),
    datetime.datetime(2100, 1, 1),
]
offsets = [-0.5, -0.000001, 0.000001, 0.25]
with open(os.path.join(here, "fixtures", "calendar_midnights.txt"), "w", newline="\n") as out:
    out.write("# j2000 year month day hour minute second microsecond weekday timestamp long\n")
    for m in midnights:
        for offset in offsets:
            base = m - J2000
            seconds = base.days * 86400 + base.seconds + offset
            t = J2000 + datetime.timedelta(seconds=seconds)
            out.write("%r %d %d %d %d %d %d %d %d %s %04d %s %02d %s %02d:%02d:%02d\n" % (
                seconds, t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond,
                t.isoweekday(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ" % (
                    t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond // 1000),
                t.year, MONTHS[t.month - 1], t.day, WEEKDAYS[t.weekday()], t.hour, t.minute,
                t.second))
