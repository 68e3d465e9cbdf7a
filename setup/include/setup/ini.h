// Setup.ini, the disc's description file, and the demo text files.
//
// A key line holds the key itself ("[AppName]"); its value is the whole
// next line.  Every line is cut by TrimIniLine.  Keys and values are read in
// pieces of at most 63 bytes, record lines in pieces of at most 31; every
// lookup opens the file, scans it from the top and closes it again, so the
// first occurrence of a key wins.  Setup.ini is read untranslated (a CR
// reaches the trimmer) for keys and lists, in text mode (CR LF read as LF)
// for demo records and demo texts.
#pragma once

#include <compat/host_files.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace setup {

constexpr int kValueSize = 64;       // a kept value: at most 63 characters
constexpr int kRecordFieldSize = 32;  // a demo record line: at most 30 characters and its end
constexpr int kListMax = 128;         // entries of a folder or file list
constexpr int kDemoFileLines = 32;    // file lines of a demo record
constexpr int kDemoMax = 16;          // demo records 0 to 15
constexpr int kTextLineSize = 128;    // a demo text line: at most 127 bytes with its end
constexpr int kBodyLines = 32;

// The name every lookup opens, relative to the current folder.
inline constexpr const char* kIniName = "Setup.ini";

// Empties a line that begins with a blank, else cuts it at its first byte
// below 32.  Bytes of 128 and above pass.
void TrimIniLine(char* line);

// The key's value, trimmed, in `value` (kValueSize bytes).  1 when the key
// was found; 0 (and an empty value) otherwise or without a file.
int ReadIniString(const char* key, char* value);
// The same into a string.
std::string IniValue(const char* key);

// A folder or file list: the relative paths after the header, up to the
// first empty line or the 128th entry.  `found` says whether the file and
// the header were there.
std::vector<std::string> ReadIniList(const char* header, bool* found = nullptr);

// Whether a path of the disc's lists stays below the folder it is taken in
// (the disc when read, the install folder when written): relative, on no
// drive, with no ".." among its components.
bool StaysInside(const std::string& path);
// The first path of Setup.ini (a key naming a file, the folder and file
// lists, the demo records) that would leave the disc or the install folder,
// as "line N: PATH"; "" when every one stays inside.
std::string FindPathLeaving();
// "line N: [GET DIR] VALUE" when the default install folder is there and is
// not a folder of a drive ("C:\KALVENOR": a drive letter, a colon, a
// backslash, then a path that StaysInside), whose first letter the chosen
// drive replaces; "" otherwise (a missing one offers an empty folder, which
// the options do not accept).
std::string FindUnfitInstallFolder();

// The first value Setup.ini lacks that the installer needs, or "": a key
// missing ("[AppName] is missing"), or whose value is empty or is itself a
// key line, the value taken out ("line 56: [FOND SETUP] has no value (the
// line after it is the key [DIRECTX INSTALL])").  At start: [AppName], [AppExe],
// [GET DIR] and a MINI file list of at least one file.  For the menu
// (`menu`): its background, what each button shown opens ([DIRECTX
// INSTALL], [HELP], [PlusTest] and [PlusDir]), and of each demo record its
// text file, its first file line and its player.
std::string FindMissingValue(bool menu);

struct DemoRecord {
  char big_file[kRecordFieldSize] = {};    // line 1, may be empty
  char text_file[kRecordFieldSize] = {};   // line 2
  char background[kRecordFieldSize] = {};  // line 3
  char hover[4][kRecordFieldSize] = {};    // lines 4-7: buttons 2, 3, 4, 5
  char pressed[4][kRecordFieldSize] = {};  // lines 8-11
  char type[kRecordFieldSize] = {};        // line 12: "UBB", "TGA" or "EXE"
  char files[kDemoFileLines][kRecordFieldSize] = {};  // "END" ends them (stored empty)
};

// Header "[DEMOn]" (matched without regard to case).  1 when read; 0 when
// the header is missing or the file ends inside the record.
int ReadDemoRecord(const char* header, DemoRecord& record);
// Records 0, 1, 2... up to the first missing one (at most 16).
std::vector<DemoRecord> ReadDemoRecords();

// Texts of the demo shown: footer (line 1), heading (line 2) and the body
// (up to 32 further lines, line ends kept).
struct DemoTexts {
  char footer[kValueSize] = {};
  char heading[kValueSize] = {};
  std::string body;
};
// Empties the body, then reads what the file holds; lines that are not
// there leave their field as it was (the heading of a one-line file stays).
void ReadTextFile(const char* name, DemoTexts& texts);

// What the installer reads of Setup.ini and of the disc's text files: a
// megabyte, many times the largest description or text a disc holds.
constexpr size_t kDataFileMax = 1 << 20;
// A file named as the program names it (relative, drive letters,
// backslashes, any case), read whole as compat::read_host_file reads it:
// only a regular file of at most `max` bytes (a device or a FIFO is
// refused, never waited on).
compat::HostFile ReadDataFile(const char* name, size_t max);

// The byte reader behind every lookup: fgets over a whole file, with the
// text-mode rule (a CR before LF is dropped) when asked.  Exposed for the
// fuzz targets.
class LineReader {
 public:
  LineReader(std::string bytes, bool text_mode);
  // At most size - 1 bytes, up to and including a line end; false at the end.
  bool gets(char* buffer, int size);
  // The file's line (from 1) the last piece came from.
  int line() const { return line_; }

 private:
  std::string bytes_;
  size_t at_ = 0;
  int ends_ = 0;  // line ends read so far
  int line_ = 0;
};
// Parses from bytes already read (the fuzz targets and the readers share it).
// `lines`, when given, receives the file's line of each entry (of a demo
// record: its 12 fixed lines, then its file lines).
int FindIniString(LineReader& in, const char* key, char* value);
std::vector<std::string> FindIniList(LineReader& in, const char* header, bool* found,
                                     std::vector<int>* lines = nullptr);
int FindDemoRecord(LineReader& in, const char* header, DemoRecord& record, std::vector<int>* lines = nullptr);
void ParseTextFile(LineReader& in, DemoTexts& texts);

}  // namespace setup
