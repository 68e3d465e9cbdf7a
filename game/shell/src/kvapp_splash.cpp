// The splash window shown while the game is built: the picture
// "CkvF1024.bmp", "CkvF800.bmp" or "CkvF640.bmp" of the disc by screen
// width, stretched over the whole screen.  A missing or unreadable picture
// leaves the splash black; start-up goes on.
#include <compat/bytes.h>

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "shell/kvapp.h"
#include "shell/windows.h"
#include "vorn/gl.h"

// Stays null when AffInit cannot register the class, and is nulled again by EffInit.
HWND hWndInit;
// Loaded at WM_CREATE and freed at WM_DESTROY; WM_PAINT draws g_image, not this bitmap.
HBITMAP hBitmapInit;
// hMenuDebug is submenu 1 of "Menu", or null when the menu cannot be loaded.
HMENU hMenu, hMenuDebug;

namespace {

// The splash picture: a BMP file held whole, its header and pixels
// checked before use.
struct InfoBmp {
  // Laid out like a BITMAPINFO with a full 256-entry palette, so it can be cast to one.
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};
struct ImageInit {
  std::vector<uint8_t> file;
  // In the file the header starts at byte 14, which is not 4-aligned, so it is copied here.
  InfoBmp aligned{};  // the file's header and colours, aligned
  const BITMAPINFO* info = nullptr;
  // Points into file, so file must outlive every use of bits.
  const void* bits = nullptr;
  int width = 0, height = 0;
};
ImageInit g_image;

// Reads the whole file, up to 64 MiB, and checks it. On any failure it returns false and out is
// left as it was.
bool lire_bmp(const char* path, ImageInit* out) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD size = GetFileSize(h, nullptr);
  // An invalid or oversized file gives an empty buffer, which makes ok false.
  std::vector<uint8_t> f(size == INVALID_FILE_SIZE || size > (64u << 20) ? 0 : size);
  DWORD got = 0;
  const bool ok = !f.empty() && ReadFile(h, f.data(), size, &got, nullptr) && got == size;
  CloseHandle(h);
  // 54 bytes are the 14-byte file header plus the 40-byte info header.
  if (!ok || f.size() < 54 || f[0] != 'B' || f[1] != 'M') return false;
  const uint32_t offset = compat::load_le32(&f[10]);
  const uint32_t header = compat::load_le32(&f[14]);
  const int32_t w = static_cast<int32_t>(compat::load_le32(&f[18]));
  const int32_t h32 = static_cast<int32_t>(compat::load_le32(&f[22]));
  const uint16_t bpp = compat::load_le16(&f[28]);
  const uint32_t compression = compat::load_le32(&f[30]);
  uint32_t colours = compat::load_le32(&f[46]);
  // A negative height means the rows run top-down. INT32_MIN is rejected because its magnitude
  // does not fit the int height.
  if (header < 40 || w <= 0 || h32 == 0 || h32 == INT32_MIN || compression != 0) return false;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (bpp == 8 && colours == 0) colours = 256;
  if (bpp == 8 && colours > 256) return false;
  const uint64_t abs_h = h32 < 0 ? -int64_t{h32} : h32;
  // Rows are padded to 4 bytes. For example, w=641 at 8 bpp gives (5128+31)/32*4 = 644 bytes.
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(w)} * bpp + 31) / 32 * 4;
  // The palette must end before the pixel offset, and every row must fit between the offset and
  // the end of the file.
  if (14 + uint64_t{header} + (bpp == 8 ? colours * 4ull : 0) > offset || offset > f.size() ||
      stride * abs_h > f.size() - offset)
    return false;
  std::memcpy(&out->aligned.header, &f[14], 40);
  // Only 40 bytes are copied, so a larger header is declared as the plain 40-byte one.
  out->aligned.header.biSize = 40;
  out->aligned.header.biClrUsed = bpp == 8 ? colours : 0;
  // The palette sits after the file's own header size, not after 40 bytes.
  if (bpp == 8) std::memcpy(out->aligned.colours, &f[14 + header], colours * 4);
  out->file = std::move(f);
  out->info = reinterpret_cast<const BITMAPINFO*>(&out->aligned);
  out->bits = &out->file[offset];
  out->width = w;
  out->height = static_cast<int>(abs_h);
  return true;
}

// Only a width of exactly 1024 gets the 1024 picture; 1280, for example, falls to the 800 one.
const char* nom_image() {
  if (HRes == 1024) return "CkvF1024.bmp";
  if (HRes >= 800) return "CkvF800.bmp";
  return "CkvF640.bmp";
}

}  // namespace

LRESULT CALLBACK InitMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // GL_WindowProc sees every message before the switch.
  GL_WindowProc(hwnd, msg, w, l);
  switch (msg) {
    case WM_CREATE:
      BringWindowToTop(hwnd);
      hBitmapInit = LoadBitmapA(hInst, "Init");
      hMenu = LoadMenuA(hInst, "Menu");
      hMenuDebug = hMenu ? GetSubMenu(hMenu, 1) : nullptr;
      g_image = ImageInit{};
      // A failed read leaves g_image empty, so WM_PAINT fills the window black.
      lire_bmp(GetExtNameFile(nom_image()), &g_image);
      return 0;
    case WM_DESTROY:
      if (hBitmapInit) DeleteObject(hBitmapInit);
      hBitmapInit = nullptr;
      g_image = ImageInit{};
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        if (g_image.info) {
          // The picture is stretched to HRes×VRes whatever its own size.
          StretchDIBits(dc, 0, 0, HRes, VRes, 0, 0, g_image.width, g_image.height, g_image.bits, g_image.info,
                        DIB_RGB_COLORS, SRCCOPY);
        } else {
          FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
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
      CreateWindowExA(0, "NRInit", "NRInit", WS_POPUP, 0, 0, HRes, VRes, nullptr, nullptr, hInst, nullptr);
  ShowWindow(hWndInit, SW_SHOW);
  UpdateWindow(hWndInit);
}

void EffInit() {
  if (hWndInit) {
    DestroyWindow(hWndInit);
    hWndInit = nullptr;
  }
  // Runs even when no window was created.
  UnregisterClassA("NRInit", hInst);
}
