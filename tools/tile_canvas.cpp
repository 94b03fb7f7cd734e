/*
 * Keeps a grid of map tiles that covers the window and redraws only what a move exposes. UpdatePos
 * sets the centre from latitude and longitude, ScrollMap moves it in world pixels, and both end in
 * UpdateTiles, which works out the shift, lets ShiftCanvas keep the overlapping block and has
 * DrawCanvasTile fill the rest. Canvas columns and rows are unwrapped tile numbers that may be
 * negative; they are wrapped only when a tile's file is chosen.
 */
#include "tools/tile_canvas.h"

#include "platform/download/download.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Tiles to shift so that [lo, lo + span) lies inside the canvas [start, start + size).
int64_t Shift(int64_t lo, int64_t span, int64_t start, int64_t size, int64_t ts) {
    // With 256-pixel tiles, a canvas from 0 to 1280 and a view from 300 to 1300, dR is 20 and the
    // shift is 1, giving a canvas from 256 to 1536. A view starting at -10 needs -1: division that
    // rounds towards zero would give 0 and leave the left edge bare.
    const int64_t dL = lo - start, dR = (lo + span) - (start + size);
    if (dL < 0)
        return FloorDiv(dL, ts);
    if (dR > 0)
        return FloorDiv(dR, ts) + 1;
    return 0;
}

// The body whose vehicle position a map follows.
int32_t FollowedBody(int32_t code) {
    return code == CodeMoon || code == CodeSun || (code >= CodeMercury && code <= CodePluto)
               ? code
               : CodeEarth;
}

int32_t Call(const std::function<int32_t()> &f) { return f ? f() : 0; }

} // namespace

int32_t PanStep(int32_t shift) { return shift == 1 ? 1 : shift == 2 ? 100 : 10; }

TileCanvas::TileCanvas(TileSurface &surface, TileWindow window, MapSelection &state)
    : surface_(surface), window_(std::move(window)), state_(state) {}

Downloader *TileCanvas::Downloads() const { return Download ? Download : CatalogueHooks.Download; }

std::string TileCanvas::BasePath(int64_t x, int64_t y, int32_t z) const {
    return TileCachePath(TerrainFolder, Map.Name, z, x, y, Map.Ext);
}

std::string TileCanvas::OverlayPath(int64_t x, int64_t y, int32_t z) const {
    return TileCachePath(TerrainFolder, Overlay.Name, z, x, y, Overlay.Ext);
}

void TileCanvas::ZoomLevel(int32_t n, bool relative, bool force, bool update) {
    const int32_t z = std::clamp(relative ? MapZoom + n : n, Map.MinZoom, Map.MaxZoom);
    // After a change of Map the caller needs force: at an equal zoom the return here would leave
    // WorldPixels computed from the former tile size.
    if (z == MapZoom && !force)
        return;
    MapZoom = z;
    TilesPerSide = int64_t{1} << z;
    WorldPixels = TilesPerSide * std::max(Map.TileSize, 1);
    if (update)
        UpdatePos(CentreLat, CentreLon, false, true);
}

void TileCanvas::UpdatePos(double newLat, double newLon, bool follow, bool force) {
    if (follow) {
        if (!(window_.Visible && window_.Visible()) || state_.MapMode < 1 || !state_.MapFollowMode)
            return;
        double altitude = 0;
        // Following ignores newLat and newLon; the body's geodetic position is written straight
        // into the centre.
        CartesianToGeodetic(BodyByCode(FollowedBody(Map.Body)), CentreLat, CentreLon, altitude, 0,
                            0, 0, true);
    } else {
        CentreLat = newLat;
        CentreLon = newLon;
    }
    LL2XY(CentreLat, CentreLon, CentreX, CentreY, WorldPixels);
    // Latitude and longitude are the source here, so they are not computed back from the
    // whole-pixel centre, which would round them.
    UpdateTiles(force, false);
}

bool TileCanvas::Fetch(const std::string &templ, const std::string &path, int64_t x, int64_t y,
                       int32_t z) {
    if (window_.SetTitle)
        window_.SetTitle(" ... downloading tile " + std::to_string(z) + "-" + std::to_string(x) +
                         "-" + std::to_string(y));
    Downloader *d = Downloads();
    std::string file = path;
    const std::string url = TileURL(templ, x, y, z);
    if (d && d->Begin(url, file) && !d->IsError())
        return true;
    const std::string why = d ? d->ErrorText() : std::string();
    // Without a download control or an error text the tile's address serves as the reason, so
    // BlankReason still has something to tell.
    TileFailure = why.empty() ? url + ": no download" : why;
    return false;
}

void TileCanvas::DrawCanvasTile(int32_t j, int32_t i, bool &downloaded) {
    const int32_t ts = Map.TileSize, z = MapZoom;
    // The mask wraps tile numbers around the world: with 8 tiles per side, column -1 becomes 7 and
    // column 8 becomes 0. It relies on TilesPerSide being a power of two.
    const int64_t x = (CanvasCol + j) & (TilesPerSide - 1);
    const int64_t y = (CanvasRow + i) & (TilesPerSide - 1);
    const int32_t px = j * ts, py = i * ts;
    const std::string base = BasePath(x, y, z);
    // A stored file of the wrong size fails just like a missing one, so it too leads to a fetch
    // when downloading is on. If that fails, the square covers whatever the canvas held there
    // before.
    if (!surface_.DrawTileFile(base, px, py, ts)) {
        bool drawn = false;
        if (state_.MapDownloadTiles) {
            downloaded = true;
            drawn = Fetch(Map.Template, base, x, y, z) && surface_.DrawTileFile(base, px, py, ts);
        }
        if (!drawn)
            surface_.FillSquare(px, py, ts);
        else
            Blank = false;
    } else {
        Blank = false;
    }
    // The overlay must come after the base tile, which would otherwise cover it. A missing overlay
    // changes neither the base tile nor Blank.
    if (state_.MapOverlay > 0) {
        const std::string over = OverlayPath(x, y, z);
        if (!surface_.DrawTileFile(over, px, py, ts) && state_.MapDownloadTiles) {
            downloaded = true;
            if (Fetch(Overlay.Template, over, x, y, z))
                surface_.DrawTileFile(over, px, py, ts);
        }
    }
}

void TileCanvas::ShiftCanvas(int64_t d, int64_t e, int32_t cols, int32_t rows) {
    const int32_t ts = Map.TileSize;
    const int32_t cw = cols * ts, ch = rows * ts;
    // The kept range is the overlap of the old and new canvas in tile numbers, its end excluded.
    // With columns 10 to 14, five columns again and d = 1 it is 11 up to 15, and 256-pixel tiles
    // move from x = 256 to x = 0.
    keptCol0_ = std::max(CanvasCol, CanvasCol + d);
    keptCol1_ = std::min(CanvasCol + CanvasCols, CanvasCol + d + cols);
    keptRow0_ = std::max(CanvasRow, CanvasRow + e);
    keptRow1_ = std::min(CanvasRow + CanvasRows, CanvasRow + e + rows);
    const bool kept = keptCol0_ < keptCol1_ && keptRow0_ < keptRow1_;
    // Grown before the copy and shrunk after it, so that no kept pixel is cut off.
    const int32_t w0 = surface_.Width(), h0 = surface_.Height();
    if (w0 != cw || h0 != ch)
        surface_.ResizeKeep(std::max(w0, cw), std::max(h0, ch));
    if ((d != 0 || e != 0) && kept)
        surface_.CopyBlock(int32_t((keptCol0_ - CanvasCol) * ts),
                           int32_t((keptRow0_ - CanvasRow) * ts),
                           int32_t((keptCol1_ - keptCol0_) * ts),
                           int32_t((keptRow1_ - keptRow0_) * ts),
                           int32_t((keptCol0_ - CanvasCol - d) * ts),
                           int32_t((keptRow0_ - CanvasRow - e) * ts));
    if (surface_.Width() != cw || surface_.Height() != ch)
        surface_.ResizeKeep(cw, ch);
    if (!kept)
        keptCol0_ = keptCol1_ = keptRow0_ = keptRow1_ = 0;
    CanvasCol += d;
    CanvasRow += e;
    CanvasCols = cols;
    CanvasRows = rows;
}

void TileCanvas::UpdateTiles(bool force, bool updatePos) {
    if (CanvasBusy)
        return;
    const int32_t ts = Map.TileSize;
    if (ts <= 0)
        return;
    // Wrapping by mask needs WorldPixels to be a power of two, and so TileSize as well. In a world
    // of 1024 pixels -1 becomes 1023.
    CentreX &= WorldPixels - 1;
    CentreY &= WorldPixels - 1;
    // From here on the pass must reach the reset below: a return in between would leave the flag
    // up and turn every later pass away.
    CanvasBusy = true;
    const int32_t w = Call(window_.Width), h = Call(window_.Height);
    const int64_t left = CentreX - w / 2, top = CentreY - h / 2;
    // One extra tile covers the part tile and one the offset of the view within a tile: 1000
    // pixels of 256-pixel tiles give 3 + 2 = 5 columns.
    const int32_t cols = w / ts + 2, rows = h / ts + 2;
    const int64_t d = Shift(left, w, CanvasCol * ts, int64_t{cols} * ts, ts);
    const int64_t e = Shift(top, h, CanvasRow * ts, int64_t{rows} * ts, ts);
    bool downloaded = false;
    if (force || d != 0 || e != 0 || cols != CanvasCols || rows != CanvasRows) {
        const bool wasBlank = Blank;
        ShiftCanvas(d, e, cols, rows);
        // A full pass starts blank; so does a pass over a canvas that held nothing, whose
        // picture may show something else meanwhile.
        if (force || wasBlank || !(keptCol0_ < keptCol1_ && keptRow0_ < keptRow1_)) {
            force = true;
            Blank = true;
            TileFailure.clear();
        }
        for (int32_t j = 0; j < cols; ++j)
            for (int32_t i = 0; i < rows; ++i) {
                const int64_t c = CanvasCol + j, r = CanvasRow + i;
                if (!force && c >= keptCol0_ && c < keptCol1_ && r >= keptRow0_ && r < keptRow1_)
                    continue;
                DrawCanvasTile(j, i, downloaded);
            }
        surface_.Refresh();
    }
    // CentreOnMouse adds the same 2 back, so the two places must change together.
    PicLeft = CanvasCol * ts - left - 2;
    PicTop = CanvasRow * ts - top - 2;
    surface_.Place(PicLeft, PicTop);
    if (updatePos)
        XY2LL(CentreLat, CentreLon, CentreX, CentreY, WorldPixels);
    if (state_.MapShowInfo && window_.UpdateInfo)
        window_.UpdateInfo();
    if (downloaded && window_.SetTitle)
        window_.SetTitle("");
    // Lowered before Drawn is called, so that the callback can start another pass.
    CanvasBusy = false;
    if (window_.Drawn)
        window_.Drawn(Blank, Blank ? BlankReason() : std::string());
}

std::string TileCanvas::BlankReason() const {
    if (!TileFailure.empty())
        return TileFailure;
    return state_.MapDownloadTiles ? "no tiles" : "no tiles stored and downloading tiles is off";
}

void TileCanvas::ScrollMap(int64_t dx, int64_t dy) {
    if (state_.MapFollowMode && (RunState != 0) == CanvasBusy)
        return;
    CentreX += dx;
    CentreY += dy;
    UpdateTiles(false, true);
}

void TileCanvas::CentreOnMouse() {
    if (state_.MapMode <= 0)
        return;
    const int32_t w = Call(window_.Width), h = Call(window_.Height);
    // The mouse position counts from the picture's corner. With PicLeft -102, MouseX 700 and a
    // width of 1000 the map scrolls by -102 + 2 + 700 - 500 = 100 pixels.
    ScrollMap(PicLeft + 2 + MouseX - w / 2, PicTop + 2 + MouseY - h / 2);
}

} // namespace tarvo
