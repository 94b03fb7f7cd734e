/*
 * Marks the selected object with a cursor picture, measures between picked objects and writes the
 * label at the spacecraft. In the space view DrawSelection passes a waiting pick (PickShift 2)
 * through TakeMeasurePick into the shared MeasureRefs, turns the references into positions, then
 * draws lines, texts and cursors. The flat view's DrawSelectionMarker draws the picture alone.
 * Both raise CursorShown while Picking and clear it when nothing is selected.
 */
#include "scene/selection_overlay.h"

#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/quantity_format.h"
#include "common/vector_math.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/images.h"
#include "render/labels.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"
#include "world/ranges.h"

#include <GL/gl.h>

#include <cmath>

namespace tarvo {

namespace {

using Point = std::array<double, 3>;

void CursorAt(const Point &p) {
    glRasterPos3d(p[0], p[1], p[2]);
    if (IsRasterVisible() && CursorImage.List != 0)
        glCallList(static_cast<GLuint>(CursorImage.List));
}

// The selected object's position is already known to the caller, so it is reused rather than
// looked up again.
bool PositionOf(const ObjectRef &ref, const Point &selected, Point &p) {
    if (ref == Selected) {
        p = selected;
        return true;
    }
    return GetObjectPosition(ref, p[0], p[1], p[2]);
}

} // namespace

// Fills the entries in order, so an empty one is never followed by a filled one. From P, A, B
// (vertex P): picking C gives P, A, C; picking A drops B; picking B gives P, B; picking P changes
// nothing. With no previous object, a first pick of the spacecraft itself leaves the ruler empty.
void TakeMeasurePick(std::array<ObjectRef, 3> &m, const ObjectRef &selected,
                     const ObjectRef &previous) {
    const ObjectRef spacecraft{ObjectSpacecraft, 0};
    if (m[0].Kind == 0) {
        if (previous.Kind != 0) {
            m[0] = previous;
            m[1] = selected;
        } else if (selected != spacecraft) {
            m[0] = spacecraft;
            m[1] = selected;
        }
    } else if (m[1].Kind == 0) {
        m[1] = selected;
    } else if (m[2].Kind == 0) {
        if (selected != m[0] && selected != m[1])
            m[2] = selected;
    } else if (selected == m[0]) {
        // the vertex stays
    } else if (selected == m[1]) {
        m[2] = {};
    } else if (selected == m[2]) {
        m[1] = m[2];
        m[2] = {};
    } else {
        m[2] = selected;
    }
}

void DrawSelectionMarker() {
    if (Picking)
        CursorShown = true;
    if (Selected.Kind == 0) {
        CursorShown = false;
        return;
    }
    double longitude = 0, latitude = 0, altitude = 0;
    // HideCursor holds only until a pick raises CursorShown, which then lasts until the selection
    // is cleared.
    if ((!HideCursor || CursorShown) &&
        GetObjectSurfacePos(Selected, longitude, latitude, altitude)) {
        glRasterPos3d(longitude, latitude, altitude);
        if (CursorImage.List != 0)
            glCallList(static_cast<GLuint>(CursorImage.List));
        // Drops the waiting pick, so that DrawSelection does not take it into the ruler later.
        if (PickShift == 2)
            PickShift = 0;
    }
}

std::string MeasureText(const BodyRecord &body, const Point &p0, const Point &p1, bool onSurface) {
    double dx = p1[0] - p0[0], dy = p1[1] - p0[1], dz = p1[2] - p0[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    std::string text = FormatDistance(d, "0.00");
    if (!onSurface)
        return text;
    double lat0 = 0, lon0 = 0, alt0 = 0, lat1 = 0, lon1 = 0, alt1 = 0;
    CartesianToGeodetic(body, lat0, lon0, alt0, p0[0], p0[1], p0[2], true);
    CartesianToGeodetic(body, lat1, lon1, alt1, p1[0], p1[1], p1[2], true);
    double ux = p0[0] - body.X, uy = p0[1] - body.Y, uz = p0[2] - body.Z;
    // The angle between the line from the body's centre through p0, taken as up, and the segment.
    // The elevation is its complement: 60 degrees from up reads as 30, and a level segment as 0.
    const double e = VectorAngle(ux, uy, uz, dx, dy, dz, true, true);
    const double bearing = Bearing(lat0, lon0, lat1, lon1);
    text += "\r\x08" + FormatAngle(bearing, "000.0\xC2\xBA", false);
    text += "\r\x08" + FormatAngle(M_PI / 2 - e, "00.0\xC2\xBA", false);
    return text;
}

void DrawMeasureText(const BodyRecord &body, const Point &p0, const Point &p1) {
    const Point m{(p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2, (p0[2] + p1[2]) / 2};
    DrawText3D(MeasureText(body, p0, p1, FrameOnSurface != 0), m[0], m[1], m[2], 7, -3, 0, -1);
}

void DrawSelection(BodyRecord &body) {
    if (Picking)
        CursorShown = true;
    if (Selected.Kind == 0) {
        CursorShown = false;
        return;
    }
    if (HideCursor && !CursorShown)
        return;
    Point s{};
    if (!GetObjectPosition(Selected, s[0], s[1], s[2]))
        return;
    // Comes after the position lookup, so a selected object without a position does not enter the
    // ruler and the pick stays waiting.
    if (PickShift == 2) {
        PickShift = 0;
        TakeMeasurePick(MeasureRefs, Selected, PreviousSelected);
    }
    std::array<ObjectRef, 3> &m = MeasureRefs;
    if (m[0].Kind == 0 || m[1].Kind == 0) {
        CursorAt(s);
        return;
    }
    const bool third = m[2].Kind != 0;
    Point p0{}, p1{}, p2{};
    // One position that cannot be found drops the whole drawing for this frame, cursors included.
    if (!PositionOf(m[0], s, p0) || !PositionOf(m[1], s, p1) || (third && !PositionOf(m[2], s, p2)))
        return;
    SetColour(ColorRulerLine);
    // The vertex p0 goes in the middle, so one strip draws both arms.
    glBegin(GL_LINE_STRIP);
    glVertex3d(p1[0], p1[1], p1[2]);
    glVertex3d(p0[0], p0[1], p0[2]);
    if (third)
        glVertex3d(p2[0], p2[1], p2[2]);
    glEnd();
    DrawMeasureText(body, p0, p1);
    if (third) {
        DrawMeasureText(body, p0, p2);
        double ax = p1[0] - p0[0], ay = p1[1] - p0[1], az = p1[2] - p0[2];
        double bx = p2[0] - p0[0], by = p2[1] - p0[1], bz = p2[2] - p0[2];
        const double a = VectorAngle(ax, ay, az, bx, by, bz, true, true);
        Point at{};
        for (size_t i = 0; i < 3; ++i) {
            // Puts the angle's text inside the corner, 40% of the way from the vertex to the
            // middle of p1 and p2. With p0 = 0, p1 = 10 and p2 = 20 on one axis, q is 7.5 and the
            // text stands at 6.
            const double q = (p1[i] + p2[i]) / 4 + p0[i] / 2;
            at[i] = 0.8 * q + 0.2 * p0[i];
        }
        DrawText3D(FormatAngle(a, "0.0\xC2\xBA", false), at[0], at[1], at[2], 7, -3, 0, -1);
    }
    CursorAt(p0);
    CursorAt(p1);
    if (third)
        CursorAt(p2);
}

std::string SpacecraftLabelText(const BodyRecord &body, bool air, const std::string &format) {
    const std::string tag = CurrentStage == 0   ? "S"
                            : CurrentStage == 1 ? "H"
                                                : std::to_string(StageNumber);
    if ((RenderTools & ToolFlags::InfoLabel) == 0)
        return tag;
    const bool relativeToAir = RelativeSpeed == 0;
    std::string speed;
    // RelSpeed is shown from an altitude of 100000 up, when SurfSpeed is 0 or when RelativeSpeed
    // is not 0. At 99999 with the other two not met, SurfSpeed is shown, in the Mach-or-speed
    // format if air is set.
    if (body.SurfSpeed == 0 || body.Altitude >= 100000 || !relativeToAir) {
        speed = FormatSpeed(body.RelSpeed, format);
    } else if (!air) {
        speed = FormatSpeed(body.SurfSpeed, format);
    } else {
        // The loaded track's points carry no speed here, so a replay shows the vehicle's.
        speed = FormatMachOrSpeed(body.SurfSpeed, format);
    }
    const std::string altitude = FormatLength(body.Altitude, format, GeoidAltitude == 0);
    return tag + "  " + speed + "\x08\r    " + altitude;
}

bool SpacecraftLabelAir(int32_t frameBody) {
    return frameBody == CodeEarth || frameBody == CodeEarthAlias ||
           (GravityMode > 3 && frameBody == CodeMars);
}

int32_t SpacecraftLabelDx() {
    return 4;
}

int32_t SpacecraftLabelDy() {
    // Follows the font in use: a LineHeight of 16 gives 15.
    return MainGLFont.LineHeight - 1;
}

void DrawSpacecraftLabel(BodyRecord &body, bool air, const std::string &format, int32_t mode) {
    DrawText3D(SpacecraftLabelText(body, air, format), 0, 0, 0, SpacecraftLabelDx(),
               SpacecraftLabelDy(), 0, mode);
}

} // namespace tarvo
