// USER calls not built yet: each one traps with its name.
#include "compat/winuser.h"
#include "user/trap.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

ATOM RegisterClassA(const WNDCLASSA* wc) { COMPAT_NOT_IMPLEMENTED(); }
ATOM RegisterClassExA(const WNDCLASSEXA* wc) { COMPAT_NOT_IMPLEMENTED(); }
BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, WNDCLASSA* wc) { COMPAT_NOT_IMPLEMENTED(); }
DWORD GetClassLongA(HWND hwnd, int index) { COMPAT_NOT_IMPLEMENTED(); }
DWORD SetClassLongA(HWND hwnd, int index, LONG value) { COMPAT_NOT_IMPLEMENTED(); }
uintptr_t GetClassLongPtrA(HWND hwnd, int index) { COMPAT_NOT_IMPLEMENTED(); }
uintptr_t SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) { COMPAT_NOT_IMPLEMENTED(); }
int GetClassNameA(HWND hwnd, LPSTR buffer, int size) { COMPAT_NOT_IMPLEMENTED(); }
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) { COMPAT_NOT_IMPLEMENTED(); }
BOOL DestroyWindow(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsWindow(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsWindowVisible(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsWindowEnabled(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL EnableWindow(HWND hwnd, BOOL enable) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsChild(HWND parent, HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsIconic(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsZoomed(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ShowWindow(HWND hwnd, int cmd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL CloseWindow(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL OpenIcon(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) { COMPAT_NOT_IMPLEMENTED(); }
BOOL BringWindowToTop(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetClientRect(HWND hwnd, LPRECT rect) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetWindowRect(HWND hwnd, LPRECT rect) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ClientToScreen(HWND hwnd, LPPOINT point) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ScreenToClient(HWND hwnd, LPPOINT point) { COMPAT_NOT_IMPLEMENTED(); }
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) { COMPAT_NOT_IMPLEMENTED(); }
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { COMPAT_NOT_IMPLEMENTED(); }
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetParent(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
HWND SetParent(HWND hwnd, HWND parent) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetDesktopWindow() { COMPAT_NOT_IMPLEMENTED(); }
HWND GetTopWindow(HWND parent) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetWindow(HWND hwnd, UINT cmd) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetAncestor(HWND hwnd, UINT flags) { COMPAT_NOT_IMPLEMENTED(); }
HWND WindowFromPoint(POINT point) { COMPAT_NOT_IMPLEMENTED(); }
HWND ChildWindowFromPoint(HWND parent, POINT point) { COMPAT_NOT_IMPLEMENTED(); }
BOOL EnumWindows(WNDENUMPROC fn, LPARAM param) { COMPAT_NOT_IMPLEMENTED(); }
HWND FindWindowA(LPCSTR class_name, LPCSTR title) { COMPAT_NOT_IMPLEMENTED(); }
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) { COMPAT_NOT_IMPLEMENTED(); }
int GetWindowTextLengthA(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) { COMPAT_NOT_IMPLEMENTED(); }
LONG GetWindowLongA(HWND hwnd, int index) { COMPAT_NOT_IMPLEMENTED(); }
LONG SetWindowLongA(HWND hwnd, int index, LONG value) { COMPAT_NOT_IMPLEMENTED(); }
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) { COMPAT_NOT_IMPLEMENTED(); }
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) { COMPAT_NOT_IMPLEMENTED(); }
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetForegroundWindow() { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetForegroundWindow(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetActiveWindow() { COMPAT_NOT_IMPLEMENTED(); }
HWND SetActiveWindow(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetFocus() { COMPAT_NOT_IMPLEMENTED(); }
HWND SetFocus(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
HWND GetCapture() { COMPAT_NOT_IMPLEMENTED(); }
HWND SetCapture(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ReleaseCapture() { COMPAT_NOT_IMPLEMENTED(); }
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) { COMPAT_NOT_IMPLEMENTED(); }
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) { COMPAT_NOT_IMPLEMENTED(); }
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ValidateRect(HWND hwnd, const RECT* rect) { COMPAT_NOT_IMPLEMENTED(); }
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ValidateRgn(HWND hwnd, HRGN region) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) { COMPAT_NOT_IMPLEMENTED(); }
BOOL UpdateWindow(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) { COMPAT_NOT_IMPLEMENTED(); }
DWORD GetSysColor(int index) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
BOOL PostThreadMessageA(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
void PostQuitMessage(int exit_code) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) { COMPAT_NOT_IMPLEMENTED(); }
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) { COMPAT_NOT_IMPLEMENTED(); }
BOOL WaitMessage() { COMPAT_NOT_IMPLEMENTED(); }
BOOL TranslateMessage(const MSG* msg) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT DispatchMessageA(const MSG* msg) { COMPAT_NOT_IMPLEMENTED(); }
DWORD GetMessageTime() { COMPAT_NOT_IMPLEMENTED(); }
DWORD GetMessagePos() { COMPAT_NOT_IMPLEMENTED(); }
BOOL InSendMessage() { COMPAT_NOT_IMPLEMENTED(); }
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC fn) { COMPAT_NOT_IMPLEMENTED(); }
BOOL KillTimer(HWND hwnd, UINT_PTR id) { COMPAT_NOT_IMPLEMENTED(); }
SHORT GetAsyncKeyState(int vkey) { COMPAT_NOT_IMPLEMENTED(); }
SHORT GetKeyState(int vkey) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetKeyboardState(BYTE* state) { COMPAT_NOT_IMPLEMENTED(); }
UINT MapVirtualKeyA(UINT code, UINT map_type) { COMPAT_NOT_IMPLEMENTED(); }
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { COMPAT_NOT_IMPLEMENTED(); }
HICON LoadIconA(HINSTANCE instance, LPCSTR name) { COMPAT_NOT_IMPLEMENTED(); }
HCURSOR SetCursor(HCURSOR cursor) { COMPAT_NOT_IMPLEMENTED(); }
HCURSOR GetCursor() { COMPAT_NOT_IMPLEMENTED(); }
int ShowCursor(BOOL show) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetCursorPos(int x, int y) { COMPAT_NOT_IMPLEMENTED(); }
BOOL GetCursorPos(LPPOINT point) { COMPAT_NOT_IMPLEMENTED(); }
BOOL ClipCursor(const RECT* rect) { COMPAT_NOT_IMPLEMENTED(); }
BOOL DestroyCursor(HCURSOR cursor) { COMPAT_NOT_IMPLEMENTED(); }
BOOL DestroyIcon(HICON icon) { COMPAT_NOT_IMPLEMENTED(); }
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) { COMPAT_NOT_IMPLEMENTED(); }
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) { COMPAT_NOT_IMPLEMENTED(); }
BOOL DestroyAcceleratorTable(HACCEL table) { COMPAT_NOT_IMPLEMENTED(); }
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) { COMPAT_NOT_IMPLEMENTED(); }
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) { COMPAT_NOT_IMPLEMENTED(); }
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) { COMPAT_NOT_IMPLEMENTED(); }
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) { COMPAT_NOT_IMPLEMENTED(); }
HMENU GetSubMenu(HMENU menu, int position) { COMPAT_NOT_IMPLEMENTED(); }
HMENU GetMenu(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetMenu(HWND hwnd, HMENU menu) { COMPAT_NOT_IMPLEMENTED(); }
BOOL DestroyMenu(HMENU menu) { COMPAT_NOT_IMPLEMENTED(); }
int GetMenuItemCount(HMENU menu) { COMPAT_NOT_IMPLEMENTED(); }
UINT GetMenuItemID(HMENU menu, int position) { COMPAT_NOT_IMPLEMENTED(); }
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) { COMPAT_NOT_IMPLEMENTED(); }
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) { COMPAT_NOT_IMPLEMENTED(); }
BOOL DrawMenuBar(HWND hwnd) { COMPAT_NOT_IMPLEMENTED(); }
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rect) { COMPAT_NOT_IMPLEMENTED(); }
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
BOOL CheckDlgButton(HWND dialog, int id, UINT check) { COMPAT_NOT_IMPLEMENTED(); }
UINT IsDlgButtonChecked(HWND dialog, int id) { COMPAT_NOT_IMPLEMENTED(); }
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) { COMPAT_NOT_IMPLEMENTED(); }
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SetRectEmpty(LPRECT rect) { COMPAT_NOT_IMPLEMENTED(); }
BOOL CopyRect(LPRECT dst, const RECT* src) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IsRectEmpty(const RECT* rect) { COMPAT_NOT_IMPLEMENTED(); }
BOOL PtInRect(const RECT* rect, POINT point) { COMPAT_NOT_IMPLEMENTED(); }
BOOL OffsetRect(LPRECT rect, int dx, int dy) { COMPAT_NOT_IMPLEMENTED(); }
BOOL InflateRect(LPRECT rect, int dx, int dy) { COMPAT_NOT_IMPLEMENTED(); }
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) { COMPAT_NOT_IMPLEMENTED(); }
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) { COMPAT_NOT_IMPLEMENTED(); }
BOOL EqualRect(const RECT* a, const RECT* b) { COMPAT_NOT_IMPLEMENTED(); }
int GetSystemMetrics(int index) { COMPAT_NOT_IMPLEMENTED(); }
BOOL SystemParametersInfoA(UINT action, UINT uparam, PVOID pparam, UINT winini) { COMPAT_NOT_IMPLEMENTED(); }namespace compat::desktop::detail { void desktop_mode_changed() {} }
#include "compat/detail/desktop.h"
bool compat::desktop::dc_geometry(HWND, bool, POINT*, std::vector<RECT>*) { COMPAT_NOT_IMPLEMENTED(); }
