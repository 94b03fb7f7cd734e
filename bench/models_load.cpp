// LoadModels with every one of the 17 models present as a copy of Debian's dwarf_ascii.cob
// (1485 vertices, 1896 faces; assimp-testmodels): read, validate and compile the whole set
// (goal: under 0.5 s), as every preset load and colour change does. Needs an X server
// (xvfb-run) for the GL context.
#include <benchmark/benchmark.h>

#include "engine/launch_fields.h"
#include "render/model_textures.h"
#include "render/models.h"
#include "startup/link_settings.h"
#include "startup/startup.h"
#include "state/views.h"

// X11 last: its macros clash with names in the headers above.
#include "gl_window.h"

#include <GL/gl.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace tarvo {
namespace {

constexpr const char *kDwarf = "/usr/share/assimp/models/COB/dwarf_ascii.cob";

bool StartGL() {
    MainView.GLContext = bench::StartGLWindow(64, 64);
    return MainView.GLContext != nullptr;
}

// A Models folder holding the model of every name the set looks for.
std::filesystem::path MakeModelsFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tarvo_bench_models_" +
                                                         std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::string> names = {"Rover", "Station", "Tracking", "Hover", "Satellite",
                                      "Balloon", "BalloonEmpty"};
    for (int n = 1; n <= 5; ++n) {
        names.push_back("Stage" + std::to_string(n));
        names.push_back("Stage" + std::to_string(n) + "Empty");
    }
    for (const std::string &name : names)
        fs::copy_file(kDwarf, folder / (name + ".cob"), fs::copy_options::overwrite_existing);
    return folder;
}

void BM_LoadModels(benchmark::State &state) {
    if (!std::filesystem::exists(kDwarf)) {
        state.SkipWithError("assimp-testmodels is not installed");
        return;
    }
    if (!StartGL()) {
        state.SkipWithError("no X server or GL context");
        return;
    }
    const std::filesystem::path folder = MakeModelsFolder();
    ModelsFolder = folder.string() + "/";
    MissionFields = LaunchFields{};
    RoverModel = StationModel = TrackingModel = "";
    CreateModelLists();
    if (ReadCob(StageModelLists + 1, "", "Stage1", nullptr) != -1) {
        state.SkipWithError("dwarf_ascii.cob did not compile");
        return;
    }
    for (auto _ : state) {
        LoadModels(false, true);
        glFinish();
    }
    DeleteModelLists();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadModels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace tarvo
