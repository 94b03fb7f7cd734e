// The flight's record on disk: one separated-values line per integration step while a run is
// going on, with the columns chosen in LogToFile.
//
// LogToFile: bit 0x1 logging on, bit 0x4000000 semicolon separator (else comma), the other bits
// the columns of LogColumns. Numbers are written with "." as decimal point and up to 15
// significant digits whatever the locale, so a line reads the same on every machine; a line
// never ends with a separator and ends with CR LF.
//
// Each run starts a new file in LogsFolder named by the local time ("YYYYMMDD.hhmmss.csv"); a
// name already taken gets "_2", "_3" … so an earlier log of the same second is never emptied.
// A file that cannot be created is reported once on the status note (until a file is created
// again) and the flight goes on without a log.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

struct BodyRecord;

constexpr int32_t kLogOn = 0x1;
constexpr int32_t kLogSemicolon = 0x4000000;

// Handle of the open log file; 0 when none is open.
extern int32_t LogFile;

// One column group: its bit in LogToFile and its header text (each part followed by ";").
struct LogColumn {
    int32_t Bit;
    const char *Header;
};
constexpr size_t kLogColumnCount = 25;
// The columns in the order of the header and of every line.
extern const LogColumn LogColumns[kLogColumnCount];

// The header line for a flag word, CR LF included.
std::string LogHeaderLine(int32_t flags);
// The line of the current state for the given body and flag word, CR LF included.
std::string LogLineText(int32_t flags, const BodyRecord &body);
// The body a line is written for: ReferenceBody 5 the Earth, 6 the Moon; with GravityMode 4 also
// 9..16 the planets and Pluto, any other the Sun; below 4 any other the Earth.
BodyRecord &LogBody();

// Opens a new log file and writes the header; does nothing (and leaves an open file open) when
// logging is on without any column.
void StartLogFile();
// Closes the open log file; LogFile = 0.
void StopLogFile();
// One line for the reference body (nothing when no file is open).
void WriteLog();
// One line for the given body (nothing when no file is open); write errors are ignored.
void WriteLogLine(const BodyRecord &body);
// True when the flag word has a column of the felt acceleration.
bool LogNeedsInertial();
// The path of the open log file ("" when none).
const std::string &LogFilePath();

// Fills the run loop's log entries with the procedures above (start-up calls it once).
void BindLogFile();

} // namespace tarvo
