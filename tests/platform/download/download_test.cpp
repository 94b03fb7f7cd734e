#include "platform/download/download.h"
#include "tests/platform/download/loopback_tls.h"
#include "tests/common/wait.h"
#include "tests/world/loopback_http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttp;
using testing::LoopbackHttps;
using testing::Reply;
using testing::TestCertificates;
using testing::TlsServers;

fs::path TempFolder(const std::string &name) {
    const fs::path folder =
        fs::temp_directory_path() / ("tarvo_download_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every name under the folder, relative to it, hidden ones included.
std::vector<std::string> Listing(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Alphabet(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// The events a download raised, as text.
struct EventLog {
    std::vector<std::string> lines;
    int progress = 0;
    explicit EventLog(Download &d) {
        d.DownloadProgress = [this](const std::string &, int32_t, int32_t) { ++progress; };
        d.DownloadComplete = [this](const std::string &name, int32_t max) {
            lines.push_back("complete " + fs::path(name).filename().string() + " " +
                            std::to_string(max));
        };
        d.DownloadError = [this](const std::string &name) {
            lines.push_back("error " + fs::path(name).filename().string());
        };
    }
};

// Polls an asynchronous read to its end as the program's wait loops do; true on success.
bool Fetch(Download &d, const std::string &url, const fs::path &target, bool useFile = true,
           int64_t limit = 0) {
    std::string save = target.string();
    if (!d.Begin(url, save, true, useFile, limit))
        return false;
    EXPECT_TRUE(test::PollUntil([&] { return !d.IsBusy(); })) << url;
    return !d.IsError();
}

TEST(Download, WholeBodiesArriveInEveryKindAndMode) {
    const fs::path folder = TempFolder("whole");
    LoopbackHttp server;
    const std::string body = Alphabet(300000);
    struct Case {
        const char *path;
        Reply reply;
        std::string body;
        bool sized; // the server announces the length
    } cases[] = {
        {"/ok", LoopbackHttp::Ok(body), body, true},
        {"/chunked", LoopbackHttp::Chunked(body.substr(0, 12345)), body.substr(0, 12345), false},
        {"/unsized", LoopbackHttp::Unsized(body.substr(0, 5000)), body.substr(0, 5000), false},
        {"/empty", LoopbackHttp::Ok(""), "", false},
    };
    for (Case &c : cases)
        server.Serve(c.path, c.reply);

    for (const Case &c : cases) {
        for (int mode = 0; mode < 3; ++mode) { // async file, async bytes, sync file
            SCOPED_TRACE(std::string(c.path) + " mode " + std::to_string(mode));
            const fs::path target = folder / ("m" + std::to_string(mode)) / "out.grb";
            Download d;
            EventLog events(d);
            std::string save = target.string();
            if (mode == 2) {
                ASSERT_TRUE(d.Begin(server.Url(c.path), save, false, true));
                EXPECT_FALSE(d.IsBusy());
                EXPECT_FALSE(d.IsError());
            } else {
                ASSERT_TRUE(Fetch(d, server.Url(c.path), target, mode == 0));
            }
            EXPECT_EQ(ReadFile(target), c.body);
            EXPECT_EQ(Listing(target.parent_path()), std::vector<std::string>{"out.grb"});
            // Without a length the reports change nothing: a user's percentage stays 0.
            EXPECT_EQ(d.BytesRead(), c.sized ? int32_t(c.body.size()) : 0);
            EXPECT_EQ(d.BytesMax(), c.sized ? int32_t(c.body.size()) : -1);
            EXPECT_EQ(events.lines, std::vector<std::string>{"complete out.grb " +
                                                             std::to_string(c.body.size())});
            EXPECT_EQ(events.progress > 0, c.sized);
        }
    }
    // Always fetched anew.
    EXPECT_NE(server.LastRequest().find("Cache-Control: no-cache"), std::string::npos);
    fs::remove_all(folder);
}

TEST(Download, FailuresLeaveNoFileAndTheOldFileAsItWas) {
    const fs::path folder = TempFolder("fail");
    LoopbackHttp server;
    const std::string body = Alphabet(100000);
    server.Serve("/loop", LoopbackHttp::Redirect("/loop"));
    struct Case {
        const char *path;
        Reply reply;
        int64_t limit;
    } cases[] = {
        {"/404", LoopbackHttp::NotFound(), 0},
        {"/500", LoopbackHttp::Status("500 Internal Server Error"), 0},
        {"/204", {"HTTP/1.1 204 No Content", ""}, 0},
        {"/dropped", LoopbackHttp::Dropped(), 0},
        {"/truncated", LoopbackHttp::Truncated(body), 0},
        {"/chunked-cut", LoopbackHttp::ChunkedCut(body), 0},
        {"/too-large", LoopbackHttp::Ok(body), 99999},
        {"/too-large-unsized", LoopbackHttp::Unsized(body), 99999},
        {"/too-large-chunked", LoopbackHttp::Chunked(body), 99999},
        {"/redirect-loop", LoopbackHttp::Redirect("/loop"), 0},
        {"/redirect-ftp", LoopbackHttp::Redirect("ftp://127.0.0.1/x"), 0},
        {"/redirect-nowhere", {"HTTP/1.1 302 Found\r\nContent-Length: 0", ""}, 0},
    };
    for (Case &c : cases)
        server.Serve(c.path, c.reply);
    WriteFile(folder / "kept.grb", "OLD");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        for (bool useFile : {true, false}) {
            Download d;
            EventLog events(d);
            EXPECT_FALSE(Fetch(d, server.Url(c.path), folder / "new.grb", useFile, c.limit));
            EXPECT_TRUE(d.IsError());
            EXPECT_EQ(events.lines, std::vector<std::string>{"error new.grb"});
            EXPECT_FALSE(Fetch(d, server.Url(c.path), folder / "kept.grb", useFile, c.limit));
            EXPECT_EQ(ReadFile(folder / "kept.grb"), "OLD");
            EXPECT_EQ(Listing(folder), std::vector<std::string>{"kept.grb"});
        }
    }
    // A synchronous read that fails returns with the failure already set.
    Download d;
    std::string save = (folder / "sync.grb").string();
    EXPECT_TRUE(d.Begin(server.Url("/404"), save, false, true));
    EXPECT_FALSE(d.IsBusy());
    EXPECT_TRUE(d.IsError());
    EXPECT_FALSE(fs::exists(folder / "sync.grb"));
    // A read that stalls fails.
    Reply stall = LoopbackHttp::Slow(body, 10000);
    stall.hold_at = 1;
    server.Serve("/stall", stall);
    Download impatient(DownloadOptions{"", 1, 5});
    EXPECT_FALSE(Fetch(impatient, server.Url("/stall"), folder / "kept.grb"));
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"kept.grb"});
    fs::remove_all(folder);
}

// A port on the loopback that nothing listens on.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(Download, EachFailureSaysWhatWasTriedAndWhy) {
    const fs::path folder = TempFolder("why");
    LoopbackHttp server;
    server.Serve("/404", LoopbackHttp::NotFound());
    server.Serve("/dropped", LoopbackHttp::Dropped());
    Reply stall = LoopbackHttp::Slow(Alphabet(10000), 10000);
    stall.hold_at = 1;
    server.Serve("/stall", stall);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/f.grb";
    const std::string ftp = "ftp://127.0.0.1/f.grb";
    struct Case {
        std::string url, why;
    } cases[] = {
        {server.Url("/404"), "the server answered 404"},
        {server.Url("/dropped"), "the connection broke off"},
        {server.Url("/stall"), "time-out"},
        {refused, "connection refused"},
        {"http://no-such-host.invalid/f.grb", "no network (the host name could not be looked up)"},
        {ftp, "not an http or https address"},
    };
    for (const Case &c : cases) {
        Download d(DownloadOptions{"", 1, 5});
        EXPECT_FALSE(Fetch(d, c.url, folder / "f.grb"));
        EXPECT_EQ(d.ErrorText(), c.url + ": " + c.why);
        EXPECT_EQ(DownloadErrorText(&d), "Download error: " + c.url + ": " + c.why);
    }
    // A read that ends well leaves nothing to say; neither does a reader without reasons.
    server.Serve("/ok", LoopbackHttp::Ok("x"));
    Download d;
    EXPECT_FALSE(Fetch(d, server.Url("/404"), folder / "f.grb"));
    EXPECT_TRUE(Fetch(d, server.Url("/ok"), folder / "f.grb"));
    EXPECT_EQ(d.ErrorText(), "");
    EXPECT_EQ(DownloadErrorText(nullptr, "Connection error"), "Connection error");
    fs::remove_all(folder);
}

TEST(Download, RedirectsAreFollowedUpToTheLimitAndTheirBodiesDropped) {
    const fs::path folder = TempFolder("redirect");
    LoopbackHttp server;
    server.Serve("/ok", LoopbackHttp::Ok("the resource"));
    // A chain of kMaxRedirects hops of every kind: relative, absolute, 301, 303, 307, 308.
    const int codes[] = {301, 302, 303, 307, 308};
    static_assert(std::size(codes) == Download::kMaxRedirects);
    for (int i = 0; i < Download::kMaxRedirects; ++i) {
        const std::string next =
            i + 1 == Download::kMaxRedirects ? "/ok" : "/r" + std::to_string(i + 1);
        server.Serve("/r" + std::to_string(i),
                     LoopbackHttp::Redirect(i % 2 ? server.Url(next) : next, codes[i]));
    }
    server.Serve("/one-more", LoopbackHttp::Redirect("/r0"));
    Download d;
    EXPECT_TRUE(Fetch(d, server.Url("/r0"), folder / "a.txt"));
    EXPECT_EQ(ReadFile(folder / "a.txt"), "the resource");
    EXPECT_EQ(d.BytesMax(), 12);
    EXPECT_FALSE(Fetch(d, server.Url("/one-more"), folder / "b.txt"));
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"a.txt"});
    fs::remove_all(folder);
}

TEST(Download, CancelInTheMiddleStopsTheReadAndKeepsTheVariables) {
    const fs::path folder = TempFolder("cancel");
    LoopbackHttp server;
    const std::string body = Alphabet(2000000);
    server.Serve("/slow", LoopbackHttp::Slow(body));
    server.Serve("/ok", LoopbackHttp::Ok("fine"));
    WriteFile(folder / "m.grb", "OLD");
    Download d;
    EventLog events(d);
    d.Cancel("nothing runs"); // does nothing
    std::string save = (folder / "m.grb").string();
    ASSERT_TRUE(d.Begin(server.Url("/slow"), save, true, true));
    ASSERT_TRUE(test::PollUntil([&] { return d.BytesRead() >= 1000000; }));
    EXPECT_EQ(d.BytesMax(), 2000000);
    d.Cancel(save + "x"); // another read's name
    ASSERT_TRUE(d.IsBusy());
    const int32_t read = d.BytesRead();
    EXPECT_GE(read, 1000000);
    EXPECT_LT(read, 2000000);

    d.Cancel(save);
    // The server sees the connection closed; what was read stays as it was.
    EXPECT_TRUE(test::PollUntil([&] { return server.HangUps() == 1; }));
    EXPECT_TRUE(d.IsBusy()); // until the next Begin
    EXPECT_FALSE(d.IsError());
    EXPECT_EQ(d.BytesRead(), read);
    EXPECT_EQ(d.BytesMax(), 2000000);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(ReadFile(folder / "m.grb"), "OLD");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"m.grb"});

    EXPECT_TRUE(Fetch(d, server.Url("/ok"), folder / "m.grb"));
    EXPECT_EQ(ReadFile(folder / "m.grb"), "fine");
    fs::remove_all(folder);
}

TEST(Download, RefusedRequestsStartNothing) {
    const fs::path folder = TempFolder("refused");
    LoopbackHttp server;
    server.Serve("/x", LoopbackHttp::Ok("x"));
    const std::string target = (folder / "x").string();
    struct Case {
        std::string url, save;
        bool useFile;
    } cases[] = {
        {"", target, true},
        {"ftp://127.0.0.1/x", target, true},
        {"file:///etc/hostname", target, true},
        {"127.0.0.1/x", target, true},
        {"http://", target, true},
        {"http://127.0.0.1/a b", target, true},
        {server.Url("/x"), "", false},          // no file to write to
        {server.Url("/"), "", true},            // the URL names no file
        {server.Url("/a/.."), "", true},        // nor a parent folder
        {server.Url("/x"), target + "/", true}, // a folder, not a file
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.url + " -> " + c.save);
        Download d;
        EventLog events(d);
        EXPECT_FALSE(d.Begin(c.url, c.save, true, c.useFile));
        EXPECT_FALSE(d.IsBusy());
        EXPECT_TRUE(d.IsError());
        EXPECT_EQ(d.BytesMax(), -1);
        EXPECT_EQ(events.lines.size(), 1u);
    }
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(Listing(folder).empty());
    fs::remove_all(folder);
}

TEST(Download, SaveNamesAndFolders) {
    const fs::path folder = TempFolder("names");
    LoopbackHttp server;
    server.Serve("/data/name.grb", LoopbackHttp::Ok("from the URL"));
    server.Serve("/short", LoopbackHttp::Ok("new"));
    Download d;

    // No save path: the URL's last segment, in the current folder, handed back to the caller.
    const fs::path cwd = fs::current_path();
    fs::current_path(folder);
    std::string save;
    EXPECT_TRUE(d.Begin(server.Url("/data/name.grb"), save, false, true));
    fs::current_path(cwd);
    EXPECT_EQ(save, "name.grb");
    EXPECT_EQ(ReadFile(folder / "name.grb"), "from the URL");

    // Two missing folders are made; a shorter body replaces a longer file without its tail.
    EXPECT_TRUE(Fetch(d, server.Url("/short"), folder / "a" / "b" / "s.txt"));
    EXPECT_EQ(ReadFile(folder / "a" / "b" / "s.txt"), "new");
    WriteFile(folder / "long.txt", "a much longer old content");
    EXPECT_TRUE(Fetch(d, server.Url("/short"), folder / "long.txt", false));
    EXPECT_EQ(ReadFile(folder / "long.txt"), "new");

    // A save path below a file cannot be made: an error, not a success without a file.
    EXPECT_FALSE(Fetch(d, server.Url("/short"), folder / "long.txt" / "x", false));
    EXPECT_TRUE(d.IsError());
    EXPECT_EQ(ReadFile(folder / "long.txt"), "new");
    fs::remove_all(folder);
}

TEST(Download, SynchronousReadDeliversInputAndCanBeStoppedFromIt) {
    const fs::path folder = TempFolder("sync");
    LoopbackHttp server;
    const std::string body = Alphabet(2000000);
    server.Serve("/slow", LoopbackHttp::Slow(body, 300));
    server.Serve("/other", LoopbackHttp::Ok("other"));
    Download d;
    int delivered = 0;
    bool nested = true;
    std::string save = (folder / "s.grb").string();
    d.DoEvents = [&] {
        // An input handler that tries to start another read is refused; the read goes on.
        if (delivered++ == 0) {
            std::string other = (folder / "o.grb").string();
            nested = d.Begin(server.Url("/other"), other, false, true);
        }
    };
    EXPECT_TRUE(d.Begin(server.Url("/slow"), save, false, true));
    EXPECT_GT(delivered, 1);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(d.IsBusy());
    EXPECT_FALSE(d.IsError());
    EXPECT_EQ(ReadFile(folder / "s.grb"), body);

    // The user stops from an input handler: Begin returns with the read cancelled.
    d.DoEvents = [&] {
        if (d.BytesRead() > 0)
            d.Cancel(save);
    };
    fs::remove(folder / "s.grb");
    EXPECT_TRUE(d.Begin(server.Url("/slow"), save, false, true));
    EXPECT_TRUE(d.IsBusy());
    EXPECT_FALSE(d.IsError());
    EXPECT_EQ(Listing(folder), std::vector<std::string>{});
    fs::remove_all(folder);
}

// The servers of the HTTPS cases, made once.
class DownloadTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servers = new TlsServers(TempFolder("tls"));
        root = &servers->root;
        certificates = &servers->certificates;
        good = &servers->good;
        otherHost = &servers->otherHost;
        selfSigned = &servers->selfSigned;
    }
    static void TearDownTestSuite() { delete servers; }
    void SetUp() override {
        folder = *root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
    }
    DownloadOptions Trusting() const { return {certificates->Ca().string()}; }

    static TlsServers *servers;
    static fs::path *root;
    static TestCertificates *certificates;
    static LoopbackHttps *good, *otherHost, *selfSigned;
    fs::path folder;
};
TlsServers *DownloadTls::servers;
fs::path *DownloadTls::root;
TestCertificates *DownloadTls::certificates;
LoopbackHttps *DownloadTls::good, *DownloadTls::otherHost, *DownloadTls::selfSigned;

TEST_F(DownloadTls, VerifiedServersOnlyAndByTheirName) {
    const std::string body = Alphabet(70000);
    for (LoopbackHttps *server : {good, otherHost, selfSigned})
        server->Serve("/f.grb", LoopbackHttp::Ok(body));
    Download d(Trusting());
    EXPECT_TRUE(Fetch(d, good->Url("/f.grb"), folder / "f.grb"));
    EXPECT_EQ(ReadFile(folder / "f.grb"), body);
    EXPECT_EQ(d.BytesRead(), 70000);

    // A certificate for another host, one from an unknown issuer, and the test CA unknown to
    // the system's store: each refused, the old file kept.
    WriteFile(folder / "f.grb", "OLD");
    EXPECT_FALSE(Fetch(d, otherHost->Url("/f.grb"), folder / "f.grb"));
    EXPECT_EQ(d.ErrorText(), otherHost->Url("/f.grb") + ": certificate not trusted");
    EXPECT_FALSE(Fetch(d, selfSigned->Url("/f.grb"), folder / "f.grb"));
    EXPECT_EQ(d.ErrorText(), selfSigned->Url("/f.grb") + ": certificate not trusted");
    Download system;
    EXPECT_FALSE(Fetch(system, good->Url("/f.grb"), folder / "f.grb"));
    EXPECT_TRUE(system.IsError());
    EXPECT_EQ(ReadFile(folder / "f.grb"), "OLD");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"f.grb"});
}

TEST_F(DownloadTls, RedirectsNeverLeadFromHttpsBackToHttp) {
    LoopbackHttp plain;
    plain.Serve("/plain", LoopbackHttp::Ok("plain"));
    plain.Serve("/to-https", LoopbackHttp::Redirect(good->Url("/secure")));
    plain.Serve("/to-https-back", LoopbackHttp::Redirect(good->Url("/back")));
    good->Serve("/secure", LoopbackHttp::Ok("secure"));
    good->Serve("/hop", LoopbackHttp::Redirect("/secure"));
    good->Serve("/down", LoopbackHttp::Redirect(plain.Url("/plain")));
    good->Serve("/back", LoopbackHttp::Redirect(plain.Url("/plain")));
    Download d(Trusting());

    EXPECT_TRUE(Fetch(d, good->Url("/hop"), folder / "a"));
    EXPECT_EQ(ReadFile(folder / "a"), "secure");
    EXPECT_TRUE(Fetch(d, plain.Url("/to-https"), folder / "b"));
    EXPECT_EQ(ReadFile(folder / "b"), "secure");
    EXPECT_EQ(plain.Requests(), 1);

    EXPECT_FALSE(Fetch(d, good->Url("/down"), folder / "c"));
    EXPECT_FALSE(Fetch(d, plain.Url("/to-https-back"), folder / "d"));
    EXPECT_EQ(plain.Requests(), 2); // only the first hop of the second chain
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace tarvo
