#include "common/errors.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "tests/common/mutations.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string_view>

namespace tarvo {
namespace {

TEST(FindKey, LinesAndTheFirstLineRule) {
    struct Case {
        const char *text, *key;
        int32_t want;
    } cases[] = {
        {"A=1\r\nB=2", "A", -1},       {"A=1\r\nB=2", "B", 4},  {"AB=1\r\nB=2", "B", 5},
        {"XB=5", "B", 0},              {"K=1\r\nK=2", "K", 4},  {"Key = 5", "Key", 0},
        {"key=5", "Key", 0},           {"[S]\r\nKey=5", "Key", 4}, {"[S]\nKey=5", "Key", 4},
        {"\u00e9=1\r\nKey=5", "Key", 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindKey(c.text, c.key), c.want) << c.text << " / " << c.key;
}

TEST(SettingsReaders, ValuesAndConversions) {
    FileText = "A=1\r\nB=2\r\n[Window]\r\nK=1\r\nK=2\r\nE=\r\nS= spaced \r\nL=3.5\r\n"
               "H=-2.5\r\nBig=3e9\r\nT=On\nY=YES\r\nN=-1\r\nZ=0\r\nO=off\r\nW= yes\r\n"
               "Last=tail";
    EXPECT_EQ(GetString("A", true), "1");
    EXPECT_EQ(GetLong("B", true), 2);
    EXPECT_EQ(GetLong("K", true), 1); // the first of two later lines
    EXPECT_EQ(GetString("E", true), "");
    EXPECT_EQ(GetDouble("E", true), 0);
    EXPECT_FALSE(GetBool("E", true));
    EXPECT_EQ(GetString("S", true), " spaced ");
    EXPECT_EQ(GetLong("L", true), 4);
    EXPECT_EQ(GetLong("H", true), -2);
    EXPECT_THROW(GetLong("Big", true), OverflowError);
    EXPECT_EQ(GetDouble("Big", true), 3e9);
    EXPECT_EQ(GetString("Last", true), "tail");
    EXPECT_EQ(GetString("T", true), "On"); // LF-only line end
    for (const char *key : {"T", "Y", "B", "N"})
        EXPECT_TRUE(GetBool(key, true)) << key;
    for (const char *key : {"Z", "O", "E", "W"})
        EXPECT_FALSE(GetBool(key, true)) << key;
    EXPECT_EQ(GetString("Last", false, true), "tail");
    EXPECT_EQ(GetString("Z", false, true), "0\r\nO=off\r\nW= yes\r\nLast=tail");
}

TEST(SettingsReaders, MissingKeys) {
    FileText = "K=1\r\nK=2";
    EXPECT_EQ(GetLong("K", true), 2); // a later line wins over the first line
    FileText = "A=1";
    EXPECT_FALSE(GetBool("Q", false));
    EXPECT_EQ(GetLong("Q", false), 0);
    EXPECT_EQ(GetDouble("Q", false), 0);
    EXPECT_EQ(GetString("Q", false), "");
    int32_t target = 77;
    try {
        target = GetLong("Q", true);
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), 512);
        EXPECT_STREQ(e.what(), "Item not found");
    }
    EXPECT_FALSE(SkipOnError([&] { target = GetLong("Q", true); }));
    EXPECT_EQ(target, 77);
    EXPECT_TRUE(SkipOnError([&] { target = GetLong("A", true); }));
    EXPECT_EQ(target, 1);
}

TEST(SettingsReaders, BodyTextsAndInfo) {
    EXPECT_EQ(GetDoubleFrom("Radius=6378137\r\nMass=5.9722e24\r\n", "Mass", true), 5.9722e24);
    EXPECT_THROW(GetDoubleFrom("Radius=1", "Mass", true), ItemNotFoundError);
    InfoText = "Planets=http://first/\r\nMoons=http://moons/\r\n";
    EXPECT_EQ(GetInfo("Planets"), "");
    EXPECT_EQ(GetInfo("Moons"), "http://moons/");
    EXPECT_EQ(GetInfo("Stars"), "");
}

// The key lines of a text walked one by one: the value of the first later line holding the key,
// else the first line's.
std::optional<std::string> LineWalk(std::string_view text, std::string_view key) {
    std::optional<std::string> first;
    for (size_t at = 0, n = 0; at <= text.size(); ++n) {
        size_t lf = text.find('\n', at);
        std::string_view line = text.substr(at, lf == std::string_view::npos ? lf : lf - at);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            std::string value(line.substr(key.size() + 1));
            if (n > 0)
                return value;
            first = value;
        }
        if (lf == std::string_view::npos)
            break;
        at = lf + 1;
    }
    return first;
}

class KeyLookups : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FileText; }
    void TearDown() override { FileText = saved_; }
    KeyText saved_;
};

TEST_F(KeyLookups, KeysThatShareTheirStartOrStandOnOddLines) {
    FileText = "K=first\r\nKK=double\r\nK2=two\nK=later\r\nK=again\r\n"
               "Eq=a=b\r\nno key here\r\n=empty\r\nA=B=C\r\nk=lower\r\nSp =x\r\nX\r\nY=yes\r\n"
               "Last=";
    struct Case {
        const char *key;
        std::optional<std::string> want;
    } cases[] = {
        {"K", "later"},  {"KK", "double"}, {"K2", "two"},  {"Eq", "a=b"},
        {"A", "B=C"},    {"A=B", "C"},     {"", "empty"},  {"k", "lower"},
        {"Sp ", "x"},    {"Sp", {}},       {"Last", ""},   {"Missing", {}},
        {"no key here", {}}, {"Eq=a", "b"},  {"X\r\nY", "yes"}, {"Y", "yes"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetString(c.key, false), c.want.value_or("")) << c.key;
        EXPECT_EQ(SkipOnError([&] { GetString(c.key, true); }), c.want.has_value()) << c.key;
    }
}

// Every change of the text is seen by the next look-up, whatever was looked up before.
TEST_F(KeyLookups, ANewTextIsReadAnew) {
    FileText = "\r\nA=1\r\nB=2\r\n";
    EXPECT_EQ(GetLong("A", true), 1);
    FileText = "\r\nB=3\r\nA=4\r\n"; // the same size
    EXPECT_EQ(GetLong("A", true), 4);
    EXPECT_EQ(GetLong("B", true), 3);
    std::string kept = FileText;
    FileText.clear();
    EXPECT_EQ(GetString("A", false), "");
    FileText = kept.c_str();
    EXPECT_EQ(GetLong("B", true), 3);
    KeyText other = "\r\nB=5\r\n";
    FileText = other;
    EXPECT_EQ(GetLong("B", true), 5);
    other = "\r\nB=6\r\n";
    EXPECT_EQ(GetLong("B", true), 5) << "a copy changed the text it came from";
    FileText = std::move(other);
    EXPECT_EQ(GetLong("B", true), 6);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.LaterLine("B"), std::string_view::npos);
    std::ostringstream printed;
    printed << FileText;
    EXPECT_EQ(printed.str(), "\r\nB=6\r\n");
    EXPECT_EQ(FileText, "\r\nB=6\r\n");
}

// Many keys, some of them twice, and damaged copies of a shipped preset: every key read as the
// walk over the lines reads it.
TEST_F(KeyLookups, LargeAndDamagedTextsReadAsTheLineWalk) {
    std::string many = "[Many]\r\n";
    for (int i = 0; i < 20000; ++i)
        many += "Key" + std::to_string(i % 15000) + "=" + std::to_string(i) + "\r\n";
    FileText = many;
    for (int i : {0, 1, 9999, 14999})
        EXPECT_EQ(GetLong("Key" + std::to_string(i), true), i);
    EXPECT_EQ(GetString("Key15000", false), "");

    const std::string preset =
        ReadAllText(std::string(TARVO_SOURCE_DIR) + "/data/Presets/LEO.ini");
    ASSERT_FALSE(preset.empty());
    std::vector<std::string> keys;
    for (size_t at = 0; at < preset.size();) {
        const size_t lf = preset.find('\n', at);
        const std::string line = preset.substr(at, lf == std::string::npos ? lf : lf - at);
        if (const size_t eq = line.find('='); eq != std::string::npos)
            keys.push_back(line.substr(0, eq));
        at = lf == std::string::npos ? preset.size() : lf + 1;
    }
    ASSERT_GT(keys.size(), 20u);
    for (const std::string &bad : testing::Mutations(preset, 200)) {
        FileText = bad;
        for (const std::string &key : keys)
            ASSERT_EQ(GetString(key, false), LineWalk(bad, key).value_or("")) << key;
    }
}

} // namespace
} // namespace tarvo
