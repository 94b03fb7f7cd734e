// The little-endian record serialisation of the binary catalogues (Airspace.bin, Populated.bin,
// Country.bin, Airway.bin, Rnav.bin): no padding; a text is a 16-bit byte count and Windows-1252
// bytes; an array is a 16-bit dimension count (1), a 32-bit element count and a 32-bit lower
// bound (0), then the elements.
#pragma once

#include "startup/places.h"
#include "world/ranges.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// Reads from a byte buffer. Every read checks the bytes left: a read past the end, or a count
// that the remaining bytes cannot hold, sets Failed, and every later read fails as well.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
    bool Failed() const { return failed_; }
    size_t Left() const { return failed_ ? 0 : bytes_.size() - at_; }
    bool Long(int32_t &value);
    bool Short(uint16_t &value);
    bool Single(float &value);
    bool Text(std::string &value); // converted to UTF-8
    // The array header; count elements of elementSize bytes must follow.
    bool ArrayHeader(int32_t &count, size_t elementSize);
    // A count of records of at least minSize bytes each that the bytes left can hold.
    bool Count(int32_t &count, size_t minSize);
    bool Group(GroupEntry &entry);
    // A zone record. False at a fault that ends the reading; valid false for a record that was
    // read but breaks its invariants (fewer than 2 points, a point count that is not the array's,
    // values that are not finite) and is to be dropped.
    bool Zone(ZoneRecord &zone, bool &valid);

private:
    bool Take(void *to, size_t n);
    std::string_view bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};

// Appends to a byte buffer.
class RecordWriter {
public:
    std::string Bytes;
    void Long(int32_t value);
    void Short(uint16_t value);
    void Single(float value);
    void Text(const std::string &value); // from UTF-8; cut to 65535 bytes
    void ArrayHeader(int32_t count);
    void Group(const GroupEntry &entry);
    void Zone(const ZoneRecord &zone);
};

// Whole files of bytes, unconverted. ReadBinaryFile gives "" when the file is missing or
// unreadable. WriteBinaryFile writes a temporary file beside the target and renames it over the
// target, so a failed write keeps the old file; false when it failed.
std::string ReadBinaryFile(const std::string &path);
bool WriteBinaryFile(const std::string &path, const std::string &bytes);

// Smallest serialised sizes, for the count checks.
constexpr size_t kGroupEntryMinBytes = 10;
constexpr size_t kZoneRecordMinBytes = 2 + 9 * 4 + 8 + 10;

} // namespace tarvo
