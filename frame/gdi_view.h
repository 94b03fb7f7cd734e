// The plan of the scene drawn with window graphics on the main window's 2D surface while OpenGL
// is off: seen from above along z, x right and y up, the spacecraft at the origin.
#pragma once

#include <string>

namespace tarvo {

struct BodyRecord;
struct ViewData;

struct GdiMapping {
    int Cx = 0, Cy = 0;    // window centre, pixels
    double S = 0;          // pixels per metre at the camera distance
    double X0 = 0, Y0 = 0; // window pixel of the scene origin
};
// The mapping of a width x height window (the camera target lands in its centre).
GdiMapping GdiScreenMapping(int width, int height, double fieldOfViewDegrees, double distance,
                            double targetX, double targetY);

struct GdiScaleBar {
    double Metres = 0; // what the bar stands for
    int Pixels = 0;    // its length
};
// A bar of 10 to 100 pixels standing for a power of ten of metres, or of feet in English display.
GdiScaleBar ScaleBar(double pixelsPerMetre, bool english);

// Draws one frame of the plan on GdiSurface and writes the mapping into FrameDistance (S) and
// CameraTarget (X0, Y0) for the window-graphics primitives.
void DrawViewGDI(ViewData &view, BodyRecord &body);

} // namespace tarvo
