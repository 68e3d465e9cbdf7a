// CWindow: foreground test, one-message pump, waiting while minimised; and
// its flat interface on one global instance.
#include "platform/debug.h"
#include "platform/wrappers.h"

// Returns 1 only when hwnd is the foreground window, otherwise 0.
int32_t CWindow::IsWindowActive(HWND hwnd) { return hwnd == GetForegroundWindow() ? 1 : 0; }

LRESULT CWindow::GetWindowMessages(HWND hwnd) {
  MSG msg;
  // Handles at most one message per call. It returns 0 when none is waiting, otherwise what
  // DispatchMessageA returned.
  if (!PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) return 0;
  TranslateMessage(&msg);
  return DispatchMessageA(&msg);
}

int32_t CWindow::WaitForActiveApp(HWND hwnd) {
  // While the window is minimised, this polls every 2 ms and keeps handling messages so that a
  // restore can arrive. It always returns 0.
  while (IsIconic(hwnd)) {
    Sleep(2);
    GetWindowMessages(hwnd);
  }
  return 0;
}

CWindow* _pCWindow = nullptr;

void C_CreateWindowObject() {
  // Calling this again replaces the previous object.
  delete _pCWindow;
  _pCWindow = new CWindow;
}
void C_DeleteWindowObject() {
  delete _pCWindow;
  _pCWindow = nullptr;
}
int32_t C_IsWindowActive(HWND hwnd) {
  if (!_pCWindow) return BreakDebug(), -1;
  return _pCWindow->IsWindowActive(hwnd);
}
LRESULT C_GetWindowMessages(HWND hwnd) {
  if (!_pCWindow) return BreakDebug(), -1;
  return _pCWindow->GetWindowMessages(hwnd);
}
int32_t C_WaitForActiveApp(HWND hwnd) {
  if (!_pCWindow) return BreakDebug(), -1;
  return _pCWindow->WaitForActiveApp(hwnd);
}
