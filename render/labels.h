// Text and markers at scene points, window-pixel text, the raster-position visibility tests and
// the recording side of picking.
//
// A scene point goes through glRasterPos3f; its window position (x right, y up, pixels) is
// tested against the depth buffer of the view being drawn, used to place the text, and compared
// with the click while the view is rendered for a pick (Picking). Call order in a frame: set
// DrawnObject (kind per family, index per object), set the raster position at the point, call
// IsRasterVisible (or IsBodyVisible, or RecordPickPoint where no depth test is wanted) and draw
// the marker and label only when it answers true.
#pragma once

#include "render/fonts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct BodyRecord;
class PictureBox;

// Last GL_CURRENT_RASTER_POSITION_VALID and GL_CURRENT_RASTER_POSITION read (x, y window pixels
// with y up, z depth 0..1, w), and the depth sample of the last visibility test.
extern int32_t RasterValid;
extern std::array<float, 4> RasterPos;
extern float DepthSample;
// The click in GL window pixels (y from the bottom edge) and the nearest distance recorded so
// far in the current pick render.
extern float MouseDownX, MouseDownY;
extern float PickDistance;

// Text (UTF-8, drawn as Windows-1252 codes) at the scene point (x, y, z) with MainGLFont, dx
// pixels right and dy pixels down of the point, the first line centred on its row. markerList
// (0 none) is called at the point first. Mode 0 uses the raster position as the caller left it;
// any other mode sets it at the point; mode 1 also runs IsRasterVisible and draws nothing when
// it answers false.
void DrawText3D(const std::string &text, double x, double y, double z, int32_t dx, int32_t dy,
                int32_t markerList, int32_t mode);
// The same with any GL font; the caller has set the list base to the font's.
void DrawText3DFont(const GLFont &font, const std::string &text, double x, double y, double z,
                    int32_t dx, int32_t dy, int32_t markerList, int32_t mode);

// Width of the widest line and height of all lines (CR, LF or CR LF between them) of a text in
// the main window's font, whole pixels.
void MeasureMainText(const std::string &text, int32_t &width, int32_t &height);

// Text with MainGLFont at overlay pixel (x, y), origin top left, y down. align -1 / -3 right
// aligns at x, -2 / -3 bottom aligns at y (measured with the main window's font); other values
// put the top left corner there. framed adds the 2 px and 1 px margins. ownProjection loads the
// pixel projection also for bitmap fonts. The matrices are as before afterwards.
void DrawOverlayText(const std::string &text, int32_t x, int32_t y, int32_t align, bool framed,
                     bool ownProjection);
// The same with any GL font, measured with measure's font (null: the main window's); the
// pixel projection is loaded only for textured fonts.
void DrawOverlayTextFont(const GLFont &font, PictureBox *measure, const std::string &text,
                         int32_t x, int32_t y, int32_t align, bool framed);
// Text at overlay pixel (x, y) wrapped at width pixels (0 or less: one line; a word wider than
// the width stays whole; CR breaks and the LF after it is skipped). x below 0 right aligns the
// text |x| pixels from the right end of the width.
void DrawWrappedText(const std::string &text, const GLFont &font, int32_t x, int32_t y,
                     int32_t width);
// One drawn line of wrapped text: bytes [Start, Start + Length), then a line break when
// BreakAfter (a CR inside the bytes breaks by itself).
struct WrapSegment {
    size_t Start = 0;
    size_t Length = 0;
    bool BreakAfter = false;
};
// The lines DrawWrappedText draws for Windows-1252 bytes with those advance widths.
std::vector<WrapSegment> WrapTextLines(const std::string &ansi,
                                       const std::array<int32_t, 256> &widths, int32_t width);
// Sum of the font's advance widths of the text's Windows-1252 codes.
int32_t TextWidthGL(const std::string &text, const GLFont &font);

// Window positions (pixels, y up) of points of the current coordinates as glRasterPos would put
// them, worked out from the matrices and viewport current when it is made: no raster position
// is set, which would make a software rasteriser finish the frame drawn so far.
class WindowProjection {
public:
    WindowProjection();
    // False for a point behind the camera.
    bool At(double x, double y, double z, double &wx, double &wy) const;

private:
    std::array<double, 16> m_{}; // projection x modelview, column-major
    std::array<int, 4> viewport_{};
};

// The current raster position is valid and not behind the depth buffer by more than 0.0001
// (always true with "Hidden points" on); records a pick point while Picking.
bool IsRasterVisible();
// The raster position at a scene point (as floats, which GL keeps).
void RasterAt(double x, double y, double z);
// The same test for a scene point; records nothing. With "Hidden points" on it answers true
// without setting the raster position.
bool IsPointVisible(double x, double y, double z);
// A corner of the body's bounding cube is visible; leaves the raster position at its centre and
// records a pick point while Picking.
bool IsBodyVisible(const BodyRecord &body);
// Reads the raster position and records it as a pick point (no depth test).
void RecordPickPoint();
// Keeps DrawnObject in Selected when RasterPos lies within the 29 x 29 px square round the
// click and no farther than the nearest so far (a tie goes to the later point).
void PickNearest();
// 1 toggles LogoVisible; 0 hides the logo, any other value shows it. Redraws while stopped.
void SetShowLogo(int32_t mode);

} // namespace tarvo
