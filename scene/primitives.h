// The small kit of immediate-mode drawing operations that the scene drawers and the frame share:
// the light, lines with a text at their end, axes, circles and rings built from degree steps,
// gradient rings (glows), a wire sphere and the band on a cone for a body's limb glow; and three
// window-graphics operations for the 2D fallback view.
//
// Colours are Longs whose bytes from the lowest are red, green, blue, alpha, handed to GL as
// they are (glColor4ubv); each GL operation but the two lights sets its colour and leaves it
// set (DrawDegreeLabels sets none). Positions, lengths and radii are in scene units; steps are
// whole degrees of at least 1. A degree loop runs 0, s, 2s ... up to the last multiple of s not
// above 360, so a step that does not divide 360 leaves the last segment out. None of them
// changes line width, blending, depth or lighting state; DrawPlaneCircle, DrawGlowRing,
// DrawBodyAxes and DrawLimbRing push and pop the modelview around their transforms, the others
// draw in the caller's frame. They read the frame state of the view being drawn (MarkerSize,
// FrameDistance, PlaneTilt, PlaneNode) and need a current GL context.
#pragma once

#include "world/bodies.h"

#include <cstdint>
#include <string>

namespace tarvo {

class PictureBox;

// GL_LIGHT0 a point light at (x, y, z) of the current coordinates, grey ambient and diffuse
// levels; enables it.
void SetLight(double x, double y, double z, double ambient, double diffuse);
// The ambient level of GL_LIGHT0 only.
void SetAmbientLight(double ambient);

// A segment from (x, y, z) to (x2, y2, z2), or to (x + x2, y + y2, z + z2) with relative.
void DrawLine(double x, double y, double z, double x2, double y2, double z2, int32_t colour,
              bool relative);
// The segment, then the text (when not "") at its end, 3 pixels up, in the main GL font. Like
// the segment, the text is not hidden behind what is drawn.
void DrawLabelledLine(const std::string &text, double x, double y, double z, double x2, double y2,
                      double z2, int32_t colour, bool relative);
// Axes "X", "Y", "Z" from the point, each max(length, 3 MarkerSize) long.
void DrawAxes(double x, double y, double z, double length, int32_t colour);
// The scene axes at the body's centre (ColorAxesLine, its diameter long, at least 3
// MarkerSize) and, with the camera within 100 radii, its polar axis both ways and its meridian
// axis (ColorAxesPlanet); with poleLabels the pole labels.
void DrawBodyAxes(const BodyRecord &body, bool poleLabels);
// A segment from the point to its projection on the main plane through (cx, cy, cz).
void DrawPlaneProjection(double x, double y, double z, double cx, double cy, double cz,
                         int32_t colour);
// A circle in the main plane around the point, starting on the plane's second axis.
void DrawPlaneCircle(double x, double y, double z, double radius, int32_t step, int32_t colour);
// A circle around the current origin in the x-y plane, (r sin a, r cos a): starts on +y.
void DrawCircle(double radius, int32_t step, int32_t colour);
// A circle (r cos a, r sin a), starting on +x, with radial ticks every tickStep degrees (none
// for 0) from the radius in to innerRadius; an innerRadius of 0 becomes 0.95 radius and is
// written back.
void DrawTickCircle(double radius, int32_t step, double &innerRadius, int32_t tickStep,
                    int32_t colour);
// "0º", "45º" ... at (r cos a, r sin a, 0) for a = 0 to 359 by the step, 7 pixels right and 3
// up, in the main GL font. With hidden, the labels whose points lie behind what is drawn are
// left out (labels.h, IsRasterVisible), for a circle drawn with the depth test.
void DrawDegreeLabels(double radius, int32_t step, int32_t colour, bool hidden = false);
// Parallels every gridStep degrees (no pole parallels) and meridians, each a strip by step.
void DrawWireSphere(double radius, int32_t step, int32_t gridStep, int32_t colour);
// A band from inner to outer with the colours blended across it, at (x, y, z), facing the
// camera or lying in the main plane. Nothing when inner >= outer.
void DrawGlowRing(double x, double y, double z, double inner, double outer, int32_t step,
                  int32_t innerColour, int32_t outerColour, bool facing);
// The same band around the current origin in the current x-y plane.
void DrawRing(double inner, double outer, int32_t step, int32_t innerColour, int32_t outerColour);
// A gradient band on the cone of the half-angle (radians) around the direction (dx, dy, dz)
// with its apex at (x, y, z), from inner to outer along the cone. With TerrainMode not 0 the
// cone is flattened along the polar axis of a body tilted by tiltX, tiltY (radians) by the
// flattening (polar / equatorial radius). Nothing when inner >= outer.
void DrawLimbRing(double x, double y, double z, double tiltX, double tiltY, double flattening,
                  double dx, double dy, double dz, double halfAngle, double inner, double outer,
                  int32_t step, int32_t innerColour, int32_t outerColour);

// The main window's 2D surface while OpenGL is off (set by start-up; nullptr: the window
// graphics operations draw nothing). In the fallback frame FrameDistance is the scale s in
// pixels per metre and CameraTarget's x and y the pixel (ox, oy) of the scene origin: a scene
// point (x, y) is drawn at (ox + s x, oy - s y). Colours here are the surface's 0x00BBGGRR.
extern PictureBox *GdiSurface;

// A disc of the body filled in fillColour, outlined in borderColour (negative: the surface's
// fore colour), radius at least one pixel, and the body's name printed at its centre.
void DrawBodyGDI(const BodyRecord &body, int32_t fillColour, int32_t borderColour);
// A circle of size pixels in the fore colour at the point `altitude` above the body's limb seen
// at `angle` (radians) from the body's meridian, and the text there when not "".
void DrawSurfaceMarkGDI(const BodyRecord &body, const std::string &text, double size, double angle,
                        double altitude);
// A circle of the radius (scene units) at the scene point.
void DrawCircleGDI(double x, double y, double radius, int32_t colour);

} // namespace tarvo
