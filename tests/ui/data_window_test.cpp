// The Data window: its keys, menu checks, tooltips and text copy.
#include "panels/data_lines.h"
#include "panels/data_text.h"
#include "panels/data_tips.h"
#include "frame/render_options.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/services.h"
#include "ui/panels/data_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace tarvo {
namespace {

using test::Key;

// Drives a real DataWindow, owned by a plain main form, through key presses, tooltip requests, row
// changes and activation. The fixture sets known row words and layout, and catches what leaves the
// window: tips land in tips_, and keys passed on to the main form land in forwarded_. These
// settings and services are globals, so SetUp saves those it must give back and TearDown restores
// them.
class DataWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true; // no message hooks
        tools_ = DataTools, toolsExt_ = DataToolsExt, mode_ = DataMode;
        DataTools = 981247, DataToolsExt = 241209, DataMode = 2;
        EventName = "0s  Launch";
        BuildRowDescriptions();
        tip_ = MainServices.TipUpdate;
        MainServices.TipUpdate = [this](const std::string &text) { tips_.push_back(text); };
        // The main form must exist and be registered before the Data window, which takes it as its
        // parent.
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        data_ = std::make_unique<DataWindow>(main_.get());
    }
    void TearDown() override {
        // The child goes first: deleting the main form while it still had the Data window as a
        // child would delete that window twice.
        data_.reset();
        SetMainForm(nullptr);
        main_.reset();
        // The recording lambda holds this fixture's address, so it must not outlive the test.
        MainServices.TipUpdate = tip_;
        DataTools = tools_, DataToolsExt = toolsExt_, DataMode = mode_;
        DebugMode = false;
        ResetWindowModel();
    }

    int32_t tools_ = 0, toolsExt_ = 0, mode_ = 0;
    std::function<void(const std::string &)> tip_;
    std::vector<std::string> tips_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<DataWindow> data_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(DataWindowTest, CopyKeysCopyAndOtherCsAreSwallowed) {
    ClipboardSetText("before");
    Key(*data_, Qt::Key_C);
    Key(*data_, Qt::Key_C, Qt::ShiftModifier);
    Key(*data_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_TRUE(forwarded_.empty());
    Key(*data_, Qt::Key_C, Qt::ControlModifier);
    const std::string copied = ClipboardText();
    EXPECT_EQ(copied, GetDataPanelText());
    // Resetting the clipboard makes Ctrl+Insert prove its own copy instead of finding the one
    // Ctrl+C left.
    ClipboardSetText("before");
    Key(*data_, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), copied);
    Key(*data_, Qt::Key_F5);
    Key(*data_, Qt::Key_A);
    Key(*data_, Qt::Key_1, Qt::ShiftModifier);
    // The exact list also shows that neither copy shortcut was forwarded; Shift+1 arrives as key
    // 49 with shift state 1.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{116, 0}, {65, 0}, {49, 1}}));
}

TEST_F(DataWindowTest, TooltipDescribesTheLineUnderThePointer) {
    const double h = data_->Pic->TextHeight("");
    // One unit past three text heights falls inside a row instead of on its border.
    data_->DataTooltip(10, 3 * h + 1);
    data_->DataTooltip(10, 8 * h + 1);
    data_->DataTooltip(10, 40 * h); // below the last of 27 rows
    // In this layout a pointer 53 rows down still finds a line, though 40 rows down gave an empty
    // tip in mode 2.
    DataMode = 3;
    data_->DataTooltip(10, 53 * h + 1);
    EXPECT_EQ(tips_, (std::vector<std::string>{
                         "Speed relative to the Earth center and relative to the atmosphere",
                         "Altitude relative to the Earth center and above the main level", "",
                         "Camera distance"}));
}

TEST_F(DataWindowTest, MenuChecksFollowTheWordsAndTheLayout) {
    SetDataRows(0, 0, 0); // "Basic data"
    data_->SetMenuChecks();
    // Rows count from 1 while mnRows counts from 0; the basic set checks rows 1 and 2 alone.
    for (int32_t row = 1; row <= DataRowTotal; ++row)
        EXPECT_EQ(data_->mnRows[row - 1]->Checked(), row <= 2) << DataRowCaption(row);
    EXPECT_TRUE(data_->mnViewBasic->Checked());
    EXPECT_FALSE(data_->mnViewAll->Checked());
    EXPECT_TRUE(data_->mnWide->Checked());
    // With -1 as the last argument every row is selected, which must check the "all" entry and
    // neither of the other two sets.
    SetDataRows(0, 0, -1);
    DataMode = 1;
    data_->SetMenuChecks();
    EXPECT_TRUE(data_->mnViewAll->Checked());
    EXPECT_FALSE(data_->mnViewBasic->Checked());
    EXPECT_FALSE(data_->mnViewDefault->Checked());
    EXPECT_TRUE(data_->mnCompact->Checked());
    EXPECT_FALSE(data_->mnWide->Checked());
}

TEST_F(DataWindowTest, ARowToggledInCompactKeepsTheSize) {
    DataMode = 1;
    const QSize size = data_->size();
    // The starting word 981247 has bit 0x8 set, so toggling it leaves 981239.
    SetDataRows(0x8, 0, 1);
    EXPECT_EQ(DataTools, 981247 & ~0x8);
    EXPECT_EQ(data_->size(), size);
}

TEST_F(DataWindowTest, ActivateTogglesAndAUserCloseHides) {
    main_->Show();
    test::WaitExposed(*main_);
    data_->Activate({});
    EXPECT_TRUE(test::WaitFor([&] { return data_->isVisible(); }));
    // A close only hides the window; the object stays owned by data_, so the next Activate can
    // show it again.
    data_->close();
    EXPECT_TRUE(test::WaitFor([&] { return !data_->isVisible(); }));
    data_->Activate({});
    EXPECT_TRUE(test::WaitFor([&] { return data_->isVisible(); }));
    data_->Activate({});
    EXPECT_FALSE(data_->isVisible());
}

} // namespace
} // namespace tarvo
