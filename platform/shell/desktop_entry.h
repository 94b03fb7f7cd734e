// Shortcuts as freedesktop desktop entries: a "Name.desktop" file in a folder that stands for
// one of the shell's special folders, or in any folder given as a path.
#pragma once

#include <string>

namespace tarvo {

// The folder behind a special folder name: "Desktop" (the XDG desktop folder, executable
// entries), "StartMenu" and "Programs" (~/.local/share/applications), "Startup"
// (~/.config/autostart), "MyDocuments" (the XDG documents folder). Any other text is returned
// as it stands (a path). The XDG folders follow $XDG_CONFIG_HOME/user-dirs.dirs, $XDG_DATA_HOME
// and $HOME.
std::string SpecialFolder(const std::string &name);

struct DesktopEntry {
    std::string name;       // Name=
    std::string exec;       // the program's absolute path; written quoted
    std::string workingDir; // Path=
    std::string icon;       // absolute icon path; no Icon line when empty
};

// The entry's text, lines ended by LF as the format wants.
std::string DesktopEntryText(const DesktopEntry &entry);

// Writes folder/fileName with the entry (made executable, so desktops trust it). False when
// the folder is missing or the file could not be written.
bool WriteDesktopEntry(const std::string &folder, const std::string &fileName,
                       const DesktopEntry &entry);

} // namespace tarvo
