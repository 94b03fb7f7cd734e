#include "engine/control_link.h"

#include "common/errors.h"
#include "common/quantity_parse.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <cmath>
#include <cstring>

namespace tarvo {

ControlLinkConfig LinkConfig;
DecodedReply AcceptedReply;
bool LinkReplyAccepted = false;

namespace {

// The longest leading number of a field; 0 when there is none, or for one beyond a double.
double LeadingNumberOrZero(std::string_view field) {
    try {
        const double v = LeadingNumber(std::string(field));
        return std::isfinite(v) ? v : 0;
    } catch (const OverflowError &) {
        return 0;
    }
}

void ByteField(std::string_view field, uint8_t &value) {
    const double v = LeadingNumberOrZero(field);
    if (v >= 0 && v <= 255)
        value = uint8_t(std::floor(v + 0.5));
}

template <class T> T Read(std::string_view bytes, size_t at) {
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// Binary values: the reply is refused when one of them is not a finite number.
template <class T>
bool Binary(std::string_view bytes, size_t time, size_t flags, size_t throttle, size_t vector,
            DecodedReply &reply) {
    const double values[5] = {double(Read<T>(bytes, time)), double(Read<T>(bytes, throttle)),
                              double(Read<T>(bytes, vector)),
                              double(Read<T>(bytes, vector + sizeof(T))),
                              double(Read<T>(bytes, vector + 2 * sizeof(T)))};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    reply.Tag.assign(bytes.data(), 4);
    reply.Time = values[0];
    reply.Byte1 = uint8_t(bytes[flags]);
    reply.Byte2 = uint8_t(bytes[flags + 1]);
    reply.Throttle = values[1];
    reply.R1 = values[2];
    reply.R2 = values[3];
    reply.R3 = values[4];
    return true;
}

double Component(const DecodedReply &r, int32_t map, int32_t own) {
    const double c[3] = {r.R1, r.R2, r.R3};
    if (map >= 1 && map <= 3)
        return c[map - 1];
    if (map <= -1 && map >= -3)
        return -c[-map - 1];
    return c[own - 1];
}

// A peer that stays silent fails every step; the log gets the first failure of such a stretch
// and, when it ends, one line with its count.
std::string StretchMessage;
int32_t StretchCount = 0;

void LogFailure(const std::string &message) {
    if (message.empty())
        return;
    if (message == StretchMessage) {
        ++StretchCount;
        return;
    }
    EndControlLinkFailures();
    StretchMessage = message;
    StretchCount = 1;
    CallFrontend(EngineFrontend.LinkLog, message);
}

// The failure path after the line is logged: the "Link error" event once per reset, and with
// WaitDevice the end of the run.
bool FailurePath() {
    if (SimTime > 0 && LinkErrorArmed != 0) {
        LinkErrorArmed = 0;
        AddEvent("Link error", "", EventFlag(EventKind::LinkError), 6);
    }
    if (LinkConfig.WaitDevice) {
        RunState = 0;
        return false;
    }
    return true;
}

bool Failure(const std::string &message) {
    LogFailure(message);
    return FailurePath();
}

// A serial write failure: the line first, as the close ends the log file's stretch.
bool ComWriteFailure() {
    LogFailure("COM write error");
    CallFrontend(EngineFrontend.CloseComPort, LinkConfig.WaitDevice);
    return FailurePath();
}

// The reply in the receive buffer, decoded, checked and taken.
bool TakeReply() {
    const std::string_view bytes = CallFrontend(EngineFrontend.ReceivedReply);
    DecodedReply reply = AcceptedReply;
    const bool decoded = LinkConfig.TextMode          ? DecodeTextReply(bytes, reply)
                         : LinkConfig.DoublePrecision ? DecodeBinaryDouble(bytes, reply)
                                                      : DecodeBinarySingle(bytes, reply);
    if (!decoded)
        return Failure("Unknown command");
    reply.Time = SnapToStepGrid(reply.Time, TimeStep);
    MapInputAxes(reply, LinkConfig.MapInputAxisX, LinkConfig.MapInputAxisY,
                 LinkConfig.MapInputAxisZ, LinkConfig.NormalizeInputVector);
    CallFrontend(EngineFrontend.LogControlReply, reply);
    if (!LinkConfig.TestMode) {
        if (reply.Tag != "CTRL")
            return Failure("Unknown command");
        if (reply.Time != SimTime)
            return Failure("Incorrect time");
    }
    AcceptedReply = reply;
    LinkReplyAccepted = true;
    EndControlLinkFailures();
    return true;
}

const BodyRecord &DataBody() {
    return ReferenceBody == CodeMoon ? Moon : Earth;
}

} // namespace

void EndControlLinkFailures() {
    if (StretchCount > 1)
        CallFrontend(EngineFrontend.LinkLog,
                     StretchMessage + " (" + std::to_string(StretchCount) + " times)");
    StretchMessage.clear();
    StretchCount = 0;
}

bool DecodeTextReply(std::string_view text, DecodedReply &reply) {
    // Fields as the CSV cursor cuts them: to the next ",", else ";", else the line end. A field
    // that is missing or holds no number reads 0, so a short reply never shows an older one's
    // values; only a byte field outside 0..255 keeps its previous value.
    std::string_view fields[8];
    size_t at = 0;
    for (size_t n = 0; n < 8 && at <= text.size(); ++n) {
        size_t end = text.find(',', at);
        if (end == std::string_view::npos)
            end = text.find(';', at);
        if (end == std::string_view::npos)
            end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        fields[n] = text.substr(at, end - at);
        at = end + 1;
    }
    std::string tag(fields[0].substr(0, 4));
    tag.resize(4, ' ');
    reply.Tag = tag;
    reply.Time = LeadingNumberOrZero(fields[1]);
    ByteField(fields[2], reply.Byte1);
    ByteField(fields[3], reply.Byte2);
    reply.Throttle = LeadingNumberOrZero(fields[4]);
    reply.R1 = LeadingNumberOrZero(fields[5]);
    reply.R2 = LeadingNumberOrZero(fields[6]);
    reply.R3 = LeadingNumberOrZero(fields[7]);
    return true;
}

bool DecodeBinarySingle(std::string_view bytes, DecodedReply &reply) {
    return bytes.size() >= kSingleReplySize && Binary<float>(bytes, 4, 8, 12, 16, reply);
}

bool DecodeBinaryDouble(std::string_view bytes, DecodedReply &reply) {
    return bytes.size() >= kDoubleReplySize && Binary<double>(bytes, 4, 12, 16, 24, reply);
}

void MapInputAxes(DecodedReply &r, int32_t mapX, int32_t mapY, int32_t mapZ, bool normalize) {
    r.X = Component(r, mapX, 1);
    r.Y = Component(r, mapY, 2);
    r.Z = Component(r, mapZ, 3);
    if (!normalize)
        return;
    const double length = std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
    if (length > 0) {
        r.X /= length;
        r.Y /= length;
        r.Z /= length;
    } else {
        r.X = r.Y = 0;
        r.Z = 1;
    }
    r.Throttle = r.Throttle < 0 ? 0 : r.Throttle > 1 ? 1 : r.Throttle;
}

double SnapToStepGrid(double time, double step) {
    return step > 0 ? std::floor(time / step + 0.5) * step : time;
}

void RefreshControlLinkConfig() {
    if (EngineFrontend.ControlLinkSettings)
        LinkConfig = EngineFrontend.ControlLinkSettings();
}

bool ControlLinkExchange() {
    auto &f = EngineFrontend;
    bool com = CallFrontend(f.ComPortOpen), udp = CallFrontend(f.UdpOpen);
    bool justOpened = false;
    if (!com && !udp) {
        if (!CallFrontend(f.OpenControlLink))
            return Failure("");
        com = CallFrontend(f.ComPortOpen);
        udp = CallFrontend(f.UdpOpen);
        if (!com && !udp)
            return true; // no transport named: nothing to exchange
        justOpened = true;
        EndControlLinkFailures(); // the open's own lines stand between the stretches
    }
    const bool sendInit = SimTime == 0 || justOpened;
    if (udp) {
        if (sendInit) {
            CallFrontend(f.BuildInitMessage);
            if (CallFrontend(f.UdpSendInit))
                return Failure("UDP write error");
        }
        CallFrontend(f.BuildDataMessage, DataBody());
        if (CallFrontend(f.UdpSendData))
            return Failure("UDP write error");
        if (CallFrontend(f.UdpReadReply))
            return Failure("UDP read error");
        return TakeReply();
    }
    if (sendInit) {
        CallFrontend(f.BuildInitMessage);
        if (CallFrontend(f.ComSendInit))
            return ComWriteFailure();
    }
    CallFrontend(f.BuildDataMessage, DataBody());
    if (CallFrontend(f.ComSendData))
        return ComWriteFailure();
    const int32_t read = CallFrontend(f.ComReadReply);
    if (read < 0)
        return Failure("COM read error");
    if (read == 0)
        return Failure("COM connection timeout");
    return TakeReply();
}

} // namespace tarvo
