#include "platform/shell/desktop_entry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

std::string Env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

std::string Home() {
    return Env("HOME");
}

std::string ConfigHome() {
    const std::string c = Env("XDG_CONFIG_HOME");
    return c.empty() ? Home() + "/.config" : c;
}

std::string DataHome() {
    const std::string d = Env("XDG_DATA_HOME");
    return d.empty() ? Home() + "/.local/share" : d;
}

// A user folder of user-dirs.dirs ("XDG_DESKTOP_DIR="$HOME/Desktop""), else $HOME/fallback.
std::string UserDir(const std::string &key, const std::string &fallback) {
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string v = line.substr(key.size() + 1);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0)
            v = Home() + v.substr(5);
        if (!v.empty() && v != Home() && v != Home() + "/")
            return v;
    }
    return Home() + "/" + fallback;
}

// Exec= quoting: the path in double quotes with ", `, $ and \ escaped, and % doubled.
std::string QuoteExec(const std::string &path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

// Values of string keys: newlines and backslashes escaped.
std::string Value(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string SpecialFolder(const std::string &name) {
    if (name == "Desktop")
        return UserDir("XDG_DESKTOP_DIR", "Desktop");
    if (name == "StartMenu" || name == "Programs")
        return DataHome() + "/applications";
    if (name == "Startup")
        return ConfigHome() + "/autostart";
    if (name == "MyDocuments")
        return UserDir("XDG_DOCUMENTS_DIR", "Documents");
    return name;
}

std::string DesktopEntryText(const DesktopEntry &e) {
    std::ostringstream s;
    s << "[Desktop Entry]\n"
      << "Type=Application\n"
      << "Version=1.0\n"
      << "Name=" << Value(e.name) << "\n"
      << "Exec=" << Value(QuoteExec(e.exec)) << "\n"
      << "Path=" << Value(e.workingDir) << "\n";
    if (!e.icon.empty())
        s << "Icon=" << Value(e.icon) << "\n";
    s << "Terminal=false\n"
      << "Categories=Science;Astronomy;\n";
    return s.str();
}

bool WriteDesktopEntry(const std::string &folder, const std::string &fileName,
                       const DesktopEntry &entry) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return false;
    const std::string path = (fs::path(folder) / fileName).string();
    // Plain ASCII or UTF-8 text: written as bytes, not through the code page.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << DesktopEntryText(entry);
        if (!out.flush())
            return false;
    }
    fs::permissions(tmp,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                        fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ec);
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace tarvo
