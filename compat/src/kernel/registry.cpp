// Registry of HKEY_CURRENT_USER in a text file (format in compat/winreg.h).
//
// Every call works on a fresh read of the file under a lock file (flock):
// shared to read, exclusive to change.  The file is read as the drives
// file is (compat/host_files.h: a regular file, or a link to one, of at
// most 1 MB): a registry that cannot be read is reported to every call
// (ERROR_ACCESS_DENIED, ERROR_BAD_FILE_TYPE, ERROR_FILE_TOO_LARGE...),
// never taken for an empty one and written over; a line that is neither a
// key nor a value ends the program, named with its line, as a setting
// that cannot be read does.  A change rewrites it
// whole beside itself (its links and mode kept), which takes its place
// only once on the disk, and the temporaries of writers killed in their
// write go at the next call; a write the system refuses says why
// (ERROR_DISK_FULL, ERROR_WRITE_PROTECT, ERROR_ACCESS_DENIED).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compat/cp1252.h"
#include "compat/host_files.h"
#include "compat/paths.h"
#include "compat/winbase.h"
#include "compat/winreg.h"
#include "kernel/errors.h"
#include "kernel/settings.h"
#include "kernel/waitable.h"

namespace {

struct Value {
  std::string name;  // CP1252, as first written
  DWORD type = REG_SZ;
  std::string data;  // bytes (REG_SZ without its NUL)
};

struct Key {
  std::string path;                     // CP1252, as first written
  std::map<std::string, Value> values;  // by folded name; "" = default
};

using Tree = std::map<std::string, Key>;  // by folded path; "" = the root

class RegKey : public compat::kernel::Object {
 public:
  explicit RegKey(std::string p) : path(std::move(p)) {}
  std::string path;  // normalised, CP1252
};

std::string fold(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(compat::cp1252_fold(static_cast<unsigned char>(c)));
  return out;
}

// "a\\b\" -> "a\b"
std::string normalise(const std::string& p) {
  std::string out;
  for (char c : p) {
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return normalise(b);
  if (b.empty()) return a;
  return normalise(a + "\\" + b);
}

std::string escape(const std::string& s, bool name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == '%' || c == 0x7F || (name && (c == '=' || c == '[' || c == ']'))) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string unescape(const std::string& s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string to_hex(const std::string& b) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : b) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::string from_hex(const std::string& h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

std::string file_path() { return compat::config_dir() + "/registry.txt"; }

// Far more than the keys and values of the programs.
constexpr size_t kRegistryMax = 1 << 20;

// The registry, or the error of a file that cannot be read (a missing file
// is an empty registry).
struct Lu {
  Tree tree;
  LONG error = ERROR_SUCCESS;
};

Lu load() {
  Lu lu;
  Tree& t = lu.tree;
  t[""] = Key{};
  // What a writer killed in its write left beside the file goes (the
  // first call of a process looks).
  compat::clear_stale_temporaries(file_path());
  const compat::HostFile file = compat::read_host_file(file_path(), kRegistryMax);
  if (file.error && file.error != ENOENT) {
    lu.error = static_cast<LONG>(compat::kernel::error_of_errno(file.error, ERROR_READ_FAULT));
    return lu;
  }
  std::istringstream in(file.bytes);
  std::string line;
  Key* cur = &t[""];
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string path = normalise(compat::host_to_cp1252(unescape(line.substr(1, line.size() - 2))));
      cur = &t[fold(path)];
      cur->path = path;
      continue;
    }
    // Mend: a line that is neither a key nor a value ends the program,
    // named with its line (a key without its "]" was skipped, and its
    // values taken for those of the key before it: a game looked
    // uninstalled).
    auto eq = line.find('=');
    if (line.front() == '[' || eq == std::string::npos)
      compat::kernel::refuse_setting_line(file_path(), number, line,
                                          "it takes a key, \"[Software\\Key]\", a value, \"name=sz:text\", or a "
                                          "comment after #");
    std::string name = line.substr(0, eq);
    std::string rest = line.substr(eq + 1);
    Value v;
    v.name = name == "@" ? "" : compat::host_to_cp1252(unescape(name));
    auto colon = rest.find(':');
    std::string type = rest.substr(0, colon);
    std::string data = colon == std::string::npos ? "" : rest.substr(colon + 1);
    try {
      if (type == "sz") {
        v.type = REG_SZ;
        v.data = compat::host_to_cp1252(unescape(data));
      } else if (type == "dword") {
        v.type = REG_DWORD;
        uint32_t d = static_cast<uint32_t>(std::stoul(data, nullptr, 16));
        v.data.assign(reinterpret_cast<const char*>(&d), 4);
      } else if (type == "hex") {
        v.type = REG_BINARY;
        v.data = from_hex(data);
      } else {
        continue;
      }
    } catch (...) {
      continue;  // a damaged line is dropped, the rest kept
    }
    cur->values[fold(v.name)] = v;
  }
  return lu;
}

// Writes the registry; its error, or ERROR_SUCCESS.
LONG save(const Tree& t) {
  std::ostringstream out;
  out << "# Kalvenor registry (HKEY_CURRENT_USER)\n";
  for (auto& [k, key] : t) {
    if (!k.empty())
      out << "[" << escape(compat::cp1252_to_utf8(key.path), false) << "]\n";
    else if (key.values.empty())
      continue;
    else
      out << "[]\n";
    for (auto& [n, v] : key.values) {
      out << (v.name.empty() ? std::string("@") : escape(compat::cp1252_to_utf8(v.name), true)) << "=";
      if (v.type == REG_SZ) {
        out << "sz:" << escape(compat::cp1252_to_utf8(v.data), false);
      } else if (v.type == REG_DWORD && v.data.size() == 4) {
        uint32_t d;
        std::memcpy(&d, v.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", d);
        out << "dword:" << buf;
      } else {
        out << "hex:" << to_hex(v.data);
      }
      out << "\n";
    }
  }
  if (compat::replace_host_file(file_path(), out.str())) return ERROR_SUCCESS;
  return static_cast<LONG>(compat::kernel::error_of_errno(errno, ERROR_WRITE_FAULT));
}

// Holds the registry's lock file for one call.
class FileLock {
 public:
  explicit FileLock(bool exclusive) {
    fd_ = ::open((compat::config_dir() + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// The path a key handle stands for; false for an unknown handle.
bool key_path(HKEY key, std::string* out) {
  if (key == HKEY_CURRENT_USER) {
    out->clear();
    return true;
  }
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT)
    compat::kernel::unsupported("registry root other than HKEY_CURRENT_USER");
  auto k = compat::kernel::get_handle<RegKey>(reinterpret_cast<HANDLE>(key));
  if (!k) return false;
  *out = k->path;
  return true;
}

LONG open_handle(const std::string& path, PHKEY result) {
  HANDLE h = compat::kernel::add_handle(std::make_shared<RegKey>(path));
  if (!h) return ERROR_NOT_ENOUGH_MEMORY;
  *result = reinterpret_cast<HKEY>(h);
  return ERROR_SUCCESS;
}

bool has_subkeys(const Tree& t, const std::string& folded) {
  std::string prefix = folded + "\\";
  auto it = t.lower_bound(prefix);
  return it != t.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

LONG RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
  std::string base;
  if (!result || !key_path(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path = join(base, subkey ? subkey : "");
  FileLock lock(true);
  Lu lu = load();
  if (lu.error) return lu.error;
  Tree& t = lu.tree;
  bool existed = t.count(fold(path)) != 0;
  if (!existed) {
    // Every missing ancestor as well.
    std::string part;
    size_t at = 0;
    while (at <= path.size()) {
      size_t end = path.find('\\', at);
      if (end == std::string::npos) end = path.size();
      part = path.substr(0, end);
      Key& k = t[fold(part)];
      if (k.path.empty()) k.path = part;
      at = end + 1;
    }
    if (LONG e = save(t)) return e;
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  return open_handle(path, result);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD, REGSAM, PHKEY result) {
  std::string base;
  if (!result || !key_path(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path = join(base, subkey ? subkey : "");
  FileLock lock(false);
  Lu lu = load();
  if (lu.error) return lu.error;
  Tree& t = lu.tree;
  if (!t.count(fold(path))) return ERROR_FILE_NOT_FOUND;
  return open_handle(path, result);
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  if (!compat::kernel::get_handle<RegKey>(reinterpret_cast<HANDLE>(key))) return ERROR_INVALID_HANDLE;
  compat::kernel::close_handle(reinterpret_cast<HANDLE>(key));
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::string path;
  if (!key_path(key, &path)) return ERROR_INVALID_HANDLE;
  if (type != REG_SZ && type != REG_DWORD && type != REG_BINARY)
    compat::kernel::unsupported("RegSetValueExA type");
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  FileLock lock(true);
  Lu lu = load();
  if (lu.error) return lu.error;
  Tree& t = lu.tree;
  auto it = t.find(fold(path));
  if (it == t.end()) return ERROR_BADKEY;  // deleted since it was opened
  Value v;
  v.name = name ? name : "";
  v.type = type;
  v.data.assign(reinterpret_cast<const char*>(data), data ? size : 0);
  if (type == REG_SZ) v.data.resize(std::strlen(v.data.c_str()));  // up to the first NUL
  it->second.values[fold(v.name)] = v;
  return save(t);
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::string path;
  if (!key_path(key, &path)) return ERROR_INVALID_HANDLE;
  FileLock lock(false);
  Lu lu = load();
  if (lu.error) return lu.error;
  Tree& t = lu.tree;
  auto it = t.find(fold(path));
  if (it == t.end()) return ERROR_BADKEY;
  auto v = it->second.values.find(fold(name ? name : ""));
  if (v == it->second.values.end()) return ERROR_FILE_NOT_FOUND;
  std::string bytes = v->second.data;
  if (v->second.type == REG_SZ) bytes.push_back('\0');
  if (type) *type = v->second.type;
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD room = *size;
  *size = static_cast<DWORD>(bytes.size());
  if (!data) return ERROR_SUCCESS;
  if (room < bytes.size()) return ERROR_MORE_DATA;
  std::memcpy(data, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
  std::string path;
  if (!key_path(key, &path)) return ERROR_INVALID_HANDLE;
  FileLock lock(true);
  Lu lu = load();
  if (lu.error) return lu.error;
  Tree& t = lu.tree;
  auto it = t.find(fold(path));
  if (it == t.end() || !it->second.values.erase(fold(name ? name : ""))) return ERROR_FILE_NOT_FOUND;
  return save(t);
}

namespace {
LONG delete_key(HKEY key, LPCSTR subkey, bool tree) {
  std::string base;
  if (!key_path(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path = join(base, subkey ? subkey : "");
  if (path.empty()) return ERROR_ACCESS_DENIED;  // the root stays
  std::string folded = fold(path);
  FileLock lock(true);
  Lu lu = load();
  if (lu.error) return lu.error;
  Tree& t = lu.tree;
  if (!t.count(folded)) return ERROR_FILE_NOT_FOUND;
  if (has_subkeys(t, folded)) {
    if (!tree) return ERROR_ACCESS_DENIED;
    std::string prefix = folded + "\\";
    for (auto it = t.lower_bound(prefix); it != t.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
      it = t.erase(it);
  }
  t.erase(folded);
  return save(t);
}
}  // namespace

LONG RegDeleteKeyA(HKEY key, LPCSTR subkey) { return delete_key(key, subkey, false); }

compat::ConfigFile compat::registry_file() {
  ConfigFile f{file_path(), 0};
  const int e = read_host_file(f.path, kRegistryMax).error;
  f.error = e == ENOENT ? 0 : e;
  return f;
}
LONG RegDeleteTreeA(HKEY key, LPCSTR subkey) { return delete_key(key, subkey, true); }
