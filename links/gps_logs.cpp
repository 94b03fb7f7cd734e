/*
 * Log text is cut into views, parsed into a single fix owned by the caller, and handed to a sink.
 * The NMEA reader gathers one fix from several sentences and lets it go when the time changes; the
 * text reader completes one on each line. Values stay in the fix between sentences, so the order
 * of emitting and overwriting matters. AddFixToTrack can serve as the far end, turning a fix into
 * a track point in radians.
 */
#include "links/gps_logs.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "links/field_numbers.h"
#include "state/loaded_track.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kKnot = 0.514444;              // m/s
constexpr double kKilometrePerHour = 0.277777777777778; // m/s
constexpr size_t kLongestSentence = 128;        // characters between "$" and "*"
constexpr size_t npos = std::string_view::npos;

// A whole number of a field as NextLong reads it: halves to even, beyond 32 bits an error.
int32_t WholeNumber(std::string_view field) {
    const double v = std::nearbyint(FieldNumber(field));
    // Tested while still a double, because casting a value outside the target's range is
    // undefined. Neither reader catches the exception, so such a field ends the reading of the
    // log.
    if (v < -2147483648.0 || v > 2147483647.0)
        throw OverflowError();
    return static_cast<int32_t>(v);
}

// The fields of one sentence, "*" taken as a last ",": at most 40, the rest ignored.
struct Fields {
    // Views into the log text, which has to outlive them. An index past count gives an empty
    // field, so short sentences need no length checks in the readers.
    std::array<std::string_view, 40> f;
    size_t count = 0;
    std::string_view operator[](size_t i) const { return i < count ? f[i] : std::string_view(); }
};

Fields SplitSentence(std::string_view body) {
    Fields out;
    size_t at = 0;
    // Empty fields keep their place: "a,,b" gives three, the middle one empty. Field 0 is what
    // stands before the first comma, in NMEA the sentence type.
    while (out.count < out.f.size()) {
        const size_t comma = body.find(',', at);
        out.f[out.count++] = body.substr(at, comma == npos ? npos : comma - at);
        if (comma == npos)
            break;
        at = comma + 1;
    }
    return out;
}

// ddmm.mmmm (degreeDigits 2) or dddmm.mmmm (3), negated by the hemisphere letter.
double DegreesMinutes(std::string_view value, size_t degreeDigits, std::string_view hemisphere,
                      char negative) {
    // "4807.038" with two degree digits is 48 + 7.038 / 60 = 48.1173, and -48.1173 when the letter
    // is "S". Any other letter, or none, leaves the value positive.
    const std::string_view whole = value.substr(0, degreeDigits);
    const std::string_view minutes = value.size() > degreeDigits ? value.substr(degreeDigits)
                                                                 : std::string_view();
    double d = FieldNumber(whole) + FieldNumber(minutes) / 60;
    if (hemisphere.size() == 1 && hemisphere[0] == negative)
        d = -d;
    return d;
}

// The time of a GGA or RMC sentence: a new time text emits the fix assembled so far.
void TakeTime(std::string_view timeText, std::string &lastTime, GpsFix &fix,
              const FixSink &emit) {
    // GGA and RMC sentences of the same time text fill one fix. The texts are compared, not the
    // times, so "123519" and "123519.00" count as two. Emitting has to come before any field is
    // overwritten, which is why both readers call this first.
    if (timeText != lastTime) {
        emit(fix);
        lastTime.assign(timeText);
    }
    int32_t flag = 0;
    fix.TimeOfDay = ParseTimeOfDay(timeText, true, flag);
}

// Leaves Valid, Date, Speed and Course to RMC; a fix without an RMC sentence of its own time keeps
// the earlier values.
void ReadGga(const Fields &s, std::string &lastTime, GpsFix &fix, const FixSink &emit) {
    TakeTime(s[1], lastTime, fix, emit);
    fix.Latitude = DegreesMinutes(s[2], 2, s[3], 'S');
    fix.Longitude = DegreesMinutes(s[4], 3, s[5], 'W');
    fix.FixQuality = WholeNumber(s[6]);
    fix.Satellites = WholeNumber(s[7]);
    fix.HDOP = FieldNumber(s[8]);
    fix.Altitude = FieldNumber(s[9]);
    fix.GeoidSeparation = FieldNumber(s[11]);
}

// Position is set here as well as in GGA, so within one time stamp the later sentence decides it.
void ReadRmc(const Fields &s, std::string &lastTime, GpsFix &fix, const FixSink &emit) {
    TakeTime(s[1], lastTime, fix, emit);
    fix.Valid = s[2] == "A";
    fix.Latitude = DegreesMinutes(s[3], 2, s[4], 'S');
    fix.Longitude = DegreesMinutes(s[5], 3, s[6], 'W');
    // Knots to m/s: 10 knots become 5.14444.
    fix.Speed = FieldNumber(s[7]) * kKnot;
    fix.Course = FieldNumber(s[8]);
    int32_t flag = 0;
    fix.Date = ParseDate(s[9], true, 0, flag);
    fix.MagneticVariation = FieldNumber(s[10]);
    if (s[11] == "W")
        fix.MagneticVariation = -fix.MagneticVariation;
}

// GSA carries no time, so its values go to whichever fix is open. HDOP is shared with GGA, and the
// later sentence wins.
void ReadGsa(const Fields &s, GpsFix &fix) {
    fix.PDOP = FieldNumber(s[15]);
    fix.HDOP = FieldNumber(s[16]);
    fix.VDOP = FieldNumber(s[17]);
}

// "$" and two upper-case letters of any talker, then the three letters of the type.
bool IsSentenceType(std::string_view type, std::string_view name) {
    // The length is tested first because substr(3) throws on a text shorter than three characters.
    return type.size() == 6 && type[0] == '$' && type.substr(3) == name;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The first word up to a space, leading spaces dropped; rest keeps what follows that space
// (nothing when there is none).
std::string_view PopWordView(std::string_view &rest) {
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    // Without the npos test, npos + 1 would wrap to 0 and rest would keep the word just taken.
    rest = space == npos ? std::string_view() : rest.substr(space + 1);
    return word;
}

// Field order of a date word: day first when its last part has four digits and its first not.
int32_t DateOrder(std::string_view word) {
    // "24.12.2023" has separators at 2 and 5, leaving 10 - 5 - 1 = 4 characters, so the order is
    // 1. In "2023-12-24" the first is at 4, so it is 0. Fewer than two separators also give 0.
    const size_t first = word.find_first_of("-/:.,");
    const size_t last = word.find_last_of("-/:.,");
    if (first == npos || first == last)
        return 0;
    return first <= 2 && word.size() - last - 1 == 4 ? 1 : 0;
}

} // namespace

std::string GpsFixName(int32_t quality) {
    static const char *const names[10] = {
        "Fix not available", "Non-differential GPS fix",
        "Differential GPS (WAAS) fix", "PPS fix",
        "Real Time Kinematic", "Float RTK",
        "Estimated", "Manual input mode",
        "Simulation mode", "Unknown"};
    return names[std::clamp(quality, 0, 9)];
}

int32_t NmeaChecksum(std::string_view sentence) {
    uint8_t sum = 0;
    // Written as i + 3 < size because size - 3 would wrap round for a short text. "$AB*03" sums
    // "A" and "B": 0x41 ^ 0x42 = 3.
    for (size_t i = 1; i + 3 < sentence.size(); ++i)
        sum ^= static_cast<uint8_t>(sentence[i]);
    return sum;
}

bool NmeaChecksumMatches(std::string_view sentence) {
    // The length test guards the unsigned subtraction that follows it.
    if (sentence.size() < 3 || sentence[sentence.size() - 3] != '*')
        return false;
    const int high = HexDigitValue(sentence[sentence.size() - 2]);
    const int low = HexDigitValue(sentence.back());
    return high >= 0 && low >= 0 && high * 16 + low == NmeaChecksum(sentence);
}

bool HasGgaSentence(std::string_view text) {
    // Each "$" is tried in turn. Near the end substr gives fewer than six characters, which
    // IsSentenceType rejects. The checksum is not looked at.
    for (size_t at = text.find('$'); at != npos; at = text.find('$', at + 1))
        if (IsSentenceType(text.substr(at, 6), "GGA"))
            return true;
    return false;
}

void ReadNmeaLog(std::string_view text, GpsFix &fix, const FixSink &emit) {
    std::string lastTime;
    size_t from = 0;
    for (;;) {
        const size_t p1 = text.find('$', from);
        if (p1 == npos)
            break;
        // The "*" is looked for only up to the next "$", so a run of "$" costs one pass.
        const size_t p3 = text.find('$', p1 + 1);
        // The shortened view still starts at 0, so p2 is a position in the whole text.
        const size_t p2 = text.substr(0, p3).find('*', p1 + 1);
        if (p2 == npos) {
            if (p3 == npos)
                break;
            from = p3; // cut short by the next sentence
            continue;
        }
        // Moved on before the checks, so a skipped sentence cannot be found again and the loop
        // always advances.
        from = p2 + 1;
        // p2 + 2 is the place of the second checksum character and has to lie inside the text.
        if (p2 - p1 > kLongestSentence || p2 + 2 >= text.size())
            continue;
        if (!NmeaChecksumMatches(text.substr(p1, p2 - p1 + 3)))
            continue;
        const Fields s = SplitSentence(text.substr(p1, p2 - p1));
        if (IsSentenceType(s[0], "GGA"))
            ReadGga(s, lastTime, fix, emit);
        else if (IsSentenceType(s[0], "RMC"))
            ReadRmc(s, lastTime, fix, emit);
        else if (IsSentenceType(s[0], "GSA"))
            ReadGsa(s, fix);
    }
    // No later time pushes the last fix out, so it is emitted here, even when the text held no
    // sentence.
    emit(fix);
}

void ReadGpsTextLog(std::string_view text, GpsFix &fix, const FixSink &emit) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t lf = text.find('\n', at);
        std::string_view line = text.substr(at, lf == npos ? npos : lf - at);
        // Set before the skip of empty lines below, which would otherwise loop for ever.
        at = lf == npos ? text.size() : lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view rest = TrimBlanks(line);
        if (rest.empty())
            continue;
        const std::string_view dateWord = PopWordView(rest);
        const std::string_view timeWord = PopWordView(rest);
        int32_t flag = 0;
        // The date goes into TimeOfDay too and Date is not touched, so Date + TimeOfDay gives the
        // right time only while Date is 0.
        fix.TimeOfDay = ParseDate(dateWord, false, DateOrder(dateWord), flag) +
                        ParseTimeOfDay(timeWord, false, flag);
        // Counted from 0 here: f[0] and f[6] are the two skipped columns.
        const Fields f = SplitSentence(rest);
        fix.Latitude = FieldNumber(f[1]);
        fix.Longitude = FieldNumber(f[2]);
        fix.Altitude = FieldNumber(f[3]);
        // 36 km/h becomes 10 m/s.
        fix.Speed = FieldNumber(f[4]) * kKilometrePerHour;
        fix.Course = FieldNumber(f[5]);
        fix.Satellites = WholeNumber(f[7]);
        fix.HDOP = FieldNumber(f[8]);
        fix.VDOP = FieldNumber(f[9]);
        if (fix.TimeOfDay > 0) {
            fix.PDOP = 0;
            fix.Valid = true;
            fix.FixQuality = 1;
            emit(fix);
        }
    }
}

void AddFixToTrack(const GpsFix &fix, int32_t &counter) {
    if (!fix.Valid || fix.FixQuality == 0)
        return;
    TrackPoint p;
    p.Latitude = fix.Latitude * kDegree;
    p.Longitude = fix.Longitude * kDegree;
    p.Altitude = fix.Altitude;
    p.Time = fix.Date + fix.TimeOfDay;
    p.HorizontalSpeed = fix.Speed;
    // A climb from 100 m to 110 m in 5 s gives 2 m/s. Equal times would divide by zero, so without
    // a rising time VerticalSpeed keeps its initial value.
    if (TrackCount > 0) {
        const TrackPoint &previous = LoadedTrack[static_cast<size_t>(TrackCount) - 1];
        if (previous.Time > 0 && p.Time > previous.Time)
            p.VerticalSpeed = (p.Altitude - previous.Altitude) / (p.Time - previous.Time);
    }
    AddTrackPoint(p);
    ++counter;
}

} // namespace tarvo
