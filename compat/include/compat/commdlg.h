// The common open and save dialogs: a modal dialog of the layer's window
// system with the folder's files and subfolders (a list), a name field, the
// types of the caller's filter and OK, Cancel and, with OFN_SHOWHELP, Help.
//
// The dialog starts in lpstrInitialDir, else in the working directory.  A
// click on a line of the list puts a file's name in the field; a double
// click (or OK) on a folder opens it; OK with a folder's name, a path or a
// pattern ('*', '?') in the field opens the folder or shows the pattern's
// files.  A name without an extension gets "." + lpstrDefExt.  On OK the
// full path goes to lpstrFile and the name to lpstrFileTitle, with
// nFileOffset, nFileExtension and nFilterIndex; a path that does not fit
// lpstrFile fails with FNERR_BUFFERTOOSMALL and its size (with the zero) in
// the buffer's first two bytes.  Cancel: FALSE, CommDlgExtendedError() 0.
//
// Flags: OFN_FILEMUSTEXIST, OFN_PATHMUSTEXIST (each warns in a message box
// and keeps the dialog open), OFN_CREATEPROMPT (asks in a Yes/No box
// whether to create a file that does not exist) and OFN_SHOWHELP (Help sends
// the owner the message registered as HELPMSGSTRINGA); no read-only box is
// shown.  Any other flag, a custom filter, a hook or a template traps.
#pragma once

#include "compat/winuser.h"

#define OFN_SHOWHELP 0x00000010u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u

#define FNERR_BUFFERTOOSMALL 0x3003u
#define HELPMSGSTRINGA "commdlg_help"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of texts "Description\0*.ext;*.ext2\0", ended by "\0"
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1 for the first pair
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
DWORD CommDlgExtendedError();

namespace compat {
// The open dialog (kind 1, flags OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
// OFN_SHOWHELP, 0x1810) or the save dialog (kind 2, OFN_CREATEPROMPT |
// OFN_PATHMUSTEXIST | OFN_SHOWHELP, 0x2810) as the programs' file browsing
// shows them: owned by `owner` with its instance, the filter with its first
// type chosen, no initial folder; the path and the name go to buffers of
// `size` bytes, emptied first.  FALSE when cancelled, or for another kind.
BOOL browse_for_file(HWND owner, LPCSTR title, LPCSTR default_ext, LPCSTR filter, int kind, char* path,
                     char* name, DWORD size);
}  // namespace compat
