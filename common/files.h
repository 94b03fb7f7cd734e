// Whole-file text, data folders, file lists, deletion, renaming and the parts of a path.
//
// Paths use "/" and folders end with "/". Files hold one Windows-1252 byte per character;
// reading converts to UTF-8 and writing back, adding or removing nothing (no line end, no
// byte-order mark).
//
// Linux decisions:
// - A file that is opened for reading by a name that does not exist falls back to a
//   case-insensitive match of its name in its folder (data files keep the names the program
//   asks for, whatever their case on disk); writing goes to that same match.
// - Folder listings are sorted by name without regard to case before use, so results do not
//   depend on the directory order.
// - Wildcards are the program's patterns: "*" and "?", several patterns joined by ";", matched
//   without regard to case; "*.*" matches every name and "*." the names without a ".".
// - Saves never lose the old file: the text goes to a temporary file in the same folder, which
//   is then renamed over the target; on failure the old file is left as it was and the caller
//   is told.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

// The program folder with a final "/", set once by start-up; the Logs data folder.
extern std::string AppDir;
extern std::string LogsFolder;

// The existing file or folder the path names, by the case-insensitive fallback; the path
// itself when nothing matches.
std::string ResolvePath(const std::string &path);
// Every "\" of a path text from a file becomes "/".
std::string ToSlashes(std::string_view path);
// True when the name matches the pattern (see above).
bool MatchesPattern(std::string_view name, std::string_view pattern);

// --- Whole files ---

// The whole file as text; "" when it is missing, empty or unreadable.
std::string ReadAllText(const std::string &path);
// The whole file as it is on disk; false (bytes empty) when it is missing, unreadable or larger
// than largest bytes.
bool ReadAllBytes(const std::string &path, std::string &bytes,
                  uintmax_t largest = UINTMAX_MAX);
// The texts of the files of the folder that match the pattern, joined without separator.
std::string ReadAllFiles(const std::string &folder, std::string_view pattern);
// Writes the text, replacing the file, through a temporary file in the same folder. False when
// it could not be written (the old file is then unchanged); a file or folder without any write
// permission bit is read-only and is not written, even where the system would allow it.
bool WriteAllText(const std::string &path, std::string_view text);
// WriteAllText of bytes that are written as they are.
bool WriteAllBytes(const std::string &path, std::string_view bytes);
// WriteAllBytes of the pieces one after the other, without joining them first.
bool WriteAllPieces(const std::string &path, std::span<const std::string_view> pieces);
// Writes the text only when it differs from the file's text (a missing file reads as ""), so
// an unchanged file keeps its date and an empty text creates no file. False when a needed
// write failed (the old file is then unchanged).
bool WriteTextIfChanged(const std::string &path, std::string_view text);
// With ask, asks "Delete the file "name"?" (OK / Cancel) first. True when the file was deleted.
bool DeleteFileAsk(const std::string &path, bool ask);
// Gives the old file the new path; with replace an existing target is replaced (in one step, so
// a failure keeps both files), without it an existing target makes the rename fail. Nothing
// happens when the old path does not exist. True when the file was renamed.
bool RenameFile(const std::string &oldPath, const std::string &newPath, bool replace);

// The file channel that OpenBinaryFile leaves open for its caller, who reads or writes it and
// closes it.
extern std::fstream FileChannel1;
// Failure flag: true when nothing exists at the path or the file could not be opened (or the
// channel is still in use); with checkOnly false once the file exists, nothing opened.
bool OpenBinaryFile(const std::string &path, bool readOnly, bool checkOnly);
// True when the path names an existing file or folder.
bool FileExists(const std::string &path);
// The size of the first file matching the path (its name may hold wildcards), as the low 32
// bits taken signed; -1 when nothing matches.
int32_t FileSize(const std::string &path);

// --- Folders and file lists ---

// Makes the path the current folder when it is not already.
void ChangeDir(const std::string &path);
// With a name, folder becomes AppDir + ("Backup/" when backup) + name + "/". Creates the
// folder's last level when nothing exists there; a missing parent makes that fail silently.
void MakeDataFolder(std::string &folder, std::string_view name, bool backup);
// Fills FileList, sorted, with the names of the folder's files that match the pattern (without
// extension unless keepExt; with the folder in front when fullPath). With subfolders, the
// folder itself (written ".") and its subfolders without "." in their names are searched, one
// level; equal names from different subfolders become "name", "name:2" …
void ListFiles(const std::string &folder, std::string_view pattern, bool subfolders,
               bool fullPath, bool keepExt);
// ListFiles joined with the separator, after first and the separator when first is not "".
std::string JoinFileList(const std::string &folder, std::string_view pattern, bool subfolders,
                         bool fullPath, bool keepExt, std::string_view separator,
                         std::string_view first);

// --- Path parts: the last "/" and the last "." of the whole text (a "." in a folder name
// counts when the file name has none). ---

std::string FolderOf(std::string_view path);       // up to and including the last "/"
std::string FileNameOf(std::string_view path);     // after the last "/"
std::string ExtensionOf(std::string_view path);    // from the last ".", "" without one
std::string StripExtension(std::string_view path); // before the last "."
std::string BaseNameOf(std::string_view path);     // file name without its extension
// "" for "", else up to and including the last "." + extension (path + "." + extension
// without one). extension is given without ".".
std::string ChangeExtension(std::string_view path, std::string_view extension);
std::string InsertBeforeExtension(std::string_view path, std::string_view suffix);

// A text made fit to be one file name: every control character and every character that
// separates folders or is reserved in file names ("/", "\\", ":", "*", "?", quote, "<", ">",
// "|") becomes "_". Dots stay; without a "/" a name cannot climb out of its folder.
std::string FileNamePart(std::string_view text);
// base + "." + extension when no such file exists, else the first free of base + ".2." +
// extension, ".3." and so on.
std::string FreeFileName(std::string_view base, std::string_view extension);

} // namespace tarvo
