// Stage rows on a row model: copies, inserts and deletes at the selected row, and the row count.
#include "state/simulation.h"
#include "ui/main/stage_rows.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo {
namespace {

// Rows 1 to 7 of the panel's arrays; every field of row r starts as its row's letter plus the
// field name, so a shifted field shows where it came from.
class RowTable : public StagesPanelModel {
public:
    explicit RowTable(const std::string &letters = "ABCDEHP") {
        for (int r = 1; r <= 7; ++r) {
            checked[r] = true;
            for (const char *f : StageRowFields)
                texts[{f, r}] = letters.substr(r - 1, 1) + f;
        }
    }
    bool Checked(int32_t row) const override { return checked.at(row); }
    void SetChecked(int32_t row, bool on) override {
        loadingSeen = loadingSeen && SetupLoading;
        checked[row] = on;
    }
    std::string Text(const std::string &f, int32_t row) const override {
        return texts.at({f, row});
    }
    void SetText(const std::string &f, int32_t row, const std::string &t) override {
        loadingSeen = loadingSeen && SetupLoading;
        texts[{f, row}] = t;
    }
    int32_t Num() const override { return num; }
    void SetNum(int32_t n) override { num = n; }
    int32_t Pos() const override { return pos; }
    bool ShowParameters() const override { return parameters; }
    void SizeTo(double cols, double rows) override { sized = {cols, rows}; }

    // The first letter of every field of the row when they all agree, else "?" ("" empty).
    std::string Row(int32_t r) const {
        const std::string first = texts.at({StageRowFields[0], r});
        for (const char *f : StageRowFields) {
            const std::string t = texts.at({f, r});
            if (t.empty() != first.empty() || (!t.empty() && (t[0] != first[0] || t.substr(1) != f)))
                return "?";
        }
        return first.substr(0, 1);
    }
    std::string Rows() const {
        std::string s;
        for (int r = 1; r <= 7; ++r)
            s += Row(r).empty() ? "-" : Row(r);
        return s;
    }

    std::map<int, bool> checked;
    std::map<std::pair<std::string, int>, std::string> texts;
    int32_t num = 5, pos = 1;
    bool parameters = true;
    std::pair<double, double> sized{0, 0};
    bool loadingSeen = true;
};

TEST(StageRows, InsertAndDeleteShiftFromTheSelectedRow) {
    struct Case {
        int32_t num, pos, delta;
        std::string rows; // rows 1 to 7 after the shift ("-" empty); H and P are never touched
        bool row5Checked;
    } cases[] = {
        {4, 2, 1, "ABBCDHP", true},
        {4, 2, -1, "ACDE-HP", false}, // the last row is emptied, not left as a copy
        {3, 1, -1, "BCDE-HP", false},
        {4, 2, 3, "ABBCDHP", true}, // limited to 5 − Num = 1
        {5, 2, 1, "ABCDEHP", true},  // full
        {0, 2, -1, "ABCDEHP", true}, // nothing to delete
        {4, 5, 1, "ABCDEHP", true},
        {4, 5, -1, "ABCDEHP", true},
        {4, 6, -1, "ABCDEHP", true},
        {4, 7, 1, "ABCDEHP", true},
    };
    for (const Case &c : cases) {
        RowTable t;
        t.num = c.num, t.pos = c.pos;
        SetupLoading = false;
        SetStageCount(t, c.delta, true);
        EXPECT_EQ(t.Rows(), c.rows) << c.num << " " << c.pos << " " << c.delta;
        EXPECT_EQ(t.Checked(5), c.row5Checked) << c.num << " " << c.pos << " " << c.delta;
        EXPECT_EQ(t.num, c.num);                      // the count is not changed
        EXPECT_EQ(t.sized, (std::pair<double, double>{0, 0})); // nor the panel resized
        EXPECT_TRUE(t.loadingSeen);
        EXPECT_FALSE(SetupLoading);
    }
}

TEST(StageRows, CopyCarriesTheCheckAndEveryFieldUnderLoading) {
    RowTable t;
    t.checked[2] = false;
    t.texts[{"Model", 2}] = "Bmodel.3ds";
    SetupLoading = true; // an outer load keeps its flag
    CopyStageRow(t, 4, 2);
    EXPECT_TRUE(SetupLoading);
    SetupLoading = false;
    EXPECT_FALSE(t.Checked(4));
    for (const char *f : StageRowFields)
        EXPECT_EQ(t.Text(f, 4), t.Text(f, 2)) << f;
    CopyStageRow(t, 6, 1); // the hover row is not a stage row
    EXPECT_EQ(t.Row(6), "H");
}

TEST(StageRows, CountChangesUncheckBeyondItAndSizeThePanel) {
    struct Case {
        int32_t num, delta;
        bool parameters;
        int32_t newNum;
        std::pair<double, double> cells;
    } cases[] = {
        {2, 0, false, 2, {16.5, 5}}, {2, 0, true, 2, {26, 8}}, {5, 1, false, 5, {16.5, 8}},
        {0, -1, false, 0, {16.5, 3}}, {3, -1, false, 2, {16.5, 5}},
    };
    for (const Case &c : cases) {
        RowTable t;
        t.num = c.num, t.parameters = c.parameters;
        SetStageCount(t, c.delta, false);
        EXPECT_EQ(t.num, c.newNum);
        EXPECT_EQ(t.sized, c.cells) << c.num << " " << c.delta;
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(t.Checked(r), r <= c.newNum) << c.num << " row " << r;
        EXPECT_EQ(t.Rows(), "ABCDEHP"); // contents stay
    }
}

} // namespace
} // namespace tarvo
