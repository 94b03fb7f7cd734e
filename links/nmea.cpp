#include "links/nmea.h"

#include "common/calendar.h"
#include "common/field_readers.h"
#include "common/quantity_parse.h"
#include "links/field_numbers.h"
#include "links/gps_logs.h"
#include "links/link_log.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <cmath>
#include <cstdio>

namespace tarvo {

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

// False when the sentence carries "*hh" and the sum is not that; a sentence without one passes.
bool ChecksumHolds(std::string_view sentence) {
    const size_t star = sentence.rfind('*');
    if (star == std::string_view::npos || star + 3 > sentence.size())
        return true;
    const int high = HexDigitValue(sentence[star + 1]), low = HexDigitValue(sentence[star + 2]);
    if (high < 0 || low < 0)
        return true;
    return high * 16 + low == NmeaChecksum(sentence.substr(0, star + 3));
}

void Log(const NmeaLogging &logging, std::string_view text) {
    LinkLog(logging.Tag + ":" + std::string(text));
}

// Latitude or longitude from its field and hemisphere letter; false when the field is empty.
bool Angle(const std::string &text, const std::string &hemisphere, bool latitude, double &value) {
    if (text.empty())
        return false;
    const double v = latitude ? ParseNmeaLatitude(text) : ParseNmeaLongitude(text);
    value = hemisphere == (latitude ? "S" : "W") ? -v : v;
    return true;
}

void TimeField(const std::string &text, double &timeOfDay) {
    if (text.empty())
        return;
    int32_t flag = 0;
    timeOfDay = ParseTimeOfDay(text, true, flag);
}

bool ReadGga(NmeaFix &fix, double &timeOfDay, const NmeaLogging &logging) {
    TimeField(NextCsvText(), timeOfDay);
    const std::string lat = NextCsvText(), ns = NextCsvText();
    const std::string lon = NextCsvText(), ew = NextCsvText();
    const std::string quality = NextCsvText();
    NextCsvText(); // satellites
    NextCsvText(); // HDOP
    const std::string altitude = NextCsvText();
    NextCsvText(); // unit
    const std::string separation = NextCsvText();
    if (quality == "0") {
        fix.Positioned = false;
        Log(logging, "NMEA no fix");
        return true;
    }
    Angle(lat, ns, true, fix.Latitude);
    Angle(lon, ew, false, fix.Longitude);
    if (!altitude.empty())
        fix.Altitude = LeadingNumber(altitude);
    if (!separation.empty())
        fix.Altitude += LeadingNumber(separation);
    fix.Positioned = true;
    return true;
}

void ReadRmc(NmeaFix &fix, double &timeOfDay, double &date, const NmeaLogging &logging) {
    TimeField(NextCsvText(), timeOfDay);
    const std::string status = NextCsvText();
    const std::string lat = NextCsvText(), ns = NextCsvText();
    const std::string lon = NextCsvText(), ew = NextCsvText();
    NextCsvText(); // speed
    const std::string course = NextCsvText();
    const std::string day = NextCsvText();
    if (!day.empty()) {
        int32_t flag = 0;
        date = ParseDate(day, true, 0, flag);
    }
    if (status == "V") {
        fix.Positioned = false;
        Log(logging, "NMEA no fix");
        return;
    }
    Angle(lat, ns, true, fix.Latitude);
    Angle(lon, ew, false, fix.Longitude);
    if (!course.empty())
        fix.Course = LeadingNumber(course) * kDegree;
    fix.Positioned = true;
}

// Whole degrees with the given digits and minutes truncated to four decimals.
std::string DegreesMinutes(double degrees, int degreeDigits) {
    const double whole = std::floor(degrees);
    int64_t tenThousandths = int64_t(std::floor((degrees - whole) * 600000));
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
        if (logging.Log && logging.FullDataLog)
            Log(logging, sentence);
        return false;
    }
    if (logging.Log)
        Log(logging, sentence);
    // A damaged sentence from a noisy line must not move the tracked object.
    if (!ChecksumHolds(sentence)) {
        fix.Positioned = false;
        Log(logging, "NMEA checksum error");
        return false;
    }
    if (gga)
        return ReadGga(fix, timeOfDay, logging);
    ReadRmc(fix, timeOfDay, date, logging);
    return false;
}

std::string GgaSentence(double latitudeDeg, double longitudeDeg, double altitude, double j2000) {
    std::string s = Head(j2000) + ",";
    s += DegreesMinutes(std::fabs(latitudeDeg), 2) + (latitudeDeg < 0 ? ",S," : ",N,");
    s += DegreesMinutes(std::fabs(longitudeDeg), 3) + (longitudeDeg < 0 ? ",W," : ",E,");
    char alt[64];
    std::snprintf(alt, sizeof alt, "%.1f", altitude);
    std::string altText = alt;
    for (char &c : altText)
        if (c == ',')
            c = '.';
    s += "1,08,1.0," + altText + ",M,0.0,M,,*";
    char sum[8];
    std::snprintf(sum, sizeof sum, "%02X\r\n", NmeaChecksum(s + "00"));
    return s + sum;
}

std::string MakeGpgga(const BodyRecord &body, bool headOnly) {
    const double t = LaunchTime + SimTime;
    if (headOnly)
        return Head(t);
    double latitude = 0, longitude = 0, altitude = 0;
    CartesianToGeodetic(body, latitude, longitude, altitude, 0, 0, 0, true);
    return GgaSentence(latitude / kDegree, longitude / kDegree, altitude, t);
}

} // namespace tarvo
