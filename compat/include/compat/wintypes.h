// Basic Win32 types and constants shared by every header of the platform layer.
//
// Widths follow the 32-bit original: LONG, DWORD, INT and BOOL are 32 bits
// whatever the host's `long` is.  Handles are opaque pointers; kernel handles
// are small multiples of 4 (see kernel/handles.cpp) so they never reach the
// 0x100000 range that the game library uses for archive members.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using INT = int32_t;
using UINT = uint32_t;
using BOOL = int32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPBOOL = BOOL*;
using LPWORD = WORD*;

using HANDLE = void*;
using HGLOBAL = void*;
using HLOCAL = void*;
using HMODULE = struct HINSTANCE__*;
using HINSTANCE = struct HINSTANCE__*;
using HWND = struct HWND__*;
using HDC = struct HDC__*;
using HMENU = struct HMENU__*;
using HICON = struct HICON__*;
using HCURSOR = struct HICON__*;
using HBRUSH = struct HGDIOBJ__*;
using HPEN = struct HGDIOBJ__*;
using HFONT = struct HGDIOBJ__*;
using HBITMAP = struct HGDIOBJ__*;
using HPALETTE = struct HGDIOBJ__*;
using HRGN = struct HGDIOBJ__*;
using HGDIOBJ = struct HGDIOBJ__*;
using HACCEL = struct HACCEL__*;
using HKEY = struct HKEY__*;
using PHKEY = HKEY*;

#define WINAPI
#define CALLBACK
#define APIENTRY

#ifndef TRUE
// Guarded so that a TRUE or FALSE defined by a header included earlier is kept; both are plain int
// literals that convert to BOOL (int32_t).
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260
// Built from -1 through intptr_t, so the pointer is all ones at any pointer width and compares
// unequal to a null HANDLE.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

// Each goes through DWORD_PTR, so pointer-sized WPARAM and LPARAM values and negative ints are
// accepted. The masks keep 16 bits: LOWORD(0x12345678) is 0x5678 and HIWORD is 0x1234. Bits above
// 31 of a 64-bit value are dropped.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
// The same for bytes: LOBYTE(0x1234) is 0x34 and HIBYTE(0x1234) is 0x12.
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// MAKELONG is defined below, which works because a macro expands only where it is used. MAKELPARAM
// keeps the sign of the LONG, so MAKELPARAM(0, 0x8000) is negative on a 64-bit host. MAKEWPARAM
// passes through DWORD and gives the zero-extended 0x80000000.
#define MAKELPARAM(a, b) static_cast<LPARAM>(MAKELONG(a, b))
#define MAKEWPARAM(a, b) static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(a, b)))
// a is the low word and b the high word: MAKELONG(0x5678, 0x1234) is 0x12345678. A high word with
// bit 15 set makes the LONG negative.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// LowPart and HighPart line up with the low and high halves of QuadPart only on a little-endian
// host.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;
