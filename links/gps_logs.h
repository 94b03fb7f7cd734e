// GPS logs: NMEA 0183 logs and plain GPS text logs, read into fixes that are handed on one per
// time stamp, and a fix added to the loaded track.
//
// The readers take the whole text and never read past its end; every position is bounded by the
// text. Times are UTC, as J2000 seconds; no time zone is applied.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// The fix being assembled while a log is read. Zeroed when a log is started; each sentence type
// updates only its own fields, the others keep their last values. The fix's time is Date +
// TimeOfDay.
struct GpsFix {
    double Date = 0;              // J2000 s of 00:00 UTC of the fix date (RMC); 0 in text logs
    double TimeOfDay = 0;         // s of the day (GGA, RMC); text logs: the whole J2000 time
    double Latitude = 0;          // degrees, south negative
    double Longitude = 0;         // degrees, west negative
    double Altitude = 0;          // m (GGA, text log)
    double GeoidSeparation = 0;   // m (GGA)
    double Speed = 0;             // m/s over the ground (RMC, text log)
    double Course = 0;            // degrees (RMC, text log)
    double MagneticVariation = 0; // degrees, west negative (RMC)
    int32_t Satellites = 0;       // in use (GGA, text log)
    double HDOP = 0;              // GGA, GSA, text log
    double VDOP = 0;              // GSA, text log
    double PDOP = 0;              // GSA; 0 in text logs
    bool Valid = false;           // RMC status "A"; always in text logs
    int32_t FixQuality = 0;       // GGA 0..9; 1 in text logs
};

// The name of a fix quality, clamped to 0..9 ("Fix not available" … "Unknown").
std::string GpsFixName(int32_t quality);

// Exclusive-or of the 8-bit codes of the characters from the second up to before the third-last:
// of what stands between "$" and "*" of a sentence ending in "*" and two checksum characters.
// 0 when nothing stands there.
int32_t NmeaChecksum(std::string_view sentence);
// True when the text is a sentence ending in "*" and two hexadecimal digits that are its
// checksum (NmeaChecksum); false for any other ending.
bool NmeaChecksumMatches(std::string_view sentence);

// True when the text holds a GGA sentence of any talker ("$GPGGA", "$GNGGA" …).
bool HasGgaSentence(std::string_view text);

// Receives every fix a reader emits.
using FixSink = std::function<void(const GpsFix &fix)>;

// Reads the GGA, RMC and GSA sentences of any talker. Sentences may share lines or be split
// anyhow: a sentence runs from "$" to "*" and the two checksum characters. One that is cut
// short by another "$", longer than 128 characters between "$" and "*", without its two
// checksum characters or with a wrong checksum is skipped. A GGA or RMC sentence whose time text
// differs from the last one emits the fix assembled so far first (the first one emits the still
// empty fix); the end of the text emits the last fix. GSA never emits.
void ReadNmeaLog(std::string_view text, GpsFix &fix, const FixSink &emit);

// Reads one fix per line, trimmed, empty lines skipped: a date word (year-month-day, or
// day.month.year when the last part has four digits), a time word hh:mm:ss, then comma fields:
// 1 skipped, 2 latitude, 3 longitude, 4 altitude, 5 speed in km/h, 6 course, 7 skipped,
// 8 satellites, 9 HDOP, 10 VDOP. A line whose time is above 0 is emitted as a valid fix of
// quality 1.
void ReadGpsTextLog(std::string_view text, GpsFix &fix, const FixSink &emit);

// Adds a fix to the loaded track when it is valid and of a quality above 0: degrees to radians,
// the time, the speed as HorizontalSpeed, the vertical speed from the previous point when both
// times are above 0 and increase. The counter grows for each point added.
void AddFixToTrack(const GpsFix &fix, int32_t &counter);

} // namespace tarvo
