/*
 * Loads the Earth's height tiles, the geoid and the Moon and Mars height grids into the body
 * records, empties them again, and answers scaled height queries. LoadTerrain checks the size and
 * tile count of Terrain.bin, and may ask about memory, before it replaces the old grids. That file
 * is required; the other three may be absent. Failures leave through Fail, which empties the
 * grids, so a failed load keeps neither partial nor earlier data. The two queries read what the
 * loader left and give 0 while TerrainMode is below 2.
 */
#include "startup/terrain_grids.h"

#include "common/display_settings.h"
#include "common/files.h"
#include "common/host.h"
#include "common/number_format.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace tarvo {

TerrainHookTable TerrainHooks;

std::vector<HookEntry> HookEntries(const TerrainHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(DoEvents),
        TARVO_HOOK(AskOkCancel),
        TARVO_HOOK(MainWindowVisible),
    };
    // clang-format on
}

namespace {

constexpr int32_t kTileSide = 120;
// 120 × 120 samples of two bytes make 28,800 bytes per tile.
constexpr int32_t kTileBytes = kTileSide * kTileSide * 2;
constexpr int32_t kIndexCells = 360 * 180;
constexpr int32_t kGeoidColumns = 8640, kGeoidRows = 4321;
constexpr int32_t kGridColumns = 5760, kGridRows = 2880;

void Pump() {
    if (TerrainHooks.DoEvents)
        TerrainHooks.DoEvents();
}

std::string InFolder(const std::string &name) {
    if (TerrainFolder.empty() || TerrainFolder.back() == '/')
        return TerrainFolder + name;
    return TerrainFolder + "/" + name;
}

// Leaves the stream at its start and reports the file's byte size, which callers use to bound
// their reads.
bool OpenRead(const std::string &name, std::ifstream &in, std::streamoff &size) {
    in.open(ResolvePath(InFolder(name)), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    size = in.tellg();
    in.seekg(0, std::ios::beg);
    return size >= 0 && bool(in);
}

// Reads up to count bytes in whole elements; the rest of the destination keeps its value.
void ReadSome(std::ifstream &in, std::streamoff available, void *to, size_t count, size_t element) {
    // Bounding by the file size and dropping a split element keeps the read from hitting the end
    // of the file: with 7 bytes available and 2-byte elements, 6 are read.
    const std::streamoff whole = std::min<std::streamoff>(available, std::streamoff(count));
    if (whole <= 0)
        return;
    in.read(static_cast<char *>(to), std::streamsize(whole - whole % std::streamoff(element)));
}

// Little-endian 16-bit values read into host order.
void FixShorts(std::vector<int16_t> &values, size_t from) {
    if constexpr (std::endian::native == std::endian::little)
        return;
    for (size_t i = from; i < values.size(); ++i) {
        const auto u = uint16_t(values[i]);
        values[i] = int16_t(uint16_t((u >> 8) | (u << 8)));
    }
}

int32_t LittleLong(const unsigned char *b) {
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24);
}

bool ReadGridFile(const std::string &name, std::vector<int16_t> &grid) {
    std::ifstream in;
    std::streamoff size = 0;
    // An absent file counts as success and leaves the grid as the caller filled it; only a hard
    // read error fails the load.
    if (!OpenRead(name, in, size))
        return true;
    ReadSome(in, size, grid.data(), grid.size() * 2, 2);
    FixShorts(grid, 0);
    return !in.bad();
}

// Returns false so that LoadTerrain can return it directly. A declined memory question (cancelled)
// shows no error text but still empties the grids.
bool Fail(bool cancelled) {
    if (!cancelled && TerrainHooks.MainWindowVisible && TerrainHooks.MainWindowVisible()) {
        ShowStatus("Error loading terrain", 2000);
        Pump();
    }
    FreeTerrain();
    return false;
}

} // namespace

void FreeTerrain() {
    Earth.TileCount = 0;
    Mars.Heights = {};
    Moon.Heights = {};
    Earth.Geoid = {};
    GeoidPoleRow = {};
    Earth.TileIndex = {};
    Earth.Heights = {};
    GroundHeight = 0;
    GeoidUndulation = 0;
}

bool LoadTerrain() {
    try {
        std::ifstream in;
        std::streamoff size = 0;
        if (!OpenRead("Terrain.bin", in, size))
            return Fail(false);
        unsigned char head[4];
        if (size < 4 + std::streamoff(kIndexCells) * 4 ||
            !in.read(reinterpret_cast<char *>(head), 4))
            return Fail(false);
        int32_t count = LittleLong(head);
        // Keeps the tile bytes within 32 bits: 2147483647 / 28800 allows 74,565 tiles. A larger
        // count fails here, before the trimming below could reduce it.
        if (count > std::numeric_limits<int32_t>::max() / kTileBytes)
            return Fail(false);
        // A file that announces more tiles than it holds keeps the whole tiles present.
        const std::streamoff tilesPresent =
            (size - 4 - std::streamoff(kIndexCells) * 4) / kTileBytes;
        // A header announcing 5 tiles over 70,000 bytes of tile data gives 70000 / 28800 = 2
        // tiles.
        if (count > tilesPresent)
            count = int32_t(tilesPresent);
        if (count < 0)
            count = 0;
        const double need = double(count) * kTileBytes;
        const double free = FreeMemory();
        // A reported amount of 0 or less skips the question.
        if (free > 0 && free < need) {
            Pump();
            const std::string prompt =
                FormatBytes(need, "0.00") +
                " of free RAM memory is needed\r\nto load the \"Terrain.bin\" "
                "file, continue?";
            if (TerrainHooks.AskOkCancel && !TerrainHooks.AskOkCancel(prompt))
                return Fail(true);
        }
        // From here on the earlier grids are gone. The stream stands just past the 4-byte count,
        // so the index and then the tiles are read in sequence.
        FreeTerrain();
        std::vector<unsigned char> raw(size_t(kIndexCells) * 4);
        if (!in.read(reinterpret_cast<char *>(raw.data()), std::streamsize(raw.size())))
            return Fail(false);
        Earth.TileIndex.resize(kIndexCells);
        for (int32_t i = 0; i < kIndexCells; ++i) {
            const int32_t t = LittleLong(&raw[size_t(i) * 4]);
            // Sending numbers outside 1..count to blank tile 0 keeps a trimmed file's index from
            // pointing past the store.
            Earth.TileIndex[size_t(i)] = t >= 1 && t <= count ? t : 0;
        }
        // Tile 0 of the store stays blank so that tile numbers index it directly.
        Earth.Heights.assign(size_t(count + 1) * kTileSide * kTileSide, 0);
        if (count > 0) {
            ShowStatus("Loading terrain …");
            Pump();
            // The read starts 14,400 values in, past the blank tile, so tile n begins at value n ×
            // 14,400.
            if (!in.read(reinterpret_cast<char *>(Earth.Heights.data() + kTileSide * kTileSide),
                         std::streamsize(count) * kTileBytes))
                return Fail(false);
            FixShorts(Earth.Heights, 0);
        }
        // Set only once the tiles are in memory; it stays 0 while Pump delivers input during the
        // load.
        Earth.TileCount = count;
        in.close();

        // 128 is the byte for undulation 0, so whatever the file does not supply reads as no
        // undulation.
        std::vector<uint8_t> geoid(size_t(kGeoidColumns) * kGeoidRows, 128);
        {
            std::ifstream g;
            std::streamoff gsize = 0;
            if (OpenRead("Geoid.bin", g, gsize)) {
                ReadSome(g, gsize, geoid.data(), geoid.size(), 1);
                if (g.bad())
                    return Fail(false);
            }
        }
        // The last of the 4,321 rows is kept apart and Earth.Geoid gets the other 4,320. It must
        // be copied before the resize cuts it off.
        GeoidPoleRow.assign(geoid.end() - kGeoidColumns, geoid.end());
        geoid.resize(geoid.size() - kGeoidColumns);
        Earth.Geoid = std::move(geoid);

        Moon.Heights.assign(size_t(kGridColumns) * kGridRows, 0);
        Mars.Heights.assign(size_t(kGridColumns) * kGridRows, 0);
        if (!ReadGridFile("Moon.bin", Moon.Heights) || !ReadGridFile("Mars.bin", Mars.Heights))
            return Fail(false);
        ShowStatus("");
        Pump();
        return true;
    } catch (const std::bad_alloc &) {
        return Fail(false);
    }
}

double TerrainHeight(double latitude, double longitude) {
    return TerrainMode < 2 ? 0 : EarthTerrainAt(Earth, latitude, longitude) * TerrainScale;
}

double GeoidHeight(double latitude, double longitude) {
    return TerrainMode < 2 ? 0 : EarthGeoidAt(Earth, latitude, longitude) * TerrainScale;
}

} // namespace tarvo
