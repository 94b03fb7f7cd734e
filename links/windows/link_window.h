// The Link window: the link type and its menu, the three port rows with the parameters of the
// selected one, start, stop and clear, the link log, the command box with its menu of endings
// and ready-made commands, the waypoint box over the local map, and the buttons that open the
// windows used with a link. A user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "startup/preset_hooks.h"
#include "ui/main/windows.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace tarvo {

class Button;
class DropList;
class Edit;
class Menu;
class MenuArray;
class MenuItem;
class Shape;
class TextBox;
class TextControl;

// What the window needs of the others, bound at start-up; an empty entry does nothing.
struct LinkWindowHookTable {
    // The local map's operations (the Map window's map 0).
    std::function<void(int32_t n, bool relative)> SetPos;
    std::function<void(int32_t n)> AddWaypoint, DelWaypoint;
    std::function<void(bool updatePos)> UpdateMap;
    std::function<bool(int32_t keyCode, int32_t shift)> PosKey;
    // ToggleView(ModelView, true, false): the 3D model window.
    std::function<void()> ToggleModelView;
    // Shows a menu at a control's anchor; tests replace it (default: PopupMenuAt).
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;
};
extern LinkWindowHookTable LinkWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const LinkWindowHookTable &t);

class LinkWindow : public PanelForm {
  public:
    explicit LinkWindow(Form *owner);
    ~LinkWindow() override;

    // Hides a shown window (switching a running remote control off), shows a hidden one.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    // Selects row n (relative: n rows from Pos, wrapping) and shows its parameters.
    void SetParams(int32_t n, bool relative);
    void ShowCmdMenu();
    void ShowLinkMenu();

    // The log sink: one whole line at the end of Txt.
    void AppendLog(const std::string &line);
    // The row fields from LinkRows, and back.
    void ShowRows();
    void ReadRows();
    // The selected waypoint as the local map shows it.
    void ShowWaypoint(int32_t num, const std::string &x, const std::string &y);
    // The Enter and its character in Cmd; true when the event is used up.
    bool CmdKey(int keyCode, int shift);
    // The ready-made commands of the command menu.
    void FillCmdItems(const std::vector<RoverCommandItem> &items);

    DropList *Mode;
    Button *StartLink, *StopLink, *ClearLog;
    std::array<DropList *, 3> LinkPort{}, Speed{};
    std::array<Edit *, 3> Settings{}, TimeOut{}, User{}, Pass{}, IP{}, Port{}, Ping{};
    Shape *Cursor;
    TextBox *Txt, *Cmd;
    Button *PrevPoint, *NextPoint, *AddPoint, *DelPoint;
    Edit *Num, *PosX, *PosY;
    Button *ShowControl, *ShowCamera, *ShowModel, *ShowMap, *ShowGraph, *ShowCmd;

    std::unique_ptr<Menu> mnMenu, mnCmds;
    std::map<std::string, MenuItem *> mnItems; // the link menu's items by name
    std::map<std::string, Menu *> mnSubmenus;
    std::array<MenuArray *, 3> mnModelLists{};
    MenuArray *mnAdd = nullptr, *mnCmd = nullptr;

    bool SplitterDrag = false, SwallowEnter = false, InResize = false;

  private:
    void BuildTop();
    void BuildRows();
    void BuildLogs();
    void BuildWaypoints();
    void BuildButtons();
    void BuildLinkMenu();
    void BuildCmdMenu();
    void OpenPortList(int32_t row);
    void SplitterMouse(int type, int buttons, int y);
    void KeyDownHandler(int &keyCode, int &shift);
    void Closing(bool &cancel, int mode);
    void Popup(Menu &menu, QWidget *control, int32_t right, int32_t below);

    std::unique_ptr<QObject> cmdFilter_, splitFilter_;
    std::array<TextControl *, 9> RowControls(int32_t row);
    void ShowRowsNow();
    bool showingRows_ = false;
    bool rowsQueued_ = false;
    // The texts of each row's fields as ShowRows last showed them.
    std::array<std::array<std::string, 9>, 3> shownRows_;
};

// The loaded window, nullptr before its load and after its unload.
LinkWindow *Link();

} // namespace tarvo
