// The NMEA 0183 sentences the links speak: GGA and RMC read from GPS receivers by the tracking
// ends, and the GGA sentence of the simulated vehicle that the control link can send instead of
// its DATA message.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

struct BodyRecord;

// What a receiver's sentences say of a tracked object. Angles in radians, altitude in m above
// the ellipsoid (mean sea level plus the geoid separation).
struct NmeaFix {
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    double Course = 0;
    // Set by every GGA or RMC sentence read: true when it gave a position, false when it was
    // dropped (a wrong checksum) or said there was no fix.
    bool Positioned = false;
};

// The reading end's log tag ("Tracking", "Station") and its log switch.
struct NmeaLogging {
    std::string Tag;
    bool Log = false;
    bool FullDataLog = false; // other sentences are logged as well
};

// Reads one received line (through the CSV cursor: the line goes into CsvText). "$GPGGA" and
// "$GPRMC" are logged (with the switch) and applied field by field; an empty field leaves its
// target alone, so timeOfDay (s since midnight) and date (J2000 s of 00:00 UTC) keep what the
// caller set until a sentence carries them. A sentence with "*hh" whose checksum is wrong is
// dropped ("<tag>:NMEA checksum error"); a GGA of fix quality 0 or an RMC of status "V" gives
// no position ("<tag>:NMEA no fix"), but its time and date still count. True for a GGA sentence
// that was read (the tracking end stops reading there).
bool ReadNmeaSentence(NmeaFix &fix, std::string_view line, double &timeOfDay, double &date,
                      const NmeaLogging &logging);

// The GGA sentence of the vehicle over the body at the current simulation time, ending "*hh"
// and CR LF; with headOnly "$GPGGA," and the time hhmmss alone, without a line end.
std::string MakeGpgga(const BodyRecord &body, bool headOnly);
// The same for a position given in degrees and a time in J2000 s (UTC).
std::string GgaSentence(double latitudeDeg, double longitudeDeg, double altitude, double j2000);

// Six receiver sentences, each ending in CR LF, that stand in for a receiver in test mode.
extern const char *const NmeaTestBlock;

} // namespace tarvo
