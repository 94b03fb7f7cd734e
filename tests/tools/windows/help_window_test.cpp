// The Help window: the built-in text in a window just large enough for it, centred on the main
// window's monitor; the help document in the PDF view at 910 × 720; F1 and Escape hide it.
#include "tools/windows/help_window.h"

#include "platform/pdf/pdf_module.h"
#include "platform/pdf/pdf_view.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "startup/window_model.h"
#include "tests/ui/ui_test_support.h"
#include "tools/help_text.h"
#include "tools/windows/window_pixels.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        char pattern[] = "/tmp/tarvo-help-window-XXXXXX";
        folder_ = mkdtemp(pattern);
        main_ = std::make_unique<Form>(nullptr);
        SetMainForm(main_.get());
        main_->Move(0, 0, 1000 * 15, 800 * 15);
        main_->show();
        help_ = std::make_unique<HelpWindow>(main_.get());
        help_->Document = (folder_ / "Tarvo.pdf").string();
    }
    void TearDown() override {
        help_.reset();
        SetMainForm(nullptr);
        main_.reset();
        fs::remove_all(folder_);
        ResetWindowModel();
    }
    QPlainTextEdit &Area() { return *static_cast<QPlainTextEdit *>(help_->Txt->Editor()); }
    void Open() {
        help_->Activate({});
        test::WaitFramed(*help_);
        test::WaitSettled(*help_);
    }

    fs::path folder_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<HelpWindow> help_;
};

TEST_F(HelpWindowTest, WithoutTheDocumentTheBuiltInTextFitsTheWindowCentred) {
    Open();
    ASSERT_TRUE(help_->isVisible());
    EXPECT_EQ(help_->Viewer(), nullptr);
    ASSERT_TRUE(help_->Txt->isVisible());
    EXPECT_EQ(help_->Txt->Text(), BuiltInHelpText());
    EXPECT_FALSE(Area().verticalScrollBar()->isVisible());
    EXPECT_FALSE(Area().horizontalScrollBar()->isVisible());
    // Every line is shown from the first: the box is as high as the text's 42 lines.
    EXPECT_EQ(Area().verticalScrollBar()->value(), 0);
    const double line = QFontMetricsF(Area().font()).height();
    EXPECT_GE(help_->Txt->height(), 42 * line);
    EXPECT_LT(help_->Txt->height(), 43 * line);
    EXPECT_EQ(help_->Txt->geometry().topLeft(), QPoint(10, 5));
    EXPECT_EQ(help_->Client()->height() - help_->Txt->geometry().bottom() - 1, 5);
    const QRect monitor = ScreenOf(main_.get()).monitor;
    const QRect outer = OuterPixels(*help_);
    EXPECT_NEAR(outer.center().x(), monitor.center().x(), 2);
    EXPECT_NEAR(outer.center().y(), monitor.center().y(), 2);

    // Smaller than the text: the vertical scroll bar comes back.
    help_->resize(help_->width(), help_->height() - 60);
    test::WaitFor([&] { return Area().verticalScrollBar()->isVisible(); });
    EXPECT_TRUE(Area().verticalScrollBar()->isVisible());
}

// The key map: one tab after a long key, two after a short one. In the font at hand every
// action starts in one column, a blank or more after its key, and no line runs past the box.
TEST_F(HelpWindowTest, EveryActionOfTheKeyMapStartsInOneColumn) {
    Open();
    ASSERT_TRUE(help_->Txt->isVisible());
    const QTextDocument &doc = *Area().document();
    std::vector<std::pair<std::string, double>> starts;
    double widest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        doc.documentLayout()->blockBoundingRect(b); // laid out
        const QTextLine line = b.layout()->lineAt(0);
        widest = std::max(widest, line.naturalTextWidth());
        if (const int tab = int(b.text().lastIndexOf('\t')); tab > 0)
            starts.emplace_back(b.text().left(b.text().indexOf('\t')).toStdString(),
                                line.cursorToX(tab + 1));
    }
    ASSERT_EQ(starts.size(), 19u);
    const QFontMetricsF m(Area().font());
    for (const auto &[key, x] : starts) {
        EXPECT_DOUBLE_EQ(x, starts.front().second) << key;
        EXPECT_GE(x, m.horizontalAdvance(QString::fromStdString(key + " "))) << key; // a gap
    }
    EXPECT_LE(widest, Area().viewport()->width());
}

TEST_F(HelpWindowTest, TheHelpDocumentShowsInThePdfView) {
    if (!PdfViewerBuiltIn())
        GTEST_SKIP() << "built without the PDF viewer";
    {
        QPdfWriter writer(QString::fromStdString(help_->Document));
        writer.setTitle("Tarvo help");
        QPainter p(&writer);
        p.drawText(QPointF(100, 100), "Help");
    }
    const std::string info = Shell("pdfinfo '" + help_->Document + "' 2>&1");
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    Open();
    ASSERT_NE(help_->Viewer(), nullptr);
    EXPECT_EQ(help_->Viewer()->PageCount(), 1);
    EXPECT_FALSE(help_->Txt->isVisible());
    const QRect outer = OuterPixels(*help_);
    EXPECT_EQ(outer.size(), QSize(910, 720));
    EXPECT_EQ(help_->Viewer()->geometry(), help_->Client()->rect());
}

TEST_F(HelpWindowTest, ADamagedDocumentFallsBackToTheText) {
    FILE *f = std::fopen(help_->Document.c_str(), "wb");
    std::fputs("%PDF-1.4 not really", f);
    std::fclose(f);
    Open();
    EXPECT_EQ(help_->Viewer(), nullptr);
    EXPECT_TRUE(help_->Txt->isVisible());
}

// The viewer's module is found beside the running program; without one that loads, the help
// is the built-in text, as in a build without the viewer.
TEST_F(HelpWindowTest, TheViewerComesFromItsModuleAndWithoutItTheTextShows) {
    {
        QPdfWriter writer(QString::fromStdString(help_->Document));
        QPainter p(&writer);
        p.drawText(QPointF(100, 100), "Help");
    }
    if (fs::exists(fs::path(TARVO_PROGRAM_DIR) / "libTarvoPdf.so"))
        EXPECT_TRUE(PdfViewerBuiltIn()) << "the module beside the tests does not load";
    struct Restore {
        std::string saved = PdfModule;
        ~Restore() { PdfModule = saved; }
    } restore;
    const std::string damaged = (folder_ / "damaged.so").string();
    std::ofstream(damaged) << "not a library";
    for (const std::string &module : {(folder_ / "missing.so").string(), damaged}) {
        SCOPED_TRACE(module);
        PdfModule = module;
        EXPECT_FALSE(PdfViewerBuiltIn());
        EXPECT_EQ(PdfView::Create(main_.get()), nullptr);
        Open();
        EXPECT_EQ(help_->Viewer(), nullptr);
        EXPECT_TRUE(help_->Txt->isVisible());
        help_->hide();
    }
}

TEST_F(HelpWindowTest, F1AndEscapeInTheWindowHideIt) {
    for (int key : {int(Qt::Key_F1), int(Qt::Key_Escape)}) {
        Open();
        ASSERT_TRUE(help_->isVisible());
        test::Key(*help_->Txt->Editor(), key);
        EXPECT_FALSE(help_->isVisible()) << key;
    }
}

} // namespace
} // namespace tarvo
