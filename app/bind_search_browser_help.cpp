/*
 * Binds the search, browser and help windows by name and fills the hooks through which other areas
 * steer them. Queries and refreshes look the window up and do nothing, or answer false, when there
 * is none, whereas a request to show a page builds the browser first. The window names tie the
 * parts together: the same string is used to bind a window and to find, build or activate it.
 */
#include "app/bind_areas.h"

#include "platform/browser/web_view.h"
#include "platform/toolkit/controls.h"
#include "render/render_hooks.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "tools/windows/browser_window.h"
#include "tools/windows/help_window.h"
#include "tools/windows/search_window.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/mission/setup_window.h"

namespace tarvo {

namespace {

// The downcast is unchecked and holds because the make function bound as "Search" builds a
// SearchWindow; the two below rest on the same rule. A null result stays null, so callers test it.
SearchWindow *SearchPanel() { return static_cast<SearchWindow *>(BoundWindow("Search")); }
BrowserWindow *BrowserPanel() { return static_cast<BrowserWindow *>(BoundWindow("Browser")); }
HelpWindow *HelpPanel() { return static_cast<HelpWindow *>(BoundWindow("Help")); }

void BindSearch(MainWindow &main) {
    BindWindow({"Search", "mnPanelsSearch",
                [&main] {
                    auto *w = new SearchWindow(&main);
                    w->CopyTargets = [] {
                        if (SetupWindow *s = Setup())
                            s->CopyItems();
                    };
                    return w;
                },
                [](PanelForm &w) { w.UnloadForm(); }});
    RenderHooks.ActivateSearch = [] { ActivateWindow("Search"); };
    RenderHooks.RefreshSearchList = [] {
        // An empty list is left alone: Update runs only when there are rows to bring up to date.
        if (SearchWindow *w = SearchPanel(); w && w->List->ListCount() > 0)
            w->Update();
    };
}

void BindBrowser(MainWindow &main) {
    PrepareWebEngine();
    BindWindow({.name = "Browser",
                .make = [&main] { return new BrowserWindow(&main); },
                .unload = [](PanelForm &w) { w.UnloadForm(); },
                .deferred = true});
    // Without a browser this answers false and leaves both strings untouched. It serves the preset
    // hook directly and BrowserLocation with a throwaway name.
    auto page = [](std::string &name, std::string &url) {
        BrowserWindow *w = BrowserPanel();
        return w && w->CurrentPage(name, url);
    };
    RenderHooks.BrowserVisible = [] { return BrowserPanel() && BrowserPanel()->isVisible(); };
    RenderHooks.ActivateBrowser = [] { ActivateWindow("Browser"); };
    // A page to show is the browser's first use.
    RenderHooks.BrowserExplore = [](const std::string &address, bool infoBox) {
        if (auto *w = static_cast<BrowserWindow *>(BuildWindow("Browser")))
            w->Explore(address, infoBox);
    };
    // The second argument is ignored and the page is opened with infoBox false.
    MainServices.BrowserExplore = [](const std::string &url, bool) {
        if (auto *w = static_cast<BrowserWindow *>(BuildWindow("Browser")))
            w->Explore(url, false);
    };
    MainServices.BrowserLocation = [page](std::string &url) {
        std::string name;
        return page(name, url);
    };
    MainServices.BrowserActivateBar = [](int32_t mode) {
        if (BrowserWindow *w = BrowserPanel())
            w->ActivateBar(mode);
    };
    PresetHooks.BrowserPage = page;
}

void BindHelp(MainWindow &main) {
    // Built on first use, then sized for the fonts as the settings size it.
    BindWindow({.name = "Help",
                .make = [&main] { return new HelpWindow(&main); },
                .unload = [](PanelForm &w) { w.UnloadForm(); },
                .deferred = true,
                .handOver = [](PanelForm &w) { static_cast<HelpWindow &>(w).Resize(true); }});
    // Acts only on an existing window; one built later is sized by handOver instead.
    SettingsHooks.HelpResize = [](bool center) {
        if (HelpWindow *w = HelpPanel())
            w->Resize(center);
    };
}

} // namespace

void BindSearchBrowserHelp(MainWindow &main) {
    BindSearch(main);
    BindBrowser(main);
    BindHelp(main);
}

} // namespace tarvo
