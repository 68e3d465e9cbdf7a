// USER objects made from resources: cursors, icons, accelerator tables,
// menus and strings.  Handles are small numbers (cursors and icons from
// 0x20000, accelerator tables from 0x40000, menus from 0x60000).
//
// Supported: system cursors (IDC_*) and icons (IDI_*) with a null instance;
// registered cursors, icons, accelerator tables, menus and strings by name
// or number.  TrackPopupMenu has no user interface here and traps.
#include <algorithm>
#include <cstring>

#include "compat/resources.h"
#include "compat/winbase.h"
#include "user/trap.h"
#include "user/wm.h"

namespace compat::user {
namespace {

// A handle is its base plus 4 times its index in the matching list: the third menu, at index 2, is
// 0x60008. Decoding checks that the value is at or above the base, that the offset is a multiple
// of 4, and that the index is in range.
constexpr uintptr_t kCursorBase = 0x20000;
constexpr uintptr_t kAccelBase = 0x40000;
constexpr uintptr_t kMenuBase = 0x60000;

// A resource name kept by value: a number or a text.
struct NameKey {
  // An id of -1 means the name is text. A numbered key always has empty text, so two keys compare
  // equal only as the same number or the same text.
  int id = -1;
  std::string text;
  explicit NameKey(LPCSTR name) {
    // IS_INTRESOURCE holds when the pointer's value fits in the low 16 bits, so the number is kept
    // and no memory is read.
    if (IS_INTRESOURCE(name)) id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    else text = name ? name : "";
  }
  // Rebuilds a name that the resource lookups accept. The text pointer stays valid only while this
  // key lives.
  LPCSTR get() const { return id >= 0 ? MAKEINTRESOURCEA(id) : text.c_str(); }
  bool operator==(const NameKey& o) const { return id == o.id && text == o.text; }
};

// There is one entry per distinct cursor or icon. A nonzero system_id marks a system one;
// otherwise name picks the registered resource.
struct CursorEntry {
  bool icon = false;
  int system_id = 0;  // for system cursors and icons
  NameKey name{nullptr};
};

struct MenuEntry {
  std::vector<resources::MenuItem> items;
  std::vector<HMENU> sub;  // per item: its popup menu or null
  // Entries are never erased, so the indexes, and with them the handles, of other menus do not
  // move. DestroyMenu only clears this flag.
  bool alive = true;
};

struct Objects {
  std::vector<CursorEntry> cursors;
  std::vector<std::vector<ACCEL>> accels;
  // Kept parallel to accels, one flag per table index.
  std::vector<bool> accel_alive;
  std::vector<MenuEntry> menus;
};

// Built on first use. The shown callers take lock() before reaching it.
Objects& objs() {
  static Objects o;
  return o;
}

HCURSOR cursor_handle(size_t i) { return reinterpret_cast<HCURSOR>(kCursorBase + 4 * i); }

// Loading the same cursor or icon again returns the first handle, so equal resources give equal
// handles and nothing needs freeing.
HCURSOR find_or_add(const CursorEntry& e) {
  auto& list = objs().cursors;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].icon == e.icon && list[i].system_id == e.system_id && list[i].name == e.name) {
      return cursor_handle(i);
    }
  }
  list.push_back(e);
  return cursor_handle(list.size() - 1);
}

HCURSOR load(HINSTANCE instance, LPCSTR name, bool icon) {
  std::lock_guard g(lock());
  CursorEntry e;
  e.icon = icon;
  // With a null instance, only numbered system resources are accepted, and a text name fails with
  // 1814.
  if (!instance) {
    if (!IS_INTRESOURCE(name)) {
      SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
      return nullptr;
    }
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    // Accepted numbers are 32512–32517 for icons, and 32512–32516 or 32640–32650 for cursors. Any
    // other number fails.
    bool known = icon ? (id >= 32512 && id <= 32517)
                      : ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32650));
    if (!known) {
      SetLastError(1814);
      return nullptr;
    }
    e.system_id = id;
    return find_or_add(e);
  }
  // The resource is looked up here only to fail early. cursor_shape looks it up again by name each
  // time it is asked.
  const resources::Image* img = icon ? resources::find_icon(name) : resources::find_cursor(name);
  if (!img) {
    SetLastError(1814);
    return nullptr;
  }
  // The name is copied because the caller's string need not outlive the handle.
  e.name = NameKey(name);
  return find_or_add(e);
}

// Popups are built depth first and pushed before their parent. For a menu with one popup, the
// popup gets index 0 (0x60000) and the parent index 1 (0x60004).
HMENU make_menu(const std::vector<resources::MenuItem>& items) {
  MenuEntry m;
  m.items = items;
  // sub gets exactly one entry per item, null for items without MF_POPUP, so the two vectors stay
  // parallel.
  for (const auto& it : items) m.sub.push_back((it.flags & MF_POPUP) ? make_menu(it.items) : nullptr);
  objs().menus.push_back(std::move(m));
  return reinterpret_cast<HMENU>(kMenuBase + 4 * (objs().menus.size() - 1));
}

// The returned pointer stays valid only until the next push_back into the menus list, which may
// reallocate it.
MenuEntry* menu_of(HMENU h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v < kMenuBase || (v - kMenuBase) % 4) return nullptr;
  size_t i = (v - kMenuBase) / 4;
  if (i >= objs().menus.size() || !objs().menus[i].alive) return nullptr;
  return &objs().menus[i];
}

// Rejects foreign values, out-of-range indexes and destroyed tables alike.
const std::vector<ACCEL>* accel_of(HACCEL h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v < kAccelBase || (v - kAccelBase) % 4) return nullptr;
  size_t i = (v - kAccelBase) / 4;
  if (i >= objs().accels.size() || !objs().accel_alive[i]) return nullptr;
  return &objs().accels[i];
}

// The table is taken by value, and its alive flag is pushed at the same time so the two lists keep
// equal length.
HACCEL add_accel(std::vector<ACCEL> table) {
  objs().accels.push_back(std::move(table));
  objs().accel_alive.push_back(true);
  return reinterpret_cast<HACCEL>(kAccelBase + 4 * (objs().accels.size() - 1));
}

// Finds an item by command (searching sub-menus) or by position.
resources::MenuItem* menu_item(HMENU h, UINT item, UINT flags) {
  MenuEntry* m = menu_of(h);
  if (!m) return nullptr;
  // By position, only this menu's own items count and sub-menus are not entered.
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (size_t i = 0; i < m->items.size(); ++i) {
    // By command, popup items are skipped, and the search goes depth first in item order. Of two
    // items with the same id, the first one met wins.
    if (!(m->items[i].flags & MF_POPUP) && m->items[i].id == item) return &m->items[i];
    if (m->sub[i]) {
      if (auto* r = menu_item(m->sub[i], item, flags)) return r;
    }
  }
  return nullptr;
}

}  // namespace

bool cursor_shape(HCURSOR h, int* system_id, const resources::Image** image) {
  std::lock_guard g(lock());
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v < kCursorBase || (v - kCursorBase) % 4) return false;
  size_t i = (v - kCursorBase) / 4;
  if (i >= objs().cursors.size()) return false;
  const CursorEntry& e = objs().cursors[i];
  *system_id = e.system_id;
  *image = nullptr;
  // System cursors report a null image, and the caller draws them from system_id.
  if (!e.system_id) *image = e.icon ? resources::find_icon(e.name.get()) : resources::find_cursor(e.name.get());
  return true;
}

}  // namespace compat::user

using namespace compat::user;
namespace res = compat::resources;

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return load(instance, name, false); }
HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return load(instance, name, true); }
// Handles are shared through find_or_add, so destroying one frees nothing and reports success.
BOOL DestroyCursor(HCURSOR) { return TRUE; }
BOOL DestroyIcon(HICON) { return TRUE; }

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
  std::lock_guard g(lock());
  const std::vector<ACCEL>* t = res::find_accelerators(name);
  if (!t) {
    SetLastError(1814);
    return nullptr;
  }
  // The table is copied, so each call gives a new handle even for the same name.
  return add_accel(*t);
}

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  // A null array or a count below 1 fails before the lock is taken.
  if (!entries || count <= 0) return nullptr;
  std::lock_guard g(lock());
  return add_accel(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard g(lock());
  if (!accel_of(table)) return FALSE;
  size_t i = (reinterpret_cast<uintptr_t>(table) - 0x40000) / 4;
  objs().accel_alive[i] = false;
  // The slot stays so that other tables keep their indexes; only its entries are released.
  objs().accels[i].clear();
  return TRUE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!hwnd || !msg) return 0;
  UINT m = msg->message;
  bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool chr = m == WM_CHAR || m == WM_SYSCHAR;
  // Only key-down and character messages can match. Key-up messages return 0 at once.
  if (!key && !chr) return 0;
  WORD cmd = 0;
  bool hit = false;
  {
    std::lock_guard g(lock());
    const std::vector<ACCEL>* t = accel_of(table);
    if (!t) return 0;
    // GetKeyState is negative when the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of lParam is the context code, which is set when ALT is held with the key.
    bool alt = GetKeyState(VK_MENU) < 0 || (msg->lParam & (1 << 29));
    for (const ACCEL& a : *t) {
      // Virtual-key entries match only key-down messages, and all three modifiers must agree
      // exactly. An FCONTROL entry for 'S' does not fire on Ctrl+Shift+S.
      if (a.fVirt & FVIRTKEY) {
        if (!key || a.key != (msg->wParam & 0xFF)) continue;
        if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
            ((a.fVirt & FALT) != 0) != alt) {
          continue;
        }
      } else {
        // Character entries match only character messages, and their FALT flag must agree with
        // whether the message is WM_SYSCHAR.
        if (!chr || a.key != (msg->wParam & 0xFF)) continue;
        if (((a.fVirt & FALT) != 0) != (m == WM_SYSCHAR)) continue;
      }
      cmd = a.cmd;
      hit = true;
      // The first matching entry in table order wins.
      break;
    }
  }
  // The lock is already released, so the window procedure reached by SendMessageA can call back
  // into these functions.
  if (!hit) return 0;
  // A high word of 1 marks the command as coming from an accelerator. Command 0x65 gives wParam
  // 0x00010065.
  SendMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(cmd, 1))), 0);
  return 1;
}

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) unsupported("LoadStringA without a buffer");
  const std::string* s = res::find_string(id);
  if (!s) {
    // A missing string leaves an empty buffer and returns 0.
    buffer[0] = 0;
    return 0;
  }
  // The copy is clipped to leave room for the terminator. A 10-character string with size 4 copies
  // 3 characters and returns 3.
  int n = std::min(static_cast<int>(s->size()), size - 1);
  std::memcpy(buffer, s->data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  std::lock_guard g(lock());
  const auto* items = res::find_menu(name);
  if (!items) {
    SetLastError(1814);
    return nullptr;
  }
  // Each call builds a new menu tree with new handles, even for the same name.
  return make_menu(*items);
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard g(lock());
  MenuEntry* m = menu_of(menu);
  // A position holding an item without a popup returns null, since sub is null there.
  if (!m || position < 0 || position >= static_cast<int>(m->sub.size())) return nullptr;
  return m->sub[static_cast<size_t>(position)];
}

HMENU GetMenu(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  // Only top-level windows report a menu.
  return w && !w->parent ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  // No menu bar is drawn: the programs here never attach one.
  if (menu) unsupported("SetMenu with a menu bar");
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || w->parent) return FALSE;
  // Only a null menu gets here, so the window is left with no menu.
  w->menu = nullptr;
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard g(lock());
  MenuEntry* m = menu_of(menu);
  if (!m) return FALSE;
  // Sub-menus are destroyed too, depth first, through their own handles. The entries keep their
  // slots.
  std::vector<HMENU> sub = m->sub;
  m->alive = false;
  for (HMENU s : sub) {
    if (s) DestroyMenu(s);
  }
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard g(lock());
  MenuEntry* m = menu_of(menu);
  // -1 stands for a handle that is not a live menu.
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard g(lock());
  MenuEntry* m = menu_of(menu);
  // 0xFFFFFFFF is returned both for a bad position and for a popup item.
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFFFFFFu;
  const auto& it = m->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? 0xFFFFFFFFu : it.id;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard g(lock());
  compat::resources::MenuItem* it = menu_item(menu, item, flags);
  if (!it) return 0xFFFFFFFFu;
  // Only the MF_CHECKED bit of flags is applied, while MF_BYPOSITION in the same flags picks the
  // lookup. The return value is the previous check bit, or 0xFFFFFFFF when no item is found.
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard g(lock());
  compat::resources::MenuItem* it = menu_item(menu, item, flags);
  if (!it) return -1;
  // Returns the previous gray and disabled bits, or -1 when no item is found. Only those two bits
  // are taken from flags.
  BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

// No menu bar is drawn, so success only tells whether the window exists.
BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }

BOOL TrackPopupMenu(HMENU, UINT, int, int, int, HWND, const RECT*) { unsupported("TrackPopupMenu"); }
