/*
 * Creates, shows, sizes and closes the GL windows: the main view, the lists of further views and
 * 3D graphs, and the two model views. A ViewData record ties a window's form, surface and GL
 * context to its camera and matrices. StartOpenGL makes the main context first and builds the
 * shared resources in it; ToggleView then gives other windows contexts that share its lists, so
 * StopOpenGL has to release the main context last. ResizeView carries a window's client size
 * through ComputeProjection into the record and into GL. The lists can move their records when
 * they grow, so window handlers find a record again by mode and index instead of keeping its
 * address.
 */
#include "render/view_windows.h"

#include "common/computation_library.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gl_surface.h"
#include "platform/toolkit/picture_box.h"
#include "render/body_textures.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/images.h"
#include "render/models.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "startup/names.h"
#include "startup/sensors.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <QOpenGLContext>
#include <QVBoxLayout>

#include <GL/gl.h>
#include <GL/glx.h>

#include <cmath>
#include <numbers>

namespace tarvo {

Form *MainWindowForm = nullptr;
GlSurface *MainWindowSurface = nullptr;
// NearPlane and FarPlane belong to the view ResizeView handled last with a context, and are
// overwritten by the next one.
double NearPlane = 0;
double FarPlane = 0;
// When set, MakeContext calls it in place of the library's InitGL, with the same arguments.
InitGLFunction InitGLOverride = nullptr;

namespace {

Form *ViewFormOf(const ViewData &view) {
    return static_cast<Form *>(view.Form);
}

// Falls back on the main window's display, so that a context can still be destroyed after its own
// surface has gone.
Display *ViewDisplay(const ViewData &view) {
    GlSurface *s = ViewSurface(view);
    if (!s && MainWindowSurface)
        s = MainWindowSurface;
    return s ? s->Handle().display : nullptr;
}

// The camera sensor chosen in the Options window, null when none is loaded.
const SensorRecord *SelectedSensor() {
    // Checked against both the count and the vector, so the index below stays in range even when
    // the two disagree.
    if (CurrentSensor < 0 || CurrentSensor >= SensorCount ||
        CurrentSensor >= static_cast<int32_t>(Sensors.size()))
        return nullptr;
    return &Sensors[static_cast<size_t>(CurrentSensor)];
}

bool SensorSelected() {
    return SelectedSensor() != nullptr;
}

// The name of the mission target the onboard camera looks for; "" without one.
std::string MissionTargetName() {
    // Negative targets are rows counted from 1: with 5 targets, -3 names TargetList[3]. When the
    // row is not in the list it means a station, and those count from 0, so -3 then names station
    // 2.
    if (MissionTarget < 0) {
        const int32_t row = -MissionTarget;
        if (TargetCount >= 1 && row <= TargetCount &&
            static_cast<size_t>(row) < TargetList.size()) {
            const TargetEntry &t = TargetList[static_cast<size_t>(row)];
            return GetObjectName(t.Kind, t.Index);
        }
        return GetObjectName(ObjectStation, row - 1);
    }
    // Positive values below CodeEarth also give "Earth"; from CodeEarth to CodePluto the value is
    // itself a body code.
    if (MissionTarget >= 1 && MissionTarget < CodeEarth)
        return "Earth";
    if (MissionTarget >= CodeEarth && MissionTarget <= CodePluto)
        return BodyName(MissionTarget);
    // Uses the selection as it stands now, so the caption changes with it only when it is built
    // again.
    if (MissionTarget == 17)
        return GetObjectName(Selected.Kind, Selected.Index);
    return "";
}

// The caption of a view window showing the onboard camera: the sensor, and its target.
void CaptionAsSensor(ViewData &view) {
    const SensorRecord *sensor = SelectedSensor();
    Form *f = static_cast<Form *>(view.Form);
    if (!sensor || !f)
        return;
    std::string caption = sensor->Name;
    if (MissionTarget != 0)
        caption += " - " + MissionTargetName();
    // ResizeView comes here on each resize of an onboard view, so an unchanged caption is not set
    // again.
    if (f->Caption() != caption)
        f->SetCaption(caption);
}

bool SnapOn() {
    return RenderHooks.SnapPanels && RenderHooks.SnapPanels();
}

void Snap(bool snap) {
    if (snap && SnapOn() && RenderHooks.ArrangePanels)
        RenderHooks.ArrangePanels();
}

// Qt keeps its own note of the context it made current and trusts it the next time it draws a
// window through GL (one with a web page in it): with ours made current behind its back, Qt
// would draw that window into our context and leave the window black. Qt lets go of its own
// before ours is made current.
void LeaveQtContext() {
    if (QOpenGLContext *qt = QOpenGLContext::currentContext())
        qt->doneCurrent();
}

// InitGL on the view's surface, sharing the lists of share; makes the context current and
// returns it, null on any failure (a missing library or export included).
void *MakeContext(ViewData &view, void *share) {
    GlSurface *surface = ViewSurface(view);
    if (!surface)
        return nullptr;
    // The sharing is asked for here, through the surface; InitGL itself is not given the other
    // context.
    GLDeviceContext dc = surface->DeviceContext(share);
    if (!dc.display || !dc.window)
        return nullptr;
    void *context = nullptr;
    LeaveQtContext();
    SkipOnError([&] {
        context = InitGLOverride ? InitGLOverride(&dc, nullptr, -Antialiasing)
                                 : libtarvo::InitGL(&dc, nullptr, -Antialiasing);
    });
    // Done after InitGL, which receives dc by address, and only on success, so a failed start
    // leaves the surface's drawable as it was.
    if (context)
        surface->UseDrawable(dc);
    return context;
}

void MakeMainCurrent() {
    if (MainView.GLContext)
        MakeViewCurrent(MainView);
}

// The record a view window belongs to, found again by its list and index (the lists may have
// moved since the window was made).
ViewData *RecordOf(int32_t mode, int32_t index) {
    std::vector<ViewData> &list = mode == ViewGraph3D ? Graph3Ds : Views;
    // The index can be stale: after CloseViews has cut the list to one record, a handler of window
    // 3 gets null and must do nothing.
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
        return nullptr;
    return &list[static_cast<size_t>(index)];
}

void ClientSize(const ViewData &view, int32_t &width, int32_t &height) {
    width = height = 0;
    // The surface is preferred because it is what GL draws on; the form's inner size stands in
    // without one, and with neither the size is 0 x 0.
    if (GlSurface *s = ViewSurface(view)) {
        width = s->width();
        height = s->height();
    } else if (Form *f = ViewFormOf(view)) {
        width = f->ScaleWidth();
        height = f->ScaleHeight();
    }
}

// Resizes an onboard view's window so that its client is the sensor's picture, pixel for pixel,
// and lays the panels out again; nothing when it already is or cannot be (no window, a window
// not in its normal state, a sensor without a size).
void FitToSensor(ViewData &view) {
    static bool fitting = false; // the window's resize handler comes back here
    const SensorRecord *sensor = SelectedSensor();
    Form *f = ViewFormOf(view);
    if (fitting || !sensor || !f || sensor->Width <= 0 || sensor->Height <= 0 ||
        f->WindowState() != StateNormal)
        return;
    int32_t w = 0, h = 0;
    ClientSize(view, w, h);
    // Ends the exchange between resizing and fitting: once the client has the sensor's size, a
    // further resize event changes nothing.
    if (w == sensor->Width && h == sensor->Height)
        return;
    fitting = true;
    // The outer frame changes by what the client lacks, in twips: with a client 600 wide, a sensor
    // 640 wide and 15 twips per pixel, 600 twips are added. Borders and title bar keep their size.
    const double width = f->Width() + (sensor->Width - w) * TwipsPerPixelX();
    const double height = f->Height() + (sensor->Height - h) * TwipsPerPixelY();
    f->Move(f->Left(), f->Top(), static_cast<int>(std::lround(width)),
            static_cast<int>(std::lround(height)));
    Snap(true);
    fitting = false;
}

void ForgetGone(ViewData &view, const void *gone) {
    // Either one going clears both, so neither is used after the window has started to come apart.
    // GLContext stays in the record, for DeleteViewContext to release.
    if (view.Form == gone || view.DC == gone) {
        view.Form = nullptr;
        view.DC = nullptr;
    }
}

void MoveFormPixels(Form &form, int left, int top) {
    form.Move(static_cast<int>(std::lround(left * TwipsPerPixelX())),
              static_cast<int>(std::lround(top * TwipsPerPixelY())));
}

bool FormVisible(const ViewData &view) {
    Form *f = ViewFormOf(view);
    return f && f->isVisible();
}

// The context must be gone before this, as in CloseView and UnloadForms, because deleting the form
// takes the surface it draws on with it.
void UnloadFormOf(ViewData &view) {
    if (Form *f = ViewFormOf(view)) {
        f->hide();
        delete f;
    }
    view.Form = nullptr;
    view.DC = nullptr;
}

// Placement text "left,top,width,height" in pixels: the outer frame.
void PlaceForm(Form &form, const std::string &placement) {
    // NextDouble takes its number off the front of the text, hence the copy, and the four reads
    // must stay in this order. With 15 twips per pixel, "100,80,640,480" moves the form to 1500,
    // 1200 with size 9600 x 7200.
    std::string t = placement;
    const double left = NextDouble(t), top = NextDouble(t), width = NextDouble(t),
                 height = NextDouble(t);
    form.Move(static_cast<int>(std::lround(left * TwipsPerPixelX())),
              static_cast<int>(std::lround(top * TwipsPerPixelY())),
              static_cast<int>(std::lround(width * TwipsPerPixelX())),
              static_cast<int>(std::lround(height * TwipsPerPixelY())));
}

int32_t LoadListWindow(std::vector<ViewData> &list, int32_t count, int32_t mode,
                       const std::string &placement) {
    // The new record takes the slot just past the counted ones. The count is not raised here, so a
    // second call before that would fill the same slot again.
    const int32_t n = count;
    if (static_cast<int32_t>(list.size()) <= n)
        list.resize(static_cast<size_t>(n) + 1);
    ViewData &v = list[static_cast<size_t>(n)];
    v = ViewData{};
    // Mode and Index must be set before CreateViewForm, whose handlers capture them to find the
    // record later.
    v.Mode = mode;
    v.Index = static_cast<uint8_t>(n);
    CreateViewForm(v);
    PlaceForm(*ViewFormOf(v), placement);
    ClientSize(v, v.Width, v.Height);
    v.Side = std::min(v.Width, v.Height);
    return n;
}

} // namespace

GlSurface *ViewSurface(const ViewData &view) {
    return static_cast<GlSurface *>(view.DC);
}

bool MainViewHidden(const ViewData &view) {
    const GlSurface *s = ViewSurface(view);
    // The main view is recognised by its address, so a copy of its record does not count. Without
    // a surface the answer is false.
    return &view == &MainView && s && !s->isVisible();
}

void ForgetWindowWhenGone(ViewData &view) {
    Form *form = ViewFormOf(view);
    GlSurface *surface = ViewSurface(view);
    // The list records are found again by their place: the lists may have moved since.
    const bool listed = &view != &MainView && &view != &ModelView && &view != &Model2View;
    // These three records stay at one address, so the handler may keep a pointer to them; for list
    // records it is null and RecordOf is asked instead.
    ViewData *fixed = listed ? nullptr : &view;
    const int32_t mode = view.Mode, index = view.Index;
    // The address in gone is only compared, never followed: by the time destroyed is emitted, the
    // object's derived part no longer exists.
    auto watch = [&](QObject *object, const void *gone) {
        QObject::connect(object, &QObject::destroyed, [fixed, mode, index, gone] {
            if (ViewData *v = fixed ? fixed : RecordOf(mode, index))
                ForgetGone(*v, gone);
            if (MainWindowForm == gone)
                MainWindowForm = nullptr;
            if (MainWindowSurface == gone)
                MainWindowSurface = nullptr;
        });
    };
    if (form)
        watch(form, form);
    if (surface)
        watch(surface, surface);
}

void MakeViewCurrent(const ViewData &view) {
    GlSurface *s = ViewSurface(view);
    if (!view.GLContext || !s)
        return;
    // Both are compared, because the right context may be current on another drawable. When
    // nothing has to change, Qt's context is left alone too.
    if (glXGetCurrentContext() == static_cast<GLXContext>(view.GLContext) &&
        glXGetCurrentDrawable() == s->Drawable())
        return;
    LeaveQtContext();
    glXMakeCurrent(s->Handle().display, s->Drawable(), static_cast<GLXContext>(view.GLContext));
}

// GL keeps this state per context, so it has to run once for each new one, while that context is
// current.
void ApplyDefaultGlState() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_LIGHT0);
    glListBase(static_cast<GLuint>(MainGLFont.ListBase));
    ApplyFrameGlState();
}

// With start false nothing is started: the main window's redraw mode is matched to whether a
// context exists, and the result is null even when one does.
void *StartOpenGL(bool start) {
    // Started twice, the resources would be built a second time over the first ones.
    if (start && MainView.GLContext)
        return MainView.GLContext;
    if (start) {
        ShowStatus("Starting OpenGL \xE2\x80\xA6");
        if (RenderHooks.SetMainAutoRedraw)
            RenderHooks.SetMainAutoRedraw(false);
        DoEvents();
        MainView.Form = MainWindowForm;
        MainView.DC = MainWindowSurface;
        ForgetWindowWhenGone(MainView);
        MainView.GLContext = MakeContext(MainView, nullptr);
        // The steps below make GL objects and rely on MakeContext having left the main context
        // current. Sizing the views comes last.
        if (MainView.GLContext) {
            ApplyDefaultGlState();
            InitFonts();
            LoadBodyTextures();
            if (RenderHooks.BuildBodyLists)
                RenderHooks.BuildBodyLists();
            CreateModelLists();
            LoadImages();
            BuildMarkers();
            ResizeViews();
        }
    }
    // After a failed start this turns the main window's own redrawing back on, which was switched
    // off above.
    if (RenderHooks.SetMainAutoRedraw)
        RenderHooks.SetMainAutoRedraw(MainView.GLContext == nullptr);
    ShowStatus("");
    return start ? MainView.GLContext : nullptr;
}

void StopOpenGL() {
    if (!MainView.GLContext)
        return;
    // The shared resources can be deleted only while a context that holds them is current, so this
    // comes before the releases.
    MakeMainCurrent();
    glBindTexture(GL_TEXTURE_2D, 0);
    DeleteLayerLists();
    DeleteMarkers();
    DeleteImages();
    DeleteModelLists();
    UnloadBodyTextures();
    DeleteFonts();
    if (Display *d = ViewDisplay(MainView))
        glXMakeCurrent(d, None, nullptr);
    // The other windows go while MainView still has its context: ToggleView, which closes them,
    // returns at once without it.
    ReleaseGraph3Ds();
    ReleaseViews();
    DeleteViewContext(Model2View);
    DeleteViewContext(ModelView);
    for (ViewData *v : {&Model2View, &ModelView})
        if (Form *f = ViewFormOf(*v))
            f->Hide();
    // Last, since clearing this context is what marks OpenGL as stopped for the rest of the file.
    DeleteViewContext(MainView);
    if (RenderHooks.SetMainAutoRedraw)
        RenderHooks.SetMainAutoRedraw(true);
}

void ToggleOpenGL() {
    if (MainView.GLContext)
        StopOpenGL();
    else
        StartOpenGL(true);
    if (RunState == 0)
        RequestRedraw(-2);
    if (RenderHooks.UpdateOptionsScreen)
        RenderHooks.UpdateOptionsScreen(false);
}

void ToggleView(ViewData &view, bool snap, bool onboard) {
    if (!MainView.GLContext)
        return;
    if (MainWindowForm && MainWindowForm->WindowState() == StateMinimized)
        return;
    // An open view that is not yet on the onboard camera switches to it and stays open when
    // onboard is asked for; in the other cases an open view is closed. The form is only hidden, so
    // it can be shown again.
    if (view.GLContext) {
        if (onboard && view.Follow != FollowOnboard) {
            RequestFollow(view, FollowOnboard);
        } else {
            // Moves away from the view's context before it is destroyed, and leaves the main one
            // current for whatever draws next.
            MakeMainCurrent();
            DeleteViewContext(view);
            if (Form *f = ViewFormOf(view))
                f->Hide();
        }
    } else if (Form *form = ViewFormOf(view)) {
        view.GLContext = MakeContext(view, MainView.GLContext);
        if (view.GLContext) {
            ApplyDefaultGlState();
            // A distance of 0 marks a record that has no camera yet, so it starts with the main
            // view's. This must precede RequestFollow, because the copy overwrites the follow
            // mode.
            if (view.Mode == ViewWindow && view.Distance == 0)
                CopyView(MainView, view, false);
            if (onboard)
                RequestFollow(view, FollowOnboard);
            form->Show();
            // ResizeView makes this view's context current, so the main one has to be restored
            // afterwards.
            ResizeView(view);
            MakeMainCurrent();
        }
    }
    Snap(snap);
}

// Lets another part of the program supply the window. If it leaves the record's Form null,
// CreateViewForm builds the plain one.
std::function<void(ViewData &view)> MakeViewWindow;

void CreateViewForm(ViewData &view) {
    if (view.Form)
        return;
    if (MakeViewWindow) {
        MakeViewWindow(view);
        if (view.Form) {
            ForgetWindowWhenGone(view);
            return;
        }
    }
    auto *form = new Form(MainWindowForm);
    auto *layout = new QVBoxLayout(form->Client());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *surface = new GlSurface(form->Client());
    layout->addWidget(surface);
    form->SetCaption(view.Mode == ViewGraph3D ? "3D Graph" : "View");
    form->resize(400, 300);
    // Captured by value, as a reference to the record would dangle once its list grows.
    const int32_t mode = view.Mode, index = view.Index;
    surface->Resize = [mode, index] {
        ViewData *v = RecordOf(mode, index);
        if (v && v->GLContext)
            ResizeView(*v);
    };
    view.Form = form;
    view.DC = surface;
    ForgetWindowWhenGone(view);
}

// Uses window 0 while it is not visible, else the first later record without a context, else a new
// one, so closed windows are reused before the list grows.
void AddView(bool snap, int32_t source) {
    if (Views.empty())
        SetDefaultViews();
    size_t chosen = 0;
    if (FormVisible(Views[0])) {
        chosen = Views.size();
        for (size_t i = 1; i < Views.size(); ++i)
            if (!Views[i].GLContext) {
                chosen = i;
                break;
            }
        if (chosen == Views.size()) {
            const int32_t n = ViewCount;
            Views.resize(static_cast<size_t>(n) + 1);
            chosen = static_cast<size_t>(n);
            // Taken after the resize, which may have moved the records.
            ViewData &v = Views[chosen];
            v = DefaultViewWindow();
            v.Index = static_cast<uint8_t>(n);
            CreateViewForm(v);
            if (Form *first = ViewFormOf(Views[0])) {
                const QRect r = first->NormalRect();
                // Window 1 goes 10 pixels below the first; each later one goes 25 further left and
                // down. With the first at top 100 and height 300, window 2 has its top at 100 +
                // 300 + 25 + 10 = 435.
                MoveFormPixels(*ViewFormOf(v), r.left() - 25 * (n - 1),
                               r.top() + r.height() + 25 * (n - 1) + 10);
            }
            ViewCount = n + 1;
        }
    }
    CreateViewForm(Views[chosen]);
    if (Views[chosen].Distance == 0) {
        // A source out of range means view 0. When that is the chosen view itself there is nothing
        // to copy, and ToggleView fills in the main view's camera.
        const size_t from = source >= 0 && source < ViewCount ? static_cast<size_t>(source) : 0;
        if (from != chosen)
            AssignView(Views[from], Views[chosen], true);
    }
    ToggleView(Views[chosen], snap, false);
}

// Chooses a window as AddView does, but ToggleView does not give a graph the main view's camera,
// so a new one can take its settings only from another graph.
void AddGraph3D(bool snap, int32_t source) {
    if (Graph3Ds.empty())
        SetDefaultViews();
    size_t chosen = 0;
    if (FormVisible(Graph3Ds[0])) {
        chosen = Graph3Ds.size();
        for (size_t i = 1; i < Graph3Ds.size(); ++i)
            if (!Graph3Ds[i].GLContext) {
                chosen = i;
                break;
            }
        if (chosen == Graph3Ds.size()) {
            const int32_t n = Graph3DCount;
            Graph3Ds.resize(static_cast<size_t>(n) + 1);
            chosen = static_cast<size_t>(n);
            ViewData &v = Graph3Ds[chosen];
            v = ViewData{};
            v.Mode = ViewGraph3D;
            v.Index = static_cast<uint8_t>(n);
            CreateViewForm(v);
            if (Form *first = ViewFormOf(Graph3Ds[0])) {
                const QRect r = first->NormalRect();
                // Steps up and left from the first graph: window 2 lies 50 pixels left of it and
                // 50 above.
                MoveFormPixels(*ViewFormOf(v), r.left() - 25 * n, r.top() - 25 * n);
            }
            Graph3DCount = n + 1;
        }
    }
    CreateViewForm(Graph3Ds[chosen]);
    if (Graph3Ds[chosen].Distance == 0) {
        const size_t from = source >= 0 && source < Graph3DCount ? static_cast<size_t>(source) : 0;
        if (from != chosen)
            AssignView(Graph3Ds[from], Graph3Ds[chosen], true);
    }
    ToggleView(Graph3Ds[chosen], snap, false);
}

bool LoadViewWindow(const std::string &placement) {
    if (placement.empty())
        return false;
    // ViewCount is left unchanged, so the caller has to account for the new record.
    LoadListWindow(Views, ViewCount, ViewWindow, placement);
    return true;
}

bool LoadGraph3DWindow(const std::string &placement) {
    if (placement.empty())
        return false;
    LoadListWindow(Graph3Ds, Graph3DCount, ViewGraph3D, placement);
    return true;
}

void CloseView(ViewData &view, bool unload) {
    // With a context present and onboard false, ToggleView takes its closing branch.
    if (view.GLContext)
        ToggleView(view, false, false);
    if (unload)
        UnloadFormOf(view);
}

void ReleaseViews() {
    for (ViewData &v : Views)
        CloseView(v, false);
}

void ReleaseGraph3Ds() {
    for (ViewData &v : Graph3Ds)
        CloseView(v, false);
}

void CloseViews() {
    // The windows are unloaded before the list is cut, since dropping a record first would lose
    // the pointer to its form. Record 0 keeps its window.
    for (size_t i = 1; i < Views.size(); ++i)
        CloseView(Views[i], true);
    Views.resize(1);
    ViewCount = 1;
}

void CloseGraph3Ds() {
    for (size_t i = 1; i < Graph3Ds.size(); ++i)
        CloseView(Graph3Ds[i], true);
    Graph3Ds.resize(1);
    Graph3DCount = 1;
}

void DeleteViewContext(ViewData &view) {
    if (!view.GLContext)
        return;
    Display *d = ViewDisplay(view);
    auto *context = static_cast<GLXContext>(view.GLContext);
    if (d) {
        // A context that is still current would not be destroyed at once, so it is left first: for
        // the main context where there is one, else for none.
        if (glXGetCurrentContext() == context) {
            if (&view != &MainView && MainView.GLContext)
                MakeViewCurrent(MainView);
            else
                glXMakeCurrent(d, None, nullptr);
        }
        glXDestroyContext(d, context);
    }
    view.GLContext = nullptr;
}

void UnloadForms() {
    // Contexts are deleted before their forms, while the surfaces still exist. The main view is
    // not touched here.
    for (std::vector<ViewData> *list : {&Views, &Graph3Ds})
        for (ViewData &v : *list) {
            DeleteViewContext(v);
            UnloadFormOf(v);
        }
    for (ViewData *v : {&ModelView, &Model2View}) {
        DeleteViewContext(*v);
        UnloadFormOf(*v);
    }
}

void AssignView(const ViewData &source, ViewData &target, bool size) {
    // Keeps what ties the target to its own window and list place; camera, matrices and the other
    // fields come from the source. The matrices still fit the source's size, so ResizeView should
    // follow.
    const ViewData keep = target;
    target = source;
    target.Side = keep.Side;
    target.Index = keep.Index;
    target.Mode = keep.Mode;
    target.GLContext = keep.GLContext;
    target.DC = keep.DC;
    target.Form = keep.Form;
    if (!size)
        return;
    Form *form = ViewFormOf(target);
    int32_t w = 0, h = 0;
    ClientSize(source, w, h);
    if (!form || !(source.Form || source.DC) || w <= 0 || h <= 0)
        return;
    int32_t tw = 0, th = 0;
    ClientSize(target, tw, th);
    // Changes the outer size by the difference in client size: a form 420 wide with a client of
    // 400 becomes 520 wide for a source client of 500.
    if (form->WindowState() == StateNormal && (tw != w || th != h))
        form->resize(form->width() + w - tw, form->height() + h - th);
}

void CopyView(const ViewData &source, ViewData &target, bool redraw) {
    AssignView(source, target, false);
    if (!redraw)
        return;
    ResizeViews();
    if (RunState == 0)
        RequestRedraw(-2);
}

void SwapViews(ViewData &a, ViewData &b, bool redraw) {
    // A record without a window carries the first view's settings across. AssignView keeps window
    // and context in place, so only what the windows show changes sides.
    ViewData temp{};
    AssignView(a, temp, false);
    AssignView(b, a, false);
    AssignView(temp, b, false);
    if (!redraw)
        return;
    ResizeViews();
    if (RunState == 0)
        RequestRedraw(-2);
}

ProjectionSetup ComputeProjection(int32_t clientWidth, int32_t clientHeight, double fieldOfView,
                                  double distance, bool ortho, bool onboard, double asymmetric) {
    ProjectionSetup p;
    // Setting the lowest bit makes the size odd, 800 becoming 801, which gives the picture a
    // middle pixel. It also turns 0 into 1, so the divisions below are defined.
    p.Width = std::max(clientWidth, 0) | 1;
    p.Height = std::max(clientHeight, 0) | 1;
    const double w = p.Width, h = p.Height;
    auto at = [](std::array<float, 16> &m, int row, int column) -> float & {
        return m[static_cast<size_t>(column * 4 + row)];
    };

    at(p.PixelMatrix, 0, 0) = static_cast<float>(2 / w);
    at(p.PixelMatrix, 1, 1) = static_cast<float>(-2 / h);
    at(p.PixelMatrix, 2, 2) = -1;
    at(p.PixelMatrix, 3, 3) = 1;
    // Copied before the offsets are filled in, so PixelScale scales pixels without moving the
    // origin.
    p.PixelScale = p.PixelMatrix;
    // For odd sizes these offsets come out as -1 and 1: with w 801, (-400 - 0.5) * 2 / 801 = -1.
    // Pixel (0, 0) is thus the top left corner, with y running down.
    at(p.PixelMatrix, 0, 3) = static_cast<float>((-std::floor(w / 2) - 0.5) * 2 / w);
    at(p.PixelMatrix, 1, 3) = static_cast<float>((0.5 - std::ceil(h / 2)) * (-2 / h));

    // The onboard camera does not depend on the view's distance; the fixed value serves its depth
    // planes, 2000 and 100000000000.
    const double d = onboard ? 100000 : distance;
    const double half = fieldOfView / 2 * std::numbers::pi / 180;
    double f = 1 / std::tan(half);
    const bool orthographic = ortho && !onboard;
    // Dividing by the distance makes an object at that distance as large as it is in perspective,
    // so switching Ortho does not change the zoom there.
    if (orthographic)
        f /= d;
    // Relative to a field of view of 45 degrees, which gives 1; 90 degrees gives about 2.41.
    p.Scale = std::tan(half) / std::tan(22.5 * std::numbers::pi / 180);

    std::array<double, 16> m{};
    auto set = [&m](int row, int column, double v) {
        m[static_cast<size_t>(column * 4 + row)] = v;
    };
    set(0, 0, 1), set(1, 1, 1), set(2, 2, 1), set(3, 3, 1);
    // The field of view spans the longer side, but the width for an onboard view whatever its
    // shape, and the other axis is scaled to keep pixels square. At 801 x 401 with 45 degrees, x
    // gets about 2.41 and y about 4.82.
    if (p.Width >= p.Height || onboard) {
        set(0, 0, f);
        set(1, 1, f * w / h);
        p.Side = p.Width;
    } else {
        set(0, 0, f * h / w);
        set(1, 1, f);
        p.Side = p.Height;
    }
    // Both forms shift the picture sideways by the same part of its width. In perspective the term
    // is multiplied by z and later divided by -z, hence the minus sign.
    if (asymmetric != 0 && !onboard) {
        if (orthographic)
            set(0, 3, asymmetric);
        else
            set(0, 2, -asymmetric);
    }
    if (orthographic) {
        // The far plane comes to 200 times the distance. With no depth offset the range is centred
        // on the eye, so about 100 distances before and behind it are kept.
        p.NearPlane = d / 5000000;
        p.FarPlane = p.NearPlane * 1000000000;
        set(2, 2, -2 / (p.FarPlane - p.NearPlane));
        set(2, 3, 0);
        set(3, 3, 1);
    } else {
        // The near plane is a fiftieth of the distance and the far plane a million times it, so
        // both move with the zoom.
        p.NearPlane = d / 50;
        p.FarPlane = p.NearPlane * 50000000;
        set(2, 2, -(p.FarPlane + p.NearPlane) / (p.FarPlane - p.NearPlane));
        set(3, 2, -1);
        set(2, 3, -2 * p.FarPlane * p.NearPlane / (p.FarPlane - p.NearPlane));
        set(3, 3, 0);
    }
    for (size_t i = 0; i < 16; ++i)
        p.Projection[i] = static_cast<float>(m[i]);
    return p;
}

void ResizeView(ViewData &view) {
    int32_t w = 0, h = 0;
    // Without a context only the main view records its size, its side being the shorter one here;
    // other views keep their old values.
    if (!view.GLContext) {
        if (view.Mode == ViewMain) {
            if (view.DC || view.Form)
                ClientSize(view, w, h);
            else if (MainWindowSurface)
                w = MainWindowSurface->width(), h = MainWindowSurface->height();
            view.Width = w;
            view.Height = h;
            view.Side = std::min(w, h);
        }
        return;
    }
    // An onboard view without a loaded sensor is treated as an ordinary one, down to its caption.
    const bool onboard = view.Follow == FollowOnboard && SensorSelected();
    if (view.Mode == ViewWindow) {
        if (onboard) {
            CaptionAsSensor(view);
            FitToSensor(view);
        } else if (Form *f = ViewFormOf(view); f && f->Caption() != "View") {
            f->SetCaption("View");
        }
    }
    MakeViewCurrent(view);
    // Written as a negation so that a NaN is replaced as well as zero and negative values.
    if (!(view.FieldOfView > 0)) {
        // The onboard camera's follow mode clears it for the sensor's own; a sensor without a
        // readable field of view gets the default one.
        const SensorRecord *sensor = SensorCount > 0 ? SelectedSensor() : nullptr;
        view.FieldOfView = sensor && sensor->FieldOfView > 0 ? sensor->FieldOfView : 45;
    }
    // A window just fitted to its sensor still has its old size until the window system answers;
    // its resize handler then comes back here with the new one.
    ClientSize(view, w, h);
    const ProjectionSetup p =
        ComputeProjection(w, h, view.FieldOfView, view.Distance, view.Ortho != 0, onboard,
                          view.Mode == ViewMain ? AsymmetricRender : 0);
    view.Width = p.Width;
    view.Height = p.Height;
    view.Side = p.Side;
    view.Scale = p.Scale;
    view.Projection = p.Projection;
    view.PixelMatrix = p.PixelMatrix;
    view.PixelScale = p.PixelScale;
    NearPlane = p.NearPlane;
    FarPlane = p.FarPlane;
    // Uses the odd size, which can reach one pixel past the client area, so that it matches the
    // matrices.
    glViewport(0, 0, p.Width, p.Height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(p.Projection.data());
    // Matrix calls elsewhere then act on the model view again and leave the projection alone.
    glMatrixMode(GL_MODELVIEW);
}

// Leaves the last resized view's context current, so code that draws afterwards must make its own
// view current. The 3D graphs are not covered.
void ResizeViews() {
    ResizeView(MainView);
    for (ViewData &v : Views)
        ResizeView(v);
}

void SetViewCaption() {
    if (!Views.empty())
        CaptionAsSensor(Views[0]);
}

bool IsFollowed(int32_t code) {
    if (MainView.Follow == code)
        return true;
    // Closed views count too, since their records keep the follow mode; the 3D graphs are not
    // asked.
    for (const ViewData &v : Views)
        if (v.Follow == code)
            return true;
    return false;
}

bool IsLookedAt(int32_t code) {
    if (MainView.LookAt == code)
        return true;
    for (const ViewData &v : Views)
        if (v.LookAt == code)
            return true;
    return false;
}

} // namespace tarvo
