/*
 * Gives the program its desktop face: the title, the exit question, the shortcuts and the system
 * information box. The program's name feeds the title, which in turn captions the prompts and
 * names the shortcut files. Question texts are built apart from the boxes that show them, so each
 * wording can be had without opening a dialog. The information box is made in two steps, plain
 * lines of label, tabs and value first, then an HTML table cut from those lines, so both steps
 * must agree on the separators.
 */
#include "ui/main/app_shell.h"

#include "common/calendar.h"
#include "common/files.h"
#include "common/host.h"
#include "common/number_format.h"
#include "platform/shell/desktop_entry.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/form.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/placement.h"

#include <GL/gl.h>
#include <QString>
#include <filesystem>
#include <sys/utsname.h>

namespace tarvo {
namespace {

// Both the separator SystemInfoText writes and the one SystemInfoGrid splits on.
const std::string CrLf = "\r\n";

std::string ProgramName() {
    if (!ExeBase.empty())
        return FileNameOf(ExeBase);
    // With an error_code an unreadable link gives an empty path instead of throwing, so the name
    // is then empty.
    std::error_code ec;
    return BaseNameOf(std::filesystem::read_symlink("/proc/self/exe", ec).string());
}

std::string ProgramFile() {
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return ExeBase.empty() ? exe : ExeBase;
}

std::string GlText(unsigned name) {
    // glGetString returns null when no context is current, and a std::string must not be built
    // from null.
    const auto *s = reinterpret_cast<const char *>(glGetString(name));
    return s ? s : "";
}

} // namespace

std::string AppTitle() {
    return ProgramName() + "2.0";
}

std::string ConfirmRestartText() {
    if (Restarting)
        return "The application must be restarted" + CrLf + "to apply the changes, restart " +
               AppTitle() + "?";
    return "Exit " + AppTitle() + "?";
}

bool ConfirmRestart(bool) {
    if (Note().Active) {
        Note().Active = false; // the long operation stops at its next poll
        return false;
    }
    // Tested after the running operation, so a close in test mode still stops that operation first
    // and is refused once.
    if (TestSwitch)
        return true;
    return MsgBox(ConfirmRestartText(), MbQuestion | MbOkCancel, AppTitle(), MainForm()) ==
           ResultOk;
}

std::string OfferShortcutsText() {
    return "Do you want to create shortcuts for the " + AppTitle() + " simulator" + CrLf +
           "in the desktop and applications menu?";
}

void OfferShortcuts() {
    // Asked before the main window is shown: the box has no owner.
    if (MsgBox(OfferShortcutsText(), MbQuestion | MbOkCancel, AppTitle(), nullptr) != ResultOk)
        return;
    // Relative on purpose: CreateShortcut joins it to the working folder, here CurDir.
    const std::string icon = "Images/" + ProgramName() + ".png";
    std::string failed;
    // A failure in the first folder does not keep the second from being tried; the failed folders
    // are gathered into one message, separated by commas.
    for (const char *folder : {"Desktop", "StartMenu"})
        if (!CreateShortcut(ProgramName(), CurDir, AppTitle() + ".desktop", folder, icon))
            failed += std::string(failed.empty() ? "" : ", ") + SpecialFolder(folder);
    // The user asked for them: a shortcut that could not be written is reported.
    if (!failed.empty()) {
        const std::string text = "The shortcut could not be created in " + failed;
        EchoStartupStatus(text, -1);
        ShowStatus(text, 5000, 0, -1, true);
    }
}

bool CreateShortcut(const std::string &target, const std::string &workingFolder,
                    const std::string &linkName, const std::string &folder,
                    const std::string &iconFile) {
    // Anything thrown while resolving the folder or writing the entry becomes false, so callers
    // have a single failure path.
    try {
        const std::string dir = SpecialFolder(folder);
        if (dir != folder) {
            // A special folder a fresh account may lack (no ~/Desktop yet); a path given as it
            // stands must exist.
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
        }
        DesktopEntry e;
        e.name = AppTitle();
        // An absolute target replaces workingFolder in this join, as std::filesystem::path defines
        // it.
        e.exec = (std::filesystem::path(workingFolder) / target).string();
        e.workingDir = workingFolder;
        if (!iconFile.empty())
            e.icon = (std::filesystem::path(workingFolder) / iconFile).string();
        return WriteDesktopEntry(dir, linkName, e);
    } catch (...) {
        return false;
    }
}

std::string WindowsVersionName() {
    utsname u{};
    if (uname(&u) != 0)
        return "";
    return std::string(u.sysname) + " " + u.release;
}

std::string SystemInfoText() {
    std::string t;
    t += "Operating system\t" + WindowsVersionName() + CrLf;
    t += "Free RAM memory\t" + FormatBytes(FreeMemory(), "0.00") + CrLf;
    t += "Build date\t\t" + FileDateText(ProgramFile()) + CrLf;
    t += "Video device\t" + GetDisplayName(-1) + CrLf;
    // The GL strings are asked for only once the main view has a context; without one the three
    // rows are left out.
    if (MainView.GLContext) {
        t += "3D Vendor\t\t" + GlText(GL_VENDOR) + CrLf;
        t += "3D Render\t\t" + GlText(GL_RENDERER) + CrLf;
        t += "3D Version\t" + GlText(GL_VERSION) + CrLf;
    }
    return t;
}

std::string SystemInfoGrid(const std::string &text) {
    std::string grid = "<table cellspacing=\"0\" cellpadding=\"1\">";
    size_t start = 0;
    // The CRLF after the last line leaves start at the text's end, so no empty row follows; a last
    // line without CRLF is still taken.
    while (start < text.size()) {
        size_t end = text.find(CrLf, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + CrLf.size();
        // The label ends at the first tab and the value starts after the whole run of tabs: in
        // "Build date\t\tX" tab is 10 and value is 12. A line without tabs becomes a label with an
        // empty value, and so does one with nothing after its tabs.
        const size_t tab = line.find('\t');
        const size_t value =
            tab == std::string::npos ? line.size() : line.find_first_not_of('\t', tab);
        // Device and driver strings may hold "<" or "&", which would otherwise be read as markup.
        auto cell = [](const std::string &t) {
            return QString::fromStdString(t).toHtmlEscaped().toStdString();
        };
        grid += "<tr><td style=\"padding-right:12px\">" + cell(line.substr(0, tab)) + "</td><td>" +
                cell(value == std::string::npos ? "" : line.substr(value)) + "</td></tr>";
    }
    return grid + "</table>";
}

void ShowSystemInfo() {
    MsgBox(SystemInfoGrid(SystemInfoText()), MbInformation, AppTitle(), MainForm());
}

} // namespace tarvo
