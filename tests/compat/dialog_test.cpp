// Dialogs from registered templates: modal loop and results, keyboard
// defaults, buttons, radio groups, lists and a modeless progress window.
#include <gtest/gtest.h>

#include <string>

#include "compat/detail/host.h"
#include "compat/resources.h"
#include "compat/win32.h"

namespace {

using compat::resources::DialogControl;
using compat::resources::DialogTemplate;
using compat::host::InputEvent;

// Injects a press and a release at the centre of the control's window rectangle; a rectangle from
// 100 to 200 across and 50 to 64 down gives the point (150, 57).
void click_on(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  for (auto kind : {InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
    InputEvent e;
    e.kind = kind;
    e.x = (r.left + r.right) / 2;
    e.y = (r.top + r.bottom) / 2;
    compat::host::inject(e);
  }
}

// Injects a key down, then a key up, for the virtual key vk.
void press(int vk) {
  for (auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
    InputEvent e;
    e.kind = kind;
    e.vkey = vk;
    compat::host::inject(e);
  }
}

// Registers integer resource 117: a read-only, centred, multiline edit 1006 above two tab-stop
// buttons, 1009 as the default push button and 1010 as a plain one. Sizes are in dialog units.
void register_yes_no() {
  DialogTemplate t;
  t.title = "Kv";
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 223;
  t.cy = 60;
  t.font = "MS Sans Serif";
  t.font_size = 10;
  t.controls = {{"EDIT", "", 1006, ES_MULTILINE | ES_READONLY | ES_CENTER, 7, 6, 206, 27},
                {"BUTTON", "Oui", 1009, BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 39, 50, 14},
                {"BUTTON", "Non", 1010, BS_PUSHBUTTON | WS_TABSTOP, 114, 39, 50, 14}};
  compat::resources::add_dialog(MAKEINTRESOURCEA(117), t);
}

// What the dialog procedure does at start: 0 nothing, else a key or a click.
int g_action = 0;
// The edit's text as read back during WM_INITDIALOG, which shows that the string passed as lp
// reached control 1006.
std::string g_text_seen;

INT_PTR CALLBACK yes_no_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      // lp is the string given as the last argument of DialogBoxParamA.
      SetDlgItemTextA(dlg, 1006, reinterpret_cast<LPCSTR>(lp));
      {
        char buf[64];
        GetDlgItemTextA(dlg, 1006, buf, sizeof buf);
        g_text_seen = buf;
      }
      if (g_action == 1) click_on(GetDlgItem(dlg, 1010));
      if (g_action == 2) {  // Tab to the second button, then Enter
        press(VK_TAB);
        press(VK_RETURN);
      }
      // Any action above 2 is taken as a virtual key, so VK_RETURN and VK_ESCAPE are pressed as
      // they stand.
      if (g_action > 2) press(g_action);
      // TRUE lets the dialog give focus to its first tab stop, which is button 1009 because the
      // edit has no WS_TABSTOP. That is why one Tab in action 2 reaches 1010.
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        // The EndDialog values are the results that DialogBoxParamA returns: 0 for 1009, 1 for
        // 1010 and 2 for IDCANCEL.
        case 1009: EndDialog(dlg, 0); return TRUE;
        case 1010: EndDialog(dlg, 1); return TRUE;
        case IDCANCEL: EndDialog(dlg, 2); return TRUE;
        // FALSE leaves any other command to the dialog's default handling.
        default: return FALSE;
      }
    default: return FALSE;
  }
}

TEST(Dialog, ModalResultsFromButtonsAndKeys) {
  register_yes_no();
  struct Case {
    int action;
    INT_PTR result;
  };
  // Each case pairs an action with its expected result. A click on 1010 gives 1, Enter activates
  // the default 1009 and gives 0, Escape sends IDCANCEL and gives 2, and Tab then Enter gives 1.
  const Case cases[] = {{1, 1}, {VK_RETURN, 0}, {VK_ESCAPE, 2}, {2, 1}};
  for (const Case& c : cases) {
    g_action = c.action;
    g_text_seen.clear();
    INT_PTR r = DialogBoxParamA(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEA(117), nullptr, yes_no_proc,
                                reinterpret_cast<LPARAM>("Continuer ?"));
    EXPECT_EQ(r, c.result) << "action " << c.action;
    EXPECT_EQ(g_text_seen, "Continuer ?");
  }
  // Nothing is left behind.
  EXPECT_EQ(FindWindowA(nullptr, "Kv"), nullptr);
  // A template name that was never registered makes the call return -1.
  EXPECT_EQ(DialogBoxParamA(nullptr, "Absent", nullptr, yes_no_proc, 0), -1);
}

// Both stay -1 unless the OK handler of options_proc records them.
int g_radio2 = -1, g_radio1 = -1;
std::string g_first_drive;

INT_PTR CALLBACK options_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      CheckRadioButton(dlg, 1001, 1002, 1001);
      // The box is CBS_SORT and CBS_UPPERCASE, so "d:" and "c:" are expected to be stored as "C:"
      // at index 0 and "D:" at index 1.
      SendDlgItemMessageA(dlg, 1003, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("d:"));
      SendDlgItemMessageA(dlg, 1003, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("c:"));
      SendDlgItemMessageA(dlg, 1003, CB_SETCURSEL, 1, 0);
      // The edit is ES_UPPERCASE. The OK handler ends with 10 only if this text reads back as
      // "C:\JEUX\KV", and with 11 otherwise.
      SetDlgItemTextA(dlg, 1000, "c:\\jeux\\kv");
      // Clicking the auto radio 1002 should clear 1001, because WS_GROUP on 1001 starts their
      // group. The click on 1 that follows ends the dialog.
      click_on(GetDlgItem(dlg, 1002));
      click_on(GetDlgItem(dlg, 1));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == 1) {
        // IsDlgButtonChecked gives 1 for BST_CHECKED and 0 for unchecked.
        g_radio1 = static_cast<int>(IsDlgButtonChecked(dlg, 1001));
        g_radio2 = static_cast<int>(IsDlgButtonChecked(dlg, 1002));
        char buf[16];
        // Reads entry 0, the first after sorting, whatever CB_SETCURSEL selected.
        SendDlgItemMessageA(dlg, 1003, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
        g_first_drive = buf;
        char folder[64];
        GetDlgItemTextA(dlg, 1000, folder, sizeof folder);
        EndDialog(dlg, std::string(folder) == "C:\\JEUX\\KV" ? 10 : 11);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

TEST(Dialog, RadioGroupsListsAndUpperCaseEdit) {
  DialogTemplate t;
  t.title = "Kv Setup";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 190;
  t.cy = 190;
  t.font_size = 10;
  t.controls = {{"COMBOBOX", "", 1003, CBS_DROPDOWNLIST | CBS_SORT | CBS_UPPERCASE | WS_TABSTOP, 14, 58, 25, 37},
                {"EDIT", "", 1000, ES_READONLY | ES_UPPERCASE, 14, 98, 157, 14},
                {"BUTTON", "Mini", 1001, BS_AUTORADIOBUTTON | WS_GROUP, 12, 129, 155, 15},
                {"BUTTON", "Maxi", 1002, BS_AUTORADIOBUTTON, 12, 142, 155, 15},
                {"BUTTON", "Oui", 1, BS_DEFPUSHBUTTON | WS_GROUP, 11, 170, 50, 14}};
  compat::resources::add_dialog(MAKEINTRESOURCEA(112), t);
  EXPECT_EQ(DialogBoxParamA(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEA(112), nullptr, options_proc, 0), 10);
  EXPECT_EQ(g_radio1, 0);
  EXPECT_EQ(g_radio2, 1);
  EXPECT_EQ(g_first_drive, "C:");
}

TEST(Dialog, ModelessProgressWindow) {
  DialogTemplate t;
  t.title = "Copie";
  t.style = WS_POPUP | WS_CAPTION;
  t.cx = 477;
  t.cy = 37;
  t.controls = {{"msctls_progress32", "", 1003, 0, 5, 5, 455, 25}};
  compat::resources::add_dialog(MAKEINTRESOURCEA(102), t);
  // The template lacks WS_VISIBLE and there is no dialog procedure, so the window starts hidden.
  HWND dlg = CreateDialogParamA(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEA(102), nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(IsWindowVisible(dlg));
  ShowWindow(dlg, SW_SHOW);
  SendDlgItemMessageA(dlg, 1003, WM_USER + 6, 0, 65535);  // PBM_SETRANGE32
  SendDlgItemMessageA(dlg, 1003, WM_USER + 4, 1000, 0);   // PBM_SETSTEP
  SendDlgItemMessageA(dlg, 1003, WM_USER + 5, 0, 0);      // PBM_STEPIT
  // PBM_STEPIT returns the position before the step. After a range of 0 to 65535, a step of 1000
  // and one earlier step, it returns 1000.
  EXPECT_EQ(SendDlgItemMessageA(dlg, 1003, WM_USER + 5, 0, 0), 1000);
  MSG m;
  // Drains queued messages so that painting from the show is done before repaints are counted.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(dlg, &m)) DispatchMessageA(&m);
  }
  // The bar is repainted only when it grows by a pixel: a step of one on
  // a range of 65536 leaves it alone, 65536 such steps fill it.
  HWND bar = GetDlgItem(dlg, 1003);
  RECT r;
  GetClientRect(bar, &r);
  // Resetting the position to 0 and calling UpdateWindow leaves no invalid region, so the count
  // starts from zero.
  SendDlgItemMessageA(dlg, 1003, WM_USER + 2, 0, 0);  // PBM_SETPOS
  UpdateWindow(bar);
  int repaints = 0;
  // 65535 deltas of 1 take the bar from 0 to 65535. A call counts only if it left part of the bar
  // invalid, and UpdateWindow validates it again before the next call.
  for (int i = 0; i < 65535; ++i) {
    SendDlgItemMessageA(dlg, 1003, WM_USER + 3, 1, 0);  // PBM_DELTAPOS
    if (GetUpdateRect(bar, nullptr, FALSE)) ++repaints;
    UpdateWindow(bar);
  }
  // A client width of 102 expects 100 repaints.
  EXPECT_EQ(repaints, r.right - 2);
  EXPECT_TRUE(DestroyWindow(dlg));
}

TEST(Dialog, RadioButtonsAreRoundAndCheckBoxesTicked) {
  DialogTemplate t;
  t.title = "Choix";
  t.style = WS_POPUP | WS_CAPTION;
  t.cx = 120;
  t.cy = 60;
  t.controls = {{"BUTTON", "Un", 1001, BS_AUTORADIOBUTTON | WS_GROUP, 5, 5, 100, 12},
                {"BUTTON", "Deux", 1002, BS_AUTORADIOBUTTON, 5, 20, 100, 12},
                {"BUTTON", "Avec", 1003, BS_AUTOCHECKBOX | WS_GROUP, 5, 35, 100, 12}};
  compat::resources::add_dialog(MAKEINTRESOURCEA(130), t);
  HWND dlg = CreateDialogParamA(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEA(130), nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr);
  // The states are set before the window is shown, so its first paint draws them.
  CheckRadioButton(dlg, 1001, 1002, 1001);
  CheckDlgButton(dlg, 1003, BST_CHECKED);
  ShowWindow(dlg, SW_SHOW);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  // The well (13 pixels) at the left of each control, centred on its height.
  auto pixel = [&](int id, int x, int dy) {
    HWND c = GetDlgItem(dlg, id);
    RECT r;
    GetClientRect(c, &r);
    HDC dc = GetDC(c);
    const COLORREF p = GetPixel(dc, x, r.bottom / 2 + dy);
    ReleaseDC(c, dc);
    return p;
  };
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), well = GetSysColor(COLOR_WINDOW);
  // Column 6 sits inside the 13-pixel well on its centre line, where the dot of the checked radio
  // is drawn.
  EXPECT_EQ(pixel(1001, 6, 0), ink);    // the chosen one's dot
  EXPECT_EQ(pixel(1002, 6, 0), well);   // an empty well
  // Six pixels above the centre at column 0 lies the corner of the well's square. For a round well
  // that corner must not be window colour.
  EXPECT_NE(pixel(1002, 0, -6), well);  // round: its corner is the face
  int ticked = 0;
  // Scans 9 columns by 9 rows, 81 pixels in all; at least 8 of them in ink count as the tick.
  for (int x = 2; x < 11; ++x)
    for (int dy = -4; dy <= 4; ++dy) ticked += pixel(1003, x, dy) == ink;
  EXPECT_GE(ticked, 8);  // the tick's strokes
  EXPECT_TRUE(DestroyWindow(dlg));
}

}  // namespace
