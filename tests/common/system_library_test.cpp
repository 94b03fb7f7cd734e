// The libraries opened at their first use: what the caller is told when a library or an entry
// is missing, since that text reaches the user in place of the recording or the download.
#include "common/library_binder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

TEST(SystemLibrary, EntriesOfALoadedLibraryAreFoundAndAMissingOneIsNamed) {
    std::string error;
    void *m = OpenSystemLibrary("libm.so.6", "the maths library", error);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(error, "");
    double (*cosine)(double) = nullptr;
    FindSystemEntry(m, "cos", cosine, "the maths library", error);
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.5), std::cos(0.5));
    EXPECT_EQ(error, "");
    // The first missing entry is the one reported.
    double (*none)(double) = cosine;
    FindSystemEntry(m, "no_such_entry", none, "the maths library", error);
    FindSystemEntry(m, "another_missing_entry", none, "the maths library", error);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(error, "the maths library lacks no_such_entry");
}

TEST(SystemLibrary, AMissingLibraryIsAnErrorThatSaysWhich) {
    std::string error;
    EXPECT_EQ(OpenSystemLibrary("libtarvo-no-such-library.so.1", "the test library", error),
              nullptr);
    EXPECT_EQ(error.rfind("the test library cannot be loaded: ", 0), 0u) << error;
    EXPECT_NE(error.find("libtarvo-no-such-library.so.1"), std::string::npos) << error;

    SystemEntries<int> table;
    std::string why = "stale";
    EXPECT_NE(table.Usable(&why), nullptr);
    EXPECT_EQ(why, "");
    table.error = error;
    EXPECT_EQ(table.Usable(&why), nullptr);
    EXPECT_EQ(why, error);
}

} // namespace
} // namespace tarvo
