// USER calls not built yet: each one traps with its name.
#include "compat/winuser.h"
#include "user/trap.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

// Each dialog call in this list has the same one-statement body, so a call to any of them reaches
// the trap and produces no return value. The parameters are named only so the declarations read
// clearly, which is why the unused-parameter warning is switched off above.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) { COMPAT_NOT_IMPLEMENTED(); }
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) { COMPAT_NOT_IMPLEMENTED(); }
BOOL EndDialog(HWND dialog, INT_PTR result) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetDlgItem(HWND dialog, int id) { COMPAT_NOT_IMPLEMENTED(); }
int GetDlgCtrlID(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) { COMPAT_NOT_IMPLEMENTED(); }
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
// The button calls are included: checking, querying and radio groups have no partial behaviour,
// whatever dialog handle they are given.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) { COMPAT_NOT_IMPLEMENTED(); }
UINT IsDlgButtonChecked(HWND dialog, int id) { COMPAT_NOT_IMPLEMENTED(); }
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
