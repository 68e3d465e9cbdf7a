// The splash window shown while the game is built: the picture
// "CkvF1024.bmp", "CkvF800.bmp" or "CkvF640.bmp" of the disc by screen
// width, loaded stretched over the whole screen by the surface's BMP
// constructor (which reports a missing or unreadable picture in its box;
// the splash is then black and start-up goes on).
#include "platform/bitmap.h"
#include "platform/files.h"
#include "shell/kvapp.h"
#include "shell/windows.h"
#include "vorn/gl.h"

HWND hWndInit;
HBITMAP hBitmapInit;
HMENU hMenu, hMenuDebug;
CBitmap* pbmInit;

namespace {

const char* nom_image() {
  if (HRes == 1024) return "CkvF1024.bmp";
  if (HRes >= 800) return "CkvF800.bmp";
  return "CkvF640.bmp";
}

}  // namespace

LRESULT CALLBACK InitMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  GL_WindowProc(hwnd, msg, w, l);
  switch (msg) {
    case WM_CREATE:
      BringWindowToTop(hwnd);
      hBitmapInit = LoadBitmapA(hInst, "Init");
      hMenu = LoadMenuA(hInst, "Menu");
      hMenuDebug = hMenu ? GetSubMenu(hMenu, 1) : nullptr;
      delete pbmInit;
      pbmInit = new CBitmap(0, GetExtNameFile(nom_image()), DIB_RGB_COLORS, HRes, VRes, FALSE);
      return 0;
    case WM_DESTROY:
      if (hBitmapInit) DeleteObject(hBitmapInit);
      hBitmapInit = nullptr;
      delete pbmInit;
      pbmInit = nullptr;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        if (pbmInit && pbmInit->HasPixels()) pbmInit->Draw(dc, &ps.rcPaint, 0, 0);
        else FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, w, l);
  }
}

void AffInit() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = InitMessage;
  wc.hInstance = hInst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "NRInit";
  if (!RegisterClassA(&wc)) return;  // the game starts without a splash
  hWndInit =
      CreateWindowExA(0, "NRInit", "Kalvenor", WS_POPUP, 0, 0, HRes, VRes, nullptr, nullptr, hInst, nullptr);
  ShowWindow(hWndInit, SW_SHOW);
  UpdateWindow(hWndInit);
}

void EffInit() {
  if (hWndInit) {
    DestroyWindow(hWndInit);
    hWndInit = nullptr;
  }
  UnregisterClassA("NRInit", hInst);
}
