/*
 * Stamps each message with the local time, passes it to the log box at once and, when saving is
 * on, appends it to a file that the first saved line opens. LinkLogFile, BatchDepth and Held are
 * the shared state: outside a batch a line is written directly, inside one it waits in Held. Held
 * bytes belong to the file open at that moment, so they must be written before its descriptor is
 * closed.
 */
#include "links/link_log.h"

#include "common/calendar.h"
#include "common/codepage.h"
#include "common/files.h"
#include "links/link_hooks.h"
#include "startup/link_settings.h"
#include "startup/startup.h"

#include <fcntl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace tarvo {

int32_t LinkLogFile = 0;

namespace {

int64_t LocalMsOfDay() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return ((int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
           now.tv_usec / 1000;
}

void OpenLogFile() {
    const std::string path = LogsFolder + NowStamp(true) + ".txt";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd == 0) { // 0 means "no file": take another descriptor
        // The third argument asks for the lowest free descriptor from 1 up, with close-on-exec
        // kept. A failure gives -1, which ends as 0 below.
        const int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        fd = other;
    }
    LinkLogFile = fd > 0 ? fd : 0;
}

int BatchDepth = 0;
std::string Held; // the file's bytes a batch holds, for LinkLogFile
constexpr size_t kHeldMost = size_t(1) << 20;

void WriteBytes(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from the first unwritten
        // one.
        const ssize_t n = ::write(LinkLogFile, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void WriteHeld() {
    if (LinkLogFile != 0 && !Held.empty())
        WriteBytes(Held);
    Held.clear();
}

void WriteToFile(const std::string &line) {
    // The file is named by the time of its first line, held or not.
    if (LinkLogFile == 0)
        OpenLogFile();
    if (LinkLogFile == 0)
        return;
    if (BatchDepth == 0) {
        WriteBytes(Utf8ToCp1252(line));
        return;
    }
    Held += Utf8ToCp1252(line);
    if (Held.size() >= kHeldMost)
        WriteHeld();
}

} // namespace

// For example 45296789 ms gives "12:34:56.789". The stamp's 12 characters, two blanks and CR LF
// make the 16 reserved beyond the text.
std::string LinkLogLine(const std::string &text, int64_t msOfDay) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", static_cast<int>(msOfDay / 3600000),
                  static_cast<int>(msOfDay / 60000 % 60), static_cast<int>(msOfDay / 1000 % 60),
                  static_cast<int>(msOfDay % 1000));
    std::string line;
    line.reserve(16 + text.size());
    line += stamp;
    line += "  ";
    line += text;
    line += "\r\n";
    return line;
}

void LinkLog(const std::string &text) {
    const std::string line = LinkLogLine(text, LocalMsOfDay());
    CallLinkHook(LinkHooks.LogAppend, line);
    if (AutoSaveLog && !TestSwitch)
        WriteToFile(line);
}

// "a\r\nb\r\n" gives three lines, "a", "b" and an empty one; an empty text gives one empty line.
void LinkLogLines(const std::string &text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        LinkLog(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return;
        start = end + 2;
    }
}

void CloseLinkLogFile() {
    WriteHeld();
    if (LinkLogFile != 0)
        ::close(LinkLogFile);
    LinkLogFile = 0;
}

LinkLogBatch::LinkLogBatch() {
    ++BatchDepth;
}

LinkLogBatch::~LinkLogBatch() {
    // Batches may nest: an inner one only lowers the depth, and the outermost writes.
    if (--BatchDepth == 0)
        WriteHeld();
}

} // namespace tarvo
