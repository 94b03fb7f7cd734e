#include "ui/main/windows.h"

#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/placement.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <map>
#include <utility>

namespace tarvo {
namespace {

std::vector<std::pair<std::string, QPointer<PanelForm>>> &Registry() {
    static std::vector<std::pair<std::string, QPointer<PanelForm>>> r;
    return r;
}

// Keeps a Panels menu check on the window's visibility.
class CheckFollower : public QObject {
public:
    CheckFollower(QObject *parent, std::string item) : QObject(parent), item_(std::move(item)) {}
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
                Check(item_).SetChecked(e->type() == QEvent::Show);
        return false;
    }

private:
    std::string item_;
};

std::map<std::string, QPointer<PanelForm>> &Bound() {
    static std::map<std::string, QPointer<PanelForm>> b;
    return b;
}

std::map<std::string, std::function<void(PanelForm &)>> &HandOvers() {
    static std::map<std::string, std::function<void(PanelForm &)>> h;
    return h;
}

std::optional<Sizer> SizerFor(const std::string &name) {
    for (int i = 0; i < SizerCount; ++i)
        if (name == SizerPanel(static_cast<Sizer>(i)))
            return static_cast<Sizer>(i);
    return std::nullopt;
}

bool IsDockPanel(const std::string &name) {
    for (int i = 0; i < DockPanelCount; ++i)
        if (name == DockPanelName(static_cast<DockPanel>(i)))
            return true;
    return false;
}

// What a deferred window missed while the others were built, read and laid out.
void CatchUp(const std::string &name, PanelForm &w) {
    if (LateWindowLook)
        LateWindowLook(name);
    if (auto it = HandOvers().find(name); it != HandOvers().end() && it->second)
        it->second(w);
    if (Starting)
        return; // the first layout is still to come
    if (const std::optional<Sizer> sizer = SizerFor(name); sizer && !PlacementRestored(w))
        RunSizer(*sizer);
    if (w.Resize)
        w.Resize();
    // A docked panel built at start would have been put in its spot by the arrangements since,
    // hidden or not: it takes that spot now, before it is first shown.
    if (IsDockPanel(name) && ArrangeSkipCount == 0 && Check("Options.SnapPanels").Checked())
        ArrangePanels();
}

} // namespace

std::function<void(const std::string &name)> LateWindowLook;

void BindEntry(const std::string &name, std::function<Form *()> form) {
    WindowEntry &w = Window(name);
    w.placementText = [form, &w] { return form() ? PlacementToText(*form()) : w.heldPlacement; };
    w.applyPlacement = [form, &w](const std::string &t) {
        if (form())
            TextToPlacement(*form(), t);
        else
            w.heldPlacement = t;
    };
    w.visible = [form] { return form() && form()->isVisible(); };
}

bool BindWindow(const WindowBinding &b) {
    StartupWindow *row = FindStartupWindow(b.name);
    if (!row)
        return false;
    const std::string name = b.name;
    row->deferred = b.deferred;
    HandOvers()[name] = b.handOver;
    row->Load = [b] {
        PanelForm *w = b.make();
        Bound()[b.name] = w;
        RegisterWindow(b.name, w);
        if (!b.menuItem.empty())
            w->installEventFilter(new CheckFollower(w, b.menuItem));
        KeepOnWorkAreaWhenShown(*w);
        // A sized panel starts at the size of its font: a settings file without its placement
        // must not leave it at a size no sizer gave it.
        // (A new window is in its normal state; the registry does not read the docking back.)
        if (const std::optional<ClientSize> c = DesignClient(b.name))
            w->SetClientSize(c->width, c->height.value_or(-1));
        // A placement read before the window existed is applied now.
        const std::string held = Window(b.name).heldPlacement;
        if (!held.empty())
            TextToPlacement(*w, held);
    };
    row->Unload = [b] {
        PanelForm *w = BoundWindow(b.name);
        if (!w)
            return;
        if (b.unload)
            b.unload(*w);
        RegisterWindow(b.name, nullptr);
        Bound().erase(b.name);
        delete w;
    };
    BindEntry(name, [name]() -> Form * { return BoundWindow(name); });
    if (b.deferred) {
        // A window never built writes the place it would have had: with no place from the
        // settings to keep, it is built for that.
        WindowEntry &e = Window(name);
        e.placementText = [name, &e] {
            PanelForm *w = BoundWindow(name);
            if (!w && e.heldPlacement.empty())
                w = BuildWindow(name);
            return w ? PlacementToText(*w) : e.heldPlacement;
        };
    }
    return true;
}

void BuildUnplacedPanels() {
    for (const StartupWindow &row : StartupWindows())
        if (row.pending && SizerFor(row.name) && IsDockPanel(row.name) &&
            Window(row.name).heldPlacement.empty())
            BuildWindow(row.name);
}

PanelForm *BoundWindow(const std::string &name) {
    auto it = Bound().find(name);
    return it == Bound().end() ? nullptr : it->second.data();
}

void PanelForm::Activate(const ActivateArgs &) {
    if (isVisible())
        Hide();
    else
        Show();
}

bool PanelForm::CloseHides(bool &cancel, int mode) {
    if (mode != UnloadFromControlMenu)
        return false;
    cancel = true;
    Activate({});
    return true;
}

void RegisterWindow(const std::string &name, PanelForm *window) {
    auto &r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const auto &e) { return e.first == name; }),
            r.end());
    if (window)
        r.emplace_back(name, window);
}

PanelForm *FindWindow(const std::string &name) {
    for (const auto &[n, w] : Registry())
        if (n == name)
            return w.data();
    return nullptr;
}

std::string WindowName(const QWidget *window) {
    for (const auto &[n, w] : Registry())
        if (w && w.data() == window)
            return n;
    return "";
}

PanelForm *BuildWindow(const std::string &name) {
    if (PanelForm *w = FindWindow(name))
        return w;
    if (!BuildDeferredWindow(name))
        return nullptr;
    PanelForm *w = FindWindow(name);
    if (w)
        CatchUp(name, *w);
    return w;
}

bool ActivateWindow(const std::string &name, const ActivateArgs &args) {
    PanelForm *w = BuildWindow(name);
    if (!w)
        return false;
    w->Activate(args);
    return true;
}

std::vector<std::string> LoadedWindows() {
    std::vector<std::string> names;
    for (const auto &[n, w] : Registry())
        if (w)
            names.push_back(n);
    return names;
}

} // namespace tarvo
