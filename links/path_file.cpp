/*
 * Turns saved paths into the bytes of a path file and back. The field templates name each record's
 * members once, in file order, and the writer, the reader and the sizer all run through these same
 * lists. A shared layout base counts the offset in the record's memory form and from it decides
 * the fill before a member. Encoding puts out a count and then the records; decoding reads them
 * until the first failure and bounds the counts of each complete record before keeping it. Once
 * the reader has failed, its later reads take nothing and fail too.
 */
#include "links/path_file.h"

#include "common/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarvo {

namespace {

// The largest length the unsigned 16-bit field before a string can hold.
constexpr size_t kLongestText = 65535;
constexpr int32_t kLowestBound = 0, kHighestBound = 1;
// The setup's lists are short and their rows take far more memory than their smallest form
// in the file: a file may not ask for more rows than these.
constexpr size_t kMostTargets = 1000, kMostStageRows = 64;
// Leaves an array's count limited by the bytes left alone.
constexpr size_t kNoLimit = SIZE_MAX;

// ---- Member lists, one per record kind, used alike by the writer, the reader and the sizer.

template <class IO, class... M> void Plains(IO &io, M &...members) {
    (io.Plain(members), ...);
}
template <class IO, class... M> void Texts(IO &io, M &...members) {
    (io.Text(members), ...);
}
// No count goes before these values, so a member of another size would shift everything after it
// in the file.
template <class IO, class A> void PlainArray(IO &io, A &values) {
    for (auto &v : values)
        io.Plain(v);
}

template <class IO, class B> void BodyFields(IO &io, B &b) {
    Plains(io, b.X, b.Y, b.Z, b.VX, b.VY, b.VZ, b.TiltX, b.TiltY, b.RotationAngle,
           b.PreviousDistance, b.PreviousRadialSpeed, b.RotationRate);
}

template <class IO, class P> void PathPointFields(IO &io, P &p) {
    Plains(io, p.SunX, p.SunY, p.SunZ, p.EarthX, p.EarthY, p.EarthZ, p.BodyX, p.BodyY, p.BodyZ,
           p.EarthRotation, p.Time, p.BodyCode, p.StationCount);
}

template <class IO, class T> void ThrustPointFields(IO &io, T &t) {
    Plains(io, t.Time, t.Thrust);
}

template <class IO, class O> void ReleasedObjectFields(IO &io, O &o) {
    Plains(io, o.X, o.Y, o.Z, o.VelocityX, o.VelocityY, o.VelocityZ);
}

template <class IO, class T> void TargetRefFields(IO &io, T &t) {
    Plains(io, t.Index, t.Kind);
}

template <class IO, class S> void StageFields(IO &io, S &s) {
    Plains(io, s.ThrustVacuum, s.ThrustDelta, s.VacuumIsp, s.SeaLevelIsp, s.StartDelay, s.FullMass,
           s.PropellantMass, s.EmptyMass, s.SurfaceArea, s.FrontArea, s.Diameter, s.StackLength,
           s.MassFlow, s.Volume, s.Cost);
    // Written as zero; the reader takes the four bytes into this local and drops them, which keeps
    // the members that follow in step.
    int32_t spare = 0; // the run is 128 bytes: the build's row and 4 bytes to spare
    Plains(io, s.SourceRow, spare);
    io.Text(s.FuelName);
    Plains(io, s.ControlLimit, s.PidP, s.PidI, s.PidD, s.MomentX, s.MomentY, s.MomentZ,
           s.MassCenterX, s.MassCenterY, s.MassCenterZ, s.BatteryCapacity, s.MaxCurrent,
           s.MaxVoltage, s.ElectricPower, s.MinTemperature, s.MaxTemperature, s.SurfaceEmissivity);
    // The 0 is the lower bound the writer records. The reader ignores this argument and takes the
    // bound from the file.
    io.Array(s.CurvePoints, 0, [](auto &io2, auto &p) { ThrustPointFields(io2, p); });
    io.Plain(s.CurvePointCount);
    io.Array(s.DragTable, 0, [](auto &io2, auto &d) { io2.Plain(d); });
    Plains(io, s.DragStep, s.DragCount, s.LiftDragRatio);
}

template <class IO, class S> void SnapshotFields(IO &io, S &s) {
    // The order of this list is the order in the file, so a change here makes existing files read
    // wrongly.
    for (auto *b : {&s.Sun, &s.Earth, &s.Moon, &s.Vehicle, &s.Mercury, &s.Venus, &s.Mars,
                    &s.Jupiter, &s.Saturn, &s.Uranus, &s.Neptune, &s.Pluto})
        BodyFields(io, *b);
    io.Array(s.ReleasedObjects, 0, [](auto &io2, auto &o) { ReleasedObjectFields(io2, o); });
    Plains(io, s.ReleasedObjectCount, s.CurrentStage, s.StageNumber, s.FlightPhase);
    io.Text(s.Name);
    Plains(io, s.Mass, s.Thrust, s.Throttle, s.ThrustCurveIndex, s.SimTime, s.RunRealTime,
           s.IgnitionTime, s.AscentEndTime, s.BurnStartTime, s.DragAcceleration, s.LiftAcceleration,
           s.ShipAcceleration);
    PlainArray(io, s.Attitude);
    PlainArray(io, s.AttitudeDelta);
    Plains(io, s.ControlForceX, s.ControlIntegralX, s.ControlErrorX, s.ControlForceY,
           s.ControlIntegralY, s.ControlErrorY, s.ControlForceZ, s.ControlIntegralZ,
           s.ControlErrorZ, s.AttitudeError, s.MaxSpeedEarth, s.MinSpeedEarth, s.MaxAltitudeEarth,
           s.MinAltitudeEarth, s.MaxAltitudeMoon, s.MinAltitudeMoon, s.MaxAcceleration,
           s.MaxControlForce, s.DeltaVTotal, s.DeltaVAtHover, s.GravityLoss, s.DragLoss, s.LiftGain,
           s.TotalImpulse);
    PlainArray(io, s.Latches);
    io.Plain(s.HeadingMode);
}

template <class IO, class R> void StageRowFields(IO &io, R &r) {
    io.Plain(r.Stage);
    Texts(io, r.Mass, r.Dry, r.Thrust, r.Delay, r.Fuel, r.Area, r.Length, r.Control, r.ControlP,
          r.ControlI, r.ControlD, r.LiftToDrag, r.DragCf, r.InertiaX, r.InertiaY, r.InertiaZ,
          r.CenterX, r.CenterY, r.CenterZ, r.Battery, r.Imax, r.Vmax, r.Power, r.Tmin, r.Tmax,
          r.Emissivity, r.IspS, r.IspV, r.Model);
}

template <class IO, class L> void SetupFields(IO &io, L &l) {
    Texts(io, l.Preset, l.TimeStep, l.Date, l.Time, l.Location, l.Lat, l.Lon, l.Alt, l.Speed,
          l.Angle, l.Heading, l.StartAngle, l.EndAngle, l.StartAlt, l.EndAlt, l.ThrustLimit,
          l.LiftLimit, l.Brake, l.EarthPark, l.MoonPark, l.Abort, l.Mass, l.Parachute);
    io.Plain(l.Jettison);
    io.Array(
        l.Targets, 0,
        [](auto &io2, auto &t) {
            io2.Text(t.Text);
            io2.Plain(t.Data);
        },
        kMostTargets);
    // With lower bound 1 the writer leaves out row 0 and the reader puts a default row in its
    // place, so rows keep their indexes: 8 rows in memory are written as a count of 7 and read
    // back as 8.
    io.Array(
        l.StageRows, 1, [](auto &io2, auto &r) { StageRowFields(io2, r); }, kMostStageRows);
}

template <class IO, class P> void SavedPathFields(IO &io, P &p) {
    SetupFields(io, p.Setup);
    Plains(io, p.TimeStep, p.LaunchTime, p.LaunchLatitude, p.LaunchLongitude, p.LaunchAltitude,
           p.LaunchAngle, p.StartAngle, p.EndAngle, p.StartAltitude, p.EndAltitude, p.ReservedValue,
           p.ThrustLimit, p.LiftLimit, p.EarthParkingDelay, p.MoonParkingDelay, p.BrakingDistance,
           p.AbortStage, p.Jettison, p.ParachuteArea);
    io.Array(p.TargetRefs, 0, [](auto &io2, auto &t) { TargetRefFields(io2, t); });
    io.Plain(p.TargetRefCount);
    io.Array(p.StageList, 0, [](auto &io2, auto &s) { StageFields(io2, s); });
    io.Array(p.Snapshots, 0, [](auto &io2, auto &s) { SnapshotFields(io2, s); });
    Plains(io, p.SnapshotCount, p.CurrentSnapshot, p.SnapPointsTime);
    io.Array(p.Points, 0, [](auto &io2, auto &q) { PathPointFields(io2, q); });
    Plains(io, p.PointEnd, p.PointCount, p.PathPointsTime, p.ReservedWord);
}

// ---- The record's memory form: where each member lies decides the fill before it.

template <class Self> class Layout {
protected:
    int32_t offset_ = 0; // within the current record; strings and arrays take 4 bytes

    // The fill bytes before a member of the size, which is then counted.
    size_t Fill(int32_t size) {
        // An 8-byte number is aligned to 4 bytes too, not to 8.
        const int32_t align = std::min(size, 4);
        // At offset 5 an 8-byte number gets (4 - 1) % 4 = 3 fill bytes and leaves the offset at
        // 16. The outer remainder turns a fill of 4 into 0 where the offset is aligned already.
        const int32_t fill = (align - offset_ % align) % align;
        offset_ += fill + size;
        return static_cast<size_t>(fill);
    }
    // An element is aligned from its own start, and the offset of the outer record is then put
    // back, since there the whole array counts as 4 bytes however many elements it has.
    template <class F, class T> void Element(F &visit, T &element) {
        const int32_t outer = offset_;
        offset_ = 0;
        visit(static_cast<Self &>(*this), element);
        offset_ = outer;
    }
};

class Writer : public Layout<Writer> {
public:
    std::string out;

    void Plain(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Put(bits, Fill(8), 8);
    }
    void Plain(int32_t v) { Put(static_cast<uint32_t>(v), Fill(4), 4); }
    void Plain(uint8_t v) { Put(v, Fill(1), 1); }
    void Text(const std::string &s) {
        std::string bytes = Utf8ToCp1252(s);
        // Cut after the conversion: in Windows-1252 each character is one byte, so the cut cannot
        // split one, as it could in UTF-8.
        if (bytes.size() > kLongestText)
            bytes.resize(kLongestText);
        // Aligned and counted as the 4 bytes a string takes in memory, though the file holds a
        // 2-byte length and then the text, neither of which moves the offset further.
        Put(bytes.size(), Fill(4), 2);
        out += bytes;
    }
    template <class T, class F>
    void Array(const std::vector<T> &v, int32_t lower, F visit, size_t = kNoLimit) {
        // Taken before the branch, because an empty array moves the offset by 4 bytes as well.
        const size_t fill = Fill(4);
        // A list with nothing from the lower bound up counts as empty: with lower bound 1, a list
        // holding row 0 alone is read back with no rows.
        if (v.size() <= static_cast<size_t>(lower)) {
            Put(0, fill, 2);
            return;
        }
        Put(1, fill, 2);
        // Count and bound have no place in the memory form, so they get no fill and leave the
        // offset alone.
        Put(v.size() - static_cast<size_t>(lower), 0, 4);
        Put(static_cast<uint32_t>(lower), 0, 4);
        for (size_t i = static_cast<size_t>(lower); i < v.size(); ++i)
            Element(visit, v[i]);
    }
    void Record(const SavedPath &p) {
        offset_ = 0;
        SavedPathFields(*this, p);
    }

private:
    void Put(uint64_t value, size_t fill, int bytes) {
        // The shifts below put the lowest byte first whatever the byte order of the machine.
        out.append(fill, '\0');
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
};

// The fewest bytes a record kind takes in the file: every string and array empty.
class Sizer : public Layout<Sizer> {
public:
    size_t bytes = 0;

    template <class T> void Plain(const T &) { bytes += Fill(sizeof(T)) + sizeof(T); }
    void Text(const std::string &) { bytes += Fill(4) + 2; }
    // The visitor is not called, as an empty array has no elements to size.
    template <class T, class F> void Array(const std::vector<T> &, int32_t, F, size_t = kNoLimit) {
        bytes += Fill(4) + 2;
    }
};

// Runs the visitor once on a default element and keeps the result for each pair of element and
// visitor types. Fill does not depend on what strings and arrays hold, so no element in a file can
// be shorter. The minimum of 1 keeps the callers' divisions from dividing by zero.
template <class T, class F> size_t SmallestSize(F &visit) {
    static const size_t smallest = [&] {
        Sizer s;
        T element{};
        visit(s, element);
        return std::max<size_t>(s.bytes, 1);
    }();
    return smallest;
}

class Reader : public Layout<Reader> {
public:
    // Holds a view and no copy, so the buffer must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool failed = false;

    // Cannot wrap below zero, as the position moves only after a check against this value.
    size_t Left() const { return bytes_.size() - at_; }

    // When the bytes run out the variable keeps the value it had; the other plain reads do the
    // same.
    void Plain(double &v) {
        uint64_t bits = 0;
        if (Take(Fill(8), 8, bits))
            std::memcpy(&v, &bits, sizeof v);
    }
    void Plain(int32_t &v) {
        uint64_t bits = 0;
        if (Take(Fill(4), 4, bits))
            v = static_cast<int32_t>(static_cast<uint32_t>(bits));
    }
    void Plain(uint8_t &v) {
        uint64_t bits = 0;
        if (Take(Fill(1), 1, bits))
            v = static_cast<uint8_t>(bits);
    }
    void Text(std::string &s) {
        uint64_t n = 0;
        if (!Take(Fill(4), 2, n))
            return;
        if (n > Left()) {
            failed = true;
            return;
        }
        s = Cp1252ToUtf8(bytes_.substr(at_, n));
        at_ += n;
    }
    template <class T, class F>
    void Array(std::vector<T> &v, int32_t, F visit, size_t most = kNoLimit) {
        uint64_t dims = 0, count = 0, lower = 0;
        if (!Take(Fill(4), 2, dims))
            return;
        if (dims == 0) {
            v.clear();
            return;
        }
        if (dims != 1 || !Take(0, 4, count) || !Take(0, 4, lower))
            return Fail();
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(lower));
        // Dividing the bytes left avoids the overflow a product could have: with 800 bytes left
        // and elements of at least 8 bytes, a count of 101 is refused before any memory is taken.
        if (low < kLowestBound || low > kHighestBound || count > most ||
            count > Left() / SmallestSize<T>(visit))
            return Fail();
        // Bound 1 adds a default element at index 0, so a count of 0 with bound 1 gives one
        // element, not an empty list.
        v.assign(static_cast<size_t>(low) + count, T{});
        for (size_t i = static_cast<size_t>(low); i < v.size() && !failed; ++i)
            Element(visit, v[i]);
    }
    bool Record(SavedPath &p) {
        offset_ = 0;
        SavedPathFields(*this, p);
        return !failed;
    }
    // Starts at offset 0 as a record does, so no fill is taken before the number.
    bool Long(int32_t &v) {
        offset_ = 0;
        Plain(v);
        return !failed;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;

    void Fail() { failed = true; }
    bool Take(size_t fill, size_t n, uint64_t &value) {
        // Fill and value are checked together, so a failed read consumes neither. The fill bytes
        // are skipped whatever they hold.
        if (failed || fill + n > Left()) {
            failed = true;
            return false;
        }
        at_ += fill;
        value = 0;
        // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set
        // the higher bits of the value.
        for (size_t i = 0; i < n; ++i)
            value |= uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += n;
        return true;
    }
};

// The spare elements at the end stay outside the count: 5 elements with 1 spare allow at most 4,
// and an empty array gives 0, not -1.
template <class N, class V> void Within(N &count, const V &values, int32_t spare) {
    const int32_t top = std::max<int32_t>(0, static_cast<int32_t>(values.size()) - spare);
    count = std::clamp<N>(count, 0, top);
}

// Counts a file gives beyond their arrays, brought within them.
void BoundCounts(SavedPath &p) {
    Within(p.TargetRefCount, p.TargetRefs, 1);
    for (StageRecord &s : p.StageList) {
        Within(s.CurvePointCount, s.CurvePoints, 0);
        Within(s.DragCount, s.DragTable, 0);
    }
    for (Snapshot &s : p.Snapshots)
        Within(s.ReleasedObjectCount, s.ReleasedObjects, 1);
    // The count is bounded first because the current snapshot is then held against it. It may
    // equal the count, one past the last index; the point count follows the point end in the same
    // way.
    Within(p.SnapshotCount, p.Snapshots, 0);
    p.CurrentSnapshot = std::clamp(p.CurrentSnapshot, 0, p.SnapshotCount);
    Within(p.PointEnd, p.Points, 0);
    p.PointCount = std::clamp(p.PointCount, 0, p.PointEnd);
}

} // namespace

std::string EncodePathFile(const std::vector<SavedPath> &paths, int32_t count) {
    // A negative count writes no records, and the number put in the file is this bounded one, not
    // the argument.
    const size_t n = std::min(paths.size(), static_cast<size_t>(std::max(count, 0)));
    Writer w;
    w.Plain(static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i)
        w.Record(paths[i]);
    return std::move(w.out);
}

PathFileContent DecodePathFile(std::string_view bytes) {
    PathFileContent content;
    Reader r(bytes);
    if (!r.Long(content.declared)) {
        content.damaged = true;
        return content;
    }
    const auto record = [](auto &io, auto &p) { SavedPathFields(io, p); };
    // Caps the reservation, so a short file that declares two thousand million records reserves
    // only as many as its bytes could hold.
    const size_t fits = r.Left() / SmallestSize<SavedPath>(record);
    if (content.declared > 0)
        content.paths.reserve(std::min(static_cast<size_t>(content.declared), fits));
    // A negative number of records runs no pass and gives an empty list. Bytes after the last
    // declared record are not looked at.
    for (int32_t i = 0; i < content.declared; ++i) {
        SavedPath p;
        // The record that failed is dropped whole, even if most of it was read.
        if (!r.Record(p)) {
            content.damaged = true;
            break;
        }
        BoundCounts(p);
        content.paths.push_back(std::move(p));
    }
    return content;
}

} // namespace tarvo
