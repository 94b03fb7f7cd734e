// The camera operations of the views: what a pan, rotation, zoom or mode change does to a view
// record. The windows turn keys, buttons and drags into these calls. Angles in degrees,
// distances in metres (model units in the auxiliary windows).
//
// Space views (the main view and View windows) redraw all views while the simulation is stopped;
// the auxiliary views (Model, Model2, Graph3D) redraw only their own window.
#pragma once

#include "state/views.h"

#include <cstdint>

namespace tarvo {

// Relative: the deltas are scaled to scene lengths (k = Scale·Distance/Side/1.2, y and z
// negated) and handed back so; with a context (x, y) is turned by -Yaw; each component is
// negated by its InvertMovement bit and added to the offsets. Absolute: the offsets become the
// deltas unscaled. A followed camera (not Simul or Onboard, or flat) without a link is detached
// first.
void PanView(ViewData &view, double &dx, double &dy, double &dz, bool refresh, bool relative);
// Nothing without OpenGL. Relative adds (InvertRotation bits 1 yaw, 2 pitch, 4 roll flip),
// absolute sets; no wrapping or clamping.
void RotateView(ViewData &view, double dyaw, double dpitch, double droll, bool relative);
// One step: a factor 1.6, or 1.2 when fine; InvertZoom swaps the two.
void ZoomIn(ViewData &view, bool fine, bool refresh);
void ZoomOut(ViewData &view, bool fine, bool refresh);
// Relative: a positive amount divides Distance by (1 + amount), a negative one multiplies by
// (1 - amount). Absolute: Distance = amount. Clamped to 1,000 .. 1e20 m; auto-zoom off.
void ZoomView(ViewData &view, double amount, bool refresh, bool relative);
// Clamped to 1/3600 .. 160 degrees; the camera stops being free.
void SetFieldOfView(ViewData &view, double degrees, bool refresh, bool relative);
// mode: a FollowMode, a BodyCode, 0 the free camera, -1 the next mode.
void SetFollow(ViewData &view, int32_t mode);
// -1 steps Free -> Ship -> Earth -> Moon -> Sun -> Free; 1 and 2 read as 4.
void SetLookAt(ViewData &view, int32_t value);
// -1 steps Auto -> Earth -> Moon -> Sun -> Auto. A free camera keeps its place.
void SetRelativeTo(ViewData &view, int32_t value);
void SetTargetPlanet(ViewData &view, int32_t planet);
void ToggleOrtho(ViewData &view);
// Entering gives a free orthographic top-down camera at 49,000,000 / Scale; leaving gives Tactic
// with a camera that is not free.
void ToggleFlat(ViewData &view);
// The double click: steps the angles through the view's presets.
void ResetViewAngles(ViewData &view);
// AsymmetricRender = value (or + value) rounded to hundredths, halves up.
void StepAsymmetry(double value, bool add);
// Places a free camera where the followed camera stood and sets Free.
void DetachCamera(ViewData &view);

// Auxiliary views. k = Distance/Side/1.2; the scaled deltas are handed back. Relative: with turn
// (x, y) turned by -Yaw, InvertMovement flips, added; absolute: the offsets become the scaled
// deltas.
void PanModelView(ViewData &view, double &dx, double &dy, double &dz, bool relative, bool turn);
// Pitch clamped to -90 .. 90; nothing without OpenGL.
void RotateModelView(ViewData &view, double dyaw, double dpitch, double droll, bool relative);
// As ZoomView for one view, Distance clamped to 0.001 .. 1,000,000, auto-zoom untouched.
void ZoomModelView(ViewData &view, double amount, bool relative);
void ToggleOrthoModel(ViewData &view);
// The double click in an auxiliary window: steps through the window's preset cameras.
void PresetView(ViewData &view);

} // namespace tarvo
