/*
 * Reads the setup's INI-style file, where a key is a line of its own and its value is the line
 * after it, and checks what it holds. Each reader loads the whole file through ReadDataFile and
 * wraps the bytes in a LineReader. find_key scans forward to the key, and the lines after it are
 * then read in bounded pieces trimmed by TrimIniLine. Single values, lists ended by an empty line,
 * and demo records (fixed lines, then file lines) are all built this way. A reader only moves
 * forward, so callers here start a fresh one for each search. The checks return "" when all is
 * well, else a message naming the line from LineReader::line().
 */
#include "setup/ini.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>

#include <compat/paths.h>

namespace setup {
namespace {

// The whole file, or nothing when it cannot be read (ReadDataFile).
bool load(const char* name, std::string& bytes) {
  // The bytes are moved out whatever the outcome; only the error decides the result, so an empty
  // file still counts as loaded.
  compat::HostFile f = ReadDataFile(name, kDataFileMax);
  bytes = std::move(f.bytes);
  return !f.error;
}

void upper(char* s) {
  for (; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

// Copies at most size - 1 bytes and a zero.
void copy_bounded(char* to, const char* from, size_t size) {
  // size must be at least 1, or size - 1 wraps; from "ABCDEF" with size 4 this copies "ABC" and
  // the zero.
  size_t n = std::min(std::strlen(from), size - 1);
  std::memcpy(to, from, n);
  to[n] = 0;
}

// Scans for a key line (pieces of 63 bytes, trimmed, compared exactly or
// after upper-casing both sides).
bool find_key(LineReader& in, const char* key, bool any_case) {
  char wanted[kValueSize];
  copy_bounded(wanted, key, sizeof wanted);
  if (any_case) upper(wanted);
  char line[kValueSize];
  // A line longer than the buffer comes back in several pieces, each trimmed and compared on its
  // own; after a match the next gets yields the value line.
  while (in.gets(line, sizeof line)) {
    TrimIniLine(line);
    if (any_case) upper(line);
    if (std::strcmp(line, wanted) == 0) return true;
  }
  return false;
}

// "[DEMOn]"
std::string demo_header(int n) { return "[DEMO" + std::to_string(n) + "]"; }

}  // namespace

void TrimIniLine(char* line) {
  // An indented line is blanked whole, so it reads as empty and ends a list.
  if (line[0] == ' ') {
    line[0] = 0;
    return;
  }
  // Otherwise the line ends at its first control byte: "[HELP]\r\n" becomes "[HELP]", and a tab
  // cuts it too.
  for (char* p = line; *p; ++p) {
    if (static_cast<unsigned char>(*p) < 32) {
      *p = 0;
      return;
    }
  }
}

LineReader::LineReader(std::string bytes, bool text_mode) {
  if (!text_mode) {
    bytes_ = std::move(bytes);
    return;
  }
  // Text mode drops each carriage return that comes just before a newline, so "A\r\nB" becomes
  // "A\nB"; a lone carriage return is kept.
  bytes_.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) bytes_ += bytes[i];
}

bool LineReader::gets(char* buffer, int size) {
  if (size <= 0) return false;
  if (at_ >= bytes_.size()) return false;
  // One more than the newlines consumed so far: the line this piece starts on, kept for every
  // piece of a long line.
  line_ = ends_ + 1;
  int n = 0;
  // At most size - 1 bytes, leaving room for the zero; the newline stays in the buffer and is
  // counted once.
  while (n < size - 1 && at_ < bytes_.size()) {
    char c = bytes_[at_++];
    buffer[n++] = c;
    if (c == '\n') {
      ++ends_;
      break;
    }
  }
  buffer[n] = 0;
  return true;
}

compat::HostFile ReadDataFile(const char* name, size_t max) {
  auto r = compat::resolve_path(name);
  if (!r) return {{}, ENOENT};
  return compat::read_host_file(r->path, max);
}

int FindIniString(LineReader& in, const char* key, char* value) {
  value[0] = 0;
  if (!find_key(in, key, false)) return 0;
  // A key on the last line still returns 1 with an empty value, so callers test value[0]; value
  // must hold kValueSize bytes.
  if (in.gets(value, kValueSize)) TrimIniLine(value);
  return 1;
}

int ReadIniString(const char* key, char* value) {
  value[0] = 0;
  std::string bytes;
  // Binary mode is enough here, since TrimIniLine cuts the carriage return.
  if (!load(kIniName, bytes)) return 0;
  LineReader in(std::move(bytes), false);
  return FindIniString(in, key, value);
}

std::string IniValue(const char* key) {
  char value[kValueSize];
  // The result is ignored: ReadIniString empties value first, so a missing file or key gives "".
  ReadIniString(key, value);
  return value;
}

std::vector<std::string> FindIniList(LineReader& in, const char* header, bool* found, std::vector<int>* lines) {
  std::vector<std::string> out;
  // found tells a missing header apart from an empty list; both return no entries.
  bool here = find_key(in, header, false);
  if (found) *found = here;
  if (!here) return out;
  char line[kValueSize];
  while (static_cast<int>(out.size()) < kListMax && in.gets(line, sizeof line)) {
    TrimIniLine(line);
    if (!line[0]) break;
    out.emplace_back(line);
    // Kept in step with out: the line each entry was read from.
    if (lines) lines->push_back(in.line());
  }
  return out;
}

std::vector<std::string> ReadIniList(const char* header, bool* found) {
  // Set before loading, so an unreadable file reports the header as not found.
  if (found) *found = false;
  std::string bytes;
  if (!load(kIniName, bytes)) return {};
  LineReader in(std::move(bytes), false);
  return FindIniList(in, header, found);
}

int FindDemoRecord(LineReader& in, const char* header, DemoRecord& record, std::vector<int>* lines) {
  // Headers match in any case, so "[demo0]" finds "[DEMO0]".
  if (!find_key(in, header, true)) return 0;
  // Cleared only once the header is found: a failed search leaves the caller's record untouched,
  // while a cut record stays partly filled.
  record = DemoRecord{};
  char* fixed[12] = {record.big_file,   record.text_file,  record.background, record.hover[0],
                     record.hover[1],   record.hover[2],   record.hover[3],   record.pressed[0],
                     record.pressed[1], record.pressed[2], record.pressed[3], record.type};
  // A file that ends before the record does (its 12 lines, then "END" or
  // the 32nd file line) was cut: the record is not read.
  for (char* field : fixed) {
    if (!in.gets(field, kRecordFieldSize)) return 0;
    TrimIniLine(field);
    if (lines) lines->push_back(in.line());
  }
  // A returned record has read at least one file line, so lines then holds at least 13 numbers.
  for (auto& line : record.files) {
    if (!in.gets(line, kRecordFieldSize)) return 0;
    TrimIniLine(line);
    if (lines) lines->push_back(in.line());
    // END is blanked and ends the reading; the later file lines stay empty from the reset.
    if (std::strcmp(line, "END") == 0) {
      line[0] = 0;
      break;
    }
  }
  return 1;
}

int ReadDemoRecord(const char* header, DemoRecord& record) {
  std::string bytes;
  if (!load(kIniName, bytes)) return 0;
  LineReader in(std::move(bytes), true);
  return FindDemoRecord(in, header, record);
}

std::vector<DemoRecord> ReadDemoRecords() {
  std::vector<DemoRecord> out;
  // The first record missing or cut ends the list, so a gap hides later records; each record loads
  // the file again.
  for (int n = 0; n < kDemoMax; ++n) {
    DemoRecord r;
    if (!ReadDemoRecord(demo_header(n).c_str(), r)) break;
    out.push_back(r);
  }
  return out;
}

bool StaysInside(const std::string& path) {
  if (path.empty() || path[0] == '\\' || path[0] == '/' || (path.size() >= 2 && path[1] == ':')) return false;
  size_t at = 0;
  // at may reach size, so a trailing separator gives an empty last component; npos is clamped to
  // size.
  while (at <= path.size()) {
    const size_t end = std::min(path.find_first_of("\\/", at), path.size());
    // Only a component that is exactly ".." leaves: "dir/../x" fails at its second component,
    // while "a..b" stays.
    if (path.compare(at, end - at, "..") == 0) return false;
    at = end + 1;
  }
  return true;
}

std::string FindPathLeaving() {
  std::string bytes;
  if (!load(kIniName, bytes)) return {};
  auto leaving = [](const std::string& path, int line) {
    return StaysInside(path) ? std::string() : "line " + std::to_string(line) + ": " + path;
  };
  // The keys that name a file of the disc (the menu's pictures and sounds,
  // the players, the documents and the folder it opens) or of the install
  // folder (the game's program).
  static const char* const kPathKeys[] = {
      "[AppExe]",          "[FOND SETUP]",       "[REPERTOIRE DEMO]",   "[DemoPlayerUbb]",     "[DemoPlayerTga]",
      "[DIRECTX INSTALL]", "[HELP]",             "[PlusTest]",          "[PlusDir]",           "[BTN A INSTALL]",
      "[BTN A JOUER]",     "[BTN A QUITTER]",    "[BTN A DEMOS]",       "[BTN A TECHNIQUE]",   "[BTN A PLUS]",
      "[BTN A INTERNET]",  "[BTN C INSTALL]",    "[BTN C JOUER]",       "[BTN C QUITTER]",     "[BTN C DEMOS]",
      "[BTN C TECHNIQUE]", "[BTN C PLUS]",       "[BTN C INTERNET]",    "[SND BOUTON]",        "[SND BOUTON PRESSE]",
      "[SND INSTALL]",     "[SND QUIT]",         "[SND BOUTON BOTTOM]", "[SND PLAY]",          "[SND GAUCHE]",
      "[SND DROIT]",       "[SND MILIEU]",       "[SND SOMMAIRE]"};
  for (const char* key : kPathKeys) {
    // bytes is copied into each reader, since every key needs it.
    LineReader in(bytes, false);
    char value[kValueSize];
    if (!FindIniString(in, key, value) || !value[0]) continue;
    // in.line() is the value line's number, the last line read.
    if (std::string bad = leaving(value, in.line()); !bad.empty()) return bad;
  }
  for (const char* header :
       {"[DIRECTORY MINI]", "[DIRECTORY MAXI]", "[FILES TO COPY INSTALL MINI]", "[FILES TO COPY INSTALL MAXI]"}) {
    LineReader in(bytes, false);
    std::vector<int> lines;
    const std::vector<std::string> list = FindIniList(in, header, nullptr, &lines);
    for (size_t i = 0; i < list.size(); ++i)
      if (std::string r = leaving(list[i], lines[i]); !r.empty()) return r;
  }
  // Every file a demo record names lies on the disc (its type line aside).
  for (int n = 0; n < kDemoMax; ++n) {
    LineReader in(bytes, true);
    DemoRecord r;
    std::vector<int> lines;
    if (!FindDemoRecord(in, demo_header(n).c_str(), r, &lines)) break;
    std::vector<const char*> paths = {r.big_file,   r.text_file,  r.background, r.hover[0],   r.hover[1],
                                      r.hover[2],   r.hover[3],   r.pressed[0], r.pressed[1], r.pressed[2],
                                      r.pressed[3], r.type};
    for (const auto& f : r.files) paths.push_back(f);
    // lines is shorter than paths when END came early; only the fields read are checked.
    for (size_t i = 0; i < paths.size() && i < lines.size(); ++i) {
      // The type is skipped by pointer identity, not by its text.
      if (paths[i] == r.type || !paths[i][0]) continue;  // the type; an empty line
      if (std::string bad = leaving(paths[i], lines[i]); !bad.empty()) return bad;
    }
  }
  return {};
}

std::string FindUnfitInstallFolder() {
  std::string bytes;
  if (!load(kIniName, bytes)) return {};
  LineReader in(std::move(bytes), false);
  char value[kValueSize];
  if (!FindIniString(in, "[GET DIR]", value) || !value[0]) return {};
  const std::string v = value;
  // "C:\Games\Kv" fits; "C:\" is too short and "C:\a\..\b" leaves.
  const bool fits = v.size() > 3 && std::isalpha(static_cast<unsigned char>(v[0])) && v[1] == ':' && v[2] == '\\' &&
                    StaysInside(v.substr(3));
  return fits ? std::string() : "line " + std::to_string(in.line()) + ": [GET DIR] " + v;
}

std::string FindMissingValue(bool menu) {
  std::string bytes;
  if (!load(kIniName, bytes)) return {};
  // A value line that is itself a key line ("[HELP]") is the next key: the
  // value was taken out.
  auto lacking = [](const char* value) {
    const size_t n = std::strlen(value);
    return n == 0 || (value[0] == '[' && value[n - 1] == ']');
  };
  // "" when the key has a value; else why not.
  auto missing = [&](const char* key) -> std::string {
    LineReader in(bytes, false);
    if (!find_key(in, key, false)) return std::string(key) + " is missing";
    // The key's own line, taken before its value line is read.
    const int at = in.line();
    char value[kValueSize] = "";
    if (in.gets(value, sizeof value)) TrimIniLine(value);
    if (!lacking(value)) return {};
    return "line " + std::to_string(at) + ": " + key + " has no value" +
           (value[0] ? std::string(" (the line after it is the key ") + value + ")" : std::string());
  };
  auto first = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys)
      if (std::string why = missing(key); !why.empty()) return why;
    return std::string();
  };
  auto has = [&](const char* key) {
    LineReader in(bytes, false);
    char value[kValueSize];
    // A bracketed value still counts; only an empty or absent one means no button.
    return FindIniString(in, key, value) && value[0];
  };
  if (!menu) {
    if (std::string why = first({"[AppName]", "[AppExe]", "[GET DIR]"}); !why.empty()) return why;
    // The list the installed test reads: it ends at its first empty line.
    const char* list = "[FILES TO COPY INSTALL MINI]";
    LineReader in(bytes, false);
    if (!find_key(in, list, false)) return std::string(list) + " is missing";
    const int at = in.line();
    char entry[kValueSize];
    // Only the first entry matters: an empty or indented first line means an empty list.
    if (in.gets(entry, sizeof entry)) TrimIniLine(entry);
    else entry[0] = 0;
    return entry[0] ? std::string() : "line " + std::to_string(at) + ": " + list + " lists no file";
  }
  if (std::string why = first({"[FOND SETUP]"}); !why.empty()) return why;
  // What the buttons shown open.
  if (has("[BTN A INSTALL]"))
    if (std::string why = first({"[DIRECTX INSTALL]"}); !why.empty()) return why;
  if (has("[BTN A TECHNIQUE]"))
    if (std::string why = first({"[HELP]"}); !why.empty()) return why;
  if (has("[BTN A PLUS]"))
    if (std::string why = first({"[PlusTest]", "[PlusDir]"}); !why.empty()) return why;
  // Each demo record: its text, and what a player shows.
  for (int n = 0; n < kDemoMax; ++n) {
    LineReader in(bytes, true);
    DemoRecord r;
    std::vector<int> lines;
    const std::string header = demo_header(n);
    if (!FindDemoRecord(in, header.c_str(), r, &lines)) break;
    if (lacking(r.text_file)) return "line " + std::to_string(lines[1]) + ": " + header + " names no demo text file";
    const bool ubb = std::strcmp(r.type, "UBB") == 0, tga = std::strcmp(r.type, "TGA") == 0;
    if (!ubb && !tga && std::strcmp(r.type, "EXE") != 0) continue;
    // lines[12] always exists here; an END on the first file line blanks files[0] and is reported.
    if (lacking(r.files[0])) return "line " + std::to_string(lines[12]) + ": " + header + " names nothing to play";
    if (ubb || tga)
      if (std::string why = first({ubb ? "[DemoPlayerUbb]" : "[DemoPlayerTga]"}); !why.empty()) return why;
  }
  return {};
}

void ParseTextFile(LineReader& in, DemoTexts& texts) {
  char line[kTextLineSize];
  // Footer and heading are copied untrimmed and cut to their sizes; they keep their old text when
  // the file has fewer lines.
  if (in.gets(line, sizeof line)) copy_bounded(texts.footer, line, sizeof texts.footer);
  if (in.gets(line, sizeof line)) copy_bounded(texts.heading, line, sizeof texts.heading);
  // A line longer than kTextLineSize - 1 counts as more than one of the kBodyLines.
  for (int i = 0; i < kBodyLines && in.gets(line, sizeof line); ++i) texts.body += line;
}

void ReadTextFile(const char* name, DemoTexts& texts) {
  // Only the body is cleared, so an unreadable file keeps the caller's footer and heading.
  texts.body.clear();
  std::string bytes;
  if (!load(name, bytes)) return;
  LineReader in(std::move(bytes), true);
  ParseTextFile(in, texts);
}

}  // namespace setup
