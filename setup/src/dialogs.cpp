// The installation's dialogs: the options dialog with its drive list and
// space texts (112), the progress window (102) and the two text dialogs
// (117 yes/no, 118 OK).  Their texts come from Setup.ini and the disc's
// text files.
#include <cctype>
#include <cstring>

#include <compat/resources.h>
#include <vorn/gl.h>

#include "setup/setup.h"

namespace setup {
namespace {

using compat::resources::DialogTemplate;

// This is set by set_dialog_hook. While it is empty, every dialog waits for the user.
DialogHook g_hook;

// These control numbers of dialog 112 must match the ones RegisterDialogs gives its template.
constexpr int kHeading = 1015, kRecommended = 1017, kNecessary = 1016, kDrives = 1003, kFreeSpace = 1005,
              kFolderLabel = 1018, kFolder = 1000, kMini = 1001, kMaxi = 1002;

void call_hook(HWND dlg, int resource) {
  if (g_hook) g_hook(dlg, resource);
}

}  // namespace

// "[GET DIR]" with its first character replaced by the drive letter: what
// the folder field shows for a drive.  The key itself stays as Setup.ini
// gives it; every reader takes the folder through here.
std::string FolderOnDrive(char letter) {
  // For example, "c:\kalvenor" on drive 'd' gives "D:\KALVENOR". An empty [GET DIR] gives an empty
  // folder.
  std::string dir = key("[GET DIR]");
  if (!dir.empty()) dir[0] = letter;
  for (char& c : dir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dir;
}

namespace {

void ShowDriveFreeSpace(HWND dlg, int drive_index) {
  // drive_index counts from 'A' as 0.
  char root[4] = {static_cast<char>('A' + drive_index), ':', '\\', 0};
  char line[160];
  // Free space is shown in whole megabytes, rounded down: 5,000,000,000 bytes show as 4768. The
  // 160-byte line cuts off longer key texts.
  std::snprintf(line, sizeof line, "%s %c: %3llu %s", key("[DRIVE TXT 1]").c_str(), root[0],
                static_cast<unsigned long long>(GetDriveFreeBytes(root) / 1048576), key("[DRIVE TXT 2]").c_str());
  SetDlgItemTextA(dlg, kFreeSpace, line);
}

void ShowSpaceTexts(HWND dlg) {
  const State& st = state();
  // These texts use the decimal strings that read_size_numbers left in the state, so it must run
  // first.
  std::string necessary = key("[PLACE NECESSAIRE TXT]") + " " + st.necessary + " " + key("[MEGA OCTETS]");
  std::string recommended = key("[PLACE RECOMMANDEE TXT]") + " " + st.recommended + " " + key("[MEGA OCTETS]");
  SetDlgItemTextA(dlg, kNecessary, necessary.c_str());
  SetDlgItemTextA(dlg, kRecommended, recommended.c_str());
}

void read_size_numbers(bool maxi) {
  // Both values are read again from Setup.ini each time the size changes.
  state().necessary = IniValue(maxi ? "[PLACE NECESSAIRE MAXI]" : "[PLACE NECESSAIRE MINI]");
  state().recommended = IniValue(maxi ? "[PLACE RECOMMANDEE MAXI]" : "[PLACE RECOMMANDEE MINI]");
}

void FillDriveList(HWND dlg) {
  struct Drive {
    char name[3];
  };
  std::vector<Drive> drives;
  // The drive with the most free bytes is chosen. On a tie the earlier letter stays, because the
  // comparison is strict. With no drive, or none with free bytes, 'A' stays chosen.
  char chosen = 'A';
  uint64_t best = 0;
  for (char letter : InstallDrives()) {
    char root[4] = {letter, ':', '\\', 0};
    uint64_t free_bytes = GetDriveFreeBytes(root);
    drives.push_back({{letter, ':', 0}});
    if (free_bytes > best) {
      best = free_bytes;
      chosen = letter;
    }
  }
  state().drive_index = chosen - 'A';
  ShowDriveFreeSpace(dlg, state().drive_index);
  // Any negative reply (an error or no space) ends the program through GL_QuitWithError.
  if (SendDlgItemMessageA(dlg, kDrives, CB_RESETCONTENT, 0, 0) < 0)
    GL_QuitWithError("ERREUR", "Init Dialog Strings");
  for (const Drive& d : drives) {
    if (SendDlgItemMessageA(dlg, kDrives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.name)) < 0)
      GL_QuitWithError("ERREUR", "Init Dialog Strings");
  }
  const std::string folder = FolderOnDrive(chosen);
  // The list is sorted (CBS_SORT), so the chosen drive is found by reading back each entry's text
  // rather than by the order of adding. An entry of 8 or more characters is not read and never
  // matches.
  int count = static_cast<int>(SendDlgItemMessageA(dlg, kDrives, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char name[8] = {};
    if (SendDlgItemMessageA(dlg, kDrives, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 8)
      SendDlgItemMessageA(dlg, kDrives, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    if (name[0] == chosen) SendDlgItemMessageA(dlg, kDrives, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  SetDlgItemTextA(dlg, kFolder, folder.c_str());
}

INT_PTR CALLBACK InstallOptionsDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  State& st = state();
  switch (msg) {
    case WM_INITDIALOG:
      // The sizes shown first are the MINI ones, matching the MINI button checked below. The hook
      // runs last, so it sees the dialog fully filled in.
      SetDlgItemTextA(dlg, IDOK, key("[OUI]").c_str());
      SetDlgItemTextA(dlg, IDCANCEL, key("[QUITTER]").c_str());
      read_size_numbers(false);
      ShowSpaceTexts(dlg);
      SetDlgItemTextA(dlg, kMini, key("[INSTALL MINI]").c_str());
      SetDlgItemTextA(dlg, kMaxi, key("[INSTALL MAXI]").c_str());
      CheckRadioButton(dlg, kMini, kMaxi, kMini);
      FillDriveList(dlg);
      SetDlgItemTextA(dlg, kHeading, key("[DISQUE DUR]").c_str());
      SetDlgItemTextA(dlg, kFolderLabel, (key("[GET DIR TXT]") + " :").c_str());
      SetWindowTextA(dlg, (key("[AppName]") + " Setup").c_str());
      call_hook(dlg, 112);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kDrives: {
          // A missing selection, an entry too long for the buffer, or a first character that is
          // not a letter from A to Z changes nothing.
          int sel = static_cast<int>(SendDlgItemMessageA(dlg, kDrives, CB_GETCURSEL, 0, 0));
          char name[8] = {};
          if (sel < 0 || SendDlgItemMessageA(dlg, kDrives, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) >= 8) return 0;
          SendDlgItemMessageA(dlg, kDrives, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
          if (name[0] < 'A' || name[0] > 'Z') return 0;
          SetDlgItemTextA(dlg, kFolder, FolderOnDrive(name[0]).c_str());
          st.drive_index = name[0] - 'A';
          ShowDriveFreeSpace(dlg, st.drive_index);
          return 0;
        }
        case kMini:
        case kMaxi:
          // st.maxi is not set here. It is taken from the checked button only when OK is pressed.
          read_size_numbers(LOWORD(wp) == kMaxi);
          ShowSpaceTexts(dlg);
          return 0;
        case IDOK: {
          st.maxi = IsDlgButtonChecked(dlg, kMaxi) == BST_CHECKED;
          // The folder field is read into kValueSize bytes, so the target keeps at most 63
          // characters.
          char target[kValueSize] = {};
          GetDlgItemTextA(dlg, kFolder, target, sizeof target);
          st.target = target;
          EndDialog(dlg, 0);
          return 0;
        }
        // EndDialog's 0 (OK) and 1 (quit) are what ShowInstallOptions returns.
        case IDCANCEL: EndDialog(dlg, 1); return 0;
        default: return 0;
      }
    default: return 0;
  }
}

// The text dialogs: the text in their edit, the confirming (and refusing)
// buttons' words, AppName as the title.
struct TextDialog {
  // A no of 0 marks a dialog that has only the confirming button.
  int resource, edit, yes, no;
};
constexpr TextDialog kYesNo{117, 1006, 1009, 1010};
constexpr TextDialog kOk{118, 1000, 1011, 0};

template <const TextDialog& D>
INT_PTR CALLBACK TextDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dlg, D.edit, reinterpret_cast<LPCSTR>(lp));
      SetDlgItemTextA(dlg, D.yes, key("[OUI]").c_str());
      if (D.no) SetDlgItemTextA(dlg, D.no, key("[NON]").c_str());
      SetWindowTextA(dlg, key("[AppName]").c_str());
      call_hook(dlg, D.resource);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == D.yes) EndDialog(dlg, 0);
      if ((D.no && LOWORD(wp) == D.no) || LOWORD(wp) == IDCANCEL) EndDialog(dlg, D.no ? 1 : 0);
      return 0;
    default: return 0;
  }
}

// The progress window: closing it (its frame, Alt+F4, Escape) asks the copy
// to stop.
bool g_progress_cancelled = false;

// Only the flag is set: the window is not destroyed here and stays until its owner removes it. A
// close reaches this procedure only while the caller pumps messages.
INT_PTR CALLBACK ProgressDialogProc(HWND, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_CLOSE || (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)) {
    g_progress_cancelled = true;
    return TRUE;
  }
  return FALSE;
}

int ShowText(const char* file, int resource, DLGPROC proc) {
  // A device, a FIFO or a huge file is refused as a missing one is.
  compat::HostFile f = ReadDataFile(file, kDataFileMax);
  if (f.error) {
    Box(nullptr, "ERROR !!!", "Read File Error", MB_OK);
    return 1;
  }
  std::vector<char> text(f.bytes.begin(), f.bytes.end());
  text.push_back(0);
  // The text buffer must outlive the dialog, which holds here because DialogBoxParamA is modal and
  // returns only once the dialog has ended.
  INT_PTR r = DialogBoxParamA(state().instance, MAKEINTRESOURCEA(resource), nullptr, proc,
                              reinterpret_cast<LPARAM>(text.data()));
  if (r == -1) {
    Box(nullptr, "ERROR !!!", "Dialog Box Failed", MB_OK);
    return 1;
  }
  return static_cast<int>(r);
}

}  // namespace

void set_dialog_hook(DialogHook hook) { g_hook = std::move(hook); }

// These templates are registered under the numbers that ShowInstallOptions, ShowText and
// CreateProgressWindow load, so registration must come before them.
void RegisterDialogs() {
  using compat::resources::add_dialog;
  const DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  DialogTemplate options;
  options.style = frame;
  options.cx = 190;
  options.cy = 190;
  options.font = "Arial";
  options.font_size = 10;
  options.controls = {
      {"BUTTON", "", -1, BS_GROUPBOX, 8, 4, 170, 75},
      {"BUTTON", "", -1, BS_GROUPBOX, 7, 121, 173, 40},
      {"STATIC", "", kHeading, SS_LEFT, 11, 16, 154, 12},
      {"STATIC", "", kRecommended, SS_LEFT, 11, 29, 154, 12},
      {"STATIC", "", kNecessary, SS_LEFT, 11, 42, 154, 12},
      {"COMBOBOX", "", kDrives, CBS_DROPDOWNLIST | CBS_SORT | CBS_UPPERCASE | WS_VSCROLL | WS_TABSTOP, 14, 58, 25,
       37},
      {"EDIT", "", kFreeSpace, ES_READONLY | WS_BORDER, 46, 57, 125, 14},
      {"STATIC", "", kFolderLabel, SS_LEFT, 15, 86, 156, 11},
      {"EDIT", "", kFolder, ES_READONLY | ES_UPPERCASE | WS_BORDER, 14, 98, 157, 14},
      {"BUTTON", "", kMini, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 129, 155, 15},
      {"BUTTON", "", kMaxi, BS_AUTORADIOBUTTON, 12, 142, 155, 15},
      {"BUTTON", "", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 11, 170, 50, 14},
      {"BUTTON", "", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 117, 171, 50, 14},
  };
  add_dialog(MAKEINTRESOURCEA(112), options);

  DialogTemplate progress;
  progress.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  progress.cx = 477;
  progress.cy = 37;
  progress.font = "MS Sans Serif";
  progress.font_size = 8;
  progress.controls = {{"msctls_progress32", "", 1003, WS_BORDER, 5, 5, 455, 25}};
  add_dialog(MAKEINTRESOURCEA(102), progress);

  DialogTemplate yes_no;
  yes_no.style = frame | DS_CENTER;
  yes_no.cx = 223;
  yes_no.cy = 60;
  yes_no.font = "MS Sans Serif";
  yes_no.font_size = 10;
  yes_no.controls = {
      {"EDIT", "", kYesNo.edit, ES_MULTILINE | ES_READONLY | ES_CENTER, 7, 6, 206, 27},
      {"BUTTON", "", kYesNo.yes, BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 39, 50, 14},
      {"BUTTON", "", kYesNo.no, BS_PUSHBUTTON | WS_TABSTOP, 114, 39, 50, 14},
  };
  add_dialog(MAKEINTRESOURCEA(117), yes_no);

  // The OK dialog keeps the yes/no dialog's style and font; only its size and controls differ.
  DialogTemplate ok = yes_no;
  ok.cx = 209;
  ok.cy = 61;
  ok.controls = {
      {"EDIT", "", kOk.edit, ES_MULTILINE | ES_READONLY | ES_CENTER, 7, 6, 192, 26},
      {"BUTTON", "", kOk.yes, BS_DEFPUSHBUTTON | WS_TABSTOP, 78, 40, 50, 14},
  };
  add_dialog(MAKEINTRESOURCEA(118), ok);
}

int ShowInstallOptions() {
  INT_PTR r = DialogBoxParamA(state().instance, MAKEINTRESOURCEA(112), nullptr, InstallOptionsDialogProc, 0);
  if (r == -1) GL_QuitWithError("ERREUR", "dialog");
  // Any result other than 0 and -1 is taken as quit.
  return r == 0 ? 0 : 1;
}

int ShowTextOkCancel(const char* file) { return ShowText(file, kYesNo.resource, TextDialogProc<kYesNo>); }
int ShowTextOk(const char* file) { return ShowText(file, kOk.resource, TextDialogProc<kOk>); }

bool ProgressCancelled() { return g_progress_cancelled; }

HWND CreateProgressWindow() {
  // The flag is cleared before the window is created, so a close of an earlier progress window
  // does not stop a new copy.
  g_progress_cancelled = false;
  HWND dlg = CreateDialogParamA(state().instance, MAKEINTRESOURCEA(102), nullptr, ProgressDialogProc, 0);
  if (!dlg) return nullptr;
  // The bar runs from 0 to 65535 in steps of 1 and starts at 0.
  SendDlgItemMessageA(dlg, 1003, WM_USER + 1, 0, MAKELPARAM(0, 65535));  // PBM_SETRANGE
  SendDlgItemMessageA(dlg, 1003, WM_USER + 4, 1, 0);                     // PBM_SETSTEP
  SendDlgItemMessageA(dlg, 1003, WM_USER + 2, 0, 0);                     // PBM_SETPOS
  SetWindowTextA(dlg, key("[PROGRESS BAR TITLE]").c_str());
  ShowWindow(dlg, SW_SHOW);
  BringWindowToTop(dlg);
  SetActiveWindow(dlg);
  SetFocus(dlg);
  call_hook(dlg, 102);
  return dlg;
}

}  // namespace setup
