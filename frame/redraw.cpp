/*
 * Draws the views in a fixed order and shows them together. RedrawViews updates the ephemerides
 * and object references, draws the pick view if one is given, then the other views, and swaps
 * buffers only after that; the hooks for setup, globe and map come last. Drawing goes through
 * RenderView, which sets the shared FrameBody for its view, so that value changes from one view to
 * the next.
 */
#include "frame/redraw.h"

#include "common/errors.h"
#include "frame/camera.h"
#include "frame/camera_controls.h"
#include "platform/toolkit/gl_surface.h"
#include "render/render_hooks.h"
#include "render/view_windows.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/ephemeris.h"

namespace tarvo {

std::function<void(const char *event, const ViewData &view)> RedrawObserver;

namespace {

// The infrastructure below asks for redraws and follow changes through FrameDriver.
const bool kDriverAnswers = [] {
    FrameDriver.RedrawViews = RedrawViews;
    FrameDriver.SetFollow = SetFollow;
    return true;
}();

// Element i of the fixed order: -1 the main view, else Views[i].
ViewData *ViewAt(int32_t i) {
    if (i == -1)
        return &MainView;
    if (i < 0 || i >= static_cast<int32_t>(Views.size()))
        return nullptr;
    return &Views[static_cast<size_t>(i)];
}

int32_t LastViewIndex() {
    // With no further views this is -1, which leaves the main view alone in the loops.
    return std::min(ViewCount, static_cast<int32_t>(Views.size())) - 1;
}

// The main view is always drawn (the 2D fallback without a context), the others only with one.
void RenderIfDrawn(int32_t i) {
    ViewData *v = ViewAt(i);
    if (!v || (i >= 0 && !v->GLContext))
        return;
    if (RedrawObserver)
        RedrawObserver("draw", *v);
    RenderView(*v);
}

void Swap(ViewData &view) {
    GlSurface *surface = ViewSurface(view);
    if (!surface || MainViewHidden(view))
        return;
    MakeViewCurrent(view);
    surface->SwapBuffers();
    if (RedrawObserver)
        RedrawObserver("swap", view);
}

void BringSetupInStep() {
    if (MissionTarget == LastMissionTarget)
        return;
    // Stored before the hooks are called, so a redraw started by one of them returns at the test
    // above.
    LastMissionTarget = MissionTarget;
    if (!Views.empty() && Views[0].Follow == FollowOnboard)
        SetViewCaption();
    if (TargetCount <= 0)
        return;
    if (MissionTarget < 0) {
        if (RenderHooks.SelectItem)
            RenderHooks.SelectItem(MissionTargetRow - 1, false);
    } else if (RenderHooks.SetSelection) {
        RenderHooks.SetSelection(false);
    }
}

} // namespace

// A RelativeTo below CodeEarth leaves the choice to ReferenceBody, and only then can a low
// altitude turn Earth into its alias; an explicit choice is returned as it is.
int32_t FrameBodyCode(const ViewData &view) {
    int32_t code = view.RelativeTo;
    if (code < CodeEarth) {
        code = ReferenceBody;
        if (code == CodeEarth && Earth.Altitude < 100000)
            code = CodeEarthAlias;
    }
    return code;
}

void RenderView(ViewData &view) {
    const int32_t code = FrameBodyCode(view);
    FrameBody = code;
    BodyRecord &body = BodyByCode(code);
    SkipOnError([&] { DrawView(view, body); });
}

void RedrawViews(int32_t first) {
    if (GravityMode < 4)
        SkipOnError([] { UpdateEphemerides((RenderTools & ToolFlags::Planets) != 0); });
    if (Selected.Kind != 0)
        ValidateObjectRef(Selected);
    if (LastSelected.Kind != 0)
        ValidateObjectRef(LastSelected);

    // The pick view goes first, so Selected is settled before the others are drawn, and the loop
    // below skips it. Below -1 there is no pick pass and the loop covers every view.
    if (first >= -1) {
        Picking = -1;
        for (int32_t i = -1; i <= LastViewIndex(); ++i)
            if (i == first)
                RenderIfDrawn(i);
        Picking = 0;
    }
    for (int32_t i = -1; i <= LastViewIndex(); ++i)
        if (i != first)
            RenderIfDrawn(i);

    // Without a main context nothing is swapped, not even views that have their own.
    if (MainView.GLContext) {
        Swap(MainView);
        for (int32_t i = 0; i <= LastViewIndex(); ++i)
            if (Views[static_cast<size_t>(i)].GLContext)
                Swap(Views[static_cast<size_t>(i)]);
    }

    BringSetupInStep();
    if (RenderHooks.GoogleEarthChecked && RenderHooks.GoogleEarthChecked() &&
        RenderHooks.GoogleEarthLink)
        RenderHooks.GoogleEarthLink(-1);
    if (MapFollow && RenderHooks.MapMode && RenderHooks.MapMode() > 0 && RenderHooks.MapUpdatePos)
        RenderHooks.MapUpdatePos(0, 0, true, false);
}

} // namespace tarvo
