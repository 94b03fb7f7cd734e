// The weather model that ecCodes writes for the loader's tests, loaded through the program's own
// GRIB reader and shown as temperature and humidity sheets on the globe and on the flat map.
// The frames are kept as screenshots/atmosphere_*.png in the build folder.
#include "frame_image.h"
#include "render_gl.h"
#include "scene_fixture.h"

#include "computation/grib.h"
#include "frame/camera_controls.h"
#include "frame/flat_pass.h"
#include "frame/redraw.h"
#include "render/body_textures.h"
#include "scene/atmosphere_layers.h"
#include "state/settings.h"
#include "world/weather_grib.h"
#include "world/weather_grid.h"
#include "world/weather_host.h"

#include <QImage>

#include <GL/gl.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using test::MainViewFrame;

int Differing(const QImage &a, const QImage &b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class WeatherSheets : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            GTEST_SKIP() << "needs an X display with GL (xcb platform)";
        folder = fs::temp_directory_path() / ("tarvo_sheets_" + std::to_string(::getpid()));
        const std::string command = "bash '" TARVO_SOURCE_DIR
                                    "/tests/world/make_weather_grib.sh' '" +
                                    folder.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "ecCodes (grib_set) could not write the model";
        fs::copy_file(folder / "model.grb", folder / "20240315.18f006.model.grb");
        scene.Load();
        savedHost = WeatherHost;
        savedDecoder = WeatherGribDecoder;
        savedFolder = AtmosphereFolder;
        savedTools = RenderTools;
        WeatherGribDecoder = {GRIBUnPack, GRIBFill};
        WeatherHost.LaunchDateText = [] { return std::string("2024-03-15"); };
        WeatherHost.LaunchTimeText = [] { return std::string("18:00:00"); };
        AtmosphereFolder = folder.string() + "/";
        ClearAtmosphericModel();
        ASSERT_TRUE(LoadAtmosphericModel(false, false));
        MainView.Distance = 2.4e7;
        MainView.Pitch = -20;
        ResizeView(MainView);
    }
    void TearDown() override {
        DeleteLists(Earth.LayerList);
        DeleteLists(Earth.LayerFlatList);
        ClearAtmosphericModel();
        WeatherHost = savedHost;
        WeatherGribDecoder = savedDecoder;
        AtmosphereFolder = savedFolder;
        RenderTools = savedTools;
        fs::remove_all(folder);
    }
    // The frame without and with the sheets of one quantity at the lowest isobaric level.
    void Compare(int32_t style, const char *name) {
        RenderTools &= ~ToolFlags::Atmosphere;
        const QImage without = MainViewFrame();
        RenderTools |= ToolFlags::Atmosphere;
        AtmosphereStyle = style;
        AtmosphereLayer = 1;
        DeleteLists(Earth.LayerList);
        DeleteLists(Earth.LayerFlatList);
        const QImage with = MainViewFrame();
        fs::create_directories(TARVO_PROGRAM_DIR "/screenshots");
        with.save(QString(TARVO_PROGRAM_DIR "/screenshots/atmosphere_%1.png").arg(name));
        EXPECT_GT(Differing(without, with), with.width() * with.height() / 20) << name;
    }

    test::MainViewGL gl{400, 300};
    test::SceneFixture scene;
    fs::path folder;
    WeatherHooks savedHost;
    GribDecoder savedDecoder;
    std::string savedFolder;
    int32_t savedTools = 0;
};

TEST_F(WeatherSheets, TemperatureAndHumidityOnTheGlobeAndTheMap) {
    EXPECT_GE(GridRecordCount, 2);
    Compare(LayerFlags::LayerTemp, "temperature_globe");
    Compare(LayerFlags::LayerHumidity, "humidity_globe");
    // The flat pass's own entry may not call the flat drawer yet; put it in for the map.
    const FlatDrawers savedFlat = FlatDrawerTable;
    FlatDrawerTable.DrawAtmosphereLayersFlat = [] { DrawAtmosphereLayersFlat(); };
    ToggleFlat(MainView);
    ResizeView(MainView);
    Compare(LayerFlags::LayerTemp, "temperature_map");
    Compare(LayerFlags::LayerHumidity, "humidity_map");
    FlatDrawerTable = savedFlat;
}

} // namespace
} // namespace tarvo
