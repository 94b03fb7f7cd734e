/*
 * Ties the view, 3D graph and model windows to the startup's window rows, the window registry and
 * the settings. A row's Load prepares the view record and has its window made, while Unload sends
 * the close request to whatever form the record then holds. The forms are looked up through the
 * shared view records at each call, so the bindings stay valid when a window is unloaded and made
 * again.
 */
#include "app/bind_areas.h"
#include "frame/aux_views.h"
#include "frame/camera_controls.h"
#include "render/view_windows.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/views.h"
#include "ui/graph3d/graph3d_window.h"
#include "ui/main/model_windows.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "ui/main/windows.h"

namespace tarvo {

namespace {

Form *FormOf(const ViewData &view) {
    return static_cast<Form *>(view.Form);
}

// Null stands for both an empty list and a record without a form; UnloadRow accepts either.
Form *FirstViewForm() {
    return Views.empty() ? nullptr : FormOf(Views[0]);
}

Form *FirstGraph3DForm() {
    return Graph3Ds.empty() ? nullptr : FormOf(Graph3Ds[0]);
}

// The close request of a window the program unloads: its hook comes off; the renderer deletes
// the window with the others.
void UnloadRow(Form *form) {
    if (form)
        form->UnloadForm();
}

} // namespace

void BindViewWindows(MainWindow &) {
    auto &s = MainServices;
    s.DrawAuxView = [](ViewData &v) { DrawAuxView(v); };
    s.RotateModelView = [](ViewData &v, double yaw, double pitch, double roll, bool relative) {
        RotateModelView(v, yaw, pitch, roll, relative);
    };
    s.ZoomModelView = [](ViewData &v, double amount, bool, bool relative) {
        ZoomModelView(v, amount, relative); // it draws the window itself
    };
    s.PanModelView = [](ViewData &v, double dx, double dy, double dz, bool relative, bool turn) {
        PanModelView(v, dx, dy, dz, relative, turn);
    };
    s.PresetView = [](ViewData &v) { PresetView(v); };

    // The record's Mode picks the kind of window, and a record with any other mode gets none here.
    MakeViewWindow = [](ViewData &view) {
        if (view.Mode == ViewWindow)
            MakeViewWindowFor(view);
        else if (view.Mode == ViewGraph3D)
            MakeGraph3DWindow(view);
    };

    StartupWindow *view = FindStartupWindow("View");
    view->Load = [] {
        // The default views supply the first record that the lines below index.
        if (Views.empty())
            SetDefaultViews();
        // Mode is set before the form is created because MakeViewWindow chooses by it.
        Views[0].Mode = ViewWindow;
        CreateViewForm(Views[0]);
    };
    view->Unload = [] { UnloadRow(FirstViewForm()); };
    StartupWindow *graph = FindStartupWindow("Graph3D");
    graph->Load = [] {
        if (Graph3Ds.empty())
            Graph3Ds.push_back(DefaultGraph3DView());
        Graph3Ds[0].Mode = ViewGraph3D;
        CreateViewForm(Graph3Ds[0]);
    };
    graph->Unload = [] { UnloadRow(FirstGraph3DForm()); };
    BindEntry("Graph3D", FirstGraph3DForm);
    for (int32_t kind : {static_cast<int32_t>(ViewModel), static_cast<int32_t>(ViewModel2)}) {
        // The reference names one of two records that outlive the loop, so the lambdas may keep
        // it. ViewModel pairs ModelView with the "Model" row, and ViewModel2 pairs Model2View with
        // "Model2".
        ViewData &record = kind == ViewModel ? ModelView : Model2View;
        StartupWindow *row = FindStartupWindow(kind == ViewModel ? "Model" : "Model2");
        row->Load = [kind, &record] {
            // A second Load keeps the window that is already there.
            if (!record.Form)
                MakeModelWindow(kind);
        };
        row->Unload = [&record] { UnloadRow(FormOf(record)); };
        BindEntry(kind == ViewModel ? "Model" : "Model2", [&record] { return FormOf(record); });
    }
    BindEntry("View", FirstViewForm);

    SettingsHooks.LoadViewWindow = LoadViewWindow;
    SettingsHooks.ViewWindowPlacement = [](int32_t slot) -> std::string {
        // Tested before the cast and the indexing: with two views, slots 0 and 1 pass while -1 and
        // 2 leave here.
        if (slot < 0 || slot >= static_cast<int32_t>(Views.size()))
            return "";
        Form *f = FormOf(Views[static_cast<size_t>(slot)]);
        // The form is tested for null before its visibility, and a hidden window's placement is
        // not read.
        return f && f->isVisible() ? PlacementToText(*f) : "";
    };
}

} // namespace tarvo
