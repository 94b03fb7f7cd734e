// GL contexts of the views, the View windows and the projection of each view.
//
// One GLX context per window. The main view's context (MainView.GLContext) is made first and
// owns every display list and texture; every further view gets its own context on its window's
// GlSurface that shares them. OpenGL is on exactly while the main context exists; without it
// these operations do nothing or only measure the main window.
//
// A view's DC is its GlSurface and its Form the window showing it (state/views.h keeps them
// opaque). View windows are a bare toolkit Form holding a GlSurface.
#pragma once

#include "computation/gl_records.h"
#include "state/views.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class Form;
class GlSurface;

// The main window and its GL surface; the main window sets them when it loads. StartOpenGL
// copies them into MainView.
extern Form *MainWindowForm;
extern GlSurface *MainWindowSurface;

// Near and far clipping distances of the last projection set up.
extern double NearPlane;
extern double FarPlane;

// Makes a context as the computation library's InitGL does; null (the default) calls the
// library's export by name. Tests put the linked function here.
using InitGLFunction = void *(*)(GLDeviceContext *dc, void *instance, int32_t flags);
extern InitGLFunction InitGLOverride;

// The view's GlSurface, or null.
GlSurface *ViewSurface(const ViewData &view);
// The main view's surface is there but not shown (the first reset of the start, the resize as
// the main window is being shown): a frame drawn now is never seen, and it is drawn when the
// window is shown.
bool MainViewHidden(const ViewData &view);
// Makes the view's context current on its surface when it is not (wglMakeCurrent).
void MakeViewCurrent(const ViewData &view);

// State every new context starts with (a copy of the main context's state cannot be made for
// direct contexts): unpack alignment 1, light 0 on, the main font's list base and the frame's
// state block.
void ApplyDefaultGlState();

// Starts OpenGL on the main window when start is true: shows "Starting OpenGL …", makes the main
// context (flags -Antialiasing), loads the GL resources and resizes the views. Returns the
// context, null on failure or when start is false. The main window's 2D drawing is on exactly
// while there is no context.
void *StartOpenGL(bool start);
// Deletes every GL resource and every context; nothing when OpenGL is off.
void StopOpenGL();
// Stops OpenGL when on, else starts it; redraws when stopped and refreshes the Options window.
void ToggleOpenGL();

// Opens or closes the context of one view window; with onboard an open view switches to the
// onboard camera instead of closing. Nothing while OpenGL is off or the main window is
// minimised.
void ToggleView(ViewData &view, bool snap, bool onboard);
// Opens one more View window (element 0 when it is hidden, else the first closed one, else a new
// element), taking the settings of Views[source] when its Distance is 0.
void AddView(bool snap, int32_t source);
void AddGraph3D(bool snap, int32_t source);
// Restores one further window from its placement text ("left,top,width,height" in pixels):
// Views (Graph3Ds) grows by one element with a loaded window. The caller reads its camera
// text and then increments the count. An empty text returns false.
bool LoadViewWindow(const std::string &placement);
bool LoadGraph3DWindow(const std::string &placement);
// Builds the window of a View or Graph3D record that has none (the element 0 windows are made
// at start-up with it).
void CreateViewForm(ViewData &view);
// Clears the record's Form and DC (and MainWindowForm, MainWindowSurface) when its window or
// surface is deleted: the main window takes its child windows with it, and a record left
// pointing at them would be measured or drawn on after they are gone.
void ForgetWindowWhenGone(ViewData &view);
// The window layer's maker of a record's window: it sets the record's Form and DC, or leaves
// them null for a kind it does not make, which then gets a bare Form holding a GlSurface.
extern std::function<void(ViewData &view)> MakeViewWindow;

// Closes the view's context; with unload also unloads its window and releases Form.
void CloseView(ViewData &view, bool unload);
void ReleaseViews();
void ReleaseGraph3Ds();
// Unload every window beyond element 0 and shrink the list to it.
void CloseViews();
void CloseGraph3Ds();
// Deletes the view's context (the main one made current again when it was current) and sets
// GLContext to null.
void DeleteViewContext(ViewData &view);
// Unloads every view window still loaded.
void UnloadForms();

// Copies source onto target keeping target's Side, Index, Mode, GLContext, DC and Form; with size
// the target window takes the source window's client size.
void AssignView(const ViewData &source, ViewData &target, bool size);
void CopyView(const ViewData &source, ViewData &target, bool redraw);
void SwapViews(ViewData &a, ViewData &b, bool redraw);

// The projection of a view for a client size, as ResizeView loads it. Pure.
struct ProjectionSetup {
    int32_t Width = 0, Height = 0, Side = 0;
    double Scale = 0;
    double NearPlane = 0, FarPlane = 0;
    std::array<float, 16> Projection{}; // column-major
    std::array<float, 16> PixelMatrix{};
    std::array<float, 16> PixelScale{};
};
// clientWidth, clientHeight in pixels; fieldOfView degrees (> 0); distance the view's Distance;
// asymmetric the off-axis shift (0 for every view but the main one).
ProjectionSetup ComputeProjection(int32_t clientWidth, int32_t clientHeight, double fieldOfView,
                                  double distance, bool ortho, bool onboard, double asymmetric);

void ResizeView(ViewData &view);
void ResizeViews();
void SetViewCaption();
bool IsFollowed(int32_t code);
bool IsLookedAt(int32_t code);

} // namespace tarvo
