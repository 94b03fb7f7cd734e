#include "engine/control_link.h"

#include "engine/events.h"
#include "engine/frontend.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvo {

ControlLinkConfig LinkConfig;
DecodedReply AcceptedReply;
bool LinkReplyAccepted = false;

namespace {

// A reply field as a number; false for a field that is not one (it keeps its previous value).
bool FieldNumber(std::string_view field, double &value) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r' ||
                              field.back() == '\n'))
        field.remove_suffix(1);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void ByteField(std::string_view field, uint8_t &value) {
    double v = 0;
    if (FieldNumber(field, v) && v >= 0 && v <= 255)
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

// A failed exchange: the link log line, the "Link error" event once per reset, and with
// WaitDevice the end of the run.
bool Failure(const std::string &message) {
    if (!message.empty())
        CallFrontend(EngineFrontend.LinkLog, message);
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
    return true;
}

const BodyRecord &DataBody() {
    return ReferenceBody == CodeMoon ? Moon : Earth;
}

} // namespace

bool DecodeTextReply(std::string_view text, DecodedReply &reply) {
    std::string_view fields[8];
    size_t n = 0, at = 0;
    while (n < 8 && at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string_view::npos)
            end = text.find(';', at);
        if (end == std::string_view::npos)
            end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        fields[n++] = text.substr(at, end - at);
        at = end + 1;
    }
    if (n < 8)
        return false;
    double v[6] = {reply.Time, reply.Throttle, reply.R1, reply.R2, reply.R3, 0};
    const size_t numeric[5] = {1, 4, 5, 6, 7};
    for (size_t i = 0; i < 5; ++i)
        FieldNumber(fields[numeric[i]], v[i]);
    reply.Tag = std::string(fields[0].substr(0, 4));
    reply.Time = v[0];
    ByteField(fields[2], reply.Byte1);
    ByteField(fields[3], reply.Byte2);
    reply.Throttle = v[1];
    reply.R1 = v[2];
    reply.R2 = v[3];
    reply.R3 = v[4];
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
        if (CallFrontend(f.ComSendInit)) {
            CallFrontend(f.CloseComPort, LinkConfig.WaitDevice);
            return Failure("COM write error");
        }
    }
    CallFrontend(f.BuildDataMessage, DataBody());
    if (CallFrontend(f.ComSendData)) {
        CallFrontend(f.CloseComPort, LinkConfig.WaitDevice);
        return Failure("COM write error");
    }
    const int32_t read = CallFrontend(f.ComReadReply);
    if (read < 0)
        return Failure("COM read error");
    if (read == 0)
        return Failure("COM connection timeout");
    return TakeReply();
}

} // namespace tarvo
