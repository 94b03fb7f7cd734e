// The program's data files as the notepad edits them: the Edit menu's list of files and
// dialogs, and Apply's table of which loader reads an edited file again.
//
// Paths are full paths; matching ignores case. A row "is" a file when the path begins with
// that file's full path, "in" a folder when it begins with the folder's path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// One item of the Edit submenu: a file read at once, or the open dialog (caption ending "…")
// with a filter of the program's list, a folder and a proposed name.
struct DataFileItem {
    const char *caption;
    std::function<std::string()> file; // the full path; unset for a dialog or no action
    int32_t filter = 0;                // 1-based index into FileFilters (dialogs)
    std::function<std::string()> folder;
    const char *name = "";
    bool hidden = false;
};
const std::vector<DataFileItem> &DataFileItems();

// One loader of a row: it runs when the file ends with the ending ("" for any file, unset
// ending texts such as an empty preset name never match).
struct DataFileLoader {
    std::function<std::string()> ending;
    const char *name; // the loader's name, as the rows name it
    std::function<void()> run;
};
struct DataFileRow {
    bool folder; // "in" the path's folder, else "is" that file
    std::function<std::string()> path;
    std::vector<DataFileLoader> loaders; // the first whose ending matches runs
};
const std::vector<DataFileRow> &DataFileRows();

// True when file begins with path, ignoring case.
bool IsAppDir(const std::string &file, const std::string &path);

// The first row that matches the file decides: its first loader whose ending matches, or
// nullptr (also when no row matches).
const DataFileLoader *FindDataFileLoader(const std::string &file);
// Runs that loader; false when there is none.
bool ReloadDataFile(const std::string &file);

} // namespace tarvo
