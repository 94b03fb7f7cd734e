/*
 * Checks how URLs are split and what HttpGet returns, using servers on the loopback address. A
 * test registers a reply under a path, calls HttpGet with the server's URL and an optional end
 * marker, and looks at the returned text: status line, headers and decoded body, or an empty
 * string when the request is refused or fails. The event hook in StartupHooks and HttpGetCaFile
 * are global, so the fixtures reset them after each test. Plain HTTP tests get a fresh server
 * each, while the TLS tests share one set of servers for the whole suite.
 */
#include "links/http_get.h"
#include "startup/startup.h"
#include "tests/platform/download/loopback_tls.h"
#include "tests/world/loopback_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttp;
using testing::LoopbackHttps;
using testing::Reply;
using testing::TlsServers;

// The steady clock keeps the measured times right when the system time is changed during a test.
int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

TEST(HttpGetUrls, HostFolderAndFile) {
    // The file is what follows the last slash, query included, and the folder is what lies between
    // it and the host, without the outer slashes. So "h/a//b" gives folder "a/" and file "b". The
    // path keeps everything from the first slash on, and is empty if there is none.
    const struct {
        const char *url, *host, *folder, *file, *path;
    } cases[] = {
        {"http://h/maps/api/geocode/xml?address=x", "h", "maps/api/geocode", "xml?address=x",
         "/maps/api/geocode/xml?address=x"},
        {"http://h:8080/file.txt", "h:8080", "", "file.txt", "/file.txt"},
        {"h/a/b", "h", "a", "b", "/a/b"},
        {"http://h/folder/", "h", "folder", "", "/folder/"},
        {"http://h", "h", "", "", ""},
        {"https://h/a//b", "h", "a/", "b", "/a//b"},
    };
    for (const auto &c : cases) {
        std::string host, folder, file, path, host2;
        SplitUrl(c.url, host, folder, file);
        // Both splitters must agree on the host, port included.
        SplitHostPath(c.url, host2, path);
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(host2, c.host) << c.url;
        EXPECT_EQ(folder, c.folder) << c.url;
        EXPECT_EQ(file, c.file) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

class HttpGetTest : public ::testing::Test {
protected:
    // A new server for each test, so its request count starts at 0.
    LoopbackHttp server;
    void TearDown() override {
        // The hook may capture a test's local variables by reference, so it must not outlive the
        // test.
        StartupHooks.DoEvents = nullptr;
        HttpGetCaFile.clear();
    }
};

TEST_F(HttpGetTest, TheRawAnswerWithItsStatusLineAndHeaders) {
    server.Serve("/geocode", LoopbackHttp::Ok("<GeocodeResponse>x</GeocodeResponse>"));
    const std::string answer = HttpGet(server.Url("/geocode"), "");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // 17 characters for the opening tag, 1 for the x and 18 for the closing tag.
    EXPECT_NE(answer.find("Content-Length: 36\r\n"), std::string::npos);
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "<GeocodeResponse>x</GeocodeResponse>");
    EXPECT_EQ(server.LastRequest().rfind("GET /geocode HTTP/1.1\r\n", 0), 0u);

    // A chunked body comes back decoded; an error answer comes back as it is.
    server.Serve("/chunked", LoopbackHttp::Chunked(std::string(2500, 'c')));
    const std::string chunked = HttpGet(server.Url("/chunked"), "");
    EXPECT_EQ(chunked.substr(chunked.find("\r\n\r\n") + 4), std::string(2500, 'c'));
    EXPECT_EQ(HttpGet(server.Url("/missing"), "").rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u);
}

TEST_F(HttpGetTest, UrlsWithoutAFileMakeNoConnection) {
    const std::string base = server.Url("");
    // A URL ending in a slash, one without a path, and one without a host.
    for (const std::string &url : {base + "/", base + "/folder/", base, std::string("/x")})
        EXPECT_EQ(HttpGet(url, ""), "") << url;
    // An empty answer could also come from a failed request; the count shows that none was sent.
    EXPECT_EQ(server.Requests(), 0);
    // Only http and https.
    EXPECT_EQ(HttpGet("ftp://127.0.0.1/file", ""), "");
    EXPECT_EQ(HttpGet("file:///etc/passwd", ""), "");
}

TEST_F(HttpGetTest, TheEndMarkerEndsAnAnswerThatStaysOpen) {
    Reply open = LoopbackHttp::Ok("<r>found</GeocodeResponse>" + std::string(100, ' '));
    // The text up to the end of the marker is 3 + 5 + 18 = 26 characters, so the marker has
    // arrived in full, with 50 of the 100 spaces, before the pause.
    open.hold_at = 26 + 50; // half the body now, the rest after a long pause
    open.hold_ms = 20000;
    server.Serve("/slow", open);
    auto start = std::chrono::steady_clock::now();
    std::string answer = HttpGet(server.Url("/slow"), "</GeocodeResponse>");
    // Far below the 20 s pause and the 5 s or so that the call without a marker takes.
    EXPECT_LT(ElapsedMs(start), 2000);
    EXPECT_NE(answer.find("<r>found</GeocodeResponse>"), std::string::npos);

    // Without a marker it waits out the whole time and gives what came.
    start = std::chrono::steady_clock::now();
    answer = HttpGet(server.Url("/slow"), "");
    EXPECT_GE(ElapsedMs(start), 4900);
    EXPECT_LE(ElapsedMs(start), 6500);
    EXPECT_NE(answer.find("<r>found</GeocodeResponse>"), std::string::npos);
}

TEST_F(HttpGetTest, ASecondRequestWhileOneRunsGivesNothingAtOnce) {
    server.Serve("/first", LoopbackHttp::Slow("first answer body", 300));
    server.Serve("/second", LoopbackHttp::Ok("second"));
    int inner = 0;
    // A value that HttpGet would not return, so the check for an empty answer fails if the hook
    // never ran.
    std::string innerAnswer = "not asked";
    int64_t innerMs = -1;
    StartupHooks.DoEvents = [&] {
        // The hook may be called many times during the wait, but only the first call makes a
        // request.
        if (inner++ == 0) {
            const auto start = std::chrono::steady_clock::now();
            innerAnswer = HttpGet(server.Url("/second"), "");
            innerMs = ElapsedMs(start);
        }
    };
    const std::string answer = HttpGet(server.Url("/first"), "");
    EXPECT_GT(inner, 0); // input was delivered while it waited
    EXPECT_EQ(innerAnswer, "");
    EXPECT_LE(innerMs, 20);
    EXPECT_NE(answer.find("first answer body"), std::string::npos);
    // The nested call was turned away before it reached the server.
    EXPECT_EQ(server.Requests(), 1);
    StartupHooks.DoEvents = nullptr;
    // Once the first request has ended, the same URL works again.
    EXPECT_NE(HttpGet(server.Url("/second"), "").find("second"), std::string::npos);
}

TEST_F(HttpGetTest, AnswersBeyondTheCapGiveNothing) {
    // The body alone is as large as the limit, so the headers push the answer over it.
    const std::string big(kHttpGetSizeLimit, 'b');
    server.Serve("/big", LoopbackHttp::Ok(big));
    server.Serve("/big-unsized", LoopbackHttp::Unsized(big));
    server.Serve("/big-chunked", LoopbackHttp::Chunked(big));
    // 200 bytes below the limit leave room for the headers, which count as part of the answer.
    server.Serve("/fits", LoopbackHttp::Ok(big.substr(0, kHttpGetSizeLimit - 200)));
    for (const char *path : {"/big", "/big-unsized", "/big-chunked"})
        EXPECT_EQ(HttpGet(server.Url(path), ""), "") << path;
    EXPECT_GT(HttpGet(server.Url("/fits"), "").size(), size_t(kHttpGetSizeLimit - 200));
}

TEST_F(HttpGetTest, RedirectsAsTheDownloadLayerAllowsThem) {
    server.Serve("/target", LoopbackHttp::Ok("arrived"));
    server.Serve("/moved", LoopbackHttp::Redirect("/target"));
    server.Serve("/ftp", LoopbackHttp::Redirect("ftp://127.0.0.1/target"));
    server.Serve("/loop", LoopbackHttp::Redirect("/loop"));
    const std::string moved = HttpGet(server.Url("/moved"), "");
    EXPECT_EQ(moved.rfind("HTTP/1.1 200 OK\r\n", 0), 0u); // the redirect's own answer is not kept
    EXPECT_EQ(moved.find("moved to"), std::string::npos);
    EXPECT_EQ(HttpGet(server.Url("/ftp"), ""), "");
    // A redirect to itself must end with an empty answer and not go on for ever.
    EXPECT_EQ(HttpGet(server.Url("/loop"), ""), "");
}

class HttpGetTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs at the same time out of each other's folder.
        servers = new TlsServers(fs::temp_directory_path() /
                                 ("tarvo_httpget_tls_" + std::to_string(getpid())));
    }
    static void TearDownTestSuite() { delete servers; }
    void TearDown() override { HttpGetCaFile.clear(); }
    static TlsServers *servers;
};
TlsServers *HttpGetTls::servers;

TEST_F(HttpGetTls, OnlyVerifiedServersByTheirName) {
    // All three serve the same page, so the different results come from the certificates alone.
    for (LoopbackHttps *server : {&servers->good, &servers->otherHost, &servers->selfSigned})
        server->Serve("/place.xml", LoopbackHttp::Ok("<GeocodeResponse/>"));
    HttpGetCaFile = servers->certificates.Ca().string();
    const std::string answer = HttpGet(servers->good.Url("/place.xml"), "<GeocodeResponse/>");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer.substr(0, 40);
    EXPECT_NE(answer.find("<GeocodeResponse/>"), std::string::npos);
    EXPECT_EQ(HttpGet(servers->otherHost.Url("/place.xml"), ""), "");
    EXPECT_EQ(HttpGet(servers->selfSigned.Url("/place.xml"), ""), "");
    HttpGetCaFile.clear(); // the system's store does not know the test CA
    // The same URL worked a moment ago, so the CA file must be looked at for each request and not
    // remembered.
    EXPECT_EQ(HttpGet(servers->good.Url("/place.xml"), ""), "");
}

} // namespace
} // namespace tarvo
