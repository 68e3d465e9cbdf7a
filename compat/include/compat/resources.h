// Program resources as C++ tables.
//
// Each program registers its accelerator tables, menus, cursors, icons,
// bitmaps, dialog templates and strings at start-up, before it loads them;
// LoadAcceleratorsA, LoadMenuA, LoadCursorA, LoadIconA, LoadBitmapA,
// DialogBoxParamA, LoadStringA and friends then find them by name (a text,
// compared without regard to case, or a number given with MAKEINTRESOURCE;
// the text "#12" names number 12).  The instance handle is not used: one
// program registers per process.  Registering a name again replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/winuser.h"

namespace compat::resources {

// Cursors and icons: 32-bit 0xAARRGGBB pixels, rows top-down; the hot spot
// is used by cursors only.
struct Image {
  int width = 0;
  int height = 0;
  int hot_x = 0;
  int hot_y = 0;
  std::vector<uint32_t> argb;
};

// Bitmaps: the bytes of a .bmp file (file header included).
struct Bitmap {
  std::vector<uint8_t> bmp;
};

struct MenuItem {
  UINT id = 0;           // command id (0 for a popup or a separator)
  std::string text;      // CP1252; empty with MF_SEPARATOR
  UINT flags = 0;        // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
  std::vector<MenuItem> items;  // the sub-menu of an MF_POPUP item
};

// Dialog templates, in dialog units as written in the program's resources.
struct DialogControl {
  std::string class_name;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "msctls_progress32"
  std::string text;
  int id = 0;
  DWORD style = 0;  // WS_* | BS_*/ES_*/SS_*/CBS_* bits
  int x = 0, y = 0, cx = 0, cy = 0;
};
struct DialogTemplate {
  std::string title;
  DWORD style = 0;  // WS_* | DS_* bits
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string font;
  int font_size = 8;
  std::vector<DialogControl> controls;
};

void add_accelerators(LPCSTR name, std::vector<ACCEL> table);
void add_menu(LPCSTR name, std::vector<MenuItem> items);
void add_cursor(LPCSTR name, Image image);
void add_icon(LPCSTR name, Image image);
void add_bitmap(LPCSTR name, Bitmap bitmap);
void add_dialog(LPCSTR name, DialogTemplate dialog);
void add_string(UINT id, std::string text);
// Forgets every registered resource (tests).
void clear();

// Lookups; null when the name is not registered.  The pointers stay valid
// until the same name is registered again or clear() runs.
const std::vector<ACCEL>* find_accelerators(LPCSTR name);
const std::vector<MenuItem>* find_menu(LPCSTR name);
const Image* find_cursor(LPCSTR name);
const Image* find_icon(LPCSTR name);
const Bitmap* find_bitmap(LPCSTR name);
const DialogTemplate* find_dialog(LPCSTR name);
const std::string* find_string(UINT id);

}  // namespace compat::resources
