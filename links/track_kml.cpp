/*
 * Adds coordinate lines to a KML track file that is a complete document after each successful
 * update. The closing tags are a fixed text at the end of the file: each new line is written over
 * them and followed by them again. Before that, the file's tail is compared with this text, and a
 * file that ends differently is moved aside and a new one begun. The header is written only into
 * an empty file.
 */
#include "links/track_kml.h"

#include "links/tracking_ends.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tarvo {

// Ends inside the open coordinates element, so track lines can follow directly and TrackKmlClosing
// completes the document.
std::string TrackKmlHeader(const std::string &name, const std::string &kmlColour) {
    const char *const crlf = "\r\n";
    std::string h;
    for (const std::string &line : {
             std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
             std::string("<kml xmlns=\"http://earth.google.com/kml/2.0\">"),
             std::string("  <Document>"),
             "    <name>" + name + "</name>",
             std::string("    <Style id=\"track\">"),
             std::string("      <LineStyle>"),
             "        <color>" + kmlColour + "</color>",
             std::string("        <width>1.5</width>"),
             std::string("      </LineStyle>"),
             std::string("      <PolyStyle>"),
             std::string("        <color>3f00ff00</color>"),
             std::string("      </PolyStyle>"),
             std::string("    </Style>"),
             std::string("    <Placemark>"),
             "      <name>" + name + "</name>",
             std::string("      <styleUrl>#track</styleUrl>"),
             std::string("      <LineString>"),
             std::string("        <extrude>1</extrude>"),
             std::string("        <tessellate>1</tessellate>"),
             std::string("        <altitudeMode>absolute</altitudeMode>"),
             std::string("        <coordinates>"),
         })
        h += line + crlf;
    return h;
}

// Both the text to write and the mark by which a file is recognised: after a change here, files
// ending in the former text would be moved aside instead of continued.
const std::string &TrackKmlClosing() {
    static const std::string closing = "        </coordinates>\r\n"
                                       "      </LineString>\r\n"
                                       "    </Placemark>\r\n"
                                       "  </Document>\r\n"
                                       "</kml>\r\n";
    return closing;
}

namespace {

// pwrite may take fewer bytes than asked, so the loop goes on from the first unwritten byte.
// Offsets are explicit, so the descriptor's own position plays no part.
bool WriteAll(int fd, const std::string &text, off_t at) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done,
                                   at + static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file's length when it ends with the closing (so the closing starts at length - size), 0
// when it is empty, -1 when it ends otherwise or cannot be read.
off_t ClosedLength(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return -1;
    if (st.st_size == 0)
        return 0;
    const std::string &closing = TrackKmlClosing();
    if (st.st_size < static_cast<off_t>(closing.size()))
        return -1;
    std::string tail(closing.size(), '\0');
    const off_t at = st.st_size - static_cast<off_t>(closing.size());
    if (::pread(fd, tail.data(), tail.size(), at) != static_cast<ssize_t>(tail.size()))
        return -1;
    return tail == closing ? st.st_size : -1;
}

} // namespace

void WriteTrackKml(const TrackingEnd &end, const std::string &line) {
    if (end.KmlPath.empty())
        return;
    // Opened for reading too, because ClosedLength has to read the tail.
    int fd = ::open(end.KmlPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    off_t length = ClosedLength(fd);
    if (length < 0) {
        // Not our closing at the end: keep that file whole and begin a new one.
        ::close(fd);
        if (!MoveAsideWithStamp(end.KmlPath))
            return;
        // O_EXCL makes the open fail if a file has appeared under this name since the move, so it
        // is not overwritten.
        fd = ::open(end.KmlPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        length = 0;
    }
    const std::string &closing = TrackKmlClosing();
    // The closing is 86 bytes, so in a file of 1000 bytes the new line starts at 914. What is
    // written is never shorter than the closing it covers, so no old bytes remain behind it and no
    // truncation is needed.
    if (length == 0)
        WriteAll(fd, TrackKmlHeader(end.Name, end.KmlColour) + line + closing, 0);
    else
        WriteAll(fd, line + closing, length - static_cast<off_t>(closing.size()));
    ::close(fd);
}

} // namespace tarvo
