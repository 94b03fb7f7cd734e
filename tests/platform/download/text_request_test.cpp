#include "platform/download/text_request.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo {
namespace {

// The answer grows a piece at a time and is searched after each piece, as the request does
// between its waits: the marker is found once the piece completing it arrives, wherever the
// pieces cut it.
TEST(EndMarkerSearch, FindsTheMarkerWhereverThePiecesCutIt) {
    const std::string marker = "</GeocodeResponse>";
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 999\r\n\r\n";
    const std::string body = std::string(3000, 'x') + "<r>found" + marker + "   ";
    const size_t markerEnd = body.find(marker) + marker.size();
    for (size_t piece : {1u, 2u, 7u, 17u, 18u, 19u, 64u, 1000u}) {
        EndMarkerSearch search(marker);
        std::string grown;
        size_t foundAt = 0;
        for (size_t at = 0; at < body.size() && foundAt == 0; at += piece) {
            grown += body.substr(at, piece);
            if (search.Found(head, grown))
                foundAt = grown.size();
        }
        EXPECT_GE(foundAt, markerEnd) << "pieces of " << piece;
        EXPECT_LT(foundAt, markerEnd + piece) << "pieces of " << piece;
    }
}

TEST(EndMarkerSearch, HeadBodySeamNewResponsesAndNoMarker) {
    // Split over the head's end and the body's start, and in the head alone.
    EXPECT_TRUE(EndMarkerSearch("END").Found("head E", "ND body"));
    EXPECT_TRUE(EndMarkerSearch("END").Found("head END", ""));
    EXPECT_FALSE(EndMarkerSearch("END").Found("head EN", "x D"));
    EXPECT_FALSE(EndMarkerSearch("").Found("anything", "at all"));

    // After a new response starts (shorter than the last), its text is searched from the start.
    EndMarkerSearch search("END");
    EXPECT_FALSE(search.Found("HTTP/1.1 100 Continue\r\n\r\n", ""));
    search.Reset();
    EXPECT_TRUE(search.Found("H: END", ""));
}

} // namespace
} // namespace tarvo
