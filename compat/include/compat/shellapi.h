// Shell: starting documents and programs.  The verb "open" (or none) on a
// program starts it directly with the parameters; on any other file the
// desktop's opener (COMPAT_OPENER, default xdg-open) opens it.  A name
// ending ".exe" is a program's: one that cannot run fails the call
// (SE_ERR_ACCESSDENIED; ERROR_BAD_FORMAT for a file that may run but is no
// program), it is not opened as a document.
#pragma once

#include "compat/wintypes.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
// Result above 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

namespace compat {
// Opening a document (a file, a folder, an address) with the desktop's
// opener, for a program that tells the user when nothing could show it.
enum class OpenFailure {
  None,       // started (and, asked later, not failed)
  NoFile,     // the document does not exist
  NoProgram,  // no opener could be started, or it ended with a failure code
};
// Starts the opener on the file with the verb "open"; its process in
// `process` (the caller closes it), or null when the file was a program,
// started as ShellExecute starts one.
OpenFailure open_document(HWND owner, const char* file, HANDLE* process);
// NoProgram once that opener has ended with a failure code (it found no
// program for the document); None while it runs, when it ended well, or
// without a process.
OpenFailure opener_result(HANDLE process);
}  // namespace compat
