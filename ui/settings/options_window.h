// The Options window: five tab pages of boxes and lists that write the program's option
// variables through their setters at once (no OK or Apply), and update operations that copy
// those variables back. The pages are picture boxes named "Tab" + tab name on the client; the
// selected tab is the visible page and the window's caption. Each tab's update does nothing
// while the window is hidden unless forced; Activate refreshes every tab before it shows it.
//
// The client snaps to 17 by 25.75 cells and every control keeps its design rectangle scaled to
// it (the Options layout). Keys go to the main window by the panels' rule; a user close hides.
#pragma once

#include "platform/toolkit/picture_box.h"
#include "ui/main/windows.h"

#include <QString>
#include <string>
#include <vector>

namespace tarvo {

class Button;
class Check;
class Check2;
class Check3;
class DropList;
class Shape;
class Text;

class OptionsWindow : public PanelForm {
public:
    explicit OptionsWindow(Form *owner);
    ~OptionsWindow() override;

    // "" toggles; a tab already selected toggles too; another tab is selected (and the window
    // shown, refreshed when it was hidden). Nothing while the main window is minimised.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    // Shows that tab's page ("" the current one again). A name that names no tab (exact case)
    // keeps the current tab. OptionsTab follows the tab shown.
    void SelectTab(const std::string &name);
    std::string SelectedTab() const;
    void Update(bool force);
    void UpdateTools(bool force);
    void UpdateSimulation(bool force);
    void UpdateEvents(bool force);
    void UpdateScreen(bool force);
    void UpdateOptions(bool force);
    // The Events tab's column headings ("Pause Save Log", "Rec Save Log").
    void SetEventLabels(const std::string &caption);

    // The tabs in their order: "Tools", "Simulation", "Events", "Screen", "Options".
    static const std::vector<std::string> &TabNames();
    PictureBox *Page(const std::string &tab) const;
    Button *TabButton(const std::string &tab) const;
    // A control of a tab's page by name (nullptr when the page has none of that kind).
    template <class T> T *Control(const std::string &tab, const std::string &name) const {
        const PictureBox *page = Page(tab);
        return page ? page->findChild<T *>(QString::fromStdString(name), Qt::FindDirectChildrenOnly)
                    : nullptr;
    }

    // The builders of the pages' controls: named, captioned and tipped; the layout places them.
    // (class: the settings entry function Check hides the name where both are seen.)
    class Check *AddCheck(PictureBox *page, const char *name, const char *caption, const char *tip);
    Check2 *AddCheck2(PictureBox *page, const char *name, const char *caption, const char *tip,
                      const char *caption2, const char *tip2);
    Check3 *AddCheck3(PictureBox *page, const char *name, const char *caption, const char *tip);
    DropList *AddDropList(PictureBox *page, const char *name, const char *caption, const char *tip);

    // The rule every tab update begins with: a hidden window is refreshed only when forced.
    bool SkipsUpdate(bool force) const { return !force && !isVisible(); }

private:
    struct Tab {
        std::string name;
        Button *button = nullptr;
        PictureBox *page = nullptr;
    };

    void BuildFrame();
    void BuildToolsTab();
    void BuildSimulationTab();
    void BuildEventsTab();
    void BuildScreenTab();
    void BuildOptionsTab();
    // The settings entries of the Screen tab's own boxes keep their last state.
    void ReleaseScreenTab();
    void Form_Load();
    void KeyDownHandler(int &keyCode, int &shift);
    void Closing(bool &cancel, int mode);
    // Shows the window modeless after refreshing every tab.
    void ShowRefreshed();

    std::vector<Tab> tabs_;
    bool resizing_ = false;
};

// The window start-up made, nullptr before and after.
OptionsWindow *Options();

} // namespace tarvo
