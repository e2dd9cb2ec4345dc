// Files and folders: the current directory and file attributes, with
// Windows-style paths (".\MARVEX.INI") mapped onto the file system:
// backslashes become slashes and each component that does not exist with
// its exact case is looked up ignoring case, so ".\MARVEX.ini" and
// "MARVEX.INI" name the same file.
#pragma once

#include <win/base.h>

#include <string>
#include <string_view>

namespace win {

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// The current directory into `out`: the length without the NUL, or, when
// `size` is too small, the size needed including the NUL (nothing written).
// 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR out);
inline DWORD GetCurrentDirectory(DWORD size, LPSTR out) { return GetCurrentDirectoryA(size, out); }

// Telvana's own addition: the folder of the program's own files (its
// pictures, icons and cursors) into `out`, with a trailing slash; the
// return value as GetCurrentDirectory's. That is the program's folder, or,
// for an installed program, the installation's share/telvana folder.
DWORD GetProgramFilesFolderA(DWORD size, LPSTR out);
inline DWORD GetProgramFilesFolder(DWORD size, LPSTR out) { return GetProgramFilesFolderA(size, out); }

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY for an
// entry without any write permission bit, FILE_ATTRIBUTE_HIDDEN for a name
// starting with '.', FILE_ATTRIBUTE_NORMAL when none applies;
// INVALID_FILE_ATTRIBUTES (ERROR_FILE_NOT_FOUND) when nothing is there.
DWORD GetFileAttributesA(LPCSTR path);

}  // namespace win

namespace platform {

// The programs' own small text files (the panel's presets file), read and
// written whole, at Windows-style paths mapped as above. The text is UTF-8
// inside; a file that is not valid UTF-8 is read as Windows-1250, the code
// page such files were written in, as settings files are.
enum class TextEncoding { utf8, cp1250 };
enum class TextRead {
  ok,
  not_opened,  // missing, a folder, or not readable (the last error says which)
  failed,      // opened, but reading it failed (last error set)
};
TextRead read_text_file(const char* path, std::string& text, TextEncoding* encoding = nullptr);

// Replaces the file's contents with `text` in one step: a temporary file
// beside it is written, flushed and renamed over it, then the folder is
// flushed, so a crash or a full disk leaves either the old contents or the
// new ones, never a part. cp1250 keeps a Windows-1250 file in that code
// page while the text fits it (otherwise it is written as UTF-8, losing
// nothing). A file or folder without any write permission bit is refused,
// for the superuser too, as the read-only attribute was. The file keeps its
// permissions. On failure the old file stays as it was, no temporary file
// remains, the last error is set and the result is false.
bool replace_text_file(const char* path, std::string_view text, TextEncoding encoding = TextEncoding::utf8);

}  // namespace platform
