/*
 * Draws the two-dimensional view on GdiSurface, with the vehicle as the origin and the bodies
 * placed relative to it. DrawViewGDI works out one mapping from metres to pixels, stores it in
 * shared frame globals, clears the surface and then paints layer by layer, from range circles and
 * bodies up to the vehicle and its texts. Later layers cover earlier ones, and a layer that fails
 * is skipped without stopping the others. The layers share the surface's colour, fill style and
 * current position, so those that change a style put it back at their end.
 */
#include "frame/gdi_view.h"

#include "common/display_settings.h"
#include "common/errors.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "engine/snapshots.h"
#include "frame/globe_pass.h"
#include "frame/later_passes.h"
#include "frame/redraw.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "render/fonts.h"
#include "render/view_windows.h"
#include "scene/gravity_field.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <cmath>

namespace tarvo {

namespace {

// The full distance in space, although the view shows only x and y: with differences 3, 0 and 4 it
// is 5, while the centres appear 3 apart. A body can thus lie inside its own orbit circle.
double DistanceBetween(const BodyRecord &a, const BodyRecord &b) {
    const double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Ranges(double distance) {
    PictureBox &g = *GdiSurface;
    if (ToolExt(ToolFlagsExt::Ionosphere)) {
        DrawCircleGDI(Earth.X, Earth.Y, Earth.EquatorialRadius + 500000, ColorIonosphere2D);
        DrawCircleGDI(Earth.X, Earth.Y, Earth.EquatorialRadius + 100000, ColorAtmosphere2D);
    }
    if (ToolExt(ToolFlagsExt::PlanetsOrbits)) {
        DrawCircleGDI(Earth.X, Earth.Y, DistanceBetween(Earth, Moon), ColorPlanetOrbit2D);
        // Takes the camera distance in metres, handed in because FrameDistance holds the scale by
        // now.
        if (distance > 3e9) {
            DrawCircleGDI(Sun.X, Sun.Y, DistanceBetween(Earth, Sun), ColorPlanetOrbit2D);
            if (Tool(ToolFlags::Planets))
                for (const BodyRecord *p :
                     {&Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto})
                    DrawCircleGDI(Sun.X, Sun.Y, DistanceBetween(*p, Sun), ColorPlanetOrbit2D);
        }
    }
    g.SetDrawStyle(2);
    // Any frame body other than the Moon falls back to the Earth for the circles below.
    const bool moon = FrameBody == CodeMoon;
    const BodyRecord &b = moon ? Moon : Earth;
    const double low = moon ? MinAltitudeMoon : MinAltitudeEarth;
    const double high = moon ? MaxAltitudeMoon : MaxAltitudeEarth;
    if (ToolExt(ToolFlagsExt::Apsis)) {
        // The lowest Earth and the highest Moon altitude wait for their first apsis.
        if (low > 0 && !(!moon && RangePending(true)))
            DrawCircleGDI(b.X, b.Y, b.EquatorialRadius + low, ColorPeriapsis2D);
        if (high > 0 && !(moon && RangePending(false)))
            DrawCircleGDI(b.X, b.Y, b.EquatorialRadius + high, ColorApoapsis2D);
    }
    // Distance is already the radius of the circle, so no equatorial radius is added here.
    if (ToolExt(ToolFlagsExt::Altitude))
        DrawCircleGDI(b.X, b.Y, b.Distance, ColorAltitudeCircle2D);
    if (moon && ToolExt(ToolFlagsExt::BrakingDistance) && Moon.SurfSpeed > 0 && FlightPhase == 5)
        DrawCircleGDI(Moon.X, Moon.Y, Moon.EquatorialRadius + AbsoluteBrakingDistance(),
                      ColorBraking2D);
    g.SetDrawStyle(0);
}

// Bodies are painted in call order without regard to depth, so where two overlap the later one
// covers the earlier.
void Bodies() {
    PictureBox &g = *GdiSurface;
    g.SetFillStyle(Tool(ToolFlags::PlanetTextures) ? 0 : 1);
    DrawBodyGDI(Sun, ColorPlanetSun2D, ColorPlanetSun2D);
    DrawBodyGDI(Earth, ColorPlanetEarth2D, -1);
    DrawBodyGDI(Moon, ColorPlanetMoon2D, -1);
    if (Tool(ToolFlags::Planets)) {
        const std::pair<const BodyRecord *, int32_t> planets[] = {
            {&Mercury, ColorPlanetMercury2D}, {&Venus, ColorPlanetVenus2D},
            {&Mars, ColorPlanetMars2D},       {&Jupiter, ColorPlanetJupiter2D},
            {&Saturn, ColorPlanetSaturn2D},   {&Uranus, ColorPlanetUranus2D},
            {&Neptune, ColorPlanetNeptune2D}, {&Pluto, ColorPlanetPluto2D}};
        for (const auto &[p, colour] : planets)
            DrawBodyGDI(*p, colour, -1);
    }
    g.SetFillStyle(1);
}

void EngineGlow(const GdiMapping &m) {
    const double t = FrameShipScale;
    // The last two tests match Spacecraft: no glow without the drawn ship model.
    if (Thrust == 0 || (ShowIcons & 1) == 0 || t <= 0)
        return;
    PictureBox &g = *GdiSurface;
    g.SetFillStyle(0);
    // Two ship units behind the heading; y is added because screen y grows downwards. At t = 1 and
    // half throttle the outer radius is 4 pixels and the inner 2. The outer circle goes first, or
    // it would hide the inner one.
    const double x = m.X0 - 1 - 2 * ViewHeading.x * t, y = m.Y0 + 2 * ViewHeading.y * t;
    g.SetFillColor(ColorShipEngineOutside2D);
    g.Circle(x, y, 4 * Throttle * t + 2 * t, ColorShipEngineOutside2D);
    g.SetFillColor(ColorShipEngineInside2D);
    g.Circle(x, y, 2 * Throttle * t + t, ColorShipEngineInside2D);
    g.SetFillStyle(1);
}

void Path(const GdiMapping &m) {
    if (!Tool(ToolFlags::Path) || SavedPathIndex <= 0)
        return;
    PictureBox &g = *GdiSurface;
    g.SetForeColor(ColorPath2D);
    const int32_t n =
        std::min<int32_t>(SavedPathIndex, static_cast<int32_t>(SavedPathPoints.size()));
    for (int32_t i = 0; i < n; ++i) {
        const PathPoint &p = SavedPathPoints[static_cast<size_t>(i)];
        // The Sun is the reference unless the frame body is the Moon or the Earth.
        double bx = Sun.X, by = Sun.Y, px = p.SunX, py = p.SunY;
        if (FrameBody == CodeMoon)
            bx = Moon.X, by = Moon.Y, px = p.BodyX, py = p.BodyY;
        else if (FrameBody == CodeEarth || FrameBody == CodeEarthAlias)
            bx = Earth.X, by = Earth.Y, px = p.EarthX, py = p.EarthY;
        // The body's place now minus its place then is where the vehicle was, seen from where it
        // is. With Earth.X at -7,000,000 now and -6,900,000 then, the point lies 100,000 m to the
        // left, 100 pixels at S = 0.001.
        const double x = m.X0 + (bx - px) * m.S, y = m.Y0 - (by - py) * m.S;
        if (i == 0)
            g.PSet(x, y);
        else
            g.LineTo(x, y);
    }
    // Joins the last saved point to the vehicle while the index is below the last slot: with 1000
    // slots, 998 still joins and 999 does not. An empty vector draws no line either.
    if (SavedPathIndex < static_cast<int32_t>(SavedPathPoints.size()) - 1)
        g.LineTo(m.X0, m.Y0);
    g.SetForeColor(SchemeReportColor);
}

// Named snapshots show their name, unnamed ones their time when "Time points" asks, each beside
// its point relative to the frame's main body.
void SnapshotPoints(const GdiMapping &m) {
    PictureBox &g = *GdiSurface;
    g.SetForeColor(ColorSnapLabel2D);
    const bool earth = FrameBody == CodeEarth || FrameBody == CodeEarthAlias;
    const BodyRecord &b = earth ? Earth : FrameBody == CodeMoon ? Moon : Sun;
    const int32_t n = std::min<int32_t>(SnapshotCount, static_cast<int32_t>(Snapshots.size()));
    // Runs backwards, so the first snapshot in the list is painted last and lies on top.
    for (int32_t i = n - 1; i >= 0; --i) {
        const Snapshot &snap = Snapshots[static_cast<size_t>(i)];
        const BodyState &stored = earth ? snap.Earth : FrameBody == CodeMoon ? snap.Moon : snap.Sun;
        const double x = b.X - stored.X, y = b.Y - stored.Y;
        std::string text;
        if (!snap.Name.empty()) {
            // Snapped to the middle of a pixel: 412.7 becomes 412.5.
            g.Circle(std::floor(m.X0 + m.S * x) + 0.5, std::floor(m.Y0 - m.S * y) + 0.5, 1.5,
                     ColorSnapPoint2D);
            text = snap.Name;
        } else if (Tool(ToolFlags::TimePoints)) {
            g.Circle(m.X0 + m.S * x, m.Y0 - m.S * y, 1, ColorSnapPoint2D);
            // If formatting fails the text stays empty, but the point remains and the loop goes
            // on.
            SkipOnError([&] { text = FormatDurationShort(snap.SimTime, false); });
        } else {
            continue;
        }
        // Starts from the current position left by the circle, so the circle must be drawn before
        // the text.
        g.SetCurrentX(g.CurrentX() + 3);
        g.Print(text, false);
    }
    g.SetForeColor(SchemeReportColor);
}

void Vectors(const GdiMapping &m, const BodyRecord &body, bool windowShown) {
    PictureBox &g = *GdiSurface;
    // One pixel stands for 10 m/s whatever the zoom: 7,700 m/s gives a line of 770 pixels.
    if (ToolExt(ToolFlagsExt::Speed))
        g.Line(m.X0, m.Y0, m.X0 + body.RelVX / 10, m.Y0 - body.RelVY / 10, ColorSpeedCenter2D);
    const bool surfaceBody =
        FrameBody == CodeEarth || FrameBody == CodeEarthAlias || FrameBody == CodeMoon;
    if (ToolExt(ToolFlagsExt::GroundSpeed) && surfaceBody && body.SurfSpeed > 0)
        g.Line(m.X0, m.Y0, m.X0 + body.SurfVX / 10, m.Y0 - body.SurfVY / 10, ColorSpeedGround2D);
    // The scale bar is placed from the right edge of the window, so it is left out when the
    // mapping was made from the desktop's size.
    if (!Tool(ToolFlags::Altimeter) || !windowShown)
        return;
    const bool english = EnglishUnits != 0;
    const GdiScaleBar bar = ScaleBar(m.S, english);
    // Twice Cx is the window width, less one pixel when that is odd. English units start the text
    // 12 pixels further left.
    g.SetCurrentX(2 * m.Cx - 38 - (english ? 12 : 0));
    g.SetCurrentY(5);
    g.Print(FormatLength(bar.Metres, "0", GeoidAltitude == 0));
    g.SetForeColor(ColorAltimeterLine2D);
    const double x = 2 * m.Cx - 8;
    g.PSet(x, 20);
    g.LineTo(x, 20 + bar.Pixels);
    g.LineTo(x - 3, 20 + bar.Pixels);
    g.SetForeColor(SchemeReportColor);
}

void Spacecraft(const GdiMapping &m) {
    PictureBox &g = *GdiSurface;
    const double t = FrameShipScale;
    if (t > 0 && (ShowIcons & 1) != 0) {
        const double hx = ViewHeading.x, hy = ViewHeading.y;
        g.SetForeColor(ColorShipModel2D);
        g.SetDrawWidth(static_cast<int>(std::nearbyint(3 * t)));
        g.PSet(m.X0 - 1, m.Y0);
        g.LineTo(m.X0 - 1 + 40 * hx * t, m.Y0 - 40 * hy * t);
        // The base of a triangle square to the heading. Heading (0, 1) at t = 1 gives corners 5
        // pixels left and right of the centre and a tip 5 pixels above it, on the 40 pixel line
        // already drawn.
        const double bx = m.X0 - 1 - 5 * hy * t, by = m.Y0 - 5 * hx * t;
        g.Line(bx, by, bx + 10 * hy * t, by + 10 * hx * t);
        g.LineTo(m.X0 - 1 + 5 * hx * t, m.Y0 - 5 * hy * t);
        g.LineTo(bx, by);
        g.SetDrawWidth(1);
        g.SetForeColor(SchemeReportColor);
    } else {
        // Without the icon or with no positive scale a dot of radius 2 marks the vehicle.
        g.SetFillStyle(0);
        g.SetFillColor(ColorWhiteDot & 0xFFFFFF);
        g.Circle(m.X0, m.Y0, 2, ColorWhiteDot & 0xFFFFFF);
        g.SetFillStyle(1);
    }
}

void Texts(const GdiMapping &m, const BodyRecord &body) {
    if (!Tool(ToolFlags::StageInfo))
        return;
    PictureBox &g = *GdiSurface;
    g.SetCurrentX(m.X0);
    g.SetCurrentY(m.Y0);
    const std::string tag = CurrentStage == 0   ? "S"
                            : CurrentStage == 1 ? "H"
                                                : std::to_string(StageNumber);
    g.Print(tag + " ", false);
    if (!Tool(ToolFlags::InfoLabel))
        return;
    std::string speed;
    // The order of the tests decides. At 99,999 m over the Earth with a surface speed of 250 m/s
    // the text is Mach or surface speed; at 100,000 m it is the relative speed. Near the Moon the
    // surface speed is shown without Mach.
    if (body.SurfSpeed == 0 || body.Altitude >= 100000 || RelativeSpeed != 0)
        speed = FormatSpeed(body.RelSpeed, "0.00");
    else if ((GravityMode >= 4 && FrameBody == CodeMars) || FrameBody == CodeEarth ||
             FrameBody == CodeEarthAlias)
        speed = FormatMachOrSpeed(body.SurfSpeed, "0.00");
    else
        speed = FormatSpeed(body.SurfSpeed, "0.00");
    g.Print(speed + "  ");
    g.SetCurrentX(m.X0);
    g.Print(FormatLength(body.Altitude, "0.00", GeoidAltitude == 0) + "     ", false);
}

} // namespace

// The field of view spans the longer side. For 1000 by 800 pixels, 90 degrees and 1,000,000 m, f
// is 500 and S 0.0005 pixels per metre. A target at x = 200,000 puts the vehicle at X0 = 500 - 100
// = 400. The angle must lie between 0 and 180, which SetFieldOfView keeps.
GdiMapping GdiScreenMapping(int width, int height, double fieldOfViewDegrees, double distance,
                            double targetX, double targetY) {
    GdiMapping m;
    m.Cx = static_cast<int>(std::floor(width / 2.0));
    m.Cy = static_cast<int>(std::floor(height / 2.0));
    const double f = std::max(m.Cx, m.Cy) / std::tan(fieldOfViewDegrees * M_PI / 180 / 2);
    // A distance of zero or less gives scale 0, which puts everything at the centre instead of
    // dividing by zero.
    m.S = distance > 0 ? f / distance : 0;
    m.X0 = m.Cx - targetX * m.S;
    m.Y0 = m.Cy + targetY * m.S;
    return m;
}

GdiScaleBar ScaleBar(double pixelsPerMetre, bool english) {
    GdiScaleBar bar;
    const double p = english ? pixelsPerMetre * 0.3048 : pixelsPerMetre;
    // Refuses zero, negative, infinite and NaN scales, for which the logarithm below has no use;
    // the caller gets a default bar.
    if (!(p > 0) || !std::isfinite(p))
        return bar;
    // Picks the power of ten that is 10 to 100 pixels long. At 0.0005 pixels per metre the floor
    // is -4, the length 100,000 m and the bar 50 pixels. In English units p is per foot, so the
    // length is in feet until converted.
    const double length = std::pow(10.0, 1 - std::floor(std::log10(p)));
    bar.Metres = english ? length * 0.3048 : length;
    bar.Pixels = static_cast<int>(std::floor(p * length + 0.5));
    return bar;
}

void DrawViewGDI(ViewData &view, BodyRecord &body) {
    if (!GdiSurface)
        return;
    const bool shown = MainWindowForm && MainWindowForm->isVisible();
    int width = 0, height = 0;
    if (shown) {
        width = MainWindowForm->width();
        height = MainWindowForm->height();
    } else {
        const QRect desktop = ScreenOf(nullptr).monitor;
        width = desktop.width();
        height = desktop.height();
    }
    // Must be read before FrameDistance is overwritten with the scale a few lines down; the limits
    // in metres, here and in Ranges, need the old value.
    const double distance = FrameDistance;
    const GdiMapping m =
        GdiScreenMapping(width, height, view.FieldOfView, distance, CameraTarget.x, CameraTarget.y);
    FrameDistance = m.S;
    CameraTarget.x = m.X0;
    CameraTarget.y = m.Y0;
    PictureBox &g = *GdiSurface;
    g.Cls();
    g.SetFillStyle(1);
    g.SetForeColor(SchemeReportColor);
    if (Tool(ToolFlags::Ranges))
        SkipOnError([&] { Ranges(distance); });
    SkipOnError(Bodies);
    SkipOnError([&] { EngineGlow(m); });
    SkipOnError([&] { Path(m); });
    if (Tool(ToolFlags::Launch) && distance < 3e8)
        SkipOnError([] {
            // The bytes C2 BA are the sign º in UTF-8. One SkipOnError covers the three marks, so
            // a failure drops those after it.
            DrawSurfaceMarkGDI(Earth, "0\xC2\xBA", 2, 0, 0);
            DrawSurfaceMarkGDI(Moon, "0\xC2\xBA", 2, 0, 0);
            DrawSurfaceMarkGDI(Earth, "Launch", 2, LaunchLongitude, LaunchAltitude);
        });
    if (Tool(ToolFlags::PathSnapshots))
        SkipOnError([&] { SnapshotPoints(m); });
    if (Tool(ToolFlags::Vectors))
        SkipOnError([&] { Vectors(m, body, shown); });
    SkipOnError([&] { Spacecraft(m); });
    SkipOnError([&] { Texts(m, body); });
    // Leaves the main font's colour on the surface for later printing; the mask drops the top
    // byte, and 0 keeps the colour as it is.
    if (MainGLFont.ForeColor != 0)
        g.SetForeColor(MainGLFont.ForeColor & 0xFFFFFF);
}

} // namespace tarvo
