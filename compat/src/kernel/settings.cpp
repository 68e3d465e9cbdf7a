// The layer's settings from the environment (kernel/settings.h).
#include "kernel/settings.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace compat::kernel {

// fflush(nullptr) flushes every stdio stream, because _exit skips that. _exit also runs no atexit
// handlers or static destructors.
void refuse_setting(const char* name, const std::string& value, const char* takes) {
  std::fprintf(stderr, "%s: %s is \"%s\" (it takes %s)\n", program_invocation_short_name, name, value.c_str(),
               takes);
  std::fflush(nullptr);
  _exit(2);
}

// The check before multiplying keeps v*10+d within max. For max 255, "255" passes because 25 is
// not above (255-5)/10=25, while "256" fails because 25 is above (255-6)/10=24. More than 20
// digits can never fit.
bool whole_number(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    if (d > max || v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  *out = v;
  return true;
}

std::optional<uint64_t> number_setting(const char* name, uint64_t max, const char* takes) {
  const char* v = std::getenv(name);
  // An unset setting and an empty one are treated alike.
  if (!v || !*v) return std::nullopt;
  uint64_t n = 0;
  if (!whole_number(v, max, &n)) refuse_setting(name, v, takes);
  return n;
}

bool yes_no_setting(const char* name, bool otherwise) {
  const char* v = std::getenv(name);
  if (!v || !*v) return otherwise;
  std::string s = v;
  // Lowering the case lets "YES" or "Off" through.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "0" || s == "no" || s == "off" || s == "false") return false;
  if (s == "1" || s == "yes" || s == "on" || s == "true") return true;
  // refuse_setting never returns, so the function needs no final return.
  refuse_setting(name, v, "yes or no: 1, yes, on, true, or 0, no, off, false");
}

bool word_setting(const char* name, const char* word) {
  const char* v = std::getenv(name);
  if (!v || !*v) return false;
  if (std::string(v) == word) return true;
  refuse_setting(name, v, word);
}

// Blanks, tabs and commas are skipped anywhere. Text with nothing else gives an empty string, not
// nothing. For example, "d, e" gives "DE" and "D d" gives nothing.
std::optional<std::string> drive_letters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',') continue;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (up < 'A' || up > 'Z' || out.find(up) != std::string::npos) return std::nullopt;
    out += up;
  }
  return out;
}

void refuse_setting_line(const std::string& file, int line, const std::string& text, const std::string& why) {
  // The line as it can stand on a terminal: no control character, and not
  // without end.
  std::string shown;
  // At most 200 characters are shown, with control characters and DEL turned into "?". Bytes from
  // 0x80 up are kept.
  for (char c : text.substr(0, 200)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  if (text.size() > 200) shown += "...";
  std::fprintf(stderr, "%s: %s line %d is \"%s\" (%s)\n", program_invocation_short_name, file.c_str(), line,
               shown.c_str(), why.c_str());
  std::fflush(nullptr);
  _exit(2);
}

}  // namespace compat::kernel
