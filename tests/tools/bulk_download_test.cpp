/*
 * Runs GetZone against a loopback HTTP server and judges it by the number of requests, the cache
 * files and the texts of a recorded status note. The note, the hooks and the tile limit are
 * globals, so the fixture sets them before each test and puts them back afterwards. Downloads go
 * through Get, which turns degrees into radians and passes the server's own template, and Cached
 * gives the path where a fetched tile should lie.
 */
#include "tools/bulk_download.h"

#include "map_tiles_support.h"
#include "platform/download/download.h"
#include "startup/map_settings.h"
#include "startup/status_note.h"
#include "tests/ui/fake_note_host.h"
#include "tests/world/loopback_http.h"
#include "tools/map_definitions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

using testing::LoopbackHttp;

constexpr double kDeg = 3.14159265358979323846 / 180;

class BulkDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindStatusNote(&note, nullptr, &host);
        BulkDownloadHooks.Download = &download;
        // The hook keeps the count it was given, so asked stays -1 while nobody asks. It refuses
        // unless a test sets answer.
        BulkDownloadHooks.ConfirmBulkDownload = [this](int64_t n) {
            asked = n;
            return answer;
        };
        savedLimit_ = MapBulkTileLimit;
        const std::string png = "x";
        for (int z = 0; z <= 4; ++z)
            for (int x = 0; x < (1 << z); ++x)
                for (int y = 0; y < (1 << z); ++y)
                    server.Serve("/" + std::to_string(z) + "/" + std::to_string(x) + "/" +
                                     std::to_string(y),
                                 LoopbackHttp::Ok(png));
    }
    void TearDown() override {
        // The note and host are members of the fixture, so they must be unbound before they are
        // destroyed.
        BindStatusNote(nullptr, nullptr, nullptr);
        BulkDownloadHooks = {};
        MapBulkTileLimit = savedLimit_;
    }
    void Get(double lat1, double lat2, double lon1, double lon2, int z1, int z2) {
        GetZone(lat1 * kDeg, lat2 * kDeg, lon1 * kDeg, lon2 * kDeg, z1, z2, 256, "png", "Bulk",
                server.Url("/{z}/{x}/{y}"));
    }
    std::string Cached(int z, int x, int y) {
        return TileCachePath(TerrainFolder, "Bulk", z, x, y, "png");
    }

    testing::ScratchTerrain terrain;
    LoopbackHttp server;
    Download download;
    test::FakeNote note;
    test::FakeHost host;
    int64_t asked = -1;
    bool answer = false;
    int32_t savedLimit_ = 0;
};

TEST_F(BulkDownloadTest, LevelZeroFetchesTheOneTile) {
    Get(10, -10, -10, 10, 0, 0);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(std::filesystem::exists(Cached(0, 0, 0)));
    ASSERT_GE(note.texts.size(), 3u);
    EXPECT_EQ(note.texts[0], "Downloading zoom level:  0 \u2026");
    EXPECT_EQ(note.texts[1], "Downloading zoom level:  0  (1 of 1) \u2026");
    EXPECT_EQ(note.texts.back(), "Download map completed");
    EXPECT_FALSE(ZoneBusy);
    EXPECT_FALSE(note.Active);
    // Cached tiles are not requested again.
    Get(10, -10, -10, 10, 0, 0);
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(BulkDownloadTest, AViewAcrossTheDateLineFetchesNothingWhereTheCornersCross) {
    // West corner east of the east corner: x1 > x2 from level 1 on.
    const TileRange r = ZoneTiles(10 * kDeg, -10 * kDeg, 170 * kDeg, -170 * kDeg, 2, 256);
    EXPECT_GT(r.x1, r.x2);
    // At level 2 the corners fall in columns 3 and 0. The crossed range has to count as zero
    // tiles, not as a negative number.
    EXPECT_EQ(r.Count(), 0);
    Get(10, -10, 170, -170, 0, 2);
    EXPECT_EQ(server.Requests(), 1); // level 0 alone
}

TEST_F(BulkDownloadTest, StoppingTheNoteAbortsAtTheNextTile) {
    int tiles = 0;
    host.onInput = [&] {
        // The third call clears Active before that tile is requested, which leaves two requests
        // out of the level's 16 tiles.
        if (++tiles == 3)
            note.Active = false;
    };
    Get(80, -80, -170, 170, 2, 2);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(note.texts.back(), "Download map aborted");
    EXPECT_FALSE(ZoneBusy);
}

TEST_F(BulkDownloadTest, ASecondDownloadWhileOneRunsDoesNothing) {
    bool nested = false;
    host.onInput = [&] {
        if (!nested) {
            nested = true;
            Get(10, -10, -10, 10, 0, 0); // refused by the active note
            note.Active = false;
            Get(10, -10, -10, 10, 0, 0); // refused by ZoneBusy
            // The outer run needs the note active again to go on to its four tiles. The missing
            // level 0 file then shows that neither inner call fetched anything.
            note.Active = true;
        }
    };
    Get(10, -10, -10, 10, 1, 1);
    EXPECT_EQ(server.Requests(), 4);
    EXPECT_FALSE(std::filesystem::exists(Cached(0, 0, 0)));
}

TEST_F(BulkDownloadTest, ARangeAboveTheLimitAsksFirst) {
    MapBulkTileLimit = 10;
    Get(80, -80, -170, 170, 0, 2); // 1 + 4 + 16 tiles
    EXPECT_EQ(asked, 21);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(note.texts.empty());
    answer = true;
    Get(80, -80, -170, 170, 0, 2);
    EXPECT_EQ(server.Requests(), 21);
}

} // namespace
} // namespace tarvo
