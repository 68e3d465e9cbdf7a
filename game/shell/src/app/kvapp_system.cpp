// InitSystem and RestoreSystem: display test and switch, the frame window,
// the layout, cursors and the ten text fonts.
#include "platform/files.h"
#include "shell/display.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/windows.h"

int32_t HRes, VRes, NbBitsPix;
HWND hWndApp;
HCURSOR hCursFleche, hCursNo;

const char* NameFont1 = "Arial Alternative Regular";
const char* NameFont2 = "Times New Roman";
int32_t bFontLoaded;
HFONT hFont[10];

namespace {
constexpr const char* kFontFile = "arialalt.ttf";
std::string g_police = kFontFile;  // the file added
constexpr const char* kFontSecours = "MS Sans Serif";

// Design heights; faces: 1 = NameFont1, 2 = NameFont2.
struct Style {
  int32_t height;
  int face;
};
constexpr Style kStyles[10] = {{16, 1}, {20, 1}, {24, 1}, {13, 1}, {12, 2},
                               {24, 2}, {34, 2}, {60, 2}, {14, 1}, {12, 1}};

void lire_ecran() {
  HDC dc = GetDC(nullptr);
  HRes = GetDeviceCaps(dc, HORZRES);
  VRes = GetDeviceCaps(dc, VERTRES);
  NbBitsPix = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
}

}  // namespace

TFONT tFont[10];

int InitSystem() {
  lire_ecran();

  WNDCLASSA wc{};
  wc.lpfnWndProc = AppMessage;
  wc.hInstance = hInst;
  wc.hIcon = LoadIconA(hInst, MAKEINTRESOURCEA(1));
  wc.lpszClassName = "NRApp";
  if (!RegisterClassA(&wc)) {
    _pLastError = "Impossible d'enregistrer la classe Windows";
    _pLastFile = nullptr;
    return 0;
  }
  // The frame has no caption; its title is what the desktop shows for the
  // game (the host window's title, the task list).
  hWndApp = CreateWindowExA(0, "NRApp", "Kalvenor", WS_POPUP | WS_CLIPCHILDREN, 0, 0, HRes, VRes, nullptr,
                            nullptr, hInst, nullptr);

  if (ModeASwitcher(NbBitsPix, HRes, VRes)) {
    OpenDdraw(hWndApp, HRes, VRes, 16);  // a refused switch is silent
    lire_ecran();
    // The frame follows the new mode, so that it covers the whole screen
    // even when the mode is larger than the desktop was.
    MoveWindow(hWndApp, 0, 0, HRes, VRes, FALSE);
  }

  SetLayout(ComputeLayout(HRes, VRes));

  hCursNo = LoadCursorA(nullptr, IDC_NO);
  hCursFleche = LoadCursorA(nullptr, IDC_ARROW);

  // The font lies in the install folder, whatever the current folder.
  const std::string install = DossierInstallation();
  g_police = install.empty() ? kFontFile : install + "\\" + kFontFile;
  if (GetFileAttributesA(g_police.c_str()) == INVALID_FILE_ATTRIBUTES) g_police = kFontFile;
  bFontLoaded = 1;
  if (!AddFontResourceA(g_police.c_str())) bFontLoaded = 0;
  CreerPolices();
  return 1;
}

void CreerPolices() {
  for (int i = 0; i < 10; ++i) {
    const char* face = kStyles[i].face == 2 ? NameFont2 : bFontLoaded ? NameFont1 : kFontSecours;
    tFont[i] = TFONT{static_cast<int32_t>(int64_t{kStyles[i].height} * HRes / 800), 400, 1, face};
    hFont[i] = CreateFontA(tFont[i].height, 0, 0, 0, tFont[i].weight, 0, 0, 0, 0, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 32, face);
  }
}

void RestoreSystem() {
  for (HFONT& f : hFont) {
    if (f) DeleteObject(f);
    f = nullptr;
  }
  if (bFontLoaded) RemoveFontResourceA(g_police.c_str());
  bFontLoaded = 0;
  UnregisterClassA("NRApp", hInst);
  // The menu the splash loaded (the debug menu's) lives until here.
  if (hMenu) DestroyMenu(hMenu);
  hMenu = hMenuDebug = nullptr;
}
