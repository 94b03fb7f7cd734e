/*
 * Builds the tabbed settings window, switches its pages, keeps its client on a cell grid and shows
 * or hides it on request. The constructor makes the buttons and pages first, since the tab
 * builders look their page up by name, and connects the events once the pages are filled. Activate
 * either toggles the window or goes through SelectTab, and a hidden window is refreshed by Update
 * before it appears. No field holds the selected tab: SelectTab sets the page visibility and the
 * caption, SelectedTab reads the pages back, and OptionsTab receives the result.
 */
#include "ui/settings/options_window.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/scaled_layouts.h"
#include "ui/main/view_window.h"
#include "ui/settings/settings_look.h"

#include <QEvent>
#include <QPointer>
#include <functional>

namespace tarvo {
namespace {

// A QPointer resets itself when the window is destroyed, so Options() gives nullptr afterwards and
// not a dangling pointer.
QPointer<OptionsWindow> optionsWindow;

// The design size gives nearly square cells: 343 / 17 and 518 / 25.75 both come to about 20
// pixels.
constexpr double Columns = 17, Rows = 25.75;
constexpr int32_t DesignWidth = 343, DesignHeight = 518;

// One name string serves as the button's caption, the key for Page and the ending of the object
// names, so it must match the literals the tab builders and SelectedTab use.
struct TabRow {
    const char *name, *tip;
};
// The tab buttons' tooltips; the page of a tab is "Tab" + name, its bar "Bar" + name.
constexpr TabRow TabRows[] = {
    {"Tools", "Render tools"},     {"Simulation", "Simulation options"},
    {"Events", "Events control"},  {"Screen", "Render options"},
    {"Options", "Viewer options"},
};

// The panels' rule, but plain Enter stays with the control even in test mode.
const PanelKeyRule &OptionsKeys() {
    // Built on the first call and kept, because callers receive a reference to it.
    static const PanelKeyRule rule =
        WithRows({{KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Keep}}, PanelKeys());
    return rule;
}

// The client of a hidden window takes the window's size only when it is shown, and a placement
// the window manager settles later may change it again: the snap and the layout follow the
// client itself.
class ClientResize : public QObject {
public:
    // The client is the parent, so Qt deletes the filter together with the widget it watches.
    ClientResize(QWidget &client, std::function<void()> resized)
        : QObject(&client), resized_(std::move(resized)) {
        client.installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Resize)
            resized_();
        // Returning false lets the client go on to handle the event itself.
        return false;
    }

private:
    std::function<void()> resized_;
};

// Check here is the settings entry function, not the box class. The entry is read at each call, so
// a change to it counts from the next activation.
void ArrangeWhenSnapping() {
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
}

} // namespace

OptionsWindow *Options() {
    return optionsWindow.data();
}

const std::vector<std::string> &OptionsWindow::TabNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TabRow &t : TabRows)
            n.emplace_back(t.name);
        return n;
    }();
    return names;
}

OptionsWindow::OptionsWindow(Form *owner) : PanelForm(owner) {
    optionsWindow = this;
    SetCaption("Options");
    setObjectName("Options");
    SetSettingsLook(*this);

    // The frame comes first because Page returns nullptr until tabs_ is filled. Form_Load comes
    // after the tab builders because it looks up buttons of the Screen tab.
    BuildFrame();
    BuildToolsTab();
    BuildSimulationTab();
    BuildEventsTab();
    BuildScreenTab();
    BuildOptionsTab();
    Form_Load();

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PrintScreenKeyUp;
    Resize = [this] { Form_Resize(); };
    new ClientResize(*Client(), [this] { Form_Resize(); });
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };

    // The design size and places until the first snap; the Options tab shows first.
    ResizeClient(*this, DesignWidth, DesignHeight, false);
    // The client of a window not yet shown does not follow the window's size, so it gets the
    // design size directly before LayoutOptions uses it.
    Client()->resize(DesignWidth, DesignHeight);
    LayoutView v;
    v.client = Client();
    LayoutOptions(v);
    // This also overwrites OptionsTab with "Options"; a tab kept there must be read before the
    // window is made and selected afterwards.
    SelectTab("Options");
}

// The body runs before the base classes delete the child widgets, so the Screen tab's boxes still
// exist while their state is taken over.
OptionsWindow::~OptionsWindow() {
    ReleaseScreenTab();
}

void OptionsWindow::BuildFrame() {
    for (const TabRow &t : TabRows) {
        Tab tab{t.name};
        tab.button = new Button(Client(), std::string("Btn") + t.name);
        tab.button->SetCaption(t.name);
        tab.button->SetToolTip(t.tip);
        const std::string name = t.name;
        // The handler holds its own copy of the name, as the loop's locals are gone by the time
        // the button is released.
        tab.button->Release = [this, name] { SelectTab(name); };
        tab.page = new PictureBox(Client());
        tab.page->setObjectName(QString::fromStdString("Tab" + name));
        tab.page->SetScaleMode(ScalePixels);
        auto *bar = new Shape(tab.page);
        bar->setObjectName(QString::fromStdString("Bar" + name));
        tabs_.push_back(tab);
    }
}

// The comparison is exact, and SelectTab relies on the nullptr to recognise a name that is no tab.
PictureBox *OptionsWindow::Page(const std::string &tab) const {
    for (const Tab &t : tabs_)
        if (t.name == tab)
            return t.page;
    return nullptr;
}

Button *OptionsWindow::TabButton(const std::string &tab) const {
    for (const Tab &t : tabs_)
        if (t.name == tab)
            return t.button;
    return nullptr;
}

class Check *OptionsWindow::AddCheck(PictureBox *page, const char *name, const char *caption,
                                     const char *tip) {
    auto *c = new class Check(page, name);
    c->SetCaption(caption);
    c->SetToolTip(tip);
    return c;
}

Check2 *OptionsWindow::AddCheck2(PictureBox *page, const char *name, const char *caption,
                                 const char *tip, const char *caption2, const char *tip2) {
    auto *c = new Check2(page, name);
    c->SetCaption(caption);
    c->SetToolTip(tip);
    // A row without a second caption or tip holds nullptr there, so empty text is passed in its
    // place.
    c->SetCaption2(caption2 ? caption2 : "");
    c->SetToolTip2(tip2 ? tip2 : "");
    return c;
}

Check3 *OptionsWindow::AddCheck3(PictureBox *page, const char *name, const char *caption,
                                 const char *tip) {
    auto *c = new Check3(page, name);
    c->SetCaption(caption);
    c->SetToolTip(tip);
    return c;
}

DropList *OptionsWindow::AddDropList(PictureBox *page, const char *name, const char *caption,
                                     const char *tip) {
    auto *d = new DropList(page, name);
    d->SetCaption(caption);
    d->SetToolTip(tip);
    return d;
}

void OptionsWindow::Form_Load() {
    // The Screen tab's two picture buttons, when that tab has them.
    if (auto *b = Control<Button>("Screen", "ShowColor"))
        LoadButtonPicture(*b, "Color.ico");
    if (auto *b = Control<Button>("Screen", "VideoSettings"))
        LoadButtonPicture(*b, "Movie.ico");
}

// The window is still hidden at this point, so the update has to be forced; refreshing first means
// it does not appear with old values.
void OptionsWindow::ShowRefreshed() {
    Update(true);
    Show();
}

void OptionsWindow::Activate(const ActivateArgs &args) {
    Form *main = MainForm();
    if (main && main->WindowState() == StateMinimized)
        return;
    // The caption is the selected tab's name, so asking for "Screen" while Screen shows hides the
    // window, and asking for "Tools" switches the page.
    if (args.tab.empty() || args.tab == Caption()) {
        if (isVisible())
            Hide();
        else
            ShowRefreshed();
    } else {
        // An unknown name leaves the current tab in place, but the window is still raised or shown
        // below.
        SelectTab(args.tab);
        if (isVisible()) {
            // This is QWidget's repaint request, not Update: the values of a window already
            // visible are not read again here.
            update();
            raise();
        } else {
            ShowRefreshed();
        }
    }
    ArrangeWhenSnapping();
}

void OptionsWindow::SelectTab(const std::string &name) {
    const std::string tab = name.empty() ? Caption() : name;
    // A name of no tab (a hand-edited settings file) would leave every page hidden.
    if (Page(tab)) {
        for (const Tab &t : tabs_) {
            const bool shown = t.name == tab;
            t.page->setVisible(shown);
            t.button->SetDefault(shown);
        }
        SetCaption(tab);
    }
    // Done for a refused name too, so OptionsTab ends up with the tab really shown and not with
    // the bad name.
    OptionsTab = SelectedTab();
}

// Tests isHidden, not isVisible: while the whole window is hidden its pages are all invisible, but
// the selected one is not itself hidden, so the selection survives Hide.
std::string OptionsWindow::SelectedTab() const {
    for (const Tab &t : tabs_)
        if (t.name != "Options" && !t.page->isHidden())
            return t.name;
    return "Options";
}

void OptionsWindow::Update(bool force) {
    if (SkipsUpdate(force))
        return;
    // The check above has already decided, so the tabs are forced; passing false would make each
    // of them skip while the window is hidden.
    UpdateTools(true);
    UpdateSimulation(true);
    UpdateEvents(true);
    UpdateScreen(true);
    UpdateOptions(true);
}

void OptionsWindow::Form_Resize() {
    // The layout is handed over as a callback, to be run by SnapToCells. The window's own resize
    // and the client's both arrive here and share the one resizing_ flag.
    SnapToCells(*this, resizing_, Columns, Rows, [this] {
        LayoutView v;
        v.client = Client();
        LayoutOptions(v);
    });
}

void OptionsWindow::KeyDownHandler(int &keyCode, int &shift) {
    PanelKeyDown(OptionsKeys(), keyCode, shift);
}

void OptionsWindow::Closing(bool &cancel, int mode) {
    CloseHides(cancel, mode);
}

} // namespace tarvo
