// Loading the shipped body textures (the build's Textures folder, made by
// scripts/make-body-textures) and compiling the first frame's sphere lists of the eleven main
// bodies (goal: under 1 s together). Needs an X server (xvfb-run) for the GL context.
#include <benchmark/benchmark.h>

#include "common/computation_library.h"
#include "computation/gl_context.h"
#include "render/body_textures.h"
#include "scene/body_drawing.h"
#include "startup/startup.h"
#include "state/views.h"
#include "world/bodies.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <filesystem>

namespace tarvo {
namespace {

BodyRecord *const kBodies[] = {&Earth,   &Moon,   &Sun,    &Mercury, &Venus, &Mars,
                               &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};

// The first frame's spheres with the steps the globe pass draws them at.
struct Sphere {
    BodyRecord *body;
    int32_t step;
};
const Sphere kSpheres[] = {{&Sun, 5},    {&Earth, 1},   {&Moon, 2},    {&Mercury, 5},
                           {&Venus, 5},  {&Mars, 2},    {&Jupiter, 5}, {&Saturn, 5},
                           {&Uranus, 5}, {&Neptune, 5}, {&Pluto, 5}};

// A window with a current context, made once; the computation library is reached through a
// link beside this program (the binder looks for Source/ next to the executable).
bool StartGL() {
    static bool started = [] {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        static GLDeviceContext dc{display, window, 0, 0, 0, nullptr};
        MainView.GLContext = InitGL(&dc, nullptr, 0);
        namespace fs = std::filesystem;
        const fs::path source = fs::path(tarvoLibrary.FullPath()).parent_path();
        std::error_code ec;
        if (!fs::exists(source, ec))
            fs::create_directory_symlink(fs::path(TARVO_PROGRAM_DIR) / "Source", source, ec);
        return MainView.GLContext != nullptr;
    }();
    return started;
}

void BM_LoadBodyTexturesAndSphereLists(benchmark::State &state) {
    if (!StartGL()) {
        state.SkipWithError("no X server or GL context");
        return;
    }
    TexturesFolder = TARVO_PROGRAM_DIR "/Textures/";
    RenderTools |= ToolFlags::PlanetTextures;
    LoadPlanets(0);
    int textured = 0;
    for (auto _ : state) {
        LoadBodyTextures();
        for (const Sphere &s : kSpheres)
            DrawBody(*s.body, s.step, static_cast<int32_t>(0xFFFFFFFFu), s.body != &Sun);
        glFinish();
        state.PauseTiming();
        textured = 0;
        for (BodyRecord *b : kBodies)
            textured += b->TileColumns > 0;
        UnloadBodyTextures();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["textured_bodies"] = textured;
    if (textured == 0)
        state.SkipWithError("no textures in " TARVO_PROGRAM_DIR "/Textures");
}
BENCHMARK(BM_LoadBodyTexturesAndSphereLists)->Unit(benchmark::kMillisecond);

// The texture load alone, for telling the two parts apart.
void BM_LoadBodyTextures(benchmark::State &state) {
    if (!StartGL()) {
        state.SkipWithError("no X server or GL context");
        return;
    }
    TexturesFolder = TARVO_PROGRAM_DIR "/Textures/";
    RenderTools |= ToolFlags::PlanetTextures;
    for (auto _ : state) {
        LoadBodyTextures();
        glFinish();
        state.PauseTiming();
        UnloadBodyTextures();
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadBodyTextures)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo
