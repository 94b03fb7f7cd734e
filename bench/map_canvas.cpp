// The tile canvas of the Map window: a full redraw of a 1920 x 1080 window from the tile cache
// (54 cached 256-pixel PNG tiles) against a plain loop that loads the same files with QImage and
// draws them with QPainter into one image; and a 10-pixel scroll inside the canvas margin,
// which only moves the picture.
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "tools/map_definitions.h"
#include "tools/tile_canvas.h"
#include "tools/windows/map_surface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace tarvo;

// One shared Fixture writes a PNG file for each tile of the canvas into a temporary folder, and
// the three benchmarks then work on that same canvas. The constructor's order matters: the Qt
// application comes before the picture box, and zoom and position are set before the tile loop
// reads the canvas's column, row and size. The files are listed in the order they were written,
// which the plain loop relies on to place them. Fixture's destructor deletes the folder.
struct Fixture {
    std::string root;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<PictureBox> box;
    std::unique_ptr<PictureTileSurface> surface;
    std::unique_ptr<TileCanvas> canvas;
    MapSelection state;
    std::vector<std::string> files;

    Fixture() {
        // QApplication keeps references to argc and argv, so they are static to outlive this
        // constructor.
        static int argc = 1;
        static char name[] = "map_canvas";
        static char *argv[] = {name, nullptr};
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = std::make_unique<QApplication>(argc, argv);
        // A writable array, because mkdtemp replaces the X characters in place.
        char folder[] = "/tmp/tarvo-map-bench-XXXXXX";
        root = ::mkdtemp(folder);
        TerrainFolder = root + "/";
        state.MapMode = 1;
        state.MapShowInfo = false;
        state.MapFollowMode = false;
        state.MapDownloadTiles = false;
        box = std::make_unique<PictureBox>();
        surface = std::make_unique<PictureTileSurface>(*box);
        canvas = std::make_unique<TileCanvas>(
            *surface, TileWindow{[] { return 1920; }, [] { return 1080; }, [] { return true; },
                                 {}, {}, {}},
            state);
        canvas->Map = ParseMapDefinition("Bench,Earth,256,0,0,0,0,png,,http://127.0.0.1/");
        MapZoom = 6;
        canvas->ZoomLevel(6, false, true, false);
        canvas->UpdatePos(0.3, 0.2, false, false);
        // Every tile of the canvas in the cache: distinct pictures, as PNG.
        for (int32_t j = 0; j < canvas->CanvasCols; ++j)
            for (int32_t i = 0; i < canvas->CanvasRows; ++i) {
                // The mask wraps indices past the map's edge and needs a power of two: with 64
                // tiles per side, column 66 becomes 2 and -1 becomes 63.
                const int64_t x = (canvas->CanvasCol + j) & (canvas->TilesPerSide - 1);
                const int64_t y = (canvas->CanvasRow + i) & (canvas->TilesPerSide - 1);
                const std::string path = canvas->BasePath(x, y, 6);
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                QImage tile(256, 256, QImage::Format_RGB32);
                for (int r = 0; r < 256; ++r)
                    for (int c = 0; c < 256; ++c)
                        tile.setPixel(c, r, qRgb((c * 7 + j * 31) & 255, (r * 3 + i * 17) & 255,
                                                 (c ^ r) & 255));
                tile.save(QString::fromStdString(path), "PNG");
                files.push_back(path);
            }
    }
    ~Fixture() {
        // With an error code remove_all reports a failed deletion instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Fixture &F() {
    // Built on the first call, which each benchmark makes before its timed loop, so writing the
    // tiles is not measured.
    static Fixture f;
    return f;
}

void FullRedrawFromCache(benchmark::State &st) {
    Fixture &f = F();
    for (auto _ : st)
        f.canvas->UpdateTiles(true, false);
    st.counters["tiles"] = double(f.canvas->CanvasCols * f.canvas->CanvasRows);
}
BENCHMARK(FullRedrawFromCache)->Unit(benchmark::kMillisecond);

void PlainQImageLoop(benchmark::State &st) {
    Fixture &f = F();
    const int cols = f.canvas->CanvasCols, rows = f.canvas->CanvasRows;
    QImage target(cols * 256, rows * 256, QImage::Format_RGB32);
    for (auto _ : st) {
        QPainter p(&target);
        // Restarts for each pass; columns are the outer loop here as in Fixture, so k meets the
        // files in their stored order.
        size_t k = 0;
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i) {
                // Constructing the image from its path reads and decodes the PNG again in every
                // pass.
                const QImage tile(QString::fromStdString(f.files[k++]));
                p.drawImage(j * 256, i * 256, tile);
            }
    }
    st.counters["tiles"] = double(f.files.size());
}
BENCHMARK(PlainQImageLoop)->Unit(benchmark::kMillisecond);

void ScrollInsideTheMargin(benchmark::State &st) {
    Fixture &f = F();
    f.canvas->UpdateTiles(true, false);
    // Back and forth by 10 pixels about a centre with room on both sides.
    const int64_t left = f.canvas->CentreX - 960 - f.canvas->CanvasCol * 256;
    // left and right add up to the canvas width less 1920: on a canvas 2304 wide, a left of 200
    // leaves a right of 184.
    const int64_t right = f.canvas->CanvasCol * 256 + f.canvas->CanvasCols * 256 -
                          (f.canvas->CentreX - 960 + 1920);
    // Starts towards the side known to have more than 10 pixels; the sign then flips each time, so
    // two iterations cancel out and the view never drifts.
    int64_t step = left > 10 ? -10 : 10;
    // After SkipWithError the timed loop below runs no iterations.
    if (left <= 10 && right <= 10)
        st.SkipWithError("no margin for a 10-pixel scroll");
    for (auto _ : st) {
        f.canvas->ScrollMap(step, 0);
        step = -step;
    }
}
BENCHMARK(ScrollInsideTheMargin)->Unit(benchmark::kMicrosecond);

} // namespace
