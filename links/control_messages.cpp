/*
 * Turns the mission and flight state into the INIT and DATA messages and records the controller's
 * replies. BuildInitMessage and BuildDataMessage pick the form by TextMode and fill either OutText
 * or OutRecord; the other string keeps its earlier contents, so a sender has to choose by the same
 * setting. Both forms of DATA take their numbers from DataValues, while the two forms of INIT list
 * their fields separately and in different orders. The log gets a text line even when the wire
 * carries a binary record.
 */
#include "links/control_messages.h"

#include "common/calendar.h"
#include "engine/control_link.h"
#include "engine/stages.h"
#include "links/link_log.h"
#include "links/nmea.h"
#include "links/str_number.h"
#include "startup/link_settings.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

std::string OutText;
std::string OutRecord;

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr int kBinaryStages = 5;

bool Single() { return !DoublePrecision; }

std::string Num(double value) { return StrNumber(value, Single()); }

// An index outside StageData yields a record with default values, so callers can ask for the stage
// below the first, or for a vehicle with no stages loaded, without checking.
const StageRecord &Stage(int32_t i) {
    static const StageRecord none;
    return i >= 0 && size_t(i) < StageData.size() ? StageData[size_t(i)] : none;
}

// A rocket stage's own figures: mass, dry mass, vacuum thrust and ignition delay.
std::array<double, 4> StageGroup(int32_t i) {
    // FullMass and EmptyMass include everything carried above the stage, so the full mass of entry
    // i - 1 is taken off both. With 500 full, 170 empty and 120 for the entry before, the stage's
    // own figures are 380 and 50.
    const double below = Stage(i - 1).FullMass;
    return {Stage(i).FullMass - below, Stage(i).EmptyMass - below, Stage(i).ThrustVacuum,
            Stage(i).StartDelay};
}

// Fixed fields at their offsets, one explicit write each, in the precision of the record.
class Record {
public:
    Record(size_t size, bool single) : bytes_(size, '\0'), single_(single) {}
    size_t Real() const { return single_ ? 4 : 8; }
    void Text(size_t at, const std::string &text) {
        std::memcpy(bytes_.data() + at, text.data(), std::min(text.size(), bytes_.size() - at));
    }
    // Copies through memcpy because a double may sit at an offset such as 4 or 12, which is not
    // aligned for it. The offset is not checked, so the size given to the constructor must cover
    // every Put.
    void Put(size_t at, double value) {
        if (single_) {
            const float v = float(value);
            std::memcpy(bytes_.data() + at, &v, 4);
        } else {
            std::memcpy(bytes_.data() + at, &value, 8);
        }
    }
    void Byte(size_t at, uint8_t value) { bytes_[at] = char(value); }
    std::string Bytes(size_t sent) const { return bytes_.substr(0, sent); }

private:
    std::string bytes_;
    bool single_;
};

std::string InitRecord(bool headOnly) {
    const bool single = Single();
    // The whole layout is made new, so stages the vehicle lacks are zero, never an older
    // mission's.
    Record r(single ? 156 : 284, single);
    const size_t w = r.Real();
    r.Text(0, "INIT");
    r.Put(4, TimeStep);
    if (headOnly)
        return r.Bytes(single ? kHeadRecordSingle : kHeadRecordDouble);
    size_t at = 4 + w;
    r.Text(at, FormatDateISO(LaunchTime));
    r.Text(at + 10, FormatTimeOfDay(LaunchTime, false));
    at += 20;
    // The order here is the record's layout, each value advancing the offset by w. The two curve
    // angles go out as 90 minus the stored angle, so a stored 0 is sent as 90; the text form sends
    // the stored angle itself.
    const double values[] = {LaunchLatitude / kDegree,
                             LaunchLongitude / kDegree,
                             LaunchAltitude,
                             LaunchSpeed,
                             LaunchAzimuth / kDegree,
                             90 - CurveStartAngle / kDegree,
                             90 - CurveEndAngle / kDegree,
                             CurveStartAltitude,
                             CurveEndAltitude,
                             0,
                             Stage(0).FullMass};
    for (double v : values) {
        r.Put(at, v);
        at += w;
    }
    // Clamped first, since a plain conversion to a byte would wrap: 256 would arrive as 0. The
    // offset then moves by 4 in either precision, which leaves three zero bytes after this one.
    r.Byte(at, uint8_t(std::clamp(AbortStageNumber, 0, 255)));
    at += 4;
    // Entry k holds stage CurrentStage - k, down to stage 2. With CurrentStage 3 two entries are
    // filled and three stay zero; with CurrentStage 8 the entries hold stages 8 to 4 and the lower
    // ones are left out.
    for (int k = 0; k < kBinaryStages && CurrentStage - k >= 2; ++k) {
        const auto group = StageGroup(CurrentStage - k);
        for (size_t j = 0; j < group.size(); ++j)
            r.Put(at + (size_t(k) * 4 + j) * w, group[j]);
    }
    // In double precision the last delay occupies bytes 276 to 283, so only its first four are
    // sent; in single precision it starts at 152 and is not sent at all.
    return r.Bytes(single ? kInitRecordSingle : kInitRecordDouble);
}

std::string DataRecord(const BodyRecord &body, bool headOnly) {
    const bool single = Single();
    const size_t w = single ? 4 : 8;
    Record r(4 + 21 * w, single);
    r.Text(0, "DATA");
    const auto values = DataValues(body);
    const size_t count = headOnly ? 1 : values.size();
    for (size_t i = 0; i < count; ++i)
        r.Put(4 + i * w, values[i]);
    return r.Bytes(4 + count * w);
}

void LogOut(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back(); // a GGA sentence's own line end
    if (LogOutput)
        LinkLog(text);
}

} // namespace

// The order is the wire format of DATA, text and binary alike, so a value moved here moves for the
// controller too. Time has to stay first because the head form sends only that element.
std::array<double, 21> DataValues(const BodyRecord &b) {
    // The stage's masses as the flight uses them (an abort changes the burnout mass).
    return {SimTime,   Mass,         StageFullMass,     StageEmptyMass, Thrust, StageMassFlow,
            b.Gravity, b.Distance,   b.X,               b.Y,         b.Z,      b.Altitude,
            HeightAboveGround,       b.RelSpeed,        b.RelVX,     b.RelVY,  b.RelVZ,
            b.SurfSpeed, b.SurfVX,   b.SurfVY,          b.SurfVZ};
}

std::string BuildInitText(bool headOnly) {
    std::string t = "INIT," + Num(TimeStep);
    if (headOnly)
        return t + ";";
    const double fields[] = {LaunchLatitude / kDegree, LaunchLongitude / kDegree,
                             LaunchAltitude,           LaunchSpeed,
                             LaunchAzimuth / kDegree,  CurveStartAngle / kDegree,
                             CurveEndAngle / kDegree,  CurveStartAltitude,
                             CurveEndAltitude};
    t += "," + FormatDateISO(LaunchTime) + "," + FormatTimeOfDay(LaunchTime, false) + ",";
    for (double v : fields)
        t += Num(v) + ",";
    t += Num(AbortStageNumber) + "," + Num(Stage(CurrentStage).FullMass) + ",";
    // Announces how many groups of four follow, which lets a reader find the payload mass at the
    // end. CurrentStage 4 gives 3 and the groups of stages 4, 3 and 2; CurrentStage 1 or 0 gives 0
    // and no group.
    t += Num(std::max(CurrentStage - 1, 0)) + ",";
    for (int32_t i = CurrentStage; i >= 2; --i)
        for (double v : StageGroup(i))
            t += Num(v) + ",";
    return t + Num(Stage(0).FullMass) + ";";
}

std::string BuildDataText(const BodyRecord &body, bool headOnly) {
    if (NMEAOutput != 0)
        return MakeGpgga(body, headOnly);
    const auto values = DataValues(body);
    std::string t = "DATA";
    for (size_t i = 0; i < (headOnly ? 1 : values.size()); ++i)
        t += "," + Num(values[i]);
    return t + ";";
}

// The log line is built separately from the message because it can be shorter: without FullDataLog
// the log gets the head while the wire still carries the whole INIT.
void BuildInitMessage() {
    if (TextMode)
        OutText = BuildInitText(TestMode);
    else
        OutRecord = InitRecord(TestMode);
    LogOut(BuildInitText(TestMode || !FullDataLog));
}

// The log text comes from BuildDataText, so with NMEAOutput set the log shows the GGA sentence
// even when a binary record is sent.
void BuildDataMessage(const BodyRecord &body) {
    if (TextMode)
        OutText = BuildDataText(body, TestMode);
    else
        OutRecord = DataRecord(body, TestMode);
    LogOut(BuildDataText(body, TestMode || !FullDataLog));
}

// The reply is stored in LinkReply before LogInput is looked at, so switching the log off does not
// affect what is kept there.
void LogControlReply(const DecodedReply &reply) {
    LinkReply.Tag = reply.Tag;
    LinkReply.Time = reply.Time;
    LinkReply.Byte1 = reply.Byte1;
    LinkReply.Byte2 = reply.Byte2;
    LinkReply.Throttle = reply.Throttle;
    LinkReply.X = reply.X;
    LinkReply.Y = reply.Y;
    LinkReply.Z = reply.Z;
    if (!LogInput)
        return;
    std::string line = reply.Tag + "," + Num(reply.Time);
    if (!TestMode && FullDataLog)
        for (double v : {double(reply.Byte1), double(reply.Byte2), reply.Throttle, reply.X,
                         reply.Y, reply.Z})
            line += "," + Num(v);
    LinkLog(line + ";");
}

} // namespace tarvo
