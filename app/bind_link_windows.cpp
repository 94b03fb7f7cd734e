/*
 * Connects the link code, the start-up tables and the Link window to the panels that show their
 * results. Hook table calls go out to the Link and Axes windows, while calls made by the Link
 * window go through WithLocalMap to the map window. Targets are looked up during the call, and a
 * call that finds no window is dropped, apart from the activation of Axes.
 */
#include "app/bind_areas.h"

#include "links/link_hooks.h"
#include "links/windows/link_window.h"
#include "links/windows/remote_control_window.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "state/views.h"
#include "tools/local_map.h"
#include "tools/tool_hooks.h"
#include "tools/windows/map_window.h"
#include "ui/controls/drop_list.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"

namespace tarvo {

namespace {

// Runs f on the map window's local map. Without a bound map window f is not called, so a caller
// that needs a result must give it a starting value first, as PosKey does.
template <class F> void WithLocalMap(F &&f) {
    if (auto *m = static_cast<MapWindow *>(BoundWindow("Map")))
        f(m->Local());
}

} // namespace

void BindLinkWindows(MainWindow &main) {
    LinkHookTable &h = LinkHooks;
    h.LogAppend = [](const std::string &line) {
        if (Link())
            Link()->AppendLog(line);
    };
    h.SetModeText = [](const std::string &caption) {
        if (Link())
            Link()->Mode->SetText(caption);
    };
    h.ReadRows = [] {
        if (Link())
            Link()->ReadRows();
    };
    h.SetModelCaption = [](const std::string &caption) {
        if (auto *f = static_cast<Form *>(ModelView.Form))
            f->SetCaption(caption);
    };
    h.AxesVisible = [] { return Axes() && Axes()->isVisible(); };
    h.AxesActivate = [] { ActivateWindow("Axes"); }; // made on first use
    h.ControlHighlighted = [] { return Axes() && Axes()->RemoteOn(); };
    h.SetControlHighlighted = [](bool on) {
        if (Axes())
            Axes()->SetRemoteOn(on);
    };
    SettingsHooks.LinkSetParams = [](int32_t row, bool relative) {
        // With no Link window the row is neither shown nor kept for later, and the caller gets no
        // sign of it.
        if (!Link())
            return;
        Link()->ShowRows();
        Link()->SetParams(row, relative);
    };
    PresetHooks.ShowRoverCommands = [](const std::vector<RoverCommandItem> &items) {
        if (Link())
            Link()->FillCmdItems(items);
    };
    ToolHooks.LinkWaypointFields = [](int32_t num, const std::string &x, const std::string &y) {
        if (Link())
            Link()->ShowWaypoint(num, x, y);
    };

    LinkWindowHookTable &w = LinkWindowHooks;
    w.SetPos = [](int32_t n, bool relative) {
        WithLocalMap([&](LocalMap &m) { m.SetPos(n, relative); });
    };
    w.AddWaypoint = [](int32_t n) { WithLocalMap([&](LocalMap &m) { m.AddWaypoint(n); }); };
    w.DelWaypoint = [](int32_t n) { WithLocalMap([&](LocalMap &m) { m.DelWaypoint(n); }); };
    w.UpdateMap = [](bool updatePos) {
        WithLocalMap([&](LocalMap &m) { m.UpdateMap(updatePos); });
    };
    w.PosKey = [](int32_t key, int32_t shift) {
        // Stays false when there is no map window, so the key is reported as unused.
        bool used = false;
        WithLocalMap([&](LocalMap &m) { used = m.PosKey(key, shift); });
        return used;
    };
    w.ToggleModelView = [] {
        // Tested at the call and not at binding, so ToggleView may be bound after this function
        // has run.
        if (MainServices.ToggleView)
            MainServices.ToggleView(ModelView, true, false);
    };

    BindWindow({"Link", "mnPanelsLink", [&main] { return new LinkWindow(&main); },
                [](PanelForm &f) { f.UnloadForm(); }});
    BindWindow({"Axes", "mnPanelsRemote", [&main] { return new RemoteControlWindow(&main); },
                [](PanelForm &f) { f.UnloadForm(); }});
}

} // namespace tarvo
