/*
 * Records the flight as lines of separated text in a newly created file. LogToFile is a set of
 * bits that picks the columns and the separator; the header and the data lines walk the same
 * LogColumns table, which keeps names and values aligned. StartLogFile creates the file and writes
 * the header, WriteLogLine appends a line, and StopLogFile closes it. They share the descriptor
 * LogFile, and BindLogFile hands them to the run loop.
 */
#include "engine/log_file.h"

#include "common/calendar.h"
#include "common/files.h"
#include "common/number_format.h"
#include "engine/frontend.h"
#include "engine/run_loop.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/geodesy.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo {

// Descriptor of the open log, with 0 for none; StartLogFile therefore never keeps a descriptor 0.
int32_t LogFile = 0;

// The order here is the order in the file. A header must hold as many names, each ended by ";", as
// AddColumn writes values for the same bit; a bit without a case there writes nothing and shifts
// the values after it to the left.
const LogColumn LogColumns[kLogColumnCount] = {
    {0x2, "Date[UTC];Time[UTC];"},
    {0x4, "ElapsedTime[s];"},
    {0x8, "Latitude[degrees];Longitude[degrees];"},
    {0x20000, "CoordinateX[m];CoordinateY[m];CoordinateZ[m];"},
    {0x10, "Altitude[m];"},
    {0x40000, "GroundAltitude[m];"},
    {0x20, "Distance[m];"},
    {0x100000, "DistanceX[m];DistanceY[m];DistanceZ[m];"},
    {0x40, "Speed[m/s];"},
    {0x80000, "SpeedX[m/s];SpeedY[m/s];SpeedZ[m/s];"},
    {0x80, "AirSpeed[m/s];"},
    {0x200000, "AirSpeedX[m/s];AirSpeedY[m/s];AirSpeedZ[m/s];"},
    {0x100, "Thrust[N];"},
    {0x200, "Acceleration[m/s2];"},
    {0x400000, "AccelerationX[m/s2];AccelerationY[m/s2];AccelerationZ[m/s2];"},
    {0x400, "Inertial[m/s2];"},
    {0x1000000, "InertialX[m/s2];InertialY[m/s2];InertialZ[m/s2];"},
    {0x800, "AirDrag[m/s2];"},
    {0x2000000, "AirDragX[m/s2];AirDragY[m/s2];AirDragZ[m/s2];"},
    {0x1000, "Gravity[m/s2];"},
    {0x800000, "GravityX[m/s2];GravityY[m/s2];GravityZ[m/s2];"},
    {0x2000, "Mass[kg];"},
    {0x4000, "Temperature[K];"},
    {0x8000, "Links;"},
    {0x10000, "Airspaces;"},
};

namespace {

// Path of the open log, empty while there is none.
std::string OpenPath;
// Set after a failed create, so that a broken Logs folder is reported once, not every run.
bool CreateFailureShown = false;

constexpr double kRadiansPerDegree = 0.0174532925199433;

// A NaN or infinity from a broken step must not cost the line (NumberText refuses them).
std::string Num(double x) {
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0)
        x = 0; // a negated zero is written "0", not "-0"
    return NumberText(x);
}

// The separator follows each value, also the last one, which EndLine relies on when it drops a
// character.
void Add(std::string &line, double x) {
    line += Num(x);
    line += ';';
}

void AddWhole(std::string &line, int32_t n) {
    line += std::to_string(n);
    line += ';';
}

// Expects a single bit, as the table holds them; a combined mask would match no case and add
// nothing.
void AddColumn(std::string &line, int32_t bit, const BodyRecord &body) {
    switch (bit) {
    case 0x2: {
        // The line carries the simulated instant, launch time plus elapsed time, in whole seconds
        // and not the computer's clock.
        const double t = LaunchTime + SimTime;
        line += FormatDateISO(t) + ";" + FormatTimeOfDay(t, false) + ";";
        break;
    }
    case 0x4:
        Add(line, SimTime);
        break;
    case 0x8:
    // Both columns start from the same geodetic position; the coordinates are then computed back
    // from that latitude, longitude and altitude.
    case 0x20000: {
        double lat = 0, lon = 0, alt = 0;
        CartesianToGeodetic(body, lat, lon, alt, 0, 0, 0, true);
        if (bit == 0x8) {
            Add(line, lat / kRadiansPerDegree);
            Add(line, lon / kRadiansPerDegree);
        } else {
            double x = 0, y = 0, z = 0;
            GeodeticToCartesian2(body, lat, lon, alt, x, y, z);
            Add(line, x);
            Add(line, y);
            Add(line, z);
        }
        break;
    }
    case 0x10:
        Add(line, body.Altitude);
        break;
    case 0x40000:
        Add(line, HeightAboveGround);
        break;
    case 0x20:
        Add(line, body.Distance);
        break;
    case 0x100000:
        // The signs are turned here but not in the gravity components below, so for positive
        // gravity DistanceX and GravityX have opposite signs.
        Add(line, -body.X);
        Add(line, -body.Y);
        Add(line, -body.Z);
        break;
    case 0x40:
        Add(line, body.RelSpeed);
        break;
    case 0x80000:
        Add(line, body.RelVX);
        Add(line, body.RelVY);
        Add(line, body.RelVZ);
        break;
    case 0x80:
        Add(line, body.SurfSpeed);
        break;
    case 0x200000:
        Add(line, body.SurfVX);
        Add(line, body.SurfVY);
        Add(line, body.SurfVZ);
        break;
    case 0x100:
        // Thrust is scaled by the throttle: 1000 at a throttle of 0.5 is logged as 500.
        Add(line, Thrust * Throttle);
        break;
    case 0x200:
        Add(line, ShipAcceleration);
        break;
    case 0x400000:
        Add(line, ShipAccelX);
        Add(line, ShipAccelY);
        Add(line, ShipAccelZ);
        break;
    case 0x400:
        Add(line, InertialAcceleration);
        break;
    case 0x1000000:
        Add(line, InertialAccelX);
        Add(line, InertialAccelY);
        Add(line, InertialAccelZ);
        break;
    case 0x800:
        Add(line, DragAcceleration);
        break;
    case 0x2000000:
        // The airflow components share out the same DragAcceleration that the single AirDrag
        // column shows.
        Add(line, AirflowX * DragAcceleration);
        Add(line, AirflowY * DragAcceleration);
        Add(line, AirflowZ * DragAcceleration);
        break;
    case 0x1000:
        Add(line, body.Gravity);
        break;
    case 0x800000: {
        // At the body's centre there is no direction to point in.
        const double k = body.Distance > 0 ? body.Gravity / body.Distance : 0.0;
        // Dividing by Distance leaves only the direction of X, Y and Z, so the components carry
        // the strength: Gravity 8, Distance 4 and X 2 give 4.
        Add(line, k * body.X);
        Add(line, k * body.Y);
        Add(line, k * body.Z);
        break;
    }
    case 0x2000:
        Add(line, Mass);
        break;
    case 0x4000:
        Add(line, VehicleTemperature);
        break;
    case 0x8000:
        AddWhole(line, StationsInView);
        break;
    case 0x10000:
        AddWhole(line, AirspaceInsideCount);
        break;
    default:
        break;
    }
}

// Drops the final separator, ends the line and puts in the comma separator when chosen.
std::string EndLine(std::string line, int32_t flags) {
    // "Date[UTC];Time[UTC];" loses its last separator and, with commas chosen, ends as
    // "Date[UTC],Time[UTC]". An empty line has nothing to drop and stays a bare line end.
    if (!line.empty())
        line.pop_back();
    line += "\r\n";
    if ((flags & kLogSemicolon) == 0)
        for (char &c : line)
            if (c == ';')
                c = ',';
    return line;
}

void WriteAll(const std::string &text) {
    if (LogFile == 0)
        return;
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from the bytes already done; a
        // call interrupted by a signal is repeated.
        const ssize_t n = ::write(LogFile, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // write errors are ignored
        done += static_cast<size_t>(n);
    }
}

// Creates a file that did not exist: the first free name of the stamp.
int CreateNew(const std::string &folder, const std::string &stamp, std::string &path) {
    // The names tried are the stamp alone, then "_2" up to "_999".
    for (int n = 1; n < 1000; ++n) {
        path = folder + stamp + (n == 1 ? "" : "_" + std::to_string(n)) + ".csv";
        // O_EXCL makes the check and the creation one step, so an existing log is never
        // overwritten. Only a name already taken leads to the next one; another error, such as a
        // missing folder, is returned at once.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

std::string LogHeaderLine(int32_t flags) {
    std::string line;
    for (const LogColumn &column : LogColumns)
        if ((flags & column.Bit) != 0)
            line += column.Header;
    return EndLine(std::move(line), flags);
}

std::string LogLineText(int32_t flags, const BodyRecord &body) {
    CompleteEnvironment(); // the line may show the vehicle's temperature
    std::string line;
    for (const LogColumn &column : LogColumns)
        if ((flags & column.Bit) != 0)
            AddColumn(line, column.Bit, body);
    return EndLine(std::move(line), flags);
}

// The order of the tests matters: bodies 5 and 6 win in every gravity mode, while 9 to 16 count
// only when GravityMode is above 3. What remains gives the Sun. The result is the shared record
// itself, not a copy.
BodyRecord &LogBody() {
    if (ReferenceBody == 5)
        return Earth;
    if (ReferenceBody == 6)
        return Moon;
    if (GravityMode <= 3)
        return Earth;
    if (ReferenceBody >= 9 && ReferenceBody <= 16)
        return BodyByCode(ReferenceBody);
    return Sun;
}

void StartLogFile() {
    // With no column bit set there is nothing to record, so no file is created.
    if ((LogToFile & ~kLogSemicolon) == kLogOn)
        return;
    // Closes an earlier log first, since its descriptor would otherwise be lost when LogFile is
    // set anew.
    StopLogFile();
    std::string path;
    int fd = CreateNew(LogsFolder, NowStamp(true), path);
    if (fd == 0) { // keep 0 meaning "no file"
        // Asks for the lowest free descriptor from 1 up. If that fails the result is -1, which the
        // next test treats like a failed creation.
        const int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        fd = other;
    }
    if (fd < 0) {
        LogFile = 0;
        // The message appears once per series of failures; a later success clears the mark, so a
        // new failure is reported again.
        if (!CreateFailureShown) {
            CreateFailureShown = true;
            CallFrontend(EngineFrontend.ShowStatus,
                         std::string("Log file could not be created in ") + LogsFolder, 5000);
        }
        return;
    }
    CreateFailureShown = false;
    LogFile = fd;
    OpenPath = path;
    CallFrontend(EngineFrontend.ShowStatus, std::string("Log file recording started"), 2000);
    // The header follows LogToFile as it stands now and WriteLogLine reads it again for its line,
    // so the two match while the chosen columns stay the same.
    WriteAll(LogHeaderLine(LogToFile));
}

// Does nothing harmful without an open log, which lets StartLogFile call it unconditionally.
void StopLogFile() {
    if (LogFile != 0)
        ::close(LogFile);
    LogFile = 0;
    OpenPath.clear();
}

void WriteLogLine(const BodyRecord &body) {
    if (LogFile == 0)
        return;
    WriteAll(LogLineText(LogToFile, body));
}

void WriteLog() {
    WriteLogLine(LogBody());
}

// These are the bits of the single Inertial column and of its three components; a further column
// built on those values would have to be added here.
bool LogNeedsInertial() {
    return (LogToFile & (0x400 | 0x1000000)) != 0;
}

// Returns a reference to the stored path, so its text changes when a log is started or stopped;
// copy it to keep it.
const std::string &LogFilePath() {
    return OpenPath;
}

// Until this has run, the run loop's seams do not lead to this log. LogFileOpen looks at LogFile
// at the time of the call, so it follows later starts and stops.
void BindLogFile() {
    RunLoopSeams.StartLogFile = StartLogFile;
    RunLoopSeams.StopLogFile = StopLogFile;
    RunLoopSeams.LogFileOpen = [] { return LogFile != 0; };
    RunLoopSeams.WriteLogLine = WriteLog;
    RunLoopSeams.LogNeedsInertial = LogNeedsInertial;
}

} // namespace tarvo
