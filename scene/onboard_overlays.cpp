/*
 * Draws the overlays of the onboard view: a crosshair, the size of the area in view, a time stamp,
 * and the deviation and trace instruments. The area text comes from intersecting the view axis
 * with one body after another and turning the distance into spans. The two instruments share ring
 * buffers indexed by HistorySlot, which is read here but not advanced. Each drawing writes the
 * current slot first and then plots backwards from it, so drawing twice in one slot only
 * overwrites the sample.
 */
#include "scene/onboard_overlays.h"

#include "common/calendar.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "render/frame_record.h"
#include "render/images.h"
#include "render/labels.h"
#include "render/view_windows.h"
#include "startup/colour_values.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <cmath>

namespace tarvo {

void DrawCrosshair() {
    glPushMatrix();
    glLoadIdentity();
    // With the identity matrix this point lies straight ahead on the view axis, so the image is
    // anchored at the view's centre.
    glRasterPos3f(0, 0, -2000);
    if (CrosshairImage.List != 0)
        glCallList(static_cast<GLuint>(CrosshairImage.List));
    glPopMatrix();
}

// Solves the triangle of camera, body centre and hit point; 0 means no hit. The heading must be a
// unit vector. With d = 5, r = 3 and theta = 30°, s is 0.833, phi 123.6° and psi 26.4°, which
// gives a distance of 2.67.
double AxisSurfaceDistance(const BodyRecord &body) {
    const double d = body.Distance;
    const double r = d - body.Altitude;
    if (!(r > 0 && d > 0))
        return 0;
    const double dx = body.X / d - HeadingX, dy = body.Y / d - HeadingY, dz = body.Z / d - HeadingZ;
    // For unit vectors this is the squared sine of half the angle between the axis and the body's
    // centre.
    const double u = (dx * dx + dy * dy + dz * dz) / 4;
    // Aimed straight at the centre the distance is the altitude, and the division by sin(theta) at
    // the end would fail.
    if (u <= 0)
        return d - r;
    if (u >= 1)
        return 0;
    const double theta = 2 * std::atan(std::sqrt(u) / std::sqrt(1 - u));
    if (theta <= 0)
        return d - r;
    if (theta >= M_PI)
        return 0;
    const double s = d / r * std::sin(theta);
    // At 1 or more the axis passes the sphere or just touches it; the negated form also catches
    // NaN.
    if (!(s > -1 && s < 1))
        return 0;
    // Of the two angles with this sine, the obtuse one belongs to the nearer crossing, the side
    // the camera sees.
    const double phi = M_PI - std::atan(s / std::sqrt(1 - s * s));
    const double psi = M_PI - theta - phi;
    // psi <= 0: the body lies behind the camera and the axis never reaches it.
    if (psi <= 0)
        return 0;
    return r * std::sin(psi) / std::sin(theta);
}

std::string FOVAreaText(double a, int width, int height, double fieldOfViewDegrees) {
    if (!(a >= 0.001))
        return "";
    // Rounded down to even, so a side of 1 pixel becomes 0 and gives no text.
    const int w = width & ~1, h = height & ~1;
    if (w <= 0 || h <= 0)
        return "";
    const double f = fieldOfViewDegrees * M_PI / 180;
    const double spanW = 2 * a * std::tan(f / 2);
    // The vertical angle is scaled in proportion to the height, not derived from the tangent. For
    // a = 1000, 90° and 800 x 600 the spans are 2000 and about 1336, with 2.5 per pixel.
    const double spanH = 2 * a * std::tan(f * h / w / 2);
    const double pixel = spanW / w;
    return FormatLength(spanW, "0.00", false) + " x " + FormatLength(spanH, "0.00", false) +
           ", pixel " + FormatLength(pixel, "0.00", false);
}

void DrawFOVArea(ViewData &view) {
    const BodyRecord *near[] = {&Earth, &Moon, &Sun};
    const BodyRecord *planets[] = {&Mercury, &Venus,  &Mars,    &Jupiter,
                                   &Saturn,  &Uranus, &Neptune, &Pluto};
    double a = 0;
    // The first body hit in list order wins, not the nearest.
    for (const BodyRecord *b : near)
        if (a < 0.001)
            a = AxisSurfaceDistance(*b);
    if (GravityMode == 4)
        for (const BodyRecord *b : planets)
            if (a < 0.001)
                a = AxisSurfaceDistance(*b);
    const std::string text = FOVAreaText(a, view.Width, view.Height, view.FieldOfView);
    if (!text.empty())
        DrawOverlayText(text, view.Width - 10, view.Height - 5, -3, true, true);
}

std::string TimeStampText() {
    if (RelativeTime)
        return FormatDurationClock(SimTime, false, false, true);
    const double t = LaunchTime + SimTime;
    return FormatDateISO(t) + "  " + FormatTimeOfDay(t, false);
}

void DrawTimeStamp(ViewData &view) {
    DrawOverlayText(TimeStampText(), 6, view.Height - 5, -2, true, true);
}

} // namespace tarvo

namespace tarvo {

std::array<float, HistorySlots> DeviationHistoryX{}, DeviationHistoryY{}, TraceHistoryX{},
    TraceHistoryY{};
// Tells a sample out of view from a target exactly at the centre, as both store 0 for x and y.
std::array<uint8_t, HistorySlots> TraceHistoryValid{};

namespace {

int Slot() {
    // A slot outside the buffers falls back to 0, so the writes stay in range.
    return HistorySlot >= 0 && HistorySlot < HistorySlots ? HistorySlot : 0;
}

// The slot i frames back from the current one.
size_t Back(int i) {
    // The remainder of a negative number is negative in C++, so HistorySlots is added before the
    // second one: slot 2 minus 5 gives HistorySlots - 3.
    return static_cast<size_t>(((Slot() - i) % HistorySlots + HistorySlots) % HistorySlots);
}

void LineColour(int32_t colour, int i) {
    float r = 0, g = 0, b = 0;
    ColorToFloats(colour, r, g, b);
    // Opacity falls from 1 for the newest sample to 0 for the one 100 slots back; it shows only
    // with blending on.
    glColor4f(r, g, b, 1.0f - static_cast<float>(i) / 100.0f);
}

void Colour(int32_t colour) {
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
}

void DrawDeviationTool() {
    glScalef(-1, -1, 1);
    DeviationHistoryX[static_cast<size_t>(Slot())] = static_cast<float>(DeviationAngleX);
    DeviationHistoryY[static_cast<size_t>(Slot())] = static_cast<float>(DeviationAngleY);
    // Integer arithmetic: an image 64 wide gives a = 32, b = 256, c = 42 and k = 2, so the curve
    // runs from 43 to 243, inside the strip.
    const int a = CrosshairImage.Width / 2, b = 8 * a, c = 4 * a / 3, k = (b - c) / 100;
    const auto fa = static_cast<float>(a), fb = static_cast<float>(b), fc = static_cast<float>(c);
    glBegin(GL_QUADS);
    Colour(ColorDeviationBackNear);
    glVertex2f(-fa, fc);
    glVertex2f(fa, fc);
    Colour(ColorDeviationBackFar);
    glVertex2f(fa, fb);
    glVertex2f(-fa, fb);
    Colour(ColorDeviationBackNear);
    glVertex2f(fc, -fa);
    glVertex2f(fc, fa);
    Colour(ColorDeviationBackFar);
    glVertex2f(fb, fa);
    glVertex2f(fb, -fa);
    glEnd();
    Colour(ColorDeviationCenter);
    glBegin(GL_LINES);
    glVertex2f(0, fc);
    glVertex2f(0, fb);
    glVertex2f(fc, 0);
    glVertex2f(fb, 0);
    glEnd();
    for (const bool xStrip : {true, false}) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= 100; ++i) {
            LineColour(ColorDeviationLine, i);
            const float along = static_cast<float>(c + k * i + 1);
            if (xStrip)
                glVertex2f(-fa * DeviationHistoryX[Back(i)], along);
            else
                glVertex2f(along, -fa * DeviationHistoryY[Back(i)]);
        }
        glEnd();
    }
}

void DrawTraceTool(const ViewData &view, bool mirrored) {
    // The deviation tool leaves its flip in the matrix; a second one cancels it, so it must have
    // been drawn first.
    if (mirrored)
        glScalef(-1, -1, 1);
    const bool inView = TargetOffset[2] > 0;
    const auto now = static_cast<size_t>(Slot());
    TraceHistoryX[now] = inView ? TargetOffset[0] : 0;
    TraceHistoryY[now] = inView ? TargetOffset[1] : 0;
    TraceHistoryValid[now] = inView ? 255 : 0;
    const int p = view.Width / 2 + 1, q = view.Height / 2 + 1;
    const auto fp = static_cast<float>(p), fq = static_cast<float>(q);
    Colour(ColorTraceCenter);
    glBegin(GL_LINES);
    glVertex2f(-fp, 0);
    glVertex2f(fp, 0);
    glVertex2f(0, -fq);
    glVertex2f(0, fq);
    glEnd();
    if (inView) {
        Colour(ColorTraceCursor);
        glBegin(GL_LINES);
        glVertex2f(-fp, TargetOffset[1]);
        glVertex2f(fp, TargetOffset[1]);
        glVertex2f(TargetOffset[0], -fq);
        glVertex2f(TargetOffset[0], fq);
        glEnd();
    }
    for (const bool xStrip : {true, false}) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= 100; ++i) {
            const size_t j = Back(i);
            // Ends the strip and opens a new one, so the glEnd after the loop always has a
            // partner.
            if (TraceHistoryValid[j] == 0) { // out of view: a gap
                glEnd();
                glBegin(GL_LINE_STRIP);
                continue;
            }
            LineColour(ColorTraceLine, i);
            // Multiplying before dividing spreads the samples over the full half height; q / 100
            // first would lose the remainder.
            if (xStrip)
                glVertex2f(TraceHistoryX[j], static_cast<float>(q * i / 100));
            else
                glVertex2f(static_cast<float>(p * i / 100), TraceHistoryY[j]);
        }
        glEnd();
    }
}

} // namespace

void DrawDeviation(ViewData &view) {
    const bool deviation = (RenderToolsExt & ToolFlagsExt::Deviation) != 0;
    const bool trace = (RenderToolsExt & ToolFlagsExt::Trace) != 0;
    // Leaves before a sample is written, so slots passed while both tools are off keep their older
    // values.
    if (!deviation && !trace)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(view.PixelScale.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (deviation)
        DrawDeviationTool();
    if (trace)
        DrawTraceTool(view, deviation);
    // Both stacks are restored, and the function ends in modelview mode whatever mode was set
    // before.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace tarvo
