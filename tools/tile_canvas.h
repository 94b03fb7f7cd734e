// The tile canvas of a web map: a picture of whole tiles somewhat larger than the window, moved
// under it so that the map centre lies at the window's centre. Only when the view runs past the
// canvas edge is the canvas shifted by whole tiles: the still valid block is copied in place and
// the newly exposed tiles are drawn from the tile cache, missing ones fetched on the spot over
// the program's download control (synchronous; it delivers input while it waits, so a nested
// update is turned away by CanvasBusy while ScrollMap still moves the centre).
//
// Positions: world pixels are 64-bit; canvas pixel (j * TileSize, i * TileSize) is the corner
// of canvas tile (j, i); the picture's placement is in the window's pixels.
#pragma once

#include "tools/map_definitions.h"
#include "tools/map_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class Downloader;

// What the canvas draws on: the window's picture box, a recorder in tests.
class TileSurface {
public:
    virtual ~TileSurface() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // New size; the pixels that stay inside keep their place.
    virtual void ResizeKeep(int32_t width, int32_t height) = 0;
    // A block moved inside the picture; source and destination may overlap.
    virtual void CopyBlock(int32_t sx, int32_t sy, int32_t width, int32_t height, int32_t dx,
                           int32_t dy) = 0;
    // The tile file drawn at (x, y); false, drawing nothing, unless it is a picture of exactly
    // size x size pixels.
    virtual bool DrawTileFile(const std::string &path, int32_t x, int32_t y, int32_t size) = 0;
    // A size x size square at (x, y) in the background colour.
    virtual void FillSquare(int32_t x, int32_t y, int32_t size) = 0;
    virtual void Refresh() = 0;
    // The picture's top-left corner in the window.
    virtual void Place(int64_t left, int64_t top) = 0;
};

// What the canvas asks of its window.
struct TileWindow {
    std::function<int32_t()> Width, Height; // inner size in pixels
    std::function<bool()> Visible;
    std::function<void(const std::string &suffix)> SetTitle;
    std::function<void()> UpdateInfo;
    // After every pass: whether the canvas holds no tile at all (nothing stored, nothing
    // fetched) and, when so, why.
    std::function<void(bool blank, const std::string &why)> Drawn;
};

class TileCanvas {
public:
    TileCanvas(TileSurface &surface, TileWindow window, MapSelection &state);

    MapDefinition Map;
    OverlayDefinition Overlay;
    // Null: the download control of CatalogueHooks.
    Downloader *Download = nullptr;

    double CentreLat = 0, CentreLon = 0; // radians
    int64_t CentreX = 0, CentreY = 0;
    int64_t TilesPerSide = 4, WorldPixels = 1024;
    int64_t CanvasCol = 0, CanvasRow = 0;
    int32_t CanvasCols = 0, CanvasRows = 0;
    bool CanvasBusy = false;
    int32_t MouseX = 0, MouseY = 0;
    // No tile on the canvas since its last full pass; and why the last fetch failed.
    bool Blank = false;
    std::string TileFailure;
    // Where the picture stands in the window.
    int64_t PicLeft = 0, PicTop = 0;

    void ZoomLevel(int32_t n, bool relative, bool force, bool update);
    void UpdatePos(double newLat, double newLon, bool follow, bool force);
    void UpdateTiles(bool force, bool updatePos);
    void ScrollMap(int64_t dx, int64_t dy);
    void CentreOnMouse();
    // Why the canvas is blank: the last failed fetch, or that downloading is off.
    std::string BlankReason() const;
    // Both cache paths of a tile.
    std::string BasePath(int64_t x, int64_t y, int32_t z) const;
    std::string OverlayPath(int64_t x, int64_t y, int32_t z) const;

private:
    Downloader *Downloads() const;
    bool Fetch(const std::string &templ, const std::string &path, int64_t x, int64_t y, int32_t z);
    void DrawCanvasTile(int32_t j, int32_t i, bool &downloaded);
    void ShiftCanvas(int64_t d, int64_t e, int32_t cols, int32_t rows);

    TileSurface &surface_;
    TileWindow window_;
    MapSelection &state_;
    int64_t keptCol0_ = 0, keptCol1_ = 0, keptRow0_ = 0, keptRow1_ = 0;
};

// Pixel step of the arrow keys: 1 with Shift alone, 100 with Ctrl alone, else 10.
int32_t PanStep(int32_t shift);

} // namespace tarvo
