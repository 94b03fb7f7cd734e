// Cost of the scene labels in a frame at 1280 x 720 under whatever GL the display offers
// (llvmpipe under Xvfb): N labels, each one raster position, one IsRasterVisible (its one-pixel
// depth read) and one DrawText3D, in bitmap and in texture font mode. N = 0 is the frame without
// labels; tested:0 draws the text alone, to tell the depth reads from the text. Goal: 1000
// labels add under 8 ms to a frame.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/labels_frame
#include "computation/gl_context.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/fonts.h"
#include "render/labels.h"
#include "render/view_windows.h"
#include "state/settings.h"
#include "state/views.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "main_view_support.h"

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvo;

struct Label {
    float x, y, z;
    std::string text;
};

// A grid over the view, every label in front of the background quad.
std::vector<Label> Labels(int n, int width, int height) {
    std::vector<Label> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back({static_cast<float>((i * 37) % (width - 80)),
                          static_cast<float>((i * 53) % (height - 20) + 10), -0.5f,
                          "Object " + std::to_string(i)});
    return labels;
}

void BM_LabelsFrame(benchmark::State &state) {
    bench::MainViewSurface surface;
    if (!surface.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    const bool textures = state.range(1) != 0;
    const bool test = state.range(2) != 0;
    FontTextures = textures;
    BuildFont(MainGLFont, nullptr);
    const int w = MainView.Width, h = MainView.Height;
    const std::vector<Label> labels = Labels(static_cast<int>(state.range(0)), w, h);
    FrameHeight = h;
    FramePixelMatrix = MainView.PixelMatrix;
    RenderTools &= ~ToolFlags::HiddenPoints;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glListBase(static_cast<GLuint>(MainGLFont.ListBase));
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glColor3f(0.1f, 0.1f, 0.3f);
        glBegin(GL_QUADS);
        glVertex3f(0, 0, 0);
        glVertex3f(static_cast<float>(w), 0, 0);
        glVertex3f(static_cast<float>(w), static_cast<float>(h), 0);
        glVertex3f(0, static_cast<float>(h), 0);
        glEnd();
        glDisable(GL_DEPTH_TEST);
        int shown = 0;
        for (const Label &l : labels) {
            glRasterPos3f(l.x, l.y, l.z);
            if (!test || IsRasterVisible()) {
                DrawText3D(l.text, l.x, l.y, l.z, 7, -3, 0, 0);
                ++shown;
            }
        }
        glFinish();
        benchmark::DoNotOptimize(shown);
    }
    DeleteFont(MainGLFont);
}

BENCHMARK(BM_LabelsFrame)
    ->ArgsProduct({{0, 100, 1000, 5000}, {0, 1}, {1}})
    ->ArgsProduct({{1000}, {0, 1}, {0}}) // the text alone, without the depth test
    ->ArgNames({"labels", "textures", "tested"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
