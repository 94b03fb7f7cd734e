// The demo scenes and model setters, and the engine's questions of the views.
#include "app/bind_areas.h"

#include "engine/catalogue_refs.h"
#include "engine/demo_hooks.h"
#include "engine/frontend.h"
#include "frame/camera_controls.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "render/body_textures.h"
#include "render/selection.h"
#include "render/view_windows.h"
#include "startup/airspaces.h"
#include "startup/small_bodies.h"
#include "startup/status_note.h"
#include "state/views.h"
#include "ui/main/app_shell.h"
#include "ui/main/main_window.h"
#include "ui/propulsion/editor_window.h"
#include "video/capture_mode.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo {

namespace {

// The engine names the main view -1 and the View windows by their index in Views.
ViewData *ViewRecord(int32_t view) {
    if (view == -1)
        return &MainView;
    if (view < 0 || static_cast<std::size_t>(view) >= Views.size())
        return nullptr;
    return &Views[static_cast<std::size_t>(view)];
}

Form *WindowOf(const ViewData *view) {
    return view ? static_cast<Form *>(view->Form) : nullptr;
}

void BindModelSetters() {
    auto &h = DemoHooks;
    h.GraphicsReady = [] { return MainView.GLContext != nullptr; };
    h.ResetSceneLists = [] { ResetSceneLists(); };
    // Plain writes: a viewer mode sets the words as a whole, without the loads that the
    // renderer's tool setters tie to single bits.
    h.GetViewerWords = [] { return ViewerWords{RenderTools, RenderToolsExt, RenderToolsLabels}; };
    h.SetViewerWords = [](const ViewerWords &words) {
        RenderTools = words.RenderTools;
        RenderToolsExt = words.RenderToolsExt;
        RenderToolsLabels = words.RenderToolsLabels;
    };
    h.AskOkCancel = [](const std::string &text) {
        return MsgBox(text, MbOkCancel | MbQuestion, AppTitle()) == ResultOk;
    };
}

void BindDemoScenes() {
    auto &h = DemoHooks;
    h.ZoomMainView = [](double distance) { ZoomView(MainView, distance, true, false); };
    h.RotateMainView = [](double yaw, double pitch, double roll) {
        RotateView(MainView, yaw, pitch, roll, false);
    };
    h.SetMainFollow = [](int32_t target) { SetFollow(MainView, target); };
    h.FollowMoon = [](const std::string &moon) {
        // Without that moon in the catalogue the camera stays as it is rather than follow
        // whatever was selected last.
        const int32_t index = FindObject(ObjectMoon, moon);
        if (index < 0)
            return;
        SelectObject(ObjectMoon, index, false, false, false);
        SetFollow(MainView, FollowObject);
        SelectObject(ObjectNone, 0, false, false, false);
    };
    h.LoadAsteroids = [](bool status) { LoadAsteroids(status, false); };
    h.LoadComets = [] { LoadComets(false); };
    h.LoadMoons = [] { LoadMoons(false); };
    h.AirspacesLoaded = [] { return AirspaceCount > 0; };
    h.FreeAirspaces = [] { FreeAirspaces(false); };
    h.StopScreenCapture = [] { SetCaptureMode(0, true); };
    h.ClearPropellantPicture = [] {
        if (EditorWindow *w = Editor())
            w->Pic->Cls();
    };
    h.NoteActive = [] { return Note().Active; };
}

void BindViewQuestions() {
    auto &f = EngineFrontend;
    f.ClearAutoZoom = [] {
        MainView.AutoZoom = 0;
        if (!Views.empty())
            Views[0].AutoZoom = 0;
    };
    f.MainViewTargetPlanet = [] { return MainView.Target; };
    f.ViewFollowMode = [](int32_t view) {
        const ViewData *v = ViewRecord(view);
        return v ? v->Follow : 0;
    };
    f.ViewLookAt = [](int32_t view) {
        const ViewData *v = ViewRecord(view);
        return v ? v->LookAt : 0;
    };
    f.ViewHasGlContext = [](int32_t view) {
        const ViewData *v = ViewRecord(view);
        return v && v->GLContext;
    };
    f.ViewVisible = [](int32_t view) {
        const Form *w = WindowOf(ViewRecord(view));
        return w && w->isVisible();
    };
    // Only View windows open and close; the main view's context is never toggled.
    f.ToggleView = [](int32_t view, bool snap, bool keepOpen) {
        if (ViewData *v = view >= 0 ? ViewRecord(view) : nullptr)
            ToggleView(*v, snap, keepOpen);
    };
    f.ViewZOrder = [] {
        if (Form *w = WindowOf(ViewRecord(0)))
            w->raise();
    };
}

} // namespace

void BindDemosAndViews(MainWindow &) {
    BindModelSetters();
    BindDemoScenes();
    BindViewQuestions();
}

} // namespace tarvo
