// The installation's journal: each change is written down before it is
// made, in a file that outlives the process, so that a roll-back (in this
// run, or at the next start after a kill) undoes exactly what was made.
#include <cstring>
#include <filesystem>

#include <compat/cp1252.h>
#include <compat/paths.h>
#include <vorn/gl.h>

#include "setup/setup.h"

namespace setup {
namespace {

constexpr char kCommit[] = "commit";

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

}  // namespace

std::string Journal::path() {
  return compat::host_to_cp1252(compat::config_dir() + "/install-journal.txt");
}

Journal::~Journal() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool Journal::append(const std::string& line) {
  if (file_ == INVALID_HANDLE_VALUE) {
    file_ = CreateFileA(path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return false;
  }
  std::string bytes = line + "\n";
  DWORD put = 0;
  return WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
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
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
    const Change& c = *it;
    switch (c.kind) {
      case Kind::Folder:
        if (!RemoveDirectoryA(c.path.c_str()) && exists(c.path)) result = 0;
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
  changes_.clear();
  // A journal is a line for each file and folder of an installation: far
  // less than this.
  compat::HostFile f = ReadDataFile(path().c_str(), 64 << 20);
  if (f.error) return false;
  const std::string bytes = std::move(f.bytes);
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
  return true;
}

int Journal::recover() {
  if (!load()) return 1;
  if (committed_) {
    commit();
    return 1;
  }
  return roll_back();
}

}  // namespace setup
