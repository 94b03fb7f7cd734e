/*
 * Shows the data panel's picture and offers its menu, tooltips, copying and dragging. Which rows
 * appear is held in two bit masks, DataTools and DataToolsExt, and the size in DataMode; the menu
 * changes them through SetDataRows and SizeDataPanel, and its check marks are read back from them
 * at each opening. The painting code reaches the window through DataCanvas, which the constructor
 * sets and the destructor clears. Keys pass through DataKeys, which decides between handling them
 * here and passing them on.
 */
#include "ui/panels/data_window.h"

#include "engine/stages.h"
#include "frame/render_options.h"
#include "panels/data_lines.h"
#include "panels/data_painter.h"
#include "panels/data_text.h"
#include "panels/data_tips.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/window_hooks.h"
#include "ui/panels/picture_canvas.h"

#include <QAction>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPointer>

namespace tarvo {

namespace {

QPointer<DataWindow> dataWindow;

constexpr int kContextMenuKey = 93, kKeyC = 67, kKeyInsert = 45;
constexpr int kCtrl = 2;

// The window's own keys before the panels' rule: the menu key and the copy keys it handles,
// every other key goes to the main window's map.
const PanelKeyRule &DataKeys() {
    // Built once, on the first call. The three Own rows stand ahead of the class-wide Forward
    // rows, which match the same keys, so keep this order when adding a key.
    static const PanelKeyRule rule = [] {
        PanelKeyRule own = {
            {KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, kContextMenuKey},
            {KeyClass::EditLetter, AnyShift, TestMode::Any, KeyPass::Own, kKeyC},
            {KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, kKeyInsert},
        };
        for (KeyClass k : {KeyClass::FunctionKey, KeyClass::Escape, KeyClass::EditLetter,
                           KeyClass::Letter, KeyClass::Digit, KeyClass::Space, KeyClass::Tab,
                           KeyClass::Enter, KeyClass::Other})
            own.push_back({k, AnyShift, TestMode::Any, KeyPass::Forward});
        return WithRows(own, PanelKeys());
    }();
    return rule;
}

void ArrangeWhenSnapping() {
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
}

// An empty text takes the tip down. With TipVisible unbound, no tip is assumed and nothing is
// sent.
void HideTip() {
    if (MainServices.TipVisible && MainServices.TipVisible())
        CallService(MainServices.TipUpdate, std::string());
}

// The style shows a separator's caption; the line alone is wanted.
void Separator(Menu &menu) { menu.AddItem("-").Action()->setText(QString()); }

// The mode is what SetDataRows is given; the two masks are what SetMenuChecks compares against.
// 0x1FFFFF has 21 bits set, for rows 1 to 21, and 0x7FFFF has 19, for rows 22 to 40; the 3 of
// kBasic means rows 1 and 2.
constexpr struct Preset {
    int32_t mode, tools, toolsExt;
} kAll{-1, 0x1FFFFF, 0x7FFFF}, kBasic{0, 3, 0}, kDefault{1, 981247, 241209};

} // namespace

DataWindow *Data() { return dataWindow.data(); }

DataWindow::DataWindow(Form *owner) : PicturePanel(owner, "Data", "Data", HookKind::Data) {
    dataWindow = this;
    // Looks the window up on each call and gives nullptr while it is hidden, so callers must test
    // the result before drawing.
    DataCanvas = [] {
        DataWindow *w = Data();
        return w && w->isVisible() ? static_cast<PanelCanvas *>(&w->Canvas()) : nullptr;
    };
    BuildMenu();

    Pic->mouse.MouseDown = [](int, int, double, double) { HideTip(); };
    Pic->mouse.MouseMove = [this](int button, int, double x, double y) {
        if (button == 0) {
            DataTooltip(x, y);
        } else if (button == 1) {
            // The picture itself is what a drag of the panel offers.
            auto *drag = new QDrag(Pic);
            // The drag takes ownership of the data and Qt deletes the drag itself after exec, so
            // neither is deleted here.
            auto *data = new QMimeData;
            data->setImageData(Pic->Image());
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
        }
    };
    Pic->mouse.MouseUp = [this](int button, int, double, double) {
        if (button == 2)
            ShowDataMenu();
    };
    Pic->mouse.DblClick = [] { SizeDataPanel(-1); };

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = [](int &k, int &s) { MainKeyUp(k, s); };
    Resize = [this] { FormResize(); };
    // The layout's cells from the start; nothing else sizes the panel before the user does.
    const ClientSize c = DataClient(NextDataMode(0, DataMode), DataRowCount(), MeasuresOf(*this));
    // Relies on DataClient giving a height for this mode, since it is dereferenced without a test.
    ResizeClient(*this, c.width, *c.height, false);
}

// The global function must not outlast the window it serves.
DataWindow::~DataWindow() { DataCanvas = nullptr; }

void DataWindow::BuildMenu() {
    mnMenu = std::make_unique<Menu>("mnMenu", this);
    Menu &rows = mnMenu->AddSubmenu("Data");
    auto preset = [](const Preset &p) { return [p] { SetDataRows(0, 0, p.mode); }; };
    mnViewAll = &rows.AddItem("All data", preset(kAll));
    mnViewBasic = &rows.AddItem("Basic data", preset(kBasic));
    mnViewDefault = &rows.AddItem("Default data", preset(kDefault));
    Separator(rows);
    for (int32_t row = 1; row <= DataRowTotal; ++row) {
        // Rows 1 to 21 use bits 0 to 20 of the first mask, later rows the second, from bit 0
        // again. Row 21 gives tools 1 << 20 and ext 0; row 22 gives tools 0 and ext 1.
        const int32_t tools = row <= 21 ? 1 << (row - 1) : 0;
        const int32_t ext = row <= 21 ? 0 : 1 << (row - 22);
        mnRows[row - 1] =
            &rows.AddItem(DataRowCaption(row), [tools, ext] { SetDataRows(tools, ext, 1); });
    }
    mnCopyData = &mnMenu->AddItem("Copy data", CopyDataPanel);
    // The panel is redrawn here only when the simulation is stopped, so that the cleared figures
    // show at once.
    mnClearStats = &mnMenu->AddItem("Clear stats", [] {
        ClearStatistics();
        if (RunState == RunStateStopped)
            RefreshDataPanel();
    });
    Separator(*mnMenu);
    mnCompact = &mnMenu->AddItem("Compact", [] { SizeDataPanel(1); });
    mnWide = &mnMenu->AddItem("Wide", [] { SizeDataPanel(2); });
    mnLarge = &mnMenu->AddItem("Large", [] { SizeDataPanel(3); });
    Separator(*mnMenu);
    // Activate toggles, and the menu is opened from the visible panel, so the toggle hides it.
    mnHide = &mnMenu->AddItem("Hide", [this] { Activate({}); });
}

void DataWindow::Activate(const ActivateArgs &) {
    if (TogglePanel())
        RefreshDataPanel();
}

void DataWindow::FormResize() {
    // The picture is fitted to the new size before the panels are arranged around it.
    FitPicture(RefreshDataPanel);
    ArrangeWhenSnapping();
}

void DataWindow::SetMenuChecks() {
    // Both masks must match exactly, so a preset is also ticked when its rows were picked one by
    // one: rows 1 and 2 alone give 3 and 0, which is kBasic.
    auto is = [](const Preset &p) { return DataTools == p.tools && DataToolsExt == p.toolsExt; };
    mnViewAll->SetChecked(is(kAll));
    mnViewBasic->SetChecked(is(kBasic));
    mnViewDefault->SetChecked(is(kDefault));
    for (int32_t row = 1; row <= DataRowTotal; ++row)
        mnRows[row - 1]->SetChecked(DataRowSelected(row, DataTools, DataToolsExt));
    mnCompact->SetChecked(DataMode == 1);
    mnWide->SetChecked(DataMode == 2);
    mnLarge->SetChecked(DataMode == 3);
}

void DataWindow::ShowDataMenu() {
    SetMenuChecks();
    PopupMenu(*mnMenu, QCursor::pos());
}

void DataWindow::DataTooltip(double, double y) {
    // The line comes from the height alone, measured in the picture's current font; the masks are
    // passed on because they determine which row stands on that line.
    const int32_t line = DataTipLine(y, Pic->TextHeight(""));
    CallService(MainServices.TipUpdate, DataTipText(DataMode, line, DataTools, DataToolsExt));
}

// Takes down the tip on any key, then handles only the keys DataKeys marks as Own. C and Insert
// copy only when Ctrl is the sole modifier: shift 2 does, shift 3 does not.
void DataWindow::KeyDownHandler(int &keyCode, int &shift) {
    HideTip();
    if (PanelKeyPass(DataKeys(), keyCode, shift, TestSwitch) != KeyPass::Own) {
        PanelKeyDown(DataKeys(), keyCode, shift);
        return;
    }
    if (keyCode == kContextMenuKey)
        ShowDataMenu();
    else if ((shift & 7) == kCtrl)
        CopyDataPanel();
    // Marks the key as used, including a C or Insert that copied nothing.
    keyCode = 0;
}

void CopyDataPanel() {
    ClipboardClear();
    ClipboardSetText(GetDataPanelText());
}

void CopyImage(PictureBox &box) {
    ClipboardClear();
    ClipboardSetImage(box.Image());
}

} // namespace tarvo
