// Cost of the scene labels in a frame at 1280 x 720 under whatever GL the display offers
// (llvmpipe under Xvfb): N labels over a body, each one raster position, one IsRasterVisible and
// one DrawText3D, drawn as one batch, in bitmap and in texture font mode. A third of the labels
// lie behind the body's depth, so those over it are hidden. labels:0 is the frame without labels;
// tested:0 draws the text alone, to tell the depth tests from the text; marker:1 adds the green
// dot of the places; batch:0 is the same frame drawn label by label, as outside a batch. Goals:
// 1000 labels within 33 ms a frame in bitmap mode and 25 ms with font textures, 5000 within
// 120 ms, the tested frame within 1.3 times the untested one.
//
// BM_MainViewCities times the whole main view of main_view_frame with N cities, all labelled,
// on a grid over the region it looks at: a region as dense as the world's cities zoomed in.
// Goal: at least 30 frames per second.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/labels_frame
#include "computation/gl_context.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/fonts.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/view_windows.h"
#include "startup/places.h"
#include "state/settings.h"
#include "state/views.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "main_view_support.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tarvo;

struct Label {
    float x, y, z;
    std::string text;
};

// A grid over the view in front of the background (depth 0.5); every third label lies behind
// the body (depth 0.375 against 0.45).
std::vector<Label> Labels(int n, int width, int height) {
    std::vector<Label> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back({static_cast<float>((i * 37) % (width - 80)),
                          static_cast<float>((i * 53) % (height - 20) + 10),
                          i % 3 == 0 ? -0.1f : -0.5f, "Object " + std::to_string(i)});
    return labels;
}

void Quad(float x0, float y0, float x1, float y1, float z) {
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
}

void BM_LabelsFrame(benchmark::State &state) {
    bench::MainViewSurface surface;
    if (!surface.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    const bool textures = state.range(1) != 0;
    const bool test = state.range(2) != 0;
    const int32_t marker = state.range(3) != 0 ? GreenDotMarker : 0;
    const bool batch = state.range(4) != 0;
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
        Quad(0, 0, static_cast<float>(w), static_cast<float>(h), 0);
        glColor3f(0.3f, 0.5f, 0.8f);
        Quad(w * 0.3f, h * 0.25f, w * 0.7f, h * 0.75f, -0.25f);
        glDisable(GL_DEPTH_TEST);
        int shown = 0;
        {
            std::optional<LabelBatch> family;
            if (batch)
                family.emplace();
            for (const Label &l : labels) {
                glRasterPos3f(l.x, l.y, l.z);
                if (!test || IsRasterVisible()) {
                    DrawText3D(l.text, l.x, l.y, l.z, 7, -3, marker, 0);
                    ++shown;
                }
            }
        }
        glFinish();
        benchmark::DoNotOptimize(shown);
    }
    DeleteFont(MainGLFont);
}

BENCHMARK(BM_LabelsFrame)
    ->ArgsProduct({{0, 100, 1000, 5000}, {0, 1}, {1}, {0}, {1}})
    ->ArgsProduct({{1000}, {0, 1}, {0}, {0}, {1}}) // the text alone, without the depth test
    ->ArgsProduct({{1000}, {0, 1}, {1}, {1}, {1}}) // with the places' marker
    ->ArgsProduct({{1000}, {0, 1}, {1}, {0}, {0}}) // label by label
    ->ArgNames({"labels", "textures", "tested", "marker", "batch"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// N cities on a grid over 60 by 30 degrees round the launch site, each large enough to be
// labelled from afar.
void PlaceCities(int n) {
    const double degree = 3.14159265358979323846 / 180;
    const int columns = std::max(1, static_cast<int>(std::sqrt(2.0 * n)));
    const int rows = std::max(1, (n + columns - 1) / columns);
    Cities.clear();
    for (int i = 0; i < n; ++i) {
        PlaceRecord p;
        p.Latitude = (-15 + 30.0 * (i / columns) / rows) * degree;
        p.Longitude = (-30 + 60.0 * (i % columns) / columns) * degree;
        p.Size = 3e6;
        p.Name = "City " + std::to_string(i);
        Cities.push_back(p);
    }
    CityCount = n;
}

void BM_MainViewCities(benchmark::State &state) {
    bench::MainViewSurface surface;
    if (!surface.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    FontTextures = state.range(1) != 0;
    ReloadFonts(false, false);
    bench::PlaceBenchScene(400000);
    PlaceCities(static_cast<int>(state.range(0)));
    RenderTools |= ToolFlags::Locations;
    RenderToolsLabels |= LabelFlags::Locations;
    Layers |= MapFlags::Cities | MapFlags::CitiesLabels;
    MainView.Follow = CodeEarth;
    MainView.Distance = 1.1e7;
    MainView.Pitch = -60;
    bench::TimeMainViewFrames(state);
    Cities.clear();
    CityCount = 0;
}

BENCHMARK(BM_MainViewCities)
    ->ArgsProduct({{0, 4000, 20000}, {0, 1}})
    ->ArgNames({"cities", "textures"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
