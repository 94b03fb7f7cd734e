/*
 * Carries out the user's camera commands by changing a view record: panning, turning, zooming, and
 * choosing what the camera follows or looks at. The commands for the scene views redraw at once
 * only when RunState is 0; otherwise the changed record waits for the next frame of the run. The
 * commands for the model and plot windows draw their view directly. Where a change affects the
 * projection, the view is resized before it is drawn. What the offsets mean depends on the follow
 * mode and has to match the camera code, which DetachCamera sees to when a camera is freed.
 */
#include "frame/camera_controls.h"

#include "common/vector_math.h"
#include "frame/aux_views.h"
#include "frame/plots.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "render/view_windows.h"
#include "scene/body_frames.h"
#include "startup/link_settings.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

constexpr double kRadians = std::numbers::pi / 180;

template <class F, class... A> void Call(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

bool OpenGLOn() {
    return MainView.GLContext != nullptr;
}

void RedrawWhenStopped() {
    if (RunState == 0)
        RedrawViews(-2);
}

// The Data panel's "Camera" row shows the main view's eye.
void RefreshCameraRow(const ViewData &view) {
    if (RunState != 0 || view.Mode != ViewMain || !(DataToolsExt & DataRowFlags::ExtCamera))
        return;
    Call(RenderHooks.RefreshDataPanel);
    Call(RenderHooks.RepaintDataPanel);
}

void RefreshDataWhenStopped() {
    if (RunState == 0)
        Call(RenderHooks.RefreshDataPanel);
}

void PlanetsToolOn() {
    if (!(RenderTools & ToolFlags::Planets))
        SetTools(ToolFlags::Planets, 1);
}

// A scale of 0 or less counts as 1, since callers divide by it; SideOf does the same for the side.
double ScaleOf(const ViewData &view) {
    return view.Scale > 0 ? view.Scale : 1;
}
double SideOf(const ViewData &view) {
    return view.Side > 0 ? view.Side : 1;
}

// Each component negated by its bit (1 x, 2 y, 4 z).
void Flip(int32_t bits, double &x, double &y, double &z) {
    if (bits & 1)
        x = -x;
    if (bits & 2)
        y = -y;
    if (bits & 4)
        z = -z;
}

void SetOffsets(ViewData &view, double x, double y, double z) {
    view.OffsetX = x;
    view.OffsetY = y;
    view.OffsetZ = z;
}

// Adds a pan step: (x, y) turned by -Yaw when asked, each component flipped by its
// InvertMovement bit.
void MoveBy(ViewData &view, double x, double y, double z, bool turn) {
    if (turn)
        Rotate2D(-view.Yaw * kRadians, x, y);
    Flip(InvertMovement, x, y, z);
    SetOffsets(view, view.OffsetX + x, view.OffsetY + y, view.OffsetZ + z);
}

// Relative: the deltas, flipped by their InvertRotation bits, are added; absolute: they replace
// the angles.
void TurnAngles(ViewData &view, double dyaw, double dpitch, double droll, bool relative) {
    if (relative) {
        Flip(InvertRotation, dyaw, dpitch, droll);
        dyaw += view.Yaw;
        dpitch += view.Pitch;
        droll += view.Roll;
    }
    view.Yaw = dyaw;
    view.Pitch = dpitch;
    view.Roll = droll;
}

// One zoom step on Distance; InvertZoom negates relative amounts.
double Zoomed(double distance, double amount, bool relative) {
    if (!relative)
        return amount;
    if (InvertZoom)
        amount = -amount;
    // Dividing in one direction and multiplying in the other makes equal steps cancel: 0.2 takes
    // 1200 to 1000, and -0.2 takes it back to 1200.
    if (amount > 0)
        return distance / (1 + amount);
    if (amount < 0)
        return distance * (1 - amount);
    return distance;
}

// Steps (yaw, pitch) through a cycle of pairs; a pair not in it becomes the first.
void StepAngles(ViewData &view, const std::pair<double, double> *cycle, size_t n) {
    // Exact comparison is enough because the angles were assigned from this very table; a turn by
    // hand misses it and restarts the cycle.
    for (size_t i = 0; i < n; ++i)
        if (view.Yaw == cycle[i].first && view.Pitch == cycle[i].second) {
            const auto &next = cycle[(i + 1) % n];
            view.Yaw = next.first;
            view.Pitch = next.second;
            return;
        }
    view.Yaw = cycle[0].first;
    view.Pitch = cycle[0].second;
}

bool IsSpaceBody(int32_t code) {
    return code >= 5 && code <= 16;
}

// Offsets of a free camera standing over a surface point: longitude and latitude as arc lengths
// of the scaled equatorial radius, and the altitude.
void SurfaceOffsets(ViewData &view, int32_t body, double x, double y, double z) {
    double latitude = 0, longitude = 0, altitude = 0;
    // The inverse of what the camera does with these offsets: at radius 6378000 and scale 1, a
    // latitude of 0.5 radians is stored as 3189000.
    BodyXYZToGeo(body, latitude, longitude, altitude, x, y, z, true);
    const double r = BodyByCode(body).EquatorialRadius / ScaleOf(view);
    view.OffsetX = longitude * r;
    view.OffsetY = latitude * r;
    view.OffsetZ = altitude;
}

} // namespace

// Frees the camera and computes offsets that keep its target on the point followed until now, as
// long as the frame is drawn relative to the same body. A body or the ship needs an offset from
// the reference body, a surface camera needs arc lengths, and an object away from bodies its plain
// position. A flat view already keeps its offsets up to date in each frame, so it only gets the
// flag.
void DetachCamera(ViewData &view) {
    if (view.Flat) {
        view.Free = 255;
        return;
    }
    // Falls back on ReferenceBody and then on 5; code 8, the Earth-fixed frame, is not accepted as
    // a reference.
    int32_t r = IsSpaceBody(view.RelativeTo) ? view.RelativeTo : ReferenceBody;
    if (!IsSpaceBody(r) || r == 8)
        r = 5;
    const BodyRecord &reference = BodyByCode(r);

    // A selected planet is followed as that body (the frame follows it so).
    const int32_t follow = view.Follow == FollowObject && LastSelected.Kind == ObjectPlanet
                               ? LastSelected.Index
                               : view.Follow;
    if (follow == FollowObject) {
        double x = 0, y = 0, z = 0;
        GetObjectPosition(LastSelected, x, y, z);
        int32_t on = 0;
        if (GetObjectBody(LastSelected, on))
            SurfaceOffsets(view, on, x, y, z);
        else
            view.OffsetX = x, view.OffsetY = y, view.OffsetZ = z;
    } else if (follow == FollowTactic) {
        SurfaceOffsets(view, r, 0, 0, 0);
    } else if (IsSpaceBody(follow)) {
        const BodyRecord &followed = BodyByCode(follow);
        view.OffsetX = followed.X - reference.X;
        view.OffsetY = followed.Y - reference.Y;
        view.OffsetZ = followed.Z - reference.Z;
    } else {
        view.OffsetX = -reference.X;
        view.OffsetY = -reference.Y;
        view.OffsetZ = -reference.Z;
    }
    view.Free = 255;
}

// The steps are passed in and out: a relative step comes back scaled by the distance, but without
// the turn and the flips, which work on copies.
void PanView(ViewData &view, double &dx, double &dy, double &dz, bool refresh, bool relative) {
    // A camera that is not free ignores its offsets, so it is detached before the first pan. Simul
    // and Onboard stay attached unless the view is flat, and nothing is detached while LinkMode is
    // set.
    const bool followed = !(view.Follow == FollowSimul || view.Follow == FollowOnboard);
    if ((followed || view.Flat) && LinkMode == 0 && !view.Free)
        DetachCamera(view);
    if (relative) {
        // Makes a step the same fraction of the picture at any zoom: with Scale 1, Side 1 and
        // Distance 1200000, a dx of 0.1 moves by 100000.
        const double k = ScaleOf(view) * view.Distance / SideOf(view) / 1.2;
        dx *= k;
        dy *= -k;
        dz *= -k;
        MoveBy(view, dx, dy, dz, view.GLContext != nullptr);
    } else {
        SetOffsets(view, dx, dy, dz);
    }
    RedrawWhenStopped();
    RefreshCameraRow(view);
    if (refresh && !OpenGLOn())
        Call(RenderHooks.RepaintMainWindow);
}

void RotateView(ViewData &view, double dyaw, double dpitch, double droll, bool relative) {
    if (!OpenGLOn())
        return;
    TurnAngles(view, dyaw, dpitch, droll, relative);
    RedrawWhenStopped();
    RefreshCameraRow(view);
}

void ZoomIn(ViewData &view, bool fine, bool refresh) {
    ZoomView(view, fine ? 0.2 : 0.6, refresh, true);
}

void ZoomOut(ViewData &view, bool fine, bool refresh) {
    ZoomView(view, fine ? -0.2 : -0.6, refresh, true);
}

void ZoomView(ViewData &view, double amount, bool refresh, bool relative) {
    // A manual zoom ends auto-zoom, which would otherwise overwrite Distance in the next frame.
    // The flag is cleared in both MainView and the first entry of Views.
    MainView.AutoZoom = 0;
    if (!Views.empty())
        Views[0].AutoZoom = 0;
    view.Distance = std::clamp(Zoomed(view.Distance, amount, relative), 1000.0, 1e20);
    ResizeViews();
    RedrawWhenStopped();
    RefreshDataWhenStopped();
    if (refresh) {
        Call(RenderHooks.RepaintDataPanel);
        if (!OpenGLOn())
            Call(RenderHooks.RepaintMainWindow);
    }
}

void SetFieldOfView(ViewData &view, double degrees, bool refresh, bool relative) {
    if (relative)
        view.FieldOfView += InvertZoom ? -degrees : degrees;
    else
        view.FieldOfView = degrees;
    view.FieldOfView = std::clamp(view.FieldOfView, 1.0 / 3600, 160.0);
    view.Free = 0;
    ResizeViews();
    RedrawWhenStopped();
    if (refresh) {
        Call(RenderHooks.RepaintDataPanel);
        if (!OpenGLOn())
            Call(RenderHooks.RepaintMainWindow);
    }
}

void SetFollow(ViewData &view, int32_t mode) {
    if (mode == FollowObject) {
        ValidateObjectRef(LastSelected);
        // With nothing selected, the body followed so far becomes the selected object, so the
        // camera keeps a target.
        if (IsBodyCode(view.Follow) && LastSelected.Kind == 0)
            LastSelected = {ObjectPlanet, view.Follow};
        else if (LastSelected.Kind >= ObjectSatellite && LastSelected.Kind <= ObjectCity)
            view.Yaw = view.Pitch = view.Roll = 0;
    }

    if (view.Flat) {
        if (mode == FollowOnboard || mode == FollowShip) {
            view.Free = 0;
            view.Follow = mode;
        } else if (mode == 0 && view.Free) {
            view.Free = 0;
            view.Follow = FollowShip;
        } else {
            // Any other mode gives the map's starting position: offsets at longitude and latitude
            // 0, seen from straight above, free and orthographic.
            view.Free = 255;
            view.Ortho = 255;
            view.OffsetX = view.OffsetY = view.OffsetZ = 0;
            view.Yaw = 0;
            view.Pitch = -90;
            view.Roll = 0;
            view.Distance = 49000000 / ScaleOf(view);
            view.Follow = FollowShip;
        }
    } else {
        if (mode == -1) {
            // The value -1 steps through the modes. From a free camera it only attaches it again,
            // and after 6 it goes back to FollowSimul.
            mode = view.Free ? 0 : view.Follow + 1;
            if (mode > 6)
                mode = FollowSimul;
        }
        if (mode == 0 && !view.Free) {
            // These two modes ignore free offsets in ChooseCameraTarget, so the camera is put on
            // the ship before it is freed.
            if (view.Follow == FollowSimul || view.Follow == FollowOnboard)
                view.Follow = FollowShip;
            DetachCamera(view);
        } else {
            view.Free = 0;
            if (mode != 0)
                view.Follow = mode;
        }

        switch (view.Follow) {
        case FollowSimul:
            view.Yaw = view.Roll = 0;
            break;
        case FollowTactic:
            view.Yaw = 0, view.Pitch = -135, view.Roll = 0;
            break;
        case FollowOnboard:
            view.Yaw = view.Pitch = view.Roll = view.FieldOfView = 0;
            break;
        case FollowShip:
        case FollowObject:
            break;
        default: {
            const double radius = BodyByCode(view.Follow).EquatorialRadius;
            // Only ever moves the camera away: it ends at least ten radii out, and a greater
            // distance is kept.
            view.Distance = std::max(view.Distance, 10 * radius);
            if (view.Follow >= 9 && view.Follow <= 16)
                PlanetsToolOn();
        }
        }
    }

    ResizeViews();
    if (RunState == 0) {
        RedrawViews(-2);
        Call(RenderHooks.RefreshDataPanel);
    }
}

void SetLookAt(ViewData &view, int32_t value) {
    if (value == -1)
        value = view.LookAt < 7 ? view.LookAt + 1 : 0;
    // Both are stored as 4, so stepping from 0 goes 4, 5, 6, 7 and back to 0.
    if (value == 1 || value == 2)
        value = 4;
    view.LookAt = value;
    if (value >= 9)
        PlanetsToolOn();
    RedrawWhenStopped();
}

void SetRelativeTo(ViewData &view, int32_t value) {
    if (value == -1)
        value = view.RelativeTo < 5 ? 5 : view.RelativeTo >= 7 ? 0 : view.RelativeTo + 1;
    view.RelativeTo = value;
    if (value >= 9)
        PlanetsToolOn();
    // The offsets depend on the reference body, so they are computed anew from the follow mode.
    // Earlier panning is lost, except on a flat view.
    if (view.Free)
        DetachCamera(view);
    RedrawWhenStopped();
    RefreshDataWhenStopped();
}

void SetTargetPlanet(ViewData &view, int32_t planet) {
    view.Target = planet;
    RedrawWhenStopped();
    RefreshDataWhenStopped();
}

void ToggleOrtho(ViewData &view) {
    view.Ortho = view.Ortho ? 0 : 255;
    if (view.Follow == FollowOnboard)
        return;
    ResizeViews();
    RedrawWhenStopped();
}

void ToggleFlat(ViewData &view) {
    view.Flat = view.Flat ? 0 : 255;
    if (view.Follow == FollowOnboard)
        return;
    if (!view.Flat) {
        view.OffsetX = view.OffsetY = view.OffsetZ = 0;
        view.Ortho = 0;
        SetFollow(view, FollowTactic);
    } else {
        // Must be 0 first: with Free set, SetFollow would take mode 0 as a request to attach the
        // camera instead of laying out the map.
        view.Free = 0;
        SetFollow(view, 0);
    }
    ResizeViews();
    RedrawWhenStopped();
}

void ResetViewAngles(ViewData &view) {
    view.Roll = 0;
    if (view.Flat) {
        if (view.Yaw == 0 && view.Pitch == -90)
            view.Yaw = 45, view.Pitch = -150;
        else
            view.Yaw = 0, view.Pitch = -90;
    } else {
        // Repeated calls first clear the yaw and then switch the pitch between two values. Tactic
        // uses -90 and -180 because the surface camera holds Pitch at -90 or below.
        const double level = view.Follow == FollowTactic ? -90 : 0;
        const double below = view.Follow == FollowTactic ? -180 : -90;
        if (view.Yaw != 0)
            view.Yaw = 0;
        else
            view.Pitch = view.Pitch != level ? level : below;
    }
    RedrawWhenStopped();
    RefreshCameraRow(view);
}

void StepAsymmetry(double value, bool add) {
    const double v = add ? AsymmetricRender + value : value;
    // Rounds to hundredths, so that binary errors do not add up over many steps: 0.1 + 0.2 is
    // stored as 0.3.
    AsymmetricRender = std::floor(v * 100 + 0.5) / 100;
    Call(RenderHooks.LayoutPanels);
}

void PanModelView(ViewData &view, double &dx, double &dy, double &dz, bool relative, bool turn) {
    const double k = view.Distance / SideOf(view) / 1.2;
    dx *= k;
    dy *= -k;
    dz *= -k;
    if (relative) {
        MoveBy(view, dx, dy, dz, turn);
    } else {
        SetOffsets(view, dx, dy, dz);
    }
    DrawAuxView(view);
}

void RotateModelView(ViewData &view, double dyaw, double dpitch, double droll, bool relative) {
    if (!OpenGLOn())
        return;
    TurnAngles(view, dyaw, dpitch, droll, relative);
    view.Pitch = std::clamp(view.Pitch, -90.0, 90.0);
    DrawAuxView(view);
}

void ZoomModelView(ViewData &view, double amount, bool relative) {
    view.Distance = std::clamp(Zoomed(view.Distance, amount, relative), 0.001, 1000000.0);
    ResizeView(view);
    DrawAuxView(view);
}

void ToggleOrthoModel(ViewData &view) {
    view.Ortho = view.Ortho ? 0 : 255;
    ResizeView(view);
    DrawAuxView(view);
}

void PresetView(ViewData &view) {
    view.Roll = 0;
    if (view.Mode == ViewModel) {
        static const std::pair<double, double> cycle[] = {{-30, 15}, {-90, 0}, {0, 0}, {0, 90}};
        view.Distance = 10;
        StepAngles(view, cycle, 4);
    } else if (view.Mode == ViewModel2) {
        static const std::pair<double, double> cycle[] = {{-135, 0}, {-90, 0}, {0, 0}, {-90, 90}};
        view.OffsetX = 0, view.OffsetY = 20, view.OffsetZ = 0;
        view.Distance = 65;
        StepAngles(view, cycle, 4);
        // Looking straight along the z axis, OffsetY would only change the distance to the eye, so
        // it is cleared.
        if (view.Yaw == -90 && view.Pitch == 90)
            view.OffsetY = 0;
    } else if (view.Mode == ViewGraph3D) {
        PlotData &plot = PlotOf(view);
        if (!(plot.HomeDistance > 0))
            plot.HomeDistance = 250;
        // The first call away from home restores place and distance and keeps the angles; only at
        // home do calls step through the cycle.
        const bool home = view.OffsetX == plot.HomeColumn && view.OffsetY == plot.HomeRow &&
                          view.OffsetZ == plot.HomeHeight && view.Distance == plot.HomeDistance;
        if (home) {
            static const std::pair<double, double> cycle[] = {{45, 45}, {0, 0}, {90, 0}, {0, 90}};
            StepAngles(view, cycle, 4);
        } else {
            view.OffsetX = plot.HomeColumn;
            view.OffsetY = plot.HomeRow;
            view.OffsetZ = plot.HomeHeight;
            view.Distance = plot.HomeDistance;
        }
    }
    // The orthographic projection has to follow the new Distance; in perspective the camera's
    // translation alone does it.
    if (view.Ortho)
        ResizeView(view);
    DrawAuxView(view);
}

} // namespace tarvo
