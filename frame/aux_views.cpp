/*
 * Draws and swaps one whole frame for a small GL window that holds a model or a surface plot.
 * DrawAuxView does the work for both: it copies the view's height and pixel matrix into shared
 * frame globals, makes the context current, sets the GL state and the camera, draws the model list
 * or the plot, then the axes and the text on top. The stage position and the rover's attitude are
 * asked for through replaceable callbacks during the frame, and fixed values are used when a
 * callback is empty.
 */
#include "frame/aux_views.h"

#include "common/number_format.h"
#include "frame/camera.h"
#include "frame/overlays.h"
#include "frame/plots.h"
#include "frame/redraw.h"
#include "platform/toolkit/gl_surface.h"
#include "render/fonts.h"
#include "render/gl_record.h"
#include "render/gl_state.h"
#include "render/labels.h"
#include "render/models.h"
#include "render/view_windows.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/settings.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif

namespace tarvo {

std::function<int32_t()> StagePosSource;
std::function<bool(double &ax, double &ay, double &az)> RoverAttitudeSource;
std::function<void(const ViewData &view)> AuxFrameObserver;

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

void SetFlag(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

void FrameState() {
    if (Antialiasing != 0)
        glEnable(GL_MULTISAMPLE);
    EnsureModelFont();
    glListBase(ModelGLFont.ListBase);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Chosen before GL_COLOR_MATERIAL is enabled, because enabling it at once copies the current
    // colour into the material parameters selected here.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    const bool smooth = RenderTools & ToolFlags::SmoothLines;
    SetFlag(GL_POINT_SMOOTH, smooth);
    SetFlag(GL_LINE_SMOOTH, smooth);
}

// OpenGL fixes a light's position with the modelview matrix in force when it is set. The two model
// cameras therefore set the light first, which ties it to the eye, while the plot camera sets it
// last, which ties it to the plot.
void CameraAndLight(const ViewData &view) {
    switch (view.Mode) {
    case ViewModel:
        SetLight(0, 1e6, 0, SunShadow, 1);
        glTranslated(0, 0, -view.Distance);
        glRotated(view.Pitch, 1, 0, 0);
        glRotated(view.Yaw, 0, 1, 0);
        break;
    case ViewModel2:
        SetLight(-1e6, 1e6, 1e6, SunShadow, 1);
        glTranslated(-view.OffsetX, 0, -view.Distance);
        glRotated(view.Pitch - 90, 1, 0, 0);
        glRotated(view.Yaw, 0, 0, 1);
        // Innermost, so it moves the model before the turns: the point at height OffsetY on its z
        // axis becomes the centre of rotation.
        glTranslated(0, 0, -view.OffsetY);
        break;
    default:
        glTranslated(0, 0, -view.Distance);
        glRotated(view.Pitch - 90, 1, 0, 0);
        glRotated(view.Yaw, 0, 0, 1);
        glTranslated(-view.OffsetX, -view.OffsetY, -view.OffsetZ);
        SetLight(1e6, 1e6, 1e6, SunShadow / 3 + 0.4, SunShadow / 3 + 0.3);
    }
}

void RoverAttitude(double &pitch, double &roll) {
    double ax = 0, ay = 1, az = 0;
    // The source may have written to the vector before it returned false, so the level attitude is
    // set again.
    if (!RoverAttitudeSource || !RoverAttitudeSource(ax, ay, az))
        ax = 0, ay = 1, az = 0;
    RoverAngles(ax, ay, az, pitch, roll);
}

// A result of 0 means there is nothing to call, and DrawAuxView then skips the model. Without the
// base list the position is not added, since 0 + 3 would name some unrelated list.
int32_t ModelList(const ViewData &view) {
    if (view.Mode == ViewModel)
        return RoverModelList;
    const int32_t pos = StagePosSource ? StagePosSource() : 0;
    if (pos == 7)
        return SatelliteModelList;
    if (pos == 6)
        return HoverModelList;
    return StageModelLists ? StageModelLists + pos : 0;
}

void DrawModelAxes(double length) {
    const char *names[] = {"X", "Y", "Z"};
    RecColourLong(ColorAxesModel);
    glBegin(GL_LINES);
    for (int i = 0; i < 3; ++i) {
        double end[3] = {0, 0, 0};
        end[i] = length;
        glVertex3d(0, 0, 0);
        glVertex3d(end[0], end[1], end[2]);
    }
    glEnd();
    for (int i = 0; i < 3; ++i) {
        double end[3] = {0, 0, 0};
        end[i] = length;
        DrawText3DFont(ModelGLFont, names[i], end[0], end[1], end[2], 0, 0, 0, 2);
    }
}

// The overlay in window pixels over the frame's pixel matrix (set from the view), with the
// scene's depth test, lighting and culling off.
void BeginPixels() {
    BeginOverlay2D();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
}

void EndPixels() {
    EndOverlay2D();
    glEnable(GL_DEPTH_TEST);
}

} // namespace

void RoverAngles(double ax, double ay, double az, double &pitch, double &roll) {
    pitch = std::atan2(az, ay) * kDegrees;
    roll = std::atan2(ax, ay) * kDegrees;
}

std::string RoverReadout(double pitch, double roll) {
    return "Pitch: " + FormatNumber(pitch, "00.0º") + "  Roll: " + FormatNumber(roll, "00.0º");
}

void DrawModelWindows() {
    DrawAuxView(ModelView);
    DrawAuxView(Model2View);
}

void DrawGraph3DWindows() {
    for (ViewData &v : Graph3Ds)
        DrawAuxView(v);
}

void DrawAuxView(ViewData &view) {
    GlSurface *surface = ViewSurface(view);
    if (!view.GLContext || !surface)
        return;
    FrameHeight = view.Height;
    FramePixelMatrix = view.PixelMatrix;
    MakeViewCurrent(view);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ClearView(ColorModelWindow);
    FrameState();
    CameraAndLight(view);

    double pitch = 0, roll = 0;
    if (view.Mode == ViewModel)
        RoverAttitude(pitch, roll);
    PlotData *plot = view.Mode == ViewGraph3D ? &PlotOf(view) : nullptr;

    // The outer matrix holds the rover's attitude, the inner one whatever the model or plot adds.
    // Popping the inner one first lets the model axes turn with the rover but ignore changes made
    // while drawing the model.
    glPushMatrix();
    if (view.Mode == ViewModel) {
        glRotated(-pitch, 1, 0, 0);
        glRotated(-roll, 0, 0, 1);
    }
    glPushMatrix();
    glColor4f(1, 1, 1, 1);
    if (plot) {
        DrawPlotPass(*plot, view);
    } else {
        glEnable(GL_LIGHTING);
        if (const int32_t list = ModelList(view))
            glCallList(static_cast<GLuint>(list));
        glDisable(GL_LIGHTING);
    }
    glDepthMask(GL_TRUE);
    if (plot && PlotHasData(*plot))
        DrawPlotAxes(*plot);
    glPopMatrix();
    if (!plot) {
        glDisable(GL_LIGHTING);
        // The length follows the camera distance, so the axes keep about the same size on screen
        // at any zoom.
        DrawModelAxes(view.Distance / (view.Mode == ViewModel ? 3.5 : 4));
    }
    glPopMatrix();

    BeginPixels();
    if (view.Mode == ViewModel)
        DrawOverlayTextFont(ModelGLFont, nullptr, RoverReadout(pitch, roll), 4,
                            view.Height - MainGLFont.LineHeight - 4, 0, true);
    else if (plot && PlotHasData(*plot))
        DrawPlotInfo(*plot, view);
    EndPixels();

    // The back buffer is undefined after a swap, so the finished frame can only be read here.
    if (AuxFrameObserver)
        AuxFrameObserver(view);
    surface->SwapBuffers();
}

} // namespace tarvo
