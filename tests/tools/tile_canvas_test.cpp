/*
 * Drives a TileCanvas against a surface that records its calls and a web server on the loopback
 * address, then checks which tiles were copied, drawn, filled or fetched. A test first registers
 * answers with the server, then moves the map; the canvas draws tiles from its cache folder and
 * downloads those it lacks. The server's request count therefore tells cached tiles from fetched
 * ones. MapZoom and RunState are global, so the fixture saves and restores them.
 */
#include "tools/tile_canvas.h"

#include "map_tiles_support.h"
#include "platform/download/download.h"
#include "platform/image/picture.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/world/loopback_http.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

using testing::LoopbackHttp;
using testing::MakePng;

// Records what the canvas does to its picture.
class SurfaceRecorder : public TileSurface {
public:
    struct Copy {
        int32_t sx, sy, w, h, dx, dy;
    };
    struct Drawn {
        std::string path;
        int32_t x, y;
    };
    int32_t width = 0, height = 0;
    std::vector<Copy> copies;
    std::vector<Drawn> drawn;
    std::vector<std::pair<int32_t, int32_t>> fills;
    int64_t left = 0, top = 0;

    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    // Only the size is noted, since no pixels exist here; the canvas reads it back through Width
    // and Height.
    void ResizeKeep(int32_t w, int32_t h) override {
        width = w;
        height = h;
    }
    void CopyBlock(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) override {
        copies.push_back({sx, sy, w, h, dx, dy});
    }
    // Returns false for a file that does not load or has the wrong size, which tells the canvas
    // that the cached tile is of no use. Only tiles that pass are recorded.
    bool DrawTileFile(const std::string &path, int32_t x, int32_t y, int32_t size) override {
        const auto p = LoadPictureRgb(path);
        if (!p || p->Width != size || p->Height != size)
            return false;
        drawn.push_back({path, x, y});
        return true;
    }
    void FillSquare(int32_t x, int32_t y, int32_t) override { fills.emplace_back(x, y); }
    void Refresh() override {}
    void Place(int64_t l, int64_t t) override {
        left = l;
        top = t;
    }
    // Forgets the recorded calls but keeps the size and position, which still describe the picture
    // the canvas works on.
    void Clear() {
        copies.clear();
        drawn.clear();
        fills.clear();
    }
};

class TileCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedZoom_ = MapZoom;
        savedRun_ = RunState;
        RunState = 0;
        state.MapMode = 1;
        state.MapFollowMode = false;
        state.MapShowInfo = false;
        canvas.Map = ParseMapDefinition("Test,Earth,256,0,0,0,0,png,," + server.Url("/t/{z}/{x}/{y}"));
        canvas.Overlay = ParseOverlayDefinition("Over,,0,0,0,0,0,png,," + server.Url("/o/{z}/{x}/{y}"));
        canvas.Download = &download;
        MapZoom = 3;
        // The third argument forces the change. It is needed because MapZoom is already 3, and the
        // same zoom without force does nothing.
        canvas.ZoomLevel(3, false, true, false);
    }
    void TearDown() override {
        MapZoom = savedZoom_;
        RunState = savedRun_;
    }
    // Every tile of zoom z served by the loopback server.
    void ServeAll(int z, const std::string &prefix = "/t/") {
        const std::string png = testing::FileText(Tile());
        for (int x = 0; x < (1 << z); ++x)
            for (int y = 0; y < (1 << z); ++y)
                server.Serve(prefix + std::to_string(z) + "/" + std::to_string(x) + "/" +
                                 std::to_string(y),
                             LoopbackHttp::Ok(png));
    }
    std::string Tile() {
        const std::string p = terrain.Path("tile.png");
        if (!std::filesystem::exists(p))
            MakePng(p, 256, 256, 10, 120, 200);
        return p;
    }

    testing::ScratchTerrain terrain;
    LoopbackHttp server;
    Download download;
    SurfaceRecorder surface;
    MapSelection state;
    // The canvas reads these through the functions passed below, so a test can change the window
    // size after the canvas is built.
    int32_t width = 500, height = 400;
    std::vector<std::string> titles;
    // Members are built in the order of declaration and destroyed in reverse, so the surface and
    // the selection that the canvas works with must stand above it.
    TileCanvas canvas{surface,
                      {[this] { return width; }, [this] { return height; }, [] { return true; },
                       [this](const std::string &s) { titles.push_back(s); }, {}},
                      state};
    int32_t savedZoom_ = 0, savedRun_ = 0;
};

TEST_F(TileCanvasTest, ScrollsShiftCopyAndDrawOnlyNewTiles) {
    ServeAll(3);
    canvas.UpdatePos(0, 0, false, true);
    EXPECT_EQ(canvas.CanvasCols, 3); // 500 / 256 + 2
    EXPECT_EQ(canvas.CanvasRows, 3);
    EXPECT_EQ(surface.width, 768);
    EXPECT_EQ(surface.drawn.size(), 9u);
    EXPECT_EQ(server.Requests(), 9);
    // The centre is shown 2 pixels up and left of the window's centre.
    EXPECT_EQ(surface.left + canvas.CentreX - canvas.CanvasCol * 256, width / 2 - 2);

    // Inside the margin: the picture moves, nothing is drawn.
    surface.Clear();
    // The distance from the window's right edge to the picture's right edge. The window is 500
    // wide, so it runs from CentreX - 250 to CentreX + 250.
    const int64_t margin = (canvas.CanvasCol * 256 + 768) - (canvas.CentreX - 250 + 500);
    ASSERT_GT(margin, 1);
    canvas.ScrollMap(margin, 0);
    EXPECT_TRUE(surface.copies.empty());
    EXPECT_TRUE(surface.drawn.empty());

    // Past the right edge by less than a tile: one tile east, two columns kept, one drawn.
    canvas.ScrollMap(10, 0);
    // The picture moved one tile east: the 512 pixels from x = 256 on are shifted to 0, and the
    // freed third column at x = 512 takes three new tiles.
    ASSERT_EQ(surface.copies.size(), 1u);
    const auto c = surface.copies[0];
    EXPECT_EQ(c.sx, 256);
    EXPECT_EQ(c.dx, 0);
    EXPECT_EQ(c.w, 512);
    EXPECT_EQ(c.h, 768);
    ASSERT_EQ(surface.drawn.size(), 3u);
    for (const auto &d : surface.drawn)
        EXPECT_EQ(d.x, 512);
    EXPECT_EQ(server.Requests(), 12); // the new column alone

    // Back west into the kept tiles: drawn from the cache, nothing fetched.
    surface.Clear();
    canvas.ScrollMap(-30, 0);
    EXPECT_EQ(surface.drawn.size(), 3u);
    EXPECT_EQ(server.Requests(), 12);
}

TEST_F(TileCanvasTest, NorthPastTheTopWrapsToTheBottomRows) {
    ServeAll(3);
    // The latitude is given in radians. 89 degrees lies beyond the Mercator map's edge near 85, so
    // the centre stops at the top row of pixels.
    canvas.UpdatePos(89 * 3.14159265358979 / 180, 0, false, true);
    EXPECT_EQ(canvas.CentreY, 0);
    // Rows above the world's top show its bottom row.
    bool bottom = false;
    // At zoom 3 the rows run from 0 to 7, so the row above the top is number 7, and its file name
    // starts with that number.
    for (const auto &d : surface.drawn)
        bottom |= d.y == 0 && d.path.find("/7.png.tile") != std::string::npos;
    EXPECT_TRUE(bottom);
    surface.Clear();
    canvas.ScrollMap(0, -100);
    // The world is 256 * 8 = 2048 pixels high, so 100 pixels north of the top comes out at 1948.
    EXPECT_EQ(canvas.CentreY, 2048 - 100);
    EXPECT_FALSE(surface.drawn.empty());
}

TEST_F(TileCanvasTest, WrongSizedCachedTileIsFetchedAgain) {
    // Puts a tile that is one pixel too narrow into the cache before the first draw, so the canvas
    // finds a file there but cannot draw it.
    MakePng(canvas.BasePath(3, 3, 3), 255, 256, 1, 2, 3);
    ServeAll(3);
    width = height = 10; // a 2 x 2 canvas
    canvas.UpdatePos(0, 0, false, true);
    EXPECT_EQ(surface.drawn.size(), 4u);
    // The four requests include the tile that already had a file, and the width checked below
    // shows that its file was replaced.
    EXPECT_EQ(server.Requests(), 4);
    const auto p = LoadPictureRgb(canvas.BasePath(3, 3, 3));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width, 256);
}

TEST_F(TileCanvasTest, DownloadsOffShowTheBackgroundAndKeepTheCaption) {
    state.MapDownloadTiles = false;
    canvas.UpdatePos(0, 0, false, true);
    EXPECT_EQ(surface.fills.size(), 9u);
    // The caption changes only for downloads, so a pass without them must not touch it.
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(TileCanvasTest, FailedAnswersLeaveNoFile) {
    const std::string png = testing::FileText(Tile());
    width = height = 10;
    // The ten-pixel window needs columns 3 and 4 of rows 3 and 4, so each of the four tiles gets a
    // different answer. The address has the zoom first, whereas BasePath takes it last.
    server.Serve("/t/3/3/3", LoopbackHttp::NotFound());
    server.Serve("/t/3/4/3", LoopbackHttp::Truncated(png));
    server.Serve("/t/3/3/4", LoopbackHttp::Ok("not a picture"));
    server.Serve("/t/3/4/4", LoopbackHttp::Ok(png));
    canvas.UpdatePos(0, 0, false, true);
    EXPECT_FALSE(std::filesystem::exists(canvas.BasePath(3, 3, 3)));
    EXPECT_FALSE(std::filesystem::exists(canvas.BasePath(4, 3, 3)));
    // A whole 200 answer is stored even when it is no picture; it is never drawn.
    EXPECT_TRUE(std::filesystem::exists(canvas.BasePath(3, 4, 3)));
    // The three tiles without a usable picture are filled with the background, and only the
    // complete PNG is drawn.
    EXPECT_EQ(surface.fills.size(), 3u);
    EXPECT_EQ(surface.drawn.size(), 1u);
    // The downloading caption during the pass, the plain one after it.
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), " ... downloading tile 3-3-3");
    EXPECT_EQ(titles.back(), "");
}

TEST_F(TileCanvasTest, OverlayIsDrawnOverTheBase) {
    ServeAll(3);
    ServeAll(3, "/o/");
    state.MapOverlay = 1;
    width = height = 10;
    canvas.UpdatePos(0, 0, false, true);
    ASSERT_EQ(surface.drawn.size(), 8u);
    // Each overlay tile comes directly after its own base tile, so index 1 is already an overlay;
    // four tiles with two layers make eight.
    EXPECT_NE(surface.drawn[1].path.find("/Over/3/"), std::string::npos);
    EXPECT_EQ(server.Requests(), 8);
}

TEST_F(TileCanvasTest, FollowModeWhileStoppedHoldsTheMap) {
    ServeAll(3);
    canvas.UpdatePos(0, 0, false, true);
    state.MapFollowMode = true;
    const int64_t x = canvas.CentreX, y = canvas.CentreY;
    canvas.ScrollMap(30, 30);
    // Moves the mouse to the window's left edge, away from the centre, so centring on it would
    // change CentreX if the map were not held.
    canvas.MouseX = 0;
    canvas.CentreOnMouse();
    EXPECT_EQ(canvas.CentreX, x);
    EXPECT_EQ(canvas.CentreY, y);
    state.MapFollowMode = false;
    canvas.CentreOnMouse();
    // The same call moves the map once follow mode is off, which shows that the mode was what held
    // it.
    EXPECT_NE(canvas.CentreX, x);
}

TEST_F(TileCanvasTest, SameZoomWithoutForceDoesNothing) {
    ServeAll(3);
    canvas.UpdatePos(0, 0, false, true);
    surface.Clear();
    canvas.ZoomLevel(3, false, false, true);
    EXPECT_TRUE(surface.drawn.empty());
    // Only zoom 3 is served, so nine drawn tiles show that the 0 is taken as a step from the
    // current zoom and not as zoom 0.
    canvas.ZoomLevel(0, true, true, true);
    EXPECT_EQ(surface.drawn.size(), 9u);
    canvas.ZoomLevel(30, false, false, false);
    // A request for 30 stops at 20, where the world is 256 * 2^20 = 268435456 pixels wide.
    EXPECT_EQ(MapZoom, 20);
    EXPECT_EQ(canvas.WorldPixels, int64_t{256} << 20);
}

TEST(TilePanStep, ByModifier) {
    EXPECT_EQ(PanStep(1), 1);
    EXPECT_EQ(PanStep(2), 100);
    EXPECT_EQ(PanStep(0), 10);
    // Only 1 and 2 on their own change the step; 3 falls back to the plain step of 10.
    EXPECT_EQ(PanStep(3), 10);
}

} // namespace
} // namespace tarvo
