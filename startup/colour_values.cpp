/*
 * Converts packed colours to bytes and floats and back, and resolves system colour references.
 * SysColor is the one place that resolves, and Brightness and ColorToFloats go through it. The
 * GradientSteps functions collect their arguments in an array and leave the work to the Gradient
 * template, which reads the top byte as alpha.
 */
#include "startup/colour_values.h"

#include <array>
#include <cstddef>

namespace tarvo {
namespace {

// The classic desktop palette, 0x00BBGGRR by system colour index.
constexpr std::array<int32_t, 31> ClassicColours = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF6633, 0xF0F0F0};

int32_t ClassicColour(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(ClassicColours.size()) ? ClassicColours[index]
                                                                             : 0;
}

float Byte(int32_t color, int shift) {
    // 0xFF gives exactly 1 and 0x80 gives 128 / 255, about 0.502.
    return static_cast<float>(((static_cast<uint32_t>(color) >> shift) & 0xFF) / 255.0);
}

int32_t Clamp255(int32_t v) {
    return v >= 256 ? 255 : v <= 0 ? 0 : v;
}

template <size_t N, size_t M> void Gradient(const int32_t (&colours)[N], ColorQuad (&q)[M]) {
    // N colours have N - 1 steps between them, and a target array of any other size fails to
    // compile.
    static_assert(M == 2 * N - 1);
    for (size_t k = 0; k < N; ++k) {
        ColorToRGBA(colours[k], q[2 * k]);
        // A step is written once both of its neighbours stand: with four colours q[1] = q[2] -
        // q[0], and q[6] is the last colour.
        if (k > 0)
            SubtractRGBA(q[2 * k - 1], q[2 * k], q[2 * k - 2]);
    }
}

} // namespace

int32_t (*SystemColourSource)(int32_t index) = ClassicColour;

int32_t SysColor(int32_t color) {
    // Bit 31 makes the value negative. 0x80000005 is therefore a reference to index 5, which the
    // classic table answers with 0xFFFFFF, while 0x00000005 is returned unchanged.
    if (color >= 0)
        return color;
    // A source set to null falls back to the classic table.
    int32_t (*source)(int32_t) = SystemColourSource ? SystemColourSource : ClassicColour;
    return source(color & 0x7FFFFFFF);
}

int32_t Brightness(int32_t color) {
    int32_t c = SysColor(color);
    // Pure red, 0x0000FF, gives 255 / 3 = 85.
    return ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
}

void ColorToFloats(int32_t color, float &red, float &green, float &blue) {
    int32_t c = SysColor(color);
    red = Byte(c, 0);
    green = Byte(c, 8);
    blue = Byte(c, 16);
}

void ColorToRGBA(int32_t color, ColorQuad &quad) {
    quad.red = Byte(color, 0);
    quad.green = Byte(color, 8);
    quad.blue = Byte(color, 16);
    quad.alpha = Byte(color, 24);
}

void SubtractRGBA(ColorQuad &out, const ColorQuad &a, const ColorQuad &b) {
    out.red = a.red - b.red;
    out.green = a.green - b.green;
    out.blue = a.blue - b.blue;
    out.alpha = a.alpha - b.alpha;
}

void GradientSteps3(int32_t c1, int32_t c2, int32_t c3, int32_t c4, ColorQuad (&q)[7]) {
    const int32_t c[] = {c1, c2, c3, c4};
    Gradient(c, q);
}

void GradientSteps5(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6,
                    ColorQuad (&q)[11]) {
    const int32_t c[] = {c1, c2, c3, c4, c5, c6};
    Gradient(c, q);
}

// The 7 counts colours here: seven colours with six steps between them fill 13 quads. In
// GradientSteps3 and GradientSteps5 the number counts the steps.
void GradientSteps7(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6,
                    int32_t c7, ColorQuad (&q)[13]) {
    const int32_t c[] = {c1, c2, c3, c4, c5, c6, c7};
    Gradient(c, q);
}

void SplitRGBA(int32_t color, int32_t &red, int32_t &green, int32_t &blue, int32_t &alpha) {
    uint32_t u = static_cast<uint32_t>(color);
    red = u & 0xFF;
    green = (u >> 8) & 0xFF;
    blue = (u >> 16) & 0xFF;
    alpha = (u >> 24) & 0xFF;
}

int32_t RGBA(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    // The shifts are done unsigned because an alpha from 128 up reaches the sign bit. RGBA(300,
    // -5, 16, 128) gives 0x801000FF.
    uint32_t u = static_cast<uint32_t>(Clamp255(alpha)) << 24 |
                 static_cast<uint32_t>(Clamp255(blue)) << 16 |
                 static_cast<uint32_t>(Clamp255(green)) << 8 | static_cast<uint32_t>(Clamp255(red));
    return static_cast<int32_t>(u);
}

} // namespace tarvo
