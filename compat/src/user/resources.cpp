// The registered resource tables of the program (compat/resources.h).
#include "compat/resources.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace compat::resources {
namespace {

// A resource name as a key: numbers and texts, texts upper-cased.
struct Key {
  // Minus one marks a text name; numbered keys keep text empty.
  int id = -1;
  std::string text;
  // Orders by id first, so every text key (id -1) sorts before the numbered ones, and texts are
  // compared only among themselves.
  bool operator<(const Key& o) const { return id != o.id ? id < o.id : text < o.text; }
};

Key make_key(LPCSTR name) {
  Key k;
  // IS_INTRESOURCE holds for a pointer value that fits in 16 bits, so MAKEINTRESOURCE(5) becomes
  // id 5.
  if (IS_INTRESOURCE(name)) {
    k.id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    return k;
  }
  std::string s = name ? name : "";
  // "#123" parses to id 123, the same key as the number 123; "#12a", "#-5", "#70000" and a lone
  // "#" fail these checks and stay text.
  if (s.size() > 1 && s[0] == '#') {
    char* end = nullptr;
    long v = std::strtol(s.c_str() + 1, &end, 10);
    if (end && *end == 0 && v >= 0 && v <= 0xFFFF) {
      k.id = static_cast<int>(v);
      return k;
    }
  }
  // Upper-casing makes "Main" and "MAIN" one key; a null name ends up as the empty text key.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  k.text = s;
  return k;
}

template <class T>
struct Table {
  std::map<Key, std::unique_ptr<T>> items;
  // Adding a name that is already present replaces its object, which ends the life of any pointer
  // that find returned for it.
  void add(LPCSTR name, T value) { items[make_key(name)] = std::make_unique<T>(std::move(value)); }
  // Returns a pointer into the table, valid until that name is added again or clear runs.
  const T* find(LPCSTR name) const {
    auto it = items.find(make_key(name));
    return it == items.end() ? nullptr : it->second.get();
  }
};

struct All {
  Table<std::vector<ACCEL>> accelerators;
  Table<std::vector<MenuItem>> menus;
  Table<Image> cursors;
  Table<Image> icons;
  Table<Bitmap> bitmaps;
  Table<DialogTemplate> dialogs;
  // String ids are plain numbers rather than names, so they bypass Key.
  std::map<UINT, std::unique_ptr<std::string>> strings;
};

// Guards every table in All; each add, find and clear below holds it for the whole call.
std::mutex g_mutex;
All& all() {
  static All a;
  return a;
}

}  // namespace

void add_accelerators(LPCSTR name, std::vector<ACCEL> table) {
  std::lock_guard lock(g_mutex);
  all().accelerators.add(name, std::move(table));
}
void add_menu(LPCSTR name, std::vector<MenuItem> items) {
  std::lock_guard lock(g_mutex);
  all().menus.add(name, std::move(items));
}
void add_cursor(LPCSTR name, Image image) {
  std::lock_guard lock(g_mutex);
  all().cursors.add(name, std::move(image));
}
void add_icon(LPCSTR name, Image image) {
  std::lock_guard lock(g_mutex);
  all().icons.add(name, std::move(image));
}
void add_bitmap(LPCSTR name, Bitmap bitmap) {
  std::lock_guard lock(g_mutex);
  all().bitmaps.add(name, std::move(bitmap));
}
void add_dialog(LPCSTR name, DialogTemplate dialog) {
  std::lock_guard lock(g_mutex);
  all().dialogs.add(name, std::move(dialog));
}
void add_string(UINT id, std::string text) {
  std::lock_guard lock(g_mutex);
  all().strings[id] = std::make_unique<std::string>(std::move(text));
}
// Destroys every stored object, so each pointer handed out by the find functions stops being
// valid.
void clear() {
  std::lock_guard lock(g_mutex);
  All& a = all();
  a.accelerators.items.clear();
  a.menus.items.clear();
  a.cursors.items.clear();
  a.icons.items.clear();
  a.bitmaps.items.clear();
  a.dialogs.items.clear();
  a.strings.clear();
}

const std::vector<ACCEL>* find_accelerators(LPCSTR name) {
  std::lock_guard lock(g_mutex);
  return all().accelerators.find(name);
}
const std::vector<MenuItem>* find_menu(LPCSTR name) {
  std::lock_guard lock(g_mutex);
  return all().menus.find(name);
}
const Image* find_cursor(LPCSTR name) {
  std::lock_guard lock(g_mutex);
  return all().cursors.find(name);
}
const Image* find_icon(LPCSTR name) {
  std::lock_guard lock(g_mutex);
  return all().icons.find(name);
}
const Bitmap* find_bitmap(LPCSTR name) {
  std::lock_guard lock(g_mutex);
  return all().bitmaps.find(name);
}
const DialogTemplate* find_dialog(LPCSTR name) {
  std::lock_guard lock(g_mutex);
  return all().dialogs.find(name);
}
// Null when the id was never added or has been cleared.
const std::string* find_string(UINT id) {
  std::lock_guard lock(g_mutex);
  auto it = all().strings.find(id);
  return it == all().strings.end() ? nullptr : it->second.get();
}

}  // namespace compat::resources
