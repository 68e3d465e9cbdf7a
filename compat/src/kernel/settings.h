// The layer's settings from the environment (compat/README.md) and its
// files of settings.  A setting that cannot be read ends the program at
// once with a line that names it, its value and what it takes (exit code 2,
// as a wrong command line), never taken for another value; so does a line
// of a file of settings, with the file and the line.  Each part of the
// layer reads its settings as the program starts (a constructor), so that
// a wrong one is refused before anything runs, whether the part comes to
// be used or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace compat::kernel {

// The longest time a setting may give: about 35 years.
inline constexpr uint64_t kLongestSettingMs = uint64_t{1} << 40;

[[noreturn]] void refuse_setting(const char* name, const std::string& value, const char* takes);
// A whole decimal number of `text`, 0 to max; false for anything else (a
// sign, a blank, another character, a number past max).
bool whole_number(const std::string& text, uint64_t max, uint64_t* out);
// The setting `name` as a whole number from 0 to max: nothing when it is
// unset or empty; refused when it is anything else.
std::optional<uint64_t> number_setting(const char* name, uint64_t max, const char* takes);
// A yes/no setting: `otherwise` when it is unset or empty; false for 0,
// no, off, false; true for 1, yes, on, true (any case); refused when it is
// anything else.
bool yes_no_setting(const char* name, bool otherwise);
// A setting of one word: whether it is `word`; false when it is unset or
// empty; refused when it is anything else.
bool word_setting(const char* name, const char* word);
// Drive letters, each once, as COMPAT_CDROM and the drives file's CDROM
// line give them ("D", "DE", "D, E"; any case): the upper-case letters, or
// nothing for anything else (a digit, a letter twice).
std::optional<std::string> drive_letters(const std::string& text);
inline constexpr char kDriveLetters[] = "drive letters from A to Z, each once: D, or D E";

// A line of a file of settings (drives.ini, the registry) that cannot be
// read ends the program at once, as a setting that cannot be read does:
// a line that names the file, the line's number and text, and why.
[[noreturn]] void refuse_setting_line(const std::string& file, int line, const std::string& text, const std::string& why);

}  // namespace compat::kernel
