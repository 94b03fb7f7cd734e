/*
 * Turns a click in a 3D view into a selection. Clicks on the two box icons are consumed first, and
 * only while something is selected. Otherwise the pick inputs go into shared globals, RedrawViews
 * draws this view as its pick view, and Selected is read back, so those globals must be set before
 * that call.
 */
#include "frame/picking.h"

#include "frame/camera_controls.h"
#include "frame/redraw.h"
#include "render/images.h"
#include "render/labels.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "render/view_windows.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <cmath>

namespace tarvo {

namespace {

// Inside the rectangle of a box icon grown by 5 pixels on every side.
bool OnIcon(const GLImage &icon, int32_t x, int32_t y) {
    // Half-open ranges: with XOffset 10 and Width 16, x from 5 to 30 hits.
    return x >= icon.XOffset - 5 && x < icon.XOffset + icon.Width + 5 && y >= icon.YOffset - 5 &&
           y < icon.YOffset + icon.Height + 5;
}

bool FollowsSelected(const ViewData &view) {
    return view.Follow == FollowObject || view.LookAt == FollowObject;
}

} // namespace

void PickObject(float x, float y, ViewData &view, int16_t shift) {
    if (!view.GLContext || view.Follow == FollowOnboard)
        return;
    if (Selected.Kind != 0) {
        const auto px = static_cast<int32_t>(std::floor(x));
        const auto py = static_cast<int32_t>(std::floor(y));
        if (OnIcon(InfoImage, px, py)) {
            ShowObjectPage(false);
            return;
        }
        if (OnIcon(ListImage, px, py)) {
            if (RenderHooks.ActivateSearch)
                RenderHooks.ActivateSearch();
            return;
        }
    }
    if (shift != 2)
        ClearMeasureRefs();
    PreviousSelected = Selected;
    PickShift = shift;
    MouseDownX = x;
    // Pointer y runs down, GL y up: at Height 600, y 0 becomes 599.
    MouseDownY = static_cast<float>(view.Height) - y - 1;
    Selected = {};
    CursorShown = false;
    DrawnObject = {};
    PickDistance = 1e38f;
    if (LastMissionTarget == 17)
        LastMissionTarget = 0;
    RedrawViews(view.Mode == ViewMain ? -1 : static_cast<int32_t>(view.Index));

    if (PickShift == 2) {
        ClearMeasureRefs();
    } else if (PickShift == 1) {
        SetRelativeTo(view, Selected.Kind == ObjectPlanet ? Selected.Index : 4);
    }
    PickShift = 0;
    if (Selected.Kind != 0) {
        if (HideCursor && RenderHooks.RestartCursorTimer)
            RenderHooks.RestartCursorTimer();
        if (Selected != LastSelected) {
            LastSelected = Selected;
            bool follows = FollowsSelected(MainView);
            for (const ViewData &v : Views)
                follows = follows || (v.GLContext && FollowsSelected(v));
            // -2 matches no view, so this second draw has no pick pass and leaves Selected to the
            // one above.
            if (follows && RunState == 0)
                RedrawViews(-2);
        }
    } else if (!IsObjectShown(LastSelected)) {
        // Nothing was hit: LastSelected survives as long as it is still shown, otherwise both
        // references are emptied.
        Selected = {};
        LastSelected = {};
    }
    if (RenderHooks.BrowserVisible && RenderHooks.BrowserVisible())
        ShowObjectPage(false);
}

} // namespace tarvo
