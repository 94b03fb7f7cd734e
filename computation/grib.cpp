#include "computation/grib.h"

#include <cmath>
#include <cstring>

namespace tarvo::grib {

namespace {

constexpr int32_t kDecoded = 0;
constexpr int32_t kRefused = 1;

constexpr uint32_t kIndicatorLength = 8;
constexpr uint32_t kEndLength = 4;
constexpr uint32_t kMinProductLength = 28; // up to the decimal scale factor
constexpr uint32_t kMinGridLength = 10;    // up to Nj
constexpr uint32_t kMaxBitsPerValue = 25;

uint32_t Unsigned24(const uint8_t *p) {
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
uint32_t Unsigned16(const uint8_t *p) {
    return uint32_t(p[0]) << 8 | p[1];
}

// Integer power by repeated multiplication (squaring), rounded to double at every step.
double IntPower(double x, int y) {
    if (y < 0) {
        y = -y;
        x = 1.0 / x;
    }
    double value = 1.0;
    while (y) {
        if (y & 1)
            value *= x;
        x *= x;
        y >>= 1;
    }
    return value;
}

// A section at `offset` inside a message of `total` bytes: its length, or 0 when its length
// field or its body would reach past the message, or it is shorter than `minLength`.
uint32_t SectionLength(const uint8_t *message, uint32_t total, uint32_t offset,
                       uint32_t minLength) {
    if (offset > total || total - offset < 3)
        return 0;
    uint32_t length = Unsigned24(message + offset);
    if (length < minLength || length > total - offset)
        return 0;
    return length;
}

} // namespace

int SignMagnitude16(const uint8_t *octets) {
    int magnitude = int(Unsigned16(octets) & 0x7FFF);
    return (octets[0] & 0x80) ? -magnitude : magnitude;
}

double IbmFloat(const uint8_t *octets) {
    uint32_t fraction = Unsigned24(octets + 1);
    if (fraction == 0)
        return 0.0;
    int exponent = octets[0] & 0x7F;
    double value = std::ldexp(double(fraction), 4 * (exponent - 64) - 24);
    return (octets[0] & 0x80) ? -value : value;
}

} // namespace tarvo::grib

using namespace tarvo::grib;

TARVO_EXPORT int32_t GRIBUnPack(const uint8_t *message, int32_t byteCount, int32_t *count,
                                float *values) {
    if (!message || byteCount < int32_t(kIndicatorLength))
        return kRefused;
    if (std::memcmp(message, "GRIB", 4) != 0 || message[7] != 1)
        return kRefused;
    const uint32_t total = Unsigned24(message + 4);
    if (total > uint32_t(byteCount) || total < kIndicatorLength + kEndLength)
        return kRefused;

    // Sections in their order, each inside the message.
    const uint32_t pdsOffset = kIndicatorLength;
    const uint32_t pdsLength = SectionLength(message, total, pdsOffset, kMinProductLength);
    if (!pdsLength)
        return kRefused;
    const uint8_t *pds = message + pdsOffset;
    if (!(pds[7] & 0x80) || (pds[7] & 0x40))
        return kRefused; // no grid description, or a bit map

    const uint32_t gdsOffset = pdsOffset + pdsLength;
    const uint32_t gdsLength = SectionLength(message, total, gdsOffset, kMinGridLength);
    if (!gdsLength)
        return kRefused;
    const uint8_t *gds = message + gdsOffset;

    const uint32_t bdsOffset = gdsOffset + gdsLength;
    const uint32_t bdsLength = SectionLength(message, total, bdsOffset, 11);
    if (!bdsLength)
        return kRefused;
    const uint8_t *bds = message + bdsOffset;
    const uint32_t dataStart = (bds[3] & 0x10) ? 14 : 11;
    if (bdsLength < dataStart)
        return kRefused;

    const uint32_t endOffset = bdsOffset + bdsLength;
    if (total != endOffset + kEndLength || std::memcmp(message + endOffset, "7777", 4) != 0)
        return kRefused;
    if (gds[5] != 0)
        return kRefused; // not a latitude/longitude grid

    const uint64_t points = uint64_t(Unsigned16(gds + 6)) * Unsigned16(gds + 8);
    const int decimalScale = SignMagnitude16(pds + 26);
    const int binaryScale = SignMagnitude16(bds + 4);
    const double reference = IbmFloat(bds + 6);
    const uint32_t bits = bds[10];

    if (!count || points > uint64_t(INT32_MAX))
        return kRefused;
    if (*count != int32_t(points) || !values) {
        *count = int32_t(points);
        return kDecoded;
    }
    if (bits > kMaxBitsPerValue)
        return kRefused;
    if (points * bits > uint64_t(bdsLength - dataStart) * 8)
        return kRefused; // the packed values would reach past the section

    const double decimal = IntPower(10.0, -decimalScale);
    const double factor = IntPower(2.0, binaryScale) * decimal;
    const double offset = reference * decimal;

    const uint8_t *packed = bds + dataStart;
    const uint64_t packedBytes = bdsLength - dataStart;
    if (bits == 0) {
        for (uint64_t i = 0; i < points; ++i)
            values[i] = float(offset);
        return kDecoded;
    }
    // Whole-byte widths (the common 8 and 16 bits) need no shifting: a loop the compiler can
    // keep tight. The values are the same as the general path's.
    if (bits == 16) {
        for (uint64_t i = 0; i < points; ++i) {
            const uint32_t x = uint32_t(packed[2 * i]) << 8 | packed[2 * i + 1];
            values[i] = float(x * factor + offset);
        }
        return kDecoded;
    }
    if (bits == 8) {
        for (uint64_t i = 0; i < points; ++i)
            values[i] = float(packed[i] * factor + offset);
        return kDecoded;
    }
    const uint32_t mask = (1u << bits) - 1;
    uint64_t i = 0, bitPos = 0;
    // Up to 25 bits at any bit offset lie within 4 bytes: one big-endian word a value while
    // 4 bytes remain in the section, then byte by byte.
    for (; i < points && (bitPos >> 3) + 4 <= packedBytes; ++i, bitPos += bits) {
        uint32_t word;
        std::memcpy(&word, packed + (bitPos >> 3), 4);
        word = __builtin_bswap32(word);
        const uint32_t x = (word >> (32 - (bitPos & 7) - bits)) & mask;
        values[i] = float(x * factor + offset);
    }
    for (; i < points; ++i, bitPos += bits) {
        const uint64_t first = bitPos >> 3, last = (bitPos + bits - 1) >> 3;
        uint64_t word = 0;
        for (uint64_t b = first; b <= last; ++b)
            word = word << 8 | packed[b];
        const uint32_t x = uint32_t(word >> ((last + 1) * 8 - (bitPos + bits))) & mask;
        values[i] = float(x * factor + offset);
    }
    return kDecoded;
}

TARVO_EXPORT void GRIBFill(int32_t flag, float *cell, float value) {
    if (flag != 0 && cell)
        *cell = value;
}
