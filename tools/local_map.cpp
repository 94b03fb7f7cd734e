#include "tools/local_map.h"

#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "engine/launch_fields.h"
#include "panels/panel_canvas.h"
#include "startup/colour_values.h"
#include "startup/small_lists.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kLn10 = 2.30258509299405;
constexpr int32_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;
constexpr int32_t kInsert = 45, kDelete = 46;
constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4;

// Each drawing step is skipped on failure; the rest of the map is still drawn.
template <class F> void Step(F &&f) {
    try {
        f();
    } catch (...) {
    }
}

} // namespace

double LocalGridMinor(double scale, bool english) {
    const double u = english ? 3.048 : 1, unit = english ? 0.3048 : 1;
    const double step = std::pow(10.0, 1 - std::floor(std::log(scale / u) / kLn10));
    return std::max(step * unit, unit);
}

LocalMap::LocalMap(PanelCanvas &canvas, MapSelection &state) : canvas_(canvas), state_(state) {}

void LocalMap::Grid(double p, int32_t c, const std::string &fmt) {
    if (!(p > 0))
        return;
    const double w = canvas_.Width(), h = canvas_.Height(), half = p / 2;
    double v = std::floor((-OriginX / LocalScale) / p) * p;
    if (!std::isfinite(v))
        v = 0;
    for (double x = OriginX + v * LocalScale; x < w; v += p, x = OriginX + v * LocalScale) {
        if (c != -1) {
            canvas_.Line(x, 0, x, h, c);
        } else if (std::abs(v) >= half) {
            canvas_.SetCurrentX(x);
            canvas_.SetCurrentY(0);
            canvas_.Print(FormatSize(v, fmt, false), false);
        }
    }
    v = std::floor((OriginY / LocalScale) / p) * p;
    if (!std::isfinite(v))
        v = 0;
    for (double y = OriginY - v * LocalScale; y < h; v -= p, y = OriginY - v * LocalScale) {
        if (c != -1) {
            canvas_.Line(0, y, w, y, c);
        } else if (std::abs(v) >= half) {
            const std::string t = FormatSize(v, fmt, false);
            canvas_.SetCurrentX(w - canvas_.TextWidth(t) - 2);
            canvas_.SetCurrentY(y);
            canvas_.Print(t, false);
        }
    }
}

void LocalMap::DrawRoute() {
    const int32_t text = canvas_.ForeColor();
    canvas_.PSet(PixelX(Waypoints[1].X), PixelY(Waypoints[1].Y), text);
    for (int32_t i = 1; i < WaypointCount; ++i)
        canvas_.Line(PixelX(Waypoints[size_t(i)].X), PixelY(Waypoints[size_t(i)].Y),
                     PixelX(Waypoints[size_t(i + 1)].X), PixelY(Waypoints[size_t(i + 1)].Y), text);
    for (int32_t i = 1; i <= WaypointCount; ++i) {
        const double x = PixelX(Waypoints[size_t(i)].X), y = PixelY(Waypoints[size_t(i)].Y);
        if (DrawMark)
            DrawMark(MapMark::Waypoint, x - WaypointMark, y - WaypointMark);
        if (i == CurrentWaypoint && DrawMark)
            DrawMark(MapMark::Select, x - SelectMark, y - SelectMark);
        canvas_.SetCurrentX(x + WaypointMark + 2);
        canvas_.SetCurrentY(y);
        canvas_.Print(std::to_string(i), false);
    }
}

void LocalMap::UpdateMap(bool updatePos) {
    if (state_.MapMode == 0)
        Draw(updatePos);
}

void LocalMap::FitAll() {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0; // the launch site is always in
    for (int32_t i = 1; i <= WaypointCount && size_t(i) < Waypoints.size(); ++i) {
        x0 = std::min(x0, Waypoints[size_t(i)].X);
        x1 = std::max(x1, Waypoints[size_t(i)].X);
        y0 = std::min(y0, Waypoints[size_t(i)].Y);
        y1 = std::max(y1, Waypoints[size_t(i)].Y);
    }
    LocalCentreX = float((x0 + x1) / 2);
    LocalCentreY = float((y0 + y1) / 2);
    const double w = canvas_.Width() * 0.8, h = canvas_.Height() * 0.8;
    const double span = std::max((x1 - x0) / std::max(w, 1.0), (y1 - y0) / std::max(h, 1.0));
    if (span > 0 && std::isfinite(span))
        LocalScale = std::clamp(1 / span, 0.01, 100.0);
}

void LocalMap::Draw(bool updatePos) {
    canvas_.Cls();
    LocalScale = std::clamp(LocalScale, 0.01, 100.0);
    const double w = canvas_.Width(), h = canvas_.Height();
    OriginX = float(std::floor(w / 2) - LocalCentreX * LocalScale);
    OriginY = float(std::floor(h / 2) + LocalCentreY * LocalScale);
    const double line = canvas_.TextHeight("");
    const bool english = EnglishUnits != 0;
    const double minor = LocalGridMinor(LocalScale, english);
    const int32_t ink = Brightness(canvas_.BackColor()) > 127 ? 0xFFFFFF : 0;
    Step([&] { Grid(minor, ink ^ 0x303030, ""); });
    Step([&] { Grid(minor * 10, ink ^ 0x606060, ""); });
    Step([&] {
        Grid(RoundToDecadeStep(100 / LocalScale) * (english ? 0.6096 : 1), -1,
             english ? "0" : "");
    });
    Step([&] {
        const int32_t axes = ink ^ 0x808080;
        canvas_.Line(OriginX, 0, OriginX, h, axes);
        canvas_.SetCurrentX(OriginX + 4);
        canvas_.SetCurrentY(0);
        canvas_.Print("Y+", false);
        canvas_.Line(0, OriginY, w, OriginY, axes);
        canvas_.SetCurrentX(w - canvas_.TextWidth("X+") - 2);
        canvas_.SetCurrentY(OriginY - line - 1);
        canvas_.Print("X+", false);
    });
    if (WaypointCount > 0) {
        if (updatePos && CurrentWaypoint > 0 && CurrentWaypoint <= WaypointCount && LinkFields) {
            const Waypoint &p = Waypoints[size_t(CurrentWaypoint)];
            Step([&] {
                LinkFields(CurrentWaypoint, FormatSize(p.X, "0.000", false),
                           FormatSize(p.Y, "0.000", false));
            });
        }
        Step([&] { DrawRoute(); });
    }
    double rx = 0, ry = 0;
    if (RoverPosition && RoverPosition(rx, ry)) {
        Step([&] {
            const double x = PixelX(rx), y = PixelY(ry);
            if (DrawMark)
                DrawMark(MapMark::Rover, x - RoverMark, y - RoverMark);
            canvas_.SetCurrentX(x + RoverMark + 2);
            canvas_.SetCurrentY(y);
            canvas_.Print("Rover", false);
        });
    }
    Step([&] {
        const double x = PixelX(0), y = PixelY(0), r = SelectMark;
        const int32_t ink = canvas_.ForeColor();
        canvas_.Line(x - r, y - r, x + r + 1, y + r + 1, ink);
        canvas_.Line(x - r, y + r, x + r + 1, y - r - 1, ink);
        const std::string place = MissionFields.Text("Location");
        canvas_.SetCurrentX(x + r + 2);
        canvas_.SetCurrentY(y - line);
        canvas_.Print(place.empty() ? "Launch site" : "Launch site: " + place, false);
    });
    if (!Notice.empty())
        Step([&] {
            // At the foot of the map, clear of the info bar and the scale labels at the top.
            const double lines = double(std::count(Notice.begin(), Notice.end(), '\n') + 1);
            double y = canvas_.Height() - lines * line - 4;
            size_t from = 0;
            while (from <= Notice.size()) {
                const size_t end = std::min(Notice.find('\n', from), Notice.size());
                canvas_.SetCurrentX(4);
                canvas_.SetCurrentY(y);
                canvas_.Print(Notice.substr(from, end - from), false);
                y += line;
                from = end + 1;
            }
        });
    if (state_.MapShowInfo && UpdateInfo)
        UpdateInfo();
}

void LocalMap::SetPos(int32_t n, bool relative) {
    if (WaypointCount <= 0)
        return;
    if (relative)
        n += CurrentWaypoint;
    n = std::clamp(n, 1, WaypointCount);
    if (n != CurrentWaypoint) {
        CurrentWaypoint = n;
        UpdateMap(true);
    }
}

void LocalMap::AddWaypoint(int32_t n) {
    if (n >= 1 && n <= WaypointCount)
        CurrentWaypoint = n;
    else if (CurrentWaypoint <= 0)
        CurrentWaypoint = WaypointCount;
    CurrentWaypoint = std::min(CurrentWaypoint, WaypointCount);
    if (Waypoints.empty())
        Waypoints.resize(1);
    const size_t at = size_t(CurrentWaypoint + 1);
    Waypoints.insert(Waypoints.begin() + std::ptrdiff_t(at), Waypoint{});
    ++WaypointCount;
    Waypoint &p = Waypoints[at];
    if (int32_t(at) < WaypointCount) {
        p.X = (Waypoints[at - 1].X + Waypoints[at + 1].X) / 2;
        p.Y = (Waypoints[at - 1].Y + Waypoints[at + 1].Y) / 2;
    } else if (at > 1) {
        p.X = Waypoints[at - 1].X + 10;
        p.Y = Waypoints[at - 1].Y + 10;
    }
    CurrentWaypoint = int32_t(at);
    UpdateMap(true);
}

void LocalMap::DelWaypoint(int32_t n) {
    if (WaypointCount <= 0)
        return;
    if (n >= 1 && n <= WaypointCount)
        CurrentWaypoint = n;
    else
        n = CurrentWaypoint;
    if (n <= 0 || n > WaypointCount)
        return;
    Waypoints.erase(Waypoints.begin() + n);
    --WaypointCount;
    if (WaypointCount == 0)
        Waypoints.clear();
    CurrentWaypoint = std::min(std::max(CurrentWaypoint - 1, 1), WaypointCount);
    UpdateMap(true);
}

void LocalMap::UpdatePoint(double pointX, double pointY, bool relative) {
    if (WaypointCount <= 0 || CurrentWaypoint <= 0 || CurrentWaypoint > WaypointCount)
        return;
    Waypoint &p = Waypoints[size_t(CurrentWaypoint)];
    p.X = relative ? p.X + pointX : pointX;
    p.Y = relative ? p.Y + pointY : pointY;
    UpdateMap(true);
}

bool LocalMap::PosKey(int32_t keyCode, int32_t shift) {
    const bool modified = (shift & (kShift | kCtrl | kAlt)) != 0;
    const bool ctrlOrAlt = (shift & (kCtrl | kAlt)) != 0;
    switch (keyCode) {
    case kPageUp:
    case 1:
    case kPageDown:
    case 2:
        StepDecade(LocalScale, keyCode == kPageUp || keyCode == 1 ? 1 : -1, 0.01, 100);
        UpdateMap(false);
        return false;
    case kUp:
        SetPos(modified ? -10 : -1, true);
        return true;
    case kDown:
        SetPos(modified ? 10 : 1, true);
        return true;
    case kHome:
        if (!ctrlOrAlt)
            return false;
        SetPos(1, false);
        return true;
    case kEnd:
        if (!ctrlOrAlt)
            return false;
        SetPos(WaypointCount, true);
        return true;
    case kInsert:
        if (shift == kAlt)
            AddWaypoint(0);
        return false;
    case kDelete:
        if (shift == kAlt)
            DelWaypoint(0);
        return false;
    default:
        return false;
    }
}

void LocalMap::MouseDown(double x, double y) {
    CurrentWaypoint = 0;
    for (int32_t i = WaypointCount; i >= 1; --i) {
        const Waypoint &p = Waypoints[size_t(i)];
        if (std::abs(PixelX(p.X) - x) < SelectMark && std::abs(PixelY(p.Y) - y) < SelectMark) {
            CurrentWaypoint = i;
            break;
        }
    }
    UpdateMap(true);
}

void LocalMap::LeftDrag(double dx, double dy, int32_t shift) {
    if (CurrentWaypoint > 0 && CurrentWaypoint <= WaypointCount) {
        UpdatePoint(dx / LocalScale, -dy / LocalScale, true);
        return;
    }
    const double k = (shift & (kShift | kCtrl | kAlt)) ? 10 : 1;
    LocalCentreX = float(LocalCentreX - k * dx / LocalScale);
    LocalCentreY = float(LocalCentreY + k * dy / LocalScale);
    UpdateMap(false);
}

void LocalMap::MiddleDrag(double dy) {
    if (dy > 0)
        LocalScale /= 1 + dy / 100;
    else
        LocalScale *= 1 - dy / 100;
    UpdateMap(false);
}

void LocalMap::DoubleClick() {
    if (LocalCentreX != 0 || LocalCentreY != 0) {
        LocalCentreX = LocalCentreY = 0;
    } else if (LocalScale != 1) {
        LocalScale = 1;
    } else {
        return;
    }
    UpdateMap(false);
}

void LocalMap::ZoomItem(int32_t i) {
    LocalScale = i / 2.0;
    UpdateMap(false);
}

} // namespace tarvo
