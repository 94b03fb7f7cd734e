/*
 * Fills hook tables so that the selection, label and overlay drawers are reached through table
 * entries, and makes the picture box that GdiSurface points to. Entries that capture the main
 * window hold a reference to it, so they must not be called once that window is gone. Calling the
 * function again with a new window binds them to that one.
 */
#include "app/bind_areas.h"

#include "frame/flat_pass.h"
#include "frame/globe_objects.h"
#include "frame/overlays.h"
#include "frame/redraw.h"
#include "platform/toolkit/gl_surface.h"
#include "platform/toolkit/picture_box.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scene/onboard_overlays.h"
#include "scene/primitives.h"
#include "scene/selection_overlay.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"

#include <QPointer>

namespace tarvo {

void BindOverlays(MainWindow &main) {
    ObjectDrawerTable.DrawSelection = [](BodyRecord &body) { DrawSelection(body); };
    ObjectDrawerTable.DrawSpacecraftLabel = [](BodyRecord &body, bool air,
                                               const std::string &format) {
        DrawSpacecraftLabel(body, air, format, -1);
    };
    ObjectDrawerTable.DrawCrosshair = [] { DrawCrosshair(); };
    ObjectDrawerTable.DrawFOVArea = [](ViewData &view) { DrawFOVArea(view); };
    ObjectDrawerTable.DrawTimeStamp = [](ViewData &view) { DrawTimeStamp(view); };
    ObjectDrawerTable.DrawDeviation = [](ViewData &view) { DrawDeviation(view); };
    FlatDrawerTable.DrawSelectionMarker = [] { DrawSelectionMarker(); };

    MainServices.ScrollReport = [](int32_t amount, bool relative, bool force, bool back) {
        ScrollReport(amount, relative, force, back);
    };
    MainServices.HideSelectionCursor = [] { CursorShown = false; };
    MainServices.ReportLastPage = [] { return ReportLastPage; };
    RenderHooks.RestartCursorTimer = [&main] {
        // The order matters: off first, then on, makes the timer start afresh, while the reverse
        // would leave it off.
        main.Cursor.SetEnabled(false);
        main.Cursor.SetEnabled(true);
    };

    // The plan's surface: a picture box over the GL surface, shown while OpenGL is off.
    // Owned by the main window; a new main window gets a new one.
    static QPointer<PictureBox> plan;
    // The QPointer turns null when the old box is destroyed. A second call with the same window
    // therefore keeps its box, while another window gets its own, hidden until switched on.
    if (!plan || plan->parent() != &main) {
        plan = new PictureBox(&main);
        plan->SetScaleMode(ScalePixels);
        plan->hide();
        QObject::connect(plan, &QObject::destroyed, [] { GdiSurface = nullptr; });
    }
    GdiSurface = plan;
    RenderHooks.SetMainAutoRedraw = [&main](bool on) {
        if (!main.View || !plan)
            return;
        if (on) {
            // The geometry is taken again at each switch-on, as the view may have been moved or
            // resized since the last one.
            plan->setGeometry(main.View->geometry());
            plan->show();
            plan->raise();
        } else {
            plan->hide();
        }
    };
}

} // namespace tarvo
