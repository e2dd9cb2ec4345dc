// The shell: starting programs and opening files (ShellExecute), and
// icons in the notification area (Shell_NotifyIcon).
#pragma once

#include <win/base.h>

namespace win {

// -- Starting programs -----------------------------------------------------------
// Results of ShellExecute at or below 32 are errors.
inline constexpr int SE_ERR_FNF = 2;            // the file does not exist
inline constexpr int SE_ERR_PNF = 3;            // its folder (or the working folder) does not exist
inline constexpr int SE_ERR_ACCESSDENIED = 5;   // it exists but may not be run or read
inline constexpr int SE_ERR_OOM = 8;            // out of memory or processes
inline constexpr int ERROR_BAD_FORMAT = 11;     // not a program the system can run
inline constexpr int SE_ERR_NOASSOC = 31;       // no program opens this kind of file (or the verb is unknown)

// `operation` "open" (any case) or null. `file` is a Windows-style path: an
// executable is started directly, without a shell, with `parameters` split
// into arguments by the usual command-line rules (blanks separate; double
// quotes group; 2n backslashes before a quote give n and the quote counts,
// 2n+1 give n and a literal quote; "" inside quotes is a literal quote); a
// bare name is looked for in the current folder, then in $PATH; a name
// ending in ".exe" that does not exist is tried without the ending. Any
// other existing file or folder is opened with the desktop's opener
// (xdg-open). `directory` (empty: the current one) becomes the program's
// working folder. `show_command` reaches the program as its start-up show
// command (the one its first ShowWindow uses). Returns a value above 32
// when the program started, else one of the errors above. The new program
// runs on its own: it is not waited for.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT show_command);
inline HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                              INT show_command) {
  return ShellExecuteA(owner, operation, file, parameters, directory, show_command);
}

// ShellExecuteEx: the same start, and with SEE_MASK_NOCLOSEPROCESS a handle
// to the started program's process in hProcess (null when the file was
// handed to the desktop's opener, whose process is not the document's).
// hInstApp gets ShellExecute's result; FALSE when it is 32 or less.
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;
struct SHELLEXECUTEINFOA {
  DWORD cbSize = sizeof(SHELLEXECUTEINFOA);
  ULONG fMask = 0;
  HWND hwnd = nullptr;
  LPCSTR lpVerb = nullptr;
  LPCSTR lpFile = nullptr;
  LPCSTR lpParameters = nullptr;
  LPCSTR lpDirectory = nullptr;
  INT nShow = 0;
  HINSTANCE hInstApp = nullptr;
  HANDLE hProcess = nullptr;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOA;
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
inline BOOL ShellExecuteEx(SHELLEXECUTEINFOA* info) { return ShellExecuteExA(info); }

// Process handles from ShellExecuteEx. Every program the shell starts is
// collected by the platform as soon as it ends (it never lingers as a
// zombie), whether or not anyone holds a handle to it.
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// The process id; 0 for anything that is not a process handle.
DWORD GetProcessId(HANDLE process);
// WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT while it runs
// after `ms` milliseconds (INFINITE: no limit), WAIT_FAILED for a bad handle.
DWORD WaitForSingleObject(HANDLE process, DWORD ms);
BOOL CloseHandle(HANDLE process);

// -- Notification area -------------------------------------------------------------
inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 0x1;  // uCallbackMessage is valid
inline constexpr UINT NIF_ICON = 0x2;     // hIcon is valid
inline constexpr UINT NIF_TIP = 0x4;      // szTip is valid

struct NOTIFYICONDATAA {
  DWORD cbSize = sizeof(NOTIFYICONDATAA);
  HWND hWnd = nullptr;        // receives the callback messages
  UINT uID = 0;               // the program's number for the icon; with hWnd it names the icon
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;  // posted to hWnd: wParam = uID, lParam = the mouse message
  HICON hIcon = nullptr;
  CHAR szTip[64] = {};        // UTF-8, NUL-terminated
};
using NOTIFYICONDATA = NOTIFYICONDATAA;

// NIM_ADD shows a new icon (FALSE when hWnd and uID name one already),
// NIM_MODIFY changes the parts uFlags names, NIM_DELETE removes it (FALSE
// when there is no such icon). Mouse input on the icon is posted to hWnd as
// uCallbackMessage with wParam uID and lParam WM_MOUSEMOVE, WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_LBUTTONDBLCLK and the same for the right and middle
// buttons. With no notification area on the screen an icon is kept and
// shown once one starts; that is no failure. An icon stays until the
// program deletes it or ends; once its window is gone it gets no messages.
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);
inline BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATAA* data) { return Shell_NotifyIconA(message, data); }

}  // namespace win
