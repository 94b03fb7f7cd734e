#include "tests/world/loopback_http.h"
#include "weather_test_support.h"
#include "world/hooks.h"
#include "world/weather_download.h"
#include "world/weather_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::J2000;
using testing::LoopbackHttp;
using testing::ReadFile;
using testing::WriteFile;

fs::path TempFolder(const std::string &name) {
    const fs::path folder =
        fs::temp_directory_path() / ("tarvo_weather_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A downloader whose reads finish after a few polls, succeeding for the URLs it knows.
class FakeDownloader : public Downloader {
public:
    std::map<std::string, std::string> files; // URL -> body
    std::vector<std::string> begun, cancelled;
    int polls = 0;

    bool Begin(const std::string &url, std::string &saveFile, bool, bool, int64_t) override {
        begun.push_back(url);
        url_ = url;
        save_ = saveFile;
        left_ = 4;
        busy_ = true;
        error_ = false;
        return true;
    }
    void Cancel(const std::string &saveFile) override {
        cancelled.push_back(saveFile);
        busy_ = false;
        error_ = true;
    }
    int32_t BytesRead() override { return 4 - left_; }
    int32_t BytesMax() override { return 4; }
    bool IsBusy() override {
        ++polls;
        if (busy_ && --left_ == 0) {
            busy_ = false;
            const auto it = files.find(url_);
            error_ = it == files.end();
            if (!error_)
                WriteFile(save_, it->second);
        }
        return busy_;
    }
    bool IsError() override { return error_; }

private:
    std::string url_, save_;
    int left_ = 0;
    bool busy_ = false, error_ = false;
};

// The status note, message box and setup texts of a launch on 2024-03-15 at 20:10 with the
// clock at 20:00: the older run is 12 UTC with 9 forecast hours, the current run 18 UTC.
class AtmosphereDownload : public ::testing::Test {
protected:
    void SetUp() override {
        savedHooks = WeatherHost;
        savedWorld = WorldHooks;
        folder = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        context.AtmosphereFolder = folder.string() + "/";
        context.Info = [this](const std::string &key) {
            const auto it = info.find(key);
            return it == info.end() ? std::string() : it->second;
        };
        WeatherHost.ShowStatus = [this](const std::string &text, int32_t ms, bool stop) {
            shown.push_back(text + (ms ? "|" + std::to_string(ms) : ""));
            active = stop;
        };
        WeatherHost.NoteActive = [this] {
            if (stopAfterPolls >= 0 && fake.polls >= stopAfterPolls)
                active = false;
            return active;
        };
        WeatherHost.AskOkCancel = [this](const std::string &q) {
            asked.push_back(q);
            return overwrite;
        };
        WeatherHost.LaunchDateText = [] { return std::string("2024-03-15"); };
        WeatherHost.LaunchTimeText = [] { return std::string("20:10:00"); };
        WeatherHost.Now = [] { return J2000(2024, 3, 15, 20, 0); };
        WeatherHost.Download = &fake;
        WorldHooks.ResetSimulation = [this](const std::array<int16_t, 9> &flags) {
            resets.push_back(flags);
        };
    }
    void TearDown() override {
        WeatherHost = savedHooks;
        WorldHooks = savedWorld;
        fs::remove_all(folder);
    }
    std::string Last() const { return shown.empty() ? "(nothing)" : shown.back(); }

    WeatherHooks savedHooks;
    WorldHookTable savedWorld;
    fs::path folder;
    DownloadContext context;
    std::map<std::string, std::string> info;
    FakeDownloader fake;
    std::vector<std::string> shown, asked;
    std::vector<std::array<int16_t, 9>> resets;
    bool active = false, overwrite = true;
    int stopAfterPolls = -1;
};

TEST_F(AtmosphereDownload, NextSourceAfterAFailureAndTheFileNamedForTheRun) {
    info["AtmosphereFile"] = "http://a/{YYYY}{MM}{DD}/t{HH}z.f{FF}.grb";
    info["AtmosphereFile2"] = "http://b/{YYYY}{MM}{DD}/{HH}/f{FF}.grb";
    fake.files["http://b/20240315/12/f09.grb"] = "GRIB";
    DownloadAtmosphereWith(context, false);
    EXPECT_EQ(fake.begun, (std::vector<std::string>{"http://a/20240315/t12z.f09.grb",
                                                    "http://b/20240315/12/f09.grb"}));
    EXPECT_EQ(ReadFile(folder / "20240315.21f009.f09.grb"), "GRIB");
    EXPECT_EQ(Last(), "Atmospheric model updated|2000");
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        "Downloading atmospheric model, please wait \u2026 (50%)"),
              shown.end());
    EXPECT_FALSE(AtmosphereDownloadBusy);
    EXPECT_TRUE(resets.empty());
}

TEST_F(AtmosphereDownload, TheFifthSourceGetsTheCurrentRun) {
    for (int i = 1; i <= 5; ++i)
        info[i == 1 ? "AtmosphereFile" : "AtmosphereFile" + std::to_string(i)] =
            "http://s" + std::to_string(i) + "/{DD}{HH}f{FF}";
    DownloadAtmosphereWith(context, false);
    ASSERT_EQ(fake.begun.size(), 5u);
    EXPECT_EQ(fake.begun[3], "http://s4/1512f09");
    EXPECT_EQ(fake.begun[4], "http://s5/1518f03");
    EXPECT_EQ(Last(), "Atmospheric model not found|2000");
}

TEST_F(AtmosphereDownload, NoSourceDeliveredIsReportedEvenWhenTheLoopEndsEarly) {
    // No key at all: the note is cleared and nothing else happens.
    DownloadAtmosphereWith(context, true);
    EXPECT_EQ(shown, std::vector<std::string>{""});
    EXPECT_TRUE(fake.begun.empty());

    // The first source fails and the second key is missing: the third is never tried.
    info["AtmosphereFile"] = "http://a/{DD}";
    info["AtmosphereFile3"] = "http://c/{DD}";
    shown.clear();
    DownloadAtmosphereWith(context, true);
    EXPECT_EQ(fake.begun, std::vector<std::string>{"http://a/15"});
    EXPECT_EQ(Last(), "Atmospheric model not found|2000");

    // Every template skipped (latest-run sources for a past date): nothing begun.
    WeatherHost.Now = [] { return J2000(2024, 3, 22, 0, 0); };
    info = {{"AtmosphereFile", "http://latest/f{FF}"}, {"AtmosphereFile2", "http://l2/{HH}"}};
    fake.begun.clear();
    shown.clear();
    DownloadAtmosphereWith(context, true);
    EXPECT_TRUE(fake.begun.empty());
    EXPECT_EQ(Last(), "Atmospheric model not found|2000");
}

TEST_F(AtmosphereDownload, ExistingFileOverwriteQuestionAndStop) {
    info["AtmosphereFile"] = "http://a/{DD}/m.grb";
    fake.files["http://a/15/m.grb"] = "NEW";
    WriteFile(folder / "20240315.21f009.m.grb", "OLD");
    overwrite = false;
    DownloadAtmosphereWith(context, false);
    EXPECT_EQ(asked,
              std::vector<std::string>{"The atmospheric model already exists. Overwrite it?"});
    EXPECT_TRUE(fake.begun.empty());
    EXPECT_EQ(Last(), "");
    EXPECT_EQ(ReadFile(folder / "20240315.21f009.m.grb"), "OLD");

    overwrite = true;
    stopAfterPolls = 2;
    DownloadAtmosphereWith(context, false);
    EXPECT_EQ(fake.cancelled.size(), 1u);
    EXPECT_EQ(Last(), "Download aborted|2000");
    EXPECT_EQ(ReadFile(folder / "20240315.21f009.m.grb"), "OLD");
    EXPECT_FALSE(AtmosphereDownloadBusy);
}

TEST_F(AtmosphereDownload, ReloadLoadsResetsOrRedraws) {
    info["AtmosphereFile"] = "http://a/{DD}/m.grb";
    fake.files["http://a/15/m.grb"] = "GRIB";
    int loads = 0, redraws = 0;
    bool loadResult = false;
    context.LoadModel = [&] {
        ++loads;
        active = false; // the loader clears the note
        return loadResult;
    };
    WeatherHost.RedrawViews = [&] { ++redraws; };

    context.AtmosphereMode = 2;
    DownloadAtmosphereWith(context, true);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Last(), "Error loading atmospheric model|2000");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0], (std::array<int16_t, 9>{-1, -1, -1, -1, -1, -1, -1, 0, 0}));

    // Under way: no reset. Model off, layers tool on and stopped: a redraw.
    context.SimTime = 12;
    loadResult = true;
    shown.clear();
    DownloadAtmosphereWith(context, true);
    EXPECT_EQ(resets.size(), 1u);
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), "Atmospheric model updated|2000") ==
                shown.end());
    context.AtmosphereMode = 0;
    context.RenderTools = 0x2000;
    DownloadAtmosphereWith(context, true);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(redraws, 1);
}

TEST_F(AtmosphereDownload, RefusedWhileAnotherOperationHoldsTheNote) {
    info["AtmosphereFile"] = "http://a/{DD}/m.grb";
    active = true;
    DownloadAtmosphereWith(context, false);
    EXPECT_TRUE(fake.begun.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(AtmosphereDownload, FromALoopbackServer) {
    LoopbackHttp server;
    server.Serve("/a/15/m.grb", LoopbackHttp::NotFound());
    server.Serve("/b/15/m.grb", LoopbackHttp::Ok(std::string(5000, 'x')));
    info["AtmosphereFile"] = server.Url("/a/{DD}/m.grb");
    info["AtmosphereFile2"] = server.Url("/b/{DD}/m.grb");
    Download http;
    WeatherHost.Download = &http;
    DownloadAtmosphereWith(context, false);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(ReadFile(folder / "20240315.21f009.m.grb"), std::string(5000, 'x'));
    EXPECT_EQ(Last(), "Atmospheric model updated|2000");

    // Every source fails: nothing is left in the folder, not even a partial file.
    server.Serve("/c/15/m.grb", LoopbackHttp::Dropped());
    server.Serve("/d/15/m.grb", LoopbackHttp::Truncated(std::string(5000, 'y')));
    server.Serve("/e/15/m.grb", LoopbackHttp::ChunkedCut(std::string(5000, 'z')));
    info = {{"AtmosphereFile", server.Url("/c/{DD}/m.grb")},
            {"AtmosphereFile2", server.Url("/d/{DD}/m.grb")},
            {"AtmosphereFile3", server.Url("/e/{DD}/m.grb")}};
    fs::remove(folder / "20240315.21f009.m.grb");
    DownloadAtmosphereWith(context, false);
    EXPECT_EQ(server.Requests(), 5);
    // The last source tried and why it failed, held long enough to be read.
    EXPECT_EQ(Last(), "Atmospheric model not found: " + server.Url("/e/15/m.grb") +
                          ": the connection broke off|8000");
    std::vector<fs::path> left;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{});

    // Stopped from the note half-way: the old file stays whole.
    WriteFile(folder / "20240315.21f009.m.grb", "OLD");
    server.Serve("/f/15/m.grb", LoopbackHttp::Slow(std::string(2000000, 'w')));
    info = {{"AtmosphereFile", server.Url("/f/{DD}/m.grb")}};
    WeatherHost.NoteActive = [&] { return active && http.BytesRead() == 0; };
    DownloadAtmosphereWith(context, false);
    EXPECT_EQ(Last(), "Download aborted|2000");
    EXPECT_EQ(ReadFile(folder / "20240315.21f009.m.grb"), "OLD");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace
} // namespace tarvo
