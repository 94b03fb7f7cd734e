// Colour value helpers: packed colour values 0xAABBGGRR (red in the low byte, alpha on top),
// their bytes, system colour references and the float quadruples OpenGL takes.
//
// A value with bit 31 set is a system colour reference for the three operations that resolve
// (SysColor, ColorToFloats, Brightness): its index is the low 31 bits. ColorToRGBA and SplitRGBA
// never resolve: for them the top byte is alpha.
#pragma once

#include <cstdint>

namespace tarvo {

// Red, green, blue, alpha in 0..1 (a colour), or a difference of two colours in -1..1 (a step).
struct ColorQuad {
    float red = 0, green = 0, blue = 0, alpha = 0;
};

// The windowing system's colour by index as 0x00BBGGRR. The toolkit binds its palette-derived
// table at start-up; unbound, a fixed classic table answers (button face 0xC0C0C0, window
// background white, button text black ...), an unknown index black.
extern int32_t (*SystemColourSource)(int32_t index);

int32_t SysColor(int32_t color);
// (red + green + blue) div 3 of the resolved colour, 0..255.
int32_t Brightness(int32_t color);
void ColorToFloats(int32_t color, float &red, float &green, float &blue);
void ColorToRGBA(int32_t color, ColorQuad &quad);
void SubtractRGBA(ColorQuad &out, const ColorQuad &a, const ColorQuad &b);
// Colours and steps interleaved: colour 1, step 1, colour 2, ... , colour n.
void GradientSteps3(int32_t c1, int32_t c2, int32_t c3, int32_t c4, ColorQuad (&q)[7]);
void GradientSteps5(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6,
                    ColorQuad (&q)[11]);
void GradientSteps7(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6,
                    int32_t c7, ColorQuad (&q)[13]);
// The four bytes 0..255, alpha the top byte.
void SplitRGBA(int32_t color, int32_t &red, int32_t &green, int32_t &blue, int32_t &alpha);
// Each argument clamped to 0..255 and packed; alpha on top (negative from alpha 128 up).
int32_t RGBA(int32_t red, int32_t green, int32_t blue, int32_t alpha);

} // namespace tarvo
