#include "compat/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

#include "compat/cp1252.h"
#include "compat/host_files.h"
#include "kernel/changes.h"
#include "kernel/settings.h"

namespace compat {
namespace {

std::mutex g_mutex;
std::map<char, std::string> g_overrides;  // set_drive without persist

char upper_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string env_or(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}

std::string home() { return env_or("HOME", "/tmp"); }

void make_dirs(const std::string& path) {
  std::string cur;
  std::stringstream ss(path);
  std::string part;
  if (!path.empty() && path[0] == '/') cur = "/";
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    cur += part;
    ::mkdir(cur.c_str(), 0755);
    cur += '/';
  }
}

// What is read of the drives file: more than 27 lines of the longest paths.
constexpr size_t kDrivesFileMax = 256 * 1024;

// The drives file: drive lines "D: = folder" and the line "CDROM = D".
struct DrivesFile {
  std::map<char, std::string> drives;
  std::string cdrom;  // the letters named CD-ROMs
};

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The drives file's lines; a line that is none of them (it was skipped),
// or a second line for a drive or for the CD-ROMs (it won over the first),
// ends the program, named with its line.
DrivesFile parse_drives_file(const std::string& path, const std::string& text) {
  constexpr char kTakes[] =
      "it takes a drive and its folder, \"D: = /media/cdrom\", the CD-ROM drives, \"CDROM = D\", or a comment "
      "after ; or #";
  DrivesFile out;
  std::map<char, int> drive_lines;
  int cdrom_line = 0;
  std::stringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) kernel::refuse_setting_line(path, number, raw, kTakes);
    std::string word = trimmed(line.substr(0, eq));
    const std::string value = trimmed(line.substr(eq + 1));
    for (char& c : word) c = upper_letter(c);
    if (word == "CDROM") {
      if (cdrom_line)
        kernel::refuse_setting_line(path, number, raw, "the CD-ROM drives are named on line " +
                                                           std::to_string(cdrom_line) + " already");
      const auto letters = kernel::drive_letters(value);
      if (!letters) kernel::refuse_setting_line(path, number, raw, std::string("it takes ") + kernel::kDriveLetters);
      out.cdrom = *letters;
      cdrom_line = number;
      continue;
    }
    if (word.size() != 2 || word[1] != ':' || word[0] < 'A' || word[0] > 'Z')
      kernel::refuse_setting_line(path, number, raw, kTakes);
    if (value.empty()) kernel::refuse_setting_line(path, number, raw, "it names no folder");
    if (const auto seen = drive_lines.find(word[0]); seen != drive_lines.end())
      kernel::refuse_setting_line(path, number, raw, std::string("drive ") + word + " is on line " +
                                                         std::to_string(seen->second) + " already");
    drive_lines[word[0]] = number;
    out.drives[word[0]] = value;
  }
  return out;
}

// The drives file, read again only when its size or modification time
// changed since the last read.
DrivesFile read_drives_file() {
  static std::mutex mutex;
  static DrivesFile cache;
  static bool known = false;
  static struct stat seen {};
  const std::string path = config_dir() + "/drives.ini";
  clear_stale_temporaries(path);  // of a writer killed in its write
  struct stat st {};
  const bool present = ::stat(path.c_str(), &st) == 0;
  std::lock_guard lock(mutex);
  const bool same = known && present == (seen.st_ino != 0) &&
                    (!present || (st.st_ino == seen.st_ino && st.st_size == seen.st_size &&
                                  st.st_mtim.tv_sec == seen.st_mtim.tv_sec &&
                                  st.st_mtim.tv_nsec == seen.st_mtim.tv_nsec));
  if (!same) {
    cache = present ? parse_drives_file(path, read_host_file(path, kDrivesFileMax).bytes) : DrivesFile{};
    struct stat vide {};
    seen = present ? st : vide;
    known = true;
  }
  return cache;
}

bool is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds `name` (CP1252) in directory `dir` (host path); returns the host
// spelling.  Exact match first, then a scan of the directory.
std::optional<std::string> find_component(const std::string& dir, const std::string& name) {
  std::string utf = cp1252_to_utf8(name);
  std::string base = dir.empty() ? "." : dir;
  std::string candidate = (base.back() == '/' ? base : base + "/") + utf;
  if (exists(candidate)) return utf;
  DIR* d = ::opendir(base.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string host = e->d_name;
    if (cp1252_iequal(host_to_cp1252(host), name)) {
      found = host;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The drives file with drive `letter` on `folder`: its other lines stay as
// they are, comments included; the drive's line is replaced where it
// stands (a later line for the same drive, which would win, goes), or
// added at the end.
std::string with_drive_line(const std::string& text, char letter, const std::string& folder) {
  const std::string mapping = std::string(1, letter) + ": = " + folder;
  std::string out;
  bool placed = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    at = end;
    const bool ours = line.size() >= 3 && line[1] == ':' && upper_letter(line[0]) == letter &&
                      line.find('=') != std::string::npos;
    if (!ours) {
      out += line;
      continue;
    }
    if (placed) continue;
    placed = true;
    const bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
    out += mapping + (crlf ? "\r\n" : line.back() == '\n' ? "\n" : "");
  }
  if (!placed) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += mapping + "\n";
  }
  return out;
}

// Records drive `letter` on `folder` in drives.ini, rewritten whole
// (replace_host_file: a failure leaves the file as it was).  A file that
// cannot be read whole (a device, a FIFO, one larger than the reader
// reads) is not rewritten: its unread lines would be lost.  False (errno
// set) on failure.
bool record_drive(char letter, const std::string& folder) {
  const std::string path = config_dir() + "/drives.ini";
  const HostFile old = read_host_file(path, kDrivesFileMax);
  if (old.error && old.error != ENOENT) {
    errno = old.error;
    return false;
  }
  return replace_host_file(path, with_drive_line(old.bytes, letter, folder));
}

// The letters COMPAT_CDROM names; nothing when it is unset or empty.
std::optional<std::string> cdrom_setting() {
  const char* v = std::getenv("COMPAT_CDROM");
  if (!v || !*v) return std::nullopt;
  const auto letters = kernel::drive_letters(v);
  if (!letters) kernel::refuse_setting("COMPAT_CDROM", v, kernel::kDriveLetters);
  return letters;
}

// The drives' settings, read as the program starts: the CD-ROMs, and no
// COMPAT_DRIVE_ variable but of a drive letter (COMPAT_DRIVE_1 and
// COMPAT_DRIVE_d named no drive, and were never read).
__attribute__((constructor)) void read_drive_settings() {
  cdrom_setting();
  static const std::string kPrefix = "COMPAT_DRIVE_";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const size_t eq = entry.find('=');
    const std::string name = entry.substr(0, eq);
    const char letter = name.size() == kPrefix.size() + 1 ? name.back() : 0;
    if (letter < 'A' || letter > 'Z')
      kernel::refuse_setting(name.c_str(), eq == std::string::npos ? "" : entry.substr(eq + 1),
                             "the folder of a drive, named by its letter from A to Z: COMPAT_DRIVE_D");
  }
}

}  // namespace

std::string config_dir() {
  std::string base = env_or("XDG_CONFIG_HOME", home() + "/.config");
  std::string dir = base + "/kalvenor";
  make_dirs(dir);
  return dir;
}

std::string data_home() { return env_or("XDG_DATA_HOME", home() + "/.local/share"); }

std::string locks_dir() { return config_dir() + "/locks"; }

ConfigFile drives_file() {
  ConfigFile f{config_dir() + "/drives.ini", 0};
  const int e = read_host_file(f.path, kDrivesFileMax).error;
  f.error = e == ENOENT ? 0 : e;
  return f;
}

std::optional<std::string> drive_folder(char letter) {
  letter = upper_letter(letter);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::string var = std::string("COMPAT_DRIVE_") + letter;
  if (const char* v = std::getenv(var.c_str()); v && *v) return std::string(v);
  {
    std::lock_guard lock(g_mutex);
    auto it = g_overrides.find(letter);
    if (it != g_overrides.end()) return it->second;
  }
  const DrivesFile file = read_drives_file();
  auto it = file.drives.find(letter);
  if (it != file.drives.end()) return it->second;
  return std::nullopt;
}

bool set_drive(char letter, const std::string& folder, bool persist) {
  letter = upper_letter(letter);
  // A line of the drives file holds it as it is, or it is not recorded.
  if (persist && unfit_folder(folder)) {
    errno = EINVAL;
    return false;
  }
  {
    std::lock_guard lock(g_mutex);
    g_overrides[letter] = folder;
  }
  return !persist || record_drive(letter, folder);
}

void clear_drive_overrides() {
  std::lock_guard lock(g_mutex);
  g_overrides.clear();
}

std::vector<char> mapped_drives() {
  std::vector<char> out;
  for (char l = 'A'; l <= 'Z'; ++l)
    if (drive_folder(l)) out.push_back(l);
  return out;
}

bool is_cdrom_drive(char letter) {
  letter = upper_letter(letter);
  const auto set = cdrom_setting();
  const std::string named = set ? *set : read_drives_file().cdrom;
  if (named.find(letter) != std::string::npos) return true;
  auto folder = drive_folder(letter);
  return folder && is_dir(*folder) && ::access(folder->c_str(), W_OK) != 0;
}

char drive_of_host_path(const std::string& host_path) {
  char best = 0;
  size_t best_len = 0;
  for (char letter : mapped_drives()) {
    auto folder = drive_folder(letter);
    if (!folder) continue;
    std::string f = *folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    bool inside = host_path == f || (host_path.size() > f.size() && host_path.compare(0, f.size(), f) == 0 &&
                                     (f == "/" || host_path[f.size()] == '/'));
    if (inside && f.size() > best_len) {
      best = letter;
      best_len = f.size();
    }
  }
  return best;
}

std::optional<HostPath> resolve_path(const char* win_path) {
  if (!win_path) return std::nullopt;
  std::string p(win_path);
  for (char& c : p)
    if (c == '\\') c = '/';

  std::string root;
  size_t pos = 0;
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    auto folder = drive_folder(p[0]);
    if (!folder) return std::nullopt;
    root = *folder;
    pos = 2;
  } else if (!p.empty() && p[0] == '/') {
    // A host path, unless it names a folder under drive C (original code
    // writes "\dir" for the current drive's root): host paths win.
    root = "/";
    pos = 1;
  }
  if (!root.empty() && root.back() != '/') root += '/';

  std::string cur = root;  // host path built so far
  bool all_exist = true;
  std::stringstream ss(p.substr(pos));
  std::string comp;
  std::vector<std::string> comps;
  // ".." takes back the component before it and never climbs above the
  // root of a drive or of the host (as on the original system, where a
  // path stops at its drive's root); a relative path keeps its leading "..".
  while (std::getline(ss, comp, '/')) {
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (!comps.empty() && comps.back() != "..") {
        comps.pop_back();
        continue;
      }
      if (!root.empty()) continue;
    }
    comps.push_back(comp);
  }
  bool trailing_slash = !p.empty() && p.back() == '/';

  for (size_t i = 0; i < comps.size(); ++i) {
    const std::string& c = comps[i];
    std::string next;
    if (c == "..") {
      next = "..";  // only at the start of a relative path
    } else if (all_exist) {
      auto found = find_component(cur, c);
      if (found) {
        next = *found;
      } else {
        all_exist = false;
        next = cp1252_to_utf8(c);
      }
    } else {
      next = cp1252_to_utf8(c);
    }
    cur += next;
    if (i + 1 < comps.size() || trailing_slash) cur += '/';
  }
  if (cur.empty()) cur = ".";
  HostPath out;
  out.path = cur;
  out.exists = all_exist && exists(cur);
  (void)is_dir;
  return out;
}

bool wildcard_match(const char* pattern, const char* name) {
  // "*.*" and "*" match everything, as on the original system.
  const std::string_view pat(pattern), nm(name);
  if (pat == "*.*" || pat == "*") return true;
  // One character: an escape of a host's name is one, as its letter is.
  auto unit = [](std::string_view s, size_t at) { return std::max<size_t>(1, cp1252_escape_at(s, at)); };
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < nm.size()) {
    const size_t len = unit(nm, n);
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pat.size() && pat[p] == '?') {
      ++p;
      n += len;
    } else if (p < pat.size() && unit(pat, p) == len && cp1252_iequal(pat.substr(p, len), nm.substr(n, len))) {
      p += len;
      n += len;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      resume += unit(nm, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  // A trailing ".*" also matches a name without an extension.
  if (pat.substr(p) == ".*") return true;
  return p == pat.size();
}

}  // namespace compat
