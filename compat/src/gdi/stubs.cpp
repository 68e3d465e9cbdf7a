// Calls not built yet: each aborts naming itself.
#include "compat/wingdi.h"
#include "compat/ddraw.h"
#include "gdi/trap.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) { compat::gdi::not_implemented("CreateFontA"); }
HFONT CreateFontIndirectA(const LOGFONTA* font) { compat::gdi::not_implemented("CreateFontIndirectA"); }
int AddFontResourceA(LPCSTR file) { compat::gdi::not_implemented("AddFontResourceA"); }
BOOL RemoveFontResourceA(LPCSTR file) { compat::gdi::not_implemented("RemoveFontResourceA"); }
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) { compat::gdi::not_implemented("TextOutA"); }
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) { compat::gdi::not_implemented("DrawTextA"); }
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) { compat::gdi::not_implemented("GetTextExtentPoint32A"); }
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) { compat::gdi::not_implemented("GetTextExtentPointA"); }
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) { compat::gdi::not_implemented("GetTextMetricsA"); }
HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW*, IUnknown*) { compat::gdi::not_implemented("DirectDrawCreate"); }
