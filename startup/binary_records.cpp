/*
 * Turns catalogue records into bytes and back, and moves whole files between disk and memory. The
 * reader's methods all end in Take, which alone advances the position, and a failure there or in a
 * count check is permanent, so callers may test once after several reads. The writer appends
 * fields in the order in which the reader takes them; the Group and Zone methods of both classes
 * must change together.
 */
#include "startup/binary_records.h"

#include "common/codepage.h"
#include "common/files.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tarvo {

bool RecordReader::Take(void *to, size_t n) {
    // at_ never passes the size, so the subtraction cannot wrap, whereas adding n to at_ could. A
    // failed read copies nothing and does not move the position.
    if (failed_ || bytes_.size() - at_ < n) {
        failed_ = true;
        return false;
    }
    std::memcpy(to, bytes_.data() + at_, n);
    at_ += n;
    return true;
}

bool RecordReader::Long(int32_t &value) {
    unsigned char b[4];
    if (!Take(b, 4))
        return false;
    // Built byte by byte, so the host's byte order does not matter: 2C 01 00 00 gives 300. The
    // unsigned casts keep the shift by 24 out of the sign bit.
    value =
        int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool RecordReader::Short(uint16_t &value) {
    unsigned char b[2];
    if (!Take(b, 2))
        return false;
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool RecordReader::Single(float &value) {
    int32_t bits = 0;
    if (!Long(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool RecordReader::Text(std::string &value) {
    uint16_t n = 0;
    if (!Short(n))
        return false;
    // The length counts the stored Windows-1252 bytes; the UTF-8 result can be longer.
    std::string bytes(n, '\0');
    if (!Take(bytes.data(), n))
        return false;
    value = Cp1252ToUtf8(bytes);
    return true;
}

bool RecordReader::Count(int32_t &count, size_t minSize) {
    if (!Long(count))
        return false;
    // Dividing avoids the overflow that count * minSize could cause. With 560 bytes left and
    // records of at least 56, a count of 11 fails.
    if (count < 0 || size_t(count) > Left() / minSize) {
        failed_ = true;
        return false;
    }
    return true;
}

bool RecordReader::ArrayHeader(int32_t &count, size_t elementSize) {
    uint16_t dims = 0;
    int32_t lower = 0;
    if (!Short(dims) || !Long(count) || !Long(lower))
        return false;
    if (dims != 1 || lower != 0 || count < 0 || size_t(count) > Left() / elementSize) {
        failed_ = true;
        return false;
    }
    return true;
}

bool RecordReader::Group(GroupEntry &entry) {
    return Long(entry.Index) && Long(entry.Spare) && Text(entry.Name);
}

bool RecordReader::Zone(ZoneRecord &zone, bool &valid) {
    valid = false;
    // This order is the file's order and has to match the list in RecordWriter::Zone.
    float *singles[] = {&zone.LabelLatitude,   &zone.LabelLongitude, &zone.LabelAltitude,
                        &zone.Floor,           &zone.Ceiling,        &zone.CentreLatitude,
                        &zone.CentreLongitude, &zone.HalfHeight,     &zone.HalfWidth};
    if (!Text(zone.Name))
        return false;
    bool finite = true;
    for (float *s : singles) {
        if (!Single(*s))
            return false;
        finite = finite && std::isfinite(*s);
    }
    int32_t count = 0;
    if (!Long(zone.Color) || !Long(zone.PointCount) || !ArrayHeader(count, 8))
        return false;
    zone.Points.resize(size_t(count));
    for (ZonePoint &p : zone.Points) {
        // The results need no check here, because ArrayHeader has confirmed that 8 bytes per point
        // are left.
        Single(p.Latitude);
        Single(p.Longitude);
        finite = finite && std::isfinite(p.Latitude) && std::isfinite(p.Longitude);
    }
    // Decided after the last point, so the reader already stands at the next record when the
    // caller drops this one.
    valid = finite && zone.PointCount >= 2 && zone.PointCount == count;
    return !failed_;
}

void RecordWriter::Long(int32_t value) {
    const auto u = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        Bytes += char((u >> (8 * i)) & 0xFF);
}

void RecordWriter::Short(uint16_t value) {
    Bytes += char(value & 0xFF);
    Bytes += char(value >> 8);
}

void RecordWriter::Single(float value) {
    Long(std::bit_cast<int32_t>(value));
}

void RecordWriter::Text(const std::string &value) {
    std::string bytes = Utf8ToCp1252(value);
    // The length field has 16 bits. Cutting after the conversion cannot split a character, as
    // Windows-1252 uses one byte for each.
    if (bytes.size() > 65535)
        bytes.resize(65535);
    Short(uint16_t(bytes.size()));
    Bytes += bytes;
}

void RecordWriter::ArrayHeader(int32_t count) {
    Short(1);
    Long(count);
    Long(0);
}

void RecordWriter::Group(const GroupEntry &entry) {
    Long(entry.Index);
    Long(entry.Spare);
    Text(entry.Name);
}

void RecordWriter::Zone(const ZoneRecord &zone) {
    Text(zone.Name);
    for (float s :
         {zone.LabelLatitude, zone.LabelLongitude, zone.LabelAltitude, zone.Floor, zone.Ceiling,
          zone.CentreLatitude, zone.CentreLongitude, zone.HalfHeight, zone.HalfWidth})
        Single(s);
    Long(zone.Color);
    // PointCount and the array's own size are written separately; if they differ,
    // RecordReader::Zone marks the record invalid.
    Long(zone.PointCount);
    ArrayHeader(int32_t(zone.Points.size()));
    for (const ZonePoint &p : zone.Points) {
        Single(p.Latitude);
        Single(p.Longitude);
    }
}

std::string ReadBinaryFile(const std::string &path) {
    const std::string resolved = ResolvePath(path);
    std::ifstream in(resolved, std::ios::binary);
    if (!in)
        return "";
    // In blocks into room for the whole file rather than a character at a time: the boundaries
    // file is megabytes long. The size only reserves: a file that changes meanwhile is read as
    // it comes.
    std::string bytes;
    std::error_code ec;
    if (std::filesystem::is_regular_file(resolved, ec)) {
        const uintmax_t size = std::filesystem::file_size(resolved, ec);
        if (!ec && size < (uintmax_t{1} << 31))
            bytes.reserve(static_cast<size_t>(size));
    }
    char block[1 << 16];
    // The last, partial block makes read fail but still leaves bytes in gcount: 70,000 bytes
    // arrive as 65,536, then 4,464, then 0, which ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<size_t>(in.gcount()));
    // After a device error the part already read is discarded, so callers do not take it for the
    // whole file.
    return in.bad() ? "" : bytes;
}

bool WriteBinaryFile(const std::string &path, const std::string &bytes) {
    const std::string target = ResolvePath(path);
    // Being in the target's folder keeps the rename within one file system, and the process id
    // keeps two running programs from sharing a temporary file.
    const std::string temp = target + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing before the test flushes the buffer, so a late error such as a full disk is still
        // noticed before the target is replaced.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec, ignored;
    std::filesystem::rename(temp, target, ec);
    // The removal reports into its own error code, so ec still holds the rename's result for the
    // return.
    if (ec)
        std::filesystem::remove(temp, ignored);
    return !ec;
}

} // namespace tarvo
