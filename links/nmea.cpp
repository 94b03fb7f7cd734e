/*
 * Reads GGA and RMC sentences into an NmeaFix, and builds GGA sentences from a position and a
 * time. ReadNmeaSentence loads the line into the shared CSV cursor, checks its name and checksum,
 * and lets one of two field readers collect the values in a Reading. They are copied to the fix,
 * the time and the date only after all of them parsed, so an unreadable number never leaves a
 * sentence half applied. In the other direction MakeGpgga takes the vehicle's position and
 * GgaSentence formats it and appends the checksum. Angles are radians in the fix and degrees in
 * the sentences.
 */
#include "links/nmea.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/quantity_parse.h"
#include "links/gps_logs.h"
#include "links/link_log.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace tarvo {

// The order matters: the RMC sentence, which carries the date and course, comes before the GGA
// sentence, at which the tracking end stops reading. Both give 14:49:54, which is 53394 s since
// midnight. The extern declaration in the header is what makes this constant visible to other
// sources, since a const at namespace scope is otherwise local to its own.
const char *const NmeaTestBlock =
    "$GPGSA,A,3,11,13,,17,19,20,24,28,31,32,,,1.2,1.0,0.8*39\r\n"
    "$GPGSV,3,1,11,11,72,127,37,13,11,197,35,14,03,034,23,17,38,304,35*79\r\n"
    "$GPGSV,3,2,11,19,13,163,26,20,73,308,38,24,66,086,40,28,08,255,23*79\r\n"
    "$GPGSV,3,3,11,31,14,081,38,32,62,038,41,23,41,185,00*4F\r\n"
    "$GPRMC,144954,A,3935.0721,N,00244.4596,E,000.0,000.0,261210,000.6,W*69\r\n"
    "$GPGGA,144954,3935.0721,N,00244.4596,E,1,09,1.0,42.0,M,51.0,M,,*75\r\n";

namespace {

constexpr double kDegree = 0.0174532925199433;

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// A sentence that carries a checksum must match it ("*7G" is damaged, not unchecked); one
// without "*" is read as before.
bool ChecksumHolds(std::string_view sentence) {
    // The last "*" counts, and the text is cut after the two characters that follow it, so
    // anything behind the checksum is ignored.
    const size_t star = sentence.rfind('*');
    return star == std::string_view::npos ||
           NmeaChecksumMatches(sentence.substr(0, std::min(star + 3, sentence.size())));
}

void Log(const NmeaLogging &logging, std::string_view text) {
    if (logging.Log)
        LinkLog(logging.Tag + ":" + std::string(text));
}

// The fields of a sentence as read, applied only when every one of them could be read.
struct Reading {
    std::optional<double> time, latitude, longitude, altitude, separation, course, date;
};

// Only "S" or "W" makes the angle negative; any other hemisphere text, an empty one included,
// leaves it positive. An empty angle gives no value, which later leaves the fix's old one in
// place.
std::optional<double> AngleField(const std::string &text, const std::string &hemisphere,
                                 bool latitude) {
    if (text.empty())
        return std::nullopt;
    const double v = latitude ? ParseNmeaLatitude(text) : ParseNmeaLongitude(text);
    return hemisphere == (latitude ? "S" : "W") ? -v : v;
}

std::optional<double> NumberField(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    return LeadingNumber(text);
}

std::optional<double> TimeField(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    int32_t flag = 0;
    return ParseTimeOfDay(text, true, flag);
}

// GGA: time, latitude, N/S, longitude, E/W, quality, satellites, HDOP, altitude, unit,
// separation. False for a fix quality of 0.
bool ReadGgaFields(Reading &r) {
    // NextCsvText moves a shared cursor, so these calls must stay in the sentence's field order,
    // and a field that is not needed still has to be read to step over it. The latitude and
    // longitude texts are held until their hemisphere letters have been read.
    r.time = TimeField(NextCsvText());
    const std::string lat = NextCsvText(), ns = NextCsvText();
    const std::string lon = NextCsvText(), ew = NextCsvText();
    const std::string quality = NextCsvText();
    NextCsvText(); // satellites
    NextCsvText(); // HDOP
    r.altitude = NumberField(NextCsvText());
    NextCsvText(); // unit
    r.separation = NumberField(NextCsvText());
    r.latitude = AngleField(lat, ns, true);
    r.longitude = AngleField(lon, ew, false);
    return quality != "0";
}

// RMC: time, status, latitude, N/S, longitude, E/W, speed, course, date. False for status V.
bool ReadRmcFields(Reading &r) {
    r.time = TimeField(NextCsvText());
    const std::string status = NextCsvText();
    const std::string lat = NextCsvText(), ns = NextCsvText();
    const std::string lon = NextCsvText(), ew = NextCsvText();
    NextCsvText(); // speed
    r.course = NumberField(NextCsvText());
    const std::string day = NextCsvText();
    // An RMC sentence without a date leaves r.date unset, so the caller's date survives.
    if (!day.empty()) {
        int32_t flag = 0;
        r.date = ParseDate(day, true, 0, flag);
    }
    r.latitude = AngleField(lat, ns, true);
    r.longitude = AngleField(lon, ew, false);
    return status != "V";
}

// Whole degrees with the given digits and minutes truncated to four decimals.
std::string DegreesMinutes(double degrees, int degreeDigits) {
    if (!std::isfinite(degrees) || degrees > 999)
        degrees = 0; // no position to write; never an undefined conversion
    const double whole = std::floor(degrees);
    int64_t tenThousandths = int64_t(std::floor((degrees - whole) * 600000));
    // The product can round up to 600000 for a fraction just below 1, which would print as 60
    // minutes.
    if (tenThousandths >= 600000)
        tenThousandths = 599999;
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%02d.%04d", degreeDigits, int(whole),
                  int(tenThousandths / 10000), int(tenThousandths % 10000));
    return text;
}

std::string Head(double j2000) {
    int32_t year, month, day, hour, minute, weekday;
    double seconds;
    J2000ToDate(j2000, year, month, day, hour, minute, seconds, weekday);
    char text[16];
    // Seconds are floored, not rounded, so 59.9 prints as 59 and never as 60.
    std::snprintf(text, sizeof text, "%02d%02d%02d", hour, minute, int(std::floor(seconds)));
    return std::string("$GPGGA,") + text;
}

} // namespace

bool ReadNmeaSentence(NmeaFix &fix, std::string_view line, double &timeOfDay, double &date,
                      const NmeaLogging &logging) {
    const std::string_view sentence = WithoutLineEnd(line);
    LoadCsvText(sentence.data(), sentence.size());
    const std::string name = NextCsvText();
    const bool gga = name == "$GPGGA", rmc = name == "$GPRMC";
    if (!gga && !rmc) {
        // Log tests the main switch itself, so other sentences are logged only with both switches
        // on.
        if (logging.FullDataLog)
            Log(logging, sentence);
        return false;
    }
    Log(logging, sentence);
    // A damaged sentence from a noisy line must not move the tracked object.
    if (!ChecksumHolds(sentence)) {
        fix.Positioned = false;
        Log(logging, "NMEA checksum error");
        return false;
    }
    Reading r;
    bool positioned = false;
    try {
        positioned = gga ? ReadGgaFields(r) : ReadRmcFields(r);
    } catch (const OverflowError &) {
        // A number beyond a double: the sentence is as damaged as a wrong checksum.
        fix.Positioned = false;
        Log(logging, "NMEA number error");
        return false;
    }
    // Time and date are applied before the test for a fix, so a sentence without one still sets
    // the clock. Its old position stays in the fix, with Positioned false to mark it.
    if (r.time)
        timeOfDay = *r.time;
    if (r.date)
        date = *r.date;
    fix.Positioned = positioned;
    if (!positioned) {
        Log(logging, "NMEA no fix");
        // A GGA sentence without a fix still returns true, so it ends the caller's reading just as
        // a good one does.
        return gga;
    }
    if (r.latitude)
        fix.Latitude = *r.latitude;
    if (r.longitude)
        fix.Longitude = *r.longitude;
    if (r.altitude)
        fix.Altitude = *r.altitude;
    if (r.separation)
        fix.Altitude += *r.separation;
    if (r.course)
        fix.Course = *r.course * kDegree;
    return gga;
}

std::string GgaSentence(double latitudeDeg, double longitudeDeg, double altitude, double j2000) {
    std::string s = Head(j2000) + ",";
    s += DegreesMinutes(std::fabs(latitudeDeg), 2) + (latitudeDeg < 0 ? ",S," : ",N,");
    s += DegreesMinutes(std::fabs(longitudeDeg), 3) + (longitudeDeg < 0 ? ",W," : ",E,");
    char alt[64];
    std::snprintf(alt, sizeof alt, "%.1f", altitude);
    std::string altText = alt;
    // The C locale setting decides the decimal separator of snprintf, and a comma there would
    // split the altitude into two fields.
    for (char &c : altText)
        if (c == ',')
            c = '.';
    s += "1,08,1.0," + altText + ",M,0.0,M,,*";
    char sum[8];
    // s already ends in "*", so the added "00" gives NmeaChecksum a text of the full "*hh" form.
    // The zeros are not part of the result, where the computed digits take their place.
    std::snprintf(sum, sizeof sum, "%02X\r\n", NmeaChecksum(s + "00"));
    return s + sum;
}

std::string MakeGpgga(const BodyRecord &body, bool headOnly) {
    const double t = LaunchTime + SimTime;
    // The head needs only the time, so the geodetic conversion is skipped.
    if (headOnly)
        return Head(t);
    double latitude = 0, longitude = 0, altitude = 0;
    CartesianToGeodetic(body, latitude, longitude, altitude, 0, 0, 0, true);
    return GgaSentence(latitude / kDegree, longitude / kDegree, altitude, t);
}

} // namespace tarvo
