// Calls not built yet: each aborts naming itself.
#include "compat/wingdi.h"
#include "compat/ddraw.h"
#include "gdi/trap.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

HDC GetDC(HWND hwnd) { compat::gdi::not_implemented("GetDC"); }
HDC GetWindowDC(HWND hwnd) { compat::gdi::not_implemented("GetWindowDC"); }
int ReleaseDC(HWND hwnd, HDC dc) { compat::gdi::not_implemented("ReleaseDC"); }
HDC CreateCompatibleDC(HDC dc) { compat::gdi::not_implemented("CreateCompatibleDC"); }
BOOL DeleteDC(HDC dc) { compat::gdi::not_implemented("DeleteDC"); }
int GetDeviceCaps(HDC dc, int index) { compat::gdi::not_implemented("GetDeviceCaps"); }
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { compat::gdi::not_implemented("SelectObject"); }
BOOL DeleteObject(HGDIOBJ object) { compat::gdi::not_implemented("DeleteObject"); }
HGDIOBJ GetStockObject(int index) { compat::gdi::not_implemented("GetStockObject"); }
HGDIOBJ GetCurrentObject(HDC dc, UINT type) { compat::gdi::not_implemented("GetCurrentObject"); }
DWORD GetObjectType(HGDIOBJ object) { compat::gdi::not_implemented("GetObjectType"); }
int GetObjectA(HGDIOBJ object, int size, LPVOID out) { compat::gdi::not_implemented("GetObjectA"); }
int SaveDC(HDC dc) { compat::gdi::not_implemented("SaveDC"); }
BOOL RestoreDC(HDC dc, int saved) { compat::gdi::not_implemented("RestoreDC"); }
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old) { compat::gdi::not_implemented("SetWindowExtEx"); }
int SetMapMode(HDC dc, int mode) { compat::gdi::not_implemented("SetMapMode"); }
DWORD GdiSetBatchLimit(DWORD limit) { compat::gdi::not_implemented("GdiSetBatchLimit"); }
BOOL GdiFlush() { compat::gdi::not_implemented("GdiFlush"); }
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) { compat::gdi::not_implemented("CreateDIBSection"); }
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) { compat::gdi::not_implemented("CreateCompatibleBitmap"); }
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT usage) { compat::gdi::not_implemented("CreateDIBitmap"); }
UINT SetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours) { compat::gdi::not_implemented("SetDIBColorTable"); }
UINT GetDIBColorTable(HDC dc, UINT first, UINT count, RGBQUAD* colours) { compat::gdi::not_implemented("GetDIBColorTable"); }
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) { compat::gdi::not_implemented("BitBlt"); }
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width, int src_height, DWORD rop) { compat::gdi::not_implemented("StretchBlt"); }
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) { compat::gdi::not_implemented("PatBlt"); }
int StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width, int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) { compat::gdi::not_implemented("StretchDIBits"); }
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start_scan, UINT scan_lines, const void* bits, const BITMAPINFO* info, UINT usage) { compat::gdi::not_implemented("SetDIBitsToDevice"); }
int SetStretchBltMode(HDC dc, int mode) { compat::gdi::not_implemented("SetStretchBltMode"); }
int GetStretchBltMode(HDC dc) { compat::gdi::not_implemented("GetStretchBltMode"); }
HPALETTE CreatePalette(const LOGPALETTE* palette) { compat::gdi::not_implemented("CreatePalette"); }
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) { compat::gdi::not_implemented("SelectPalette"); }
UINT RealizePalette(HDC dc) { compat::gdi::not_implemented("RealizePalette"); }
UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, LPPALETTEENTRY entries) { compat::gdi::not_implemented("GetPaletteEntries"); }
UINT SetPaletteEntries(HPALETTE palette, UINT first, UINT count, const PALETTEENTRY* entries) { compat::gdi::not_implemented("SetPaletteEntries"); }
UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, LPPALETTEENTRY entries) { compat::gdi::not_implemented("GetSystemPaletteEntries"); }
UINT SetSystemPaletteUse(HDC dc, UINT use) { compat::gdi::not_implemented("SetSystemPaletteUse"); }
UINT GetSystemPaletteUse(HDC dc) { compat::gdi::not_implemented("GetSystemPaletteUse"); }
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) { compat::gdi::not_implemented("GetNearestPaletteIndex"); }
HPEN CreatePen(int style, int width, COLORREF colour) { compat::gdi::not_implemented("CreatePen"); }
HBRUSH CreateSolidBrush(COLORREF colour) { compat::gdi::not_implemented("CreateSolidBrush"); }
int SetROP2(HDC dc, int rop2) { compat::gdi::not_implemented("SetROP2"); }
int GetROP2(HDC dc) { compat::gdi::not_implemented("GetROP2"); }
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) { compat::gdi::not_implemented("MoveToEx"); }
BOOL LineTo(HDC dc, int x, int y) { compat::gdi::not_implemented("LineTo"); }
BOOL Polyline(HDC dc, const POINT* points, int count) { compat::gdi::not_implemented("Polyline"); }
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) { compat::gdi::not_implemented("Rectangle"); }
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) { compat::gdi::not_implemented("Ellipse"); }
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) { compat::gdi::not_implemented("FillRect"); }
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) { compat::gdi::not_implemented("FrameRect"); }
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) { compat::gdi::not_implemented("SetPixel"); }
COLORREF GetPixel(HDC dc, int x, int y) { compat::gdi::not_implemented("GetPixel"); }
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) { compat::gdi::not_implemented("CreateFontA"); }
HFONT CreateFontIndirectA(const LOGFONTA* font) { compat::gdi::not_implemented("CreateFontIndirectA"); }
int AddFontResourceA(LPCSTR file) { compat::gdi::not_implemented("AddFontResourceA"); }
BOOL RemoveFontResourceA(LPCSTR file) { compat::gdi::not_implemented("RemoveFontResourceA"); }
COLORREF SetTextColor(HDC dc, COLORREF colour) { compat::gdi::not_implemented("SetTextColor"); }
COLORREF GetTextColor(HDC dc) { compat::gdi::not_implemented("GetTextColor"); }
COLORREF SetBkColor(HDC dc, COLORREF colour) { compat::gdi::not_implemented("SetBkColor"); }
COLORREF GetBkColor(HDC dc) { compat::gdi::not_implemented("GetBkColor"); }
int SetBkMode(HDC dc, int mode) { compat::gdi::not_implemented("SetBkMode"); }
int GetBkMode(HDC dc) { compat::gdi::not_implemented("GetBkMode"); }
UINT SetTextAlign(HDC dc, UINT align) { compat::gdi::not_implemented("SetTextAlign"); }
UINT GetTextAlign(HDC dc) { compat::gdi::not_implemented("GetTextAlign"); }
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) { compat::gdi::not_implemented("TextOutA"); }
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) { compat::gdi::not_implemented("DrawTextA"); }
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) { compat::gdi::not_implemented("GetTextExtentPoint32A"); }
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) { compat::gdi::not_implemented("GetTextExtentPointA"); }
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) { compat::gdi::not_implemented("GetTextMetricsA"); }
HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW*, IUnknown*) { compat::gdi::not_implemented("DirectDrawCreate"); }
