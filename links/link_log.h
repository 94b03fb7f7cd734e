// The link log: every opening, closing and error of the links, and the messages the log switches
// ask for, as time-stamped lines in the Link window's log box and, with "Auto save log", in a
// text file of the logs folder.
//
// A line is the local time of day "hh:mm:ss.mmm", two blanks, the text and CR LF. The file is
// LogsFolder + the local "YYYYMMDD.hhmmss" of its first line + ".txt", 8-bit text (Windows-1252),
// opened for appending, so a second stretch of work that starts within the same second adds to
// the first one's file instead of emptying it. It stays open between lines and is closed by
// CloseComPort(false) (link_serial.h); the next line then starts a new file.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Descriptor of the open log file; 0 when none is open.
extern int32_t LinkLogFile;

// One line to the log box and, with AutoSaveLog on and TestSwitch off, to the file. A file that
// cannot be made (or written) loses only the file's copy of the line; the next line tries again.
void LinkLog(const std::string &text);
// Each CR LF part of the text as its own line, empty parts included.
void LinkLogLines(const std::string &text);
// Closes the log file when one is open (writing what a batch still holds first).
void CloseLinkLogFile();

// While a batch is open the file's copies of the lines are gathered and written together when
// the outermost batch ends (or a megabyte has gathered): a receiver poll's sentences cost one
// write, not one a line. The log box still gets each line at once.
class LinkLogBatch {
public:
    LinkLogBatch();
    ~LinkLogBatch();
    LinkLogBatch(const LinkLogBatch &) = delete;
    LinkLogBatch &operator=(const LinkLogBatch &) = delete;
};

// The line for a text at a local time of day in milliseconds (0 to 86399999).
std::string LinkLogLine(const std::string &text, int64_t msOfDay);

} // namespace tarvo
