// The installation's journal: each change is written down before it is
// made, in a file that outlives the process, so that a roll-back (in this
// run, or at the next start after a kill) undoes exactly what was made.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include <compat/cp1252.h>
#include <compat/ddeml.h>
#include <compat/host_files.h>
#include <compat/paths.h>
#include <vorn/gl.h>

#include "setup/setup.h"

namespace setup {
namespace {

constexpr char kCommit[] = "commit";
constexpr char kInstall[] = "install";

// A field of a line: tab, line end and backslash escaped.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::vector<std::string> split_line(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      char e = line[++i];
      fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool is_folder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// An absolute host path as the journal writes them: no empty, "." or ".."
// component, no separator at its end, no NUL (the file calls would take
// the path as ending there: another path than the one judged).
bool plain_absolute(const std::string& p) {
  if (p.size() < 2 || p[0] != '/' || p.back() == '/' || p.find('\0') != std::string::npos) return false;
  for (size_t at = 1; at <= p.size();) {
    const size_t end = std::min(p.find('/', at), p.size());
    const std::string part = p.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

// Whether `p` lies below the folder `root` (both plain absolute paths).
bool below(const std::string& p, const std::string& root) {
  return p.size() > root.size() && p.compare(0, root.size(), root) == 0 && p[root.size()] == '/';
}

std::string parent_of(const std::string& p) { return p.substr(0, p.rfind('/')); }

// A free name for a journal set aside.
std::string set_aside_name(const std::string& journal) {
  for (int n = 1;; ++n) {
    const std::string name = journal + ".set-aside" + (n > 1 ? "-" + std::to_string(n) : "");
    if (!exists(name)) return name;
  }
}

}  // namespace

std::string Journal::path() {
  return compat::host_to_cp1252(compat::config_dir() + "/install-journal.txt");
}

Journal::~Journal() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void Journal::begin(const std::string& install_folder, const std::string& app) {
  folder_ = install_folder;
  app_ = app;
  failure_.clear();
}

bool Journal::append(const std::string& line) {
  std::string bytes = line + "\n";
  if (file_ == INVALID_HANDLE_VALUE) {
    file_ = CreateFileA(path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
      failure_ = FileFailure(path(), "written", GetLastError());
      return false;
    }
    bytes = std::string(kInstall) + "\t" + escape(folder_) + "\t" + escape(app_) + "\n" + bytes;
  }
  DWORD put = 0;
  const BOOL wrote = WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  if (wrote && put == bytes.size()) return true;
  failure_ = FileFailure(path(), "written", wrote ? ERROR_DISK_FULL : GetLastError());  // short: no room
  return false;
}

bool Journal::note(Change change) {
  std::string line = std::string(kind_name(change.kind)) + "\t" + escape(change.path);
  if (change.kind == Kind::Aside || (change.kind == Kind::Value && change.had_value))
    line += "\t" + escape(change.other);
  if (!append(line)) return false;
  changes_.push_back(std::move(change));
  return true;
}

const char* Journal::kind_name(Kind kind) {
  switch (kind) {
    case Kind::Folder: return "folder";
    case Kind::File: return "file";
    case Kind::Aside: return "aside";
    case Kind::Key: return "key";
    case Kind::Value: return "value";
  }
  return "";
}

void Journal::finish() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  DeleteFileA(path().c_str());
  changes_.clear();
  committed_ = false;
}

bool Journal::commit() {
  // The commit point: from here on a new start finishes this commit
  // instead of undoing the installation.
  if (!changes_.empty() && !committed_ && !append(kCommit)) return false;
  committed_ = true;
  for (const Change& c : changes_)
    if (c.kind == Kind::Aside) DeleteFileA(c.other.c_str());
  finish();
  return true;
}

int Journal::roll_back() {
  int result = 1;
  kept_folder_.clear();
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
    const Change& c = *it;
    switch (c.kind) {
      case Kind::Folder:
        // A folder that could not be made for a file in its place is no
        // folder left behind: the file is the user's.
        if (!RemoveDirectoryA(c.path.c_str()) && is_folder(c.path)) {
          if (result) kept_folder_ = FileFailure(c.path, "removed", GetLastError());
          result = 0;
        }
        break;
      case Kind::File: DeleteFileA(c.path.c_str()); break;
      case Kind::Aside:
        // Only a file that was set aside goes back (the note comes first).
        if (exists(c.other)) {
          DeleteFileA(c.path.c_str());
          MoveFileA(c.other.c_str(), c.path.c_str());
        }
        break;
      case Kind::Key: GL_DeleteKey(c.path.c_str()); break;
      case Kind::Value:
        if (c.had_value) GL_SetKeyStrValue(c.path.c_str(), c.other.c_str());
        break;
    }
  }
  finish();
  return result;
}

bool Journal::load() {
  // A journal is a line for each file and folder of an installation: far
  // less than this.
  compat::HostFile f = ReadDataFile(path().c_str(), 64 << 20);
  if (f.error) return false;
  read(f.bytes);
  return true;
}

void Journal::read(const std::string& bytes) {
  changes_.clear();
  folder_.clear();
  app_.clear();
  committed_ = false;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) break;  // a line cut by the kill was never acted on
    std::vector<std::string> fields = split_line(bytes.substr(at, end - at));
    at = end + 1;
    if (fields[0] == kCommit) {
      committed_ = true;
      continue;
    }
    if (fields[0] == kInstall) {
      folder_ = fields.size() > 1 ? fields[1] : "";
      app_ = fields.size() > 2 ? fields[2] : "";
      continue;
    }
    Change c;
    bool known = false;
    for (Kind k : {Kind::Folder, Kind::File, Kind::Aside, Kind::Key, Kind::Value}) {
      if (fields[0] == kind_name(k)) {
        c.kind = k;
        known = true;
      }
    }
    if (!known || fields.size() < 2 || fields[1].empty()) continue;
    c.path = fields[1];
    if (c.kind == Kind::Aside) {
      if (fields.size() < 3 || fields[2].empty()) continue;
      c.other = fields[2];
    }
    if (c.kind == Kind::Value && fields.size() >= 3) {
      c.had_value = true;
      c.other = fields[2];
    }
    changes_.push_back(std::move(c));
  }
}

std::string Journal::outside() const {
  // What an attempt makes: below the install folder, that folder and its
  // parents; the desktop entry, its file being written, its folders; the
  // game's keys.
  const bool folder = plain_absolute(folder_) && !compat::unfit_folder(compat::cp1252_to_utf8(folder_));
  const std::string entry = compat::host_to_cp1252(compat::desktop_entry_path(app_, app_));
  const std::string key = "Vorn\\" + app_, value = key + "\\GameDirectory";
  auto file_ok = [&](const std::string& p) {
    return plain_absolute(p) && ((folder && below(p, folder_)) || p == entry || p == entry + ".tmp");
  };
  for (const Change& c : changes_) {
    bool ok = false;
    switch (c.kind) {
      case Kind::Folder:
        ok = plain_absolute(c.path) &&
             ((folder && (c.path == folder_ || below(c.path, folder_) || below(folder_, c.path))) ||
              below(entry, c.path));
        break;
      case Kind::File: ok = file_ok(c.path); break;
      case Kind::Aside: ok = file_ok(c.path) && file_ok(c.other) && parent_of(c.other) == parent_of(c.path); break;
      case Kind::Key: ok = c.path == "Vorn" || c.path == key || c.path == value; break;
      case Kind::Value: ok = c.path == value; break;
    }
    if (!ok) {
      // Said in a box: a NUL is shown, not taken for the end of the text.
      std::string named = std::string(kind_name(c.kind)) + " ";
      for (char ch : c.kind == Kind::Aside && file_ok(c.path) ? c.other : c.path) named += ch ? std::string(1, ch) : "\\0";
      return named;
    }
  }
  return {};
}

int Journal::recover(const std::vector<std::string>& folders, const std::string& app) {
  if (!load()) return 1;
  // Mend: the journal's own first line chose the folder its changes were
  // judged against, so a journal naming another folder deleted files there.
  std::string why;
  if (const std::string named = outside(); !named.empty()) {
    why = "names " + named + (folder_.empty() ? ", and no install folder" : ", outside the install folder " + folder_);
  } else if (app_ != app || std::find(folders.begin(), folders.end(), folder_) == folders.end()) {
    std::string ours;
    for (const std::string& f : folders) ours += (ours.empty() ? "" : " or ") + f;
    why = "is of the install folder " + folder_ + " (" + app_ + "), not of this installer's (" +
          (ours.empty() ? std::string("none") : ours) + ", " + app + ")";
  }
  if (!why.empty()) {
    // Not the journal of an attempt of this installer: nothing is undone
    // by it, and it is kept for the user to see.
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    changes_.clear();
    const std::string aside = set_aside_name(path());
    const bool moved = MoveFileA(path().c_str(), aside.c_str());
    Box(nullptr,
        "ERROR: the installation journal " + path() + " " + why + ": nothing was undone; " +
            (moved ? "the journal is set aside as " + aside : "it could not be set aside: remove it"),
        "Install Journal", MB_OK);
    return 1;
  }
  if (committed_) {
    commit();
    return 1;
  }
  return roll_back();
}

}  // namespace setup
