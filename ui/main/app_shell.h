// The program as a desktop application: the exit and restart confirmation, the shortcut offer
// of the first start and the shortcut maker behind it, the system information box, the program
// title and the system's name.
#pragma once

#include <string>

namespace tarvo {

// The program file's name without extension followed by "2.0": "Tarvo2.0".
std::string AppTitle();

// May the main window close? While a long operation runs (Note().Active) only clears Active and
// answers false without a prompt; in test mode true without a prompt; else asks (the restart
// wording while Restarting).
bool ConfirmRestart(bool flag = false);
// The question ConfirmRestart asks.
std::string ConfirmRestartText();

// Asks, and on OK writes the desktop and start-menu shortcuts; a shortcut that could not be
// written is shown as an error note.
void OfferShortcuts();
std::string OfferShortcutsText();

// Writes "linkName" (a ".desktop" entry) into folder (one of "Desktop", "StartMenu",
// "Programs", "Startup", "MyDocuments", or a path): the program workingFolder/target, its
// working folder and, when iconFile is not empty, the icon workingFolder/iconFile (a ".ico" is
// taken as the ".png" beside it, which desktops show). False on any failure.
bool CreateShortcut(const std::string &target, const std::string &workingFolder,
                    const std::string &linkName, const std::string &folder,
                    const std::string &iconFile);

// The text of the system information box: lines of a label, tabs and a value.
std::string SystemInfoText();
// Those lines as a two-column table (HTML, each text escaped), so the values line up whatever
// the font; ShowSystemInfo shows it.
std::string SystemInfoGrid(const std::string &text);
void ShowSystemInfo();

// The system's name and kernel version ("Linux 6.1.0-18-amd64"), from uname.
std::string WindowsVersionName();

} // namespace tarvo
