#include "common/files.h"

#include "common/codepage.h"
#include "common/collections.h"
#include "common/file_dialogs.h"
#include "common/text.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace tarvo {

std::string AppDir;
std::string LogsFolder;
std::fstream FileChannel1;

namespace {

constexpr size_t npos = std::string_view::npos;

bool Exists(const std::string &path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names in a folder, sorted without regard to case (then exactly, for a fixed order).
std::vector<std::string> FolderNames(const std::string &folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        std::string la = LCase(a), lb = LCase(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool MatchOne(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (pattern == "*.")
        return name.find('.') == npos;
    return fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), FNM_CASEFOLD) == 0;
}

// The paths of the files of a folder whose names match the pattern, in listing order.
std::vector<std::string> MatchingFiles(const std::string &folder, std::string_view pattern) {
    std::vector<std::string> out;
    std::string where = ResolvePath(folder);
    for (const auto &name : FolderNames(where))
        if (MatchesPattern(name, pattern) && IsRegularFile(WithSlash(where) + name))
            out.push_back(WithSlash(where) + name);
    return out;
}

bool WriteFully(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string ResolvePath(const std::string &path) {
    if (path.empty() || Exists(path))
        return path;
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    std::string folder = slash == npos ? "" : trimmed.substr(0, slash + 1);
    std::string name = slash == npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty())
        return path;
    if (!folder.empty() && folder != "/")
        folder = WithSlash(ResolvePath(folder.substr(0, folder.size() - 1)));
    std::string folded = LCase(name);
    for (const auto &candidate : FolderNames(folder))
        if (LCase(candidate) == folded)
            return folder + candidate + path.substr(trimmed.size());
    return path;
}

std::string ToSlashes(std::string_view path) { return ReplaceAll(path, "\\", "/"); }

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    size_t from = 0;
    while (true) {
        size_t at = pattern.find(';', from);
        if (MatchOne(name, pattern.substr(from, at == npos ? npos : at - from)))
            return true;
        if (at == npos)
            return false;
        from = at + 1;
    }
}

std::string ReadAllText(const std::string &path) {
    std::string bytes;
    return ReadAllBytes(path, bytes) ? Cp1252ToUtf8(bytes) : std::string();
}

bool ReadAllBytes(const std::string &path, std::string &bytes, uintmax_t largest) {
    bytes.clear();
    std::string resolved = ResolvePath(path);
    if (!IsRegularFile(resolved))
        return false;
    std::error_code ec;
    const uintmax_t size = fs::file_size(resolved, ec);
    if (ec || size > largest)
        return false;
    std::ifstream in(resolved, std::ios::binary);
    if (!in)
        return false;
    // One read of the size found, then whatever the file grew by since.
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in)
        bytes.append((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string ReadAllFiles(const std::string &folder, std::string_view pattern) {
    std::string all;
    for (const auto &path : MatchingFiles(folder, pattern))
        all += ReadAllText(path);
    return all;
}

bool WriteAllText(const std::string &path, std::string_view text) {
    return WriteAllBytes(path, Utf8ToCp1252(text));
}

bool WriteAllBytes(const std::string &path, std::string_view bytes) {
    return WriteAllPieces(path, {&bytes, 1});
}

bool WriteAllPieces(const std::string &path, std::span<const std::string_view> pieces) {
    if (path.empty())
        return false;
    std::string target = ResolvePath(path);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) // replace the file the link points to, keep the link
        target = fs::weakly_canonical(target, ec).string();
    // A folder without any write permission bit is read-only, for the root user too.
    struct stat folder;
    const std::string folderPath = FolderOf(target).empty() ? "." : FolderOf(target);
    if (stat(folderPath.c_str(), &folder) == 0 && (folder.st_mode & 0222) == 0)
        return false;
    static unsigned counter = 0;
    std::string temp = FolderOf(target) + "." + FileNameOf(target) + "." +
                       std::to_string(getpid()) + "." + std::to_string(++counter) + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat old;
    bool ok = true;
    if (stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0)
            ok = false;
        else
            fchmod(fd, old.st_mode & 07777);
    }
    for (std::string_view piece : pieces)
        ok = ok && WriteFully(fd, piece);
    ok = ok && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool WriteTextIfChanged(const std::string &path, std::string_view text) {
    if (ReadAllText(path) == text)
        return true;
    return WriteAllText(path, text);
}

bool DeleteFileAsk(const std::string &path, bool ask) {
    if (ask) {
        std::string question = "Delete the file \"" + FileNameOf(path) + "\"?";
        if (!DialogHost || !DialogHost->Confirm(question))
            return false;
    }
    if (!Exists(path))
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string &oldPath, const std::string &newPath, bool replace) {
    if (!Exists(oldPath) || newPath.empty())
        return false;
    if (!replace && Exists(newPath))
        return false;
    return ::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

bool OpenBinaryFile(const std::string &path, bool readOnly, bool checkOnly) {
    std::string resolved = ResolvePath(path);
    if (!Exists(resolved))
        return true;
    if (checkOnly)
        return false;
    if (FileChannel1.is_open())
        return true;
    auto mode = std::ios::binary | std::ios::in;
    if (!readOnly)
        mode |= std::ios::out;
    FileChannel1.clear();
    FileChannel1.open(resolved, mode);
    return !FileChannel1.is_open();
}

bool FileExists(const std::string &path) { return Exists(ResolvePath(path)); }

int32_t FileSize(const std::string &path) {
    std::string name = FileNameOf(path);
    std::string found;
    if (name.find_first_of("*?") == npos) {
        found = ResolvePath(path);
        if (!IsRegularFile(found))
            return -1;
    } else {
        auto files = MatchingFiles(FolderOf(path), name);
        if (files.empty())
            return -1;
        found = files.front();
    }
    struct stat st;
    if (stat(found.c_str(), &st) != 0)
        return -1;
    return static_cast<int32_t>(static_cast<uint32_t>(st.st_size & 0xFFFFFFFF));
}

void ChangeDir(const std::string &path) {
    std::error_code ec;
    if (fs::current_path(ec).string() != path)
        fs::current_path(path, ec);
}

void MakeDataFolder(std::string &folder, std::string_view name, bool backup) {
    if (!name.empty())
        folder = AppDir + (backup ? "Backup/" : "") + std::string(name) + "/";
    if (Exists(folder))
        return;
    std::string level = folder;
    while (level.size() > 1 && level.back() == '/')
        level.pop_back();
    ::mkdir(level.c_str(), 0777);
}

void ListFiles(const std::string &folder, std::string_view pattern, bool subfolders,
               bool fullPath, bool keepExt) {
    FileList.Clear();
    KeyedCollection *list = &FileList;
    auto addFrom = [&](const std::string &where, const std::string &prefix) {
        for (const auto &path : MatchingFiles(where, pattern)) {
            std::string name = FileNameOf(path);
            std::string entry = keepExt ? name : StripExtension(name);
            if (fullPath)
                entry = prefix + entry;
            CollInsertSorted(entry, list, entry);
        }
    };
    if (!subfolders) {
        addFrom(folder, folder);
        return;
    }
    std::vector<std::string> levels{"."};
    for (const auto &name : FolderNames(folder))
        if (name != "." && name != ".." && MatchesPattern(name, "*."))
            levels.push_back(name);
    for (const auto &level : levels)
        addFrom(WithSlash(folder) + level, folder + level + "/");
}

std::string JoinFileList(const std::string &folder, std::string_view pattern, bool subfolders,
                         bool fullPath, bool keepExt, std::string_view separator,
                         std::string_view first) {
    ListFiles(folder, pattern, subfolders, fullPath, keepExt);
    std::string joined;
    for (int32_t i = 1; i <= FileList.Count(); ++i) {
        if (i > 1)
            joined += separator;
        joined += FileList.Text(i);
    }
    if (!first.empty())
        return std::string(first) + std::string(separator) + joined;
    return joined;
}

std::string FolderOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == npos ? "" : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == npos ? path : path.substr(slash + 1));
}

std::string ExtensionOf(std::string_view path) {
    size_t dot = path.rfind('.');
    return dot == npos ? "" : std::string(path.substr(dot));
}

std::string StripExtension(std::string_view path) {
    return std::string(path.substr(0, path.rfind('.')));
}

std::string BaseNameOf(std::string_view path) {
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    size_t start = slash == npos ? 0 : slash + 1;
    if (dot == npos || (slash != npos && dot < slash))
        return std::string(path.substr(start));
    return std::string(path.substr(start, dot - start));
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    if (path.empty())
        return "";
    size_t dot = path.rfind('.');
    if (dot == npos)
        return std::string(path) + "." + std::string(extension);
    return std::string(path.substr(0, dot + 1)) + std::string(extension);
}

std::string FileNamePart(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool reserved = u < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                              c == '"' || c == '<' || c == '>' || c == '|';
        name += reserved ? '_' : c;
    }
    return name;
}

std::string FreeFileName(std::string_view base, std::string_view extension) {
    const std::string b(base), e = "." + std::string(extension);
    std::error_code ec;
    std::string path = b + e;
    // A folder that cannot be read answers with an error: the name as it is, whose write fails.
    for (int n = 2; fs::exists(path, ec) && !ec; ++n)
        path = b + "." + std::to_string(n) + e;
    return path;
}

std::string InsertBeforeExtension(std::string_view path, std::string_view suffix) {
    size_t dot = path.rfind('.');
    if (dot == npos)
        return std::string(path) + std::string(suffix);
    return std::string(path.substr(0, dot)) + std::string(suffix) + std::string(path.substr(dot));
}

} // namespace tarvo
