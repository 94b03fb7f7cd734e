// The Log window: the flight's event log as the engine writes it (one line per event, and after
// a reset with "Extended log" on a summary of the mission), shown read-only, copied and saved.
// Its menu holds the two switches that change what the engine writes. A user close hides it.
#pragma once

#include "ui/main/windows.h"

#include <QPoint>
#include <memory>
#include <string>

namespace tarvo {

class Menu;
class MenuItem;
class TextBox;

class LogWindow : public PanelForm {
public:
    explicit LogWindow(Form *owner);
    ~LogWindow() override;

    // Hides a shown window, shows a hidden one; nothing while the main window is minimised. The
    // panels are not rearranged.
    void Activate(const ActivateArgs &args) override;
    // Sets the two check marks and pops the menu up at the mouse cursor.
    void ShowLogMenu();
    void KeyDownHandler(int &keyCode, int &shift);
    // The engine's writes: text at the end whatever is selected (the caret then stands after
    // it); the whole text replaced with the caret at its start.
    void AppendText(const std::string &text);
    void SetText(const std::string &text);
    void Copy();
    void CopyLog();
    // What a rest of the pointer at p (in the text's viewport) shows: the whole line under it
    // when the box cuts that line off at its right edge, else nothing.
    std::string LineTip(QPoint p) const;

    TextBox *Txt;
    std::unique_ptr<Menu> mnMenu;
    MenuItem *mnCopy, *mnCopyLog, *mnSaveLog, *mnExtendedLog, *mnHighDefinition, *mnHide;

private:
    void BuildMenu();
    void Closing(bool &cancel, int mode);
    bool hooked_ = false;
};

// The loaded Log window, nullptr before its load.
LogWindow *LogPanel();

} // namespace tarvo
