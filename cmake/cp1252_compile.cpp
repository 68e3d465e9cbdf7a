// Compiler launcher that gives clang the Windows-1252 execution charset.
//
// gcc turns the UTF-8 text of narrow string and character literals into
// Windows-1252 bytes itself (-fexec-charset=CP1252); clang only knows UTF-8.
// For clang this launcher runs the preprocessor with -frewrite-includes
// (every included file inlined, macros left unexpanded, line markers kept),
// rewrites each non-ASCII character and universal character name of a
// narrow literal, wherever it comes from, as the octal escape of its
// Windows-1252 byte, and compiles that text.  A translation unit with no such
// literal is compiled from its own source, unchanged.  u8, u, U and L
// literals keep their encoding.  A character that Windows-1252 cannot hold
// stops the build, as it does under gcc.
//
// Built by CMake at configure time; used as CMAKE_<LANG>_COMPILER_LAUNCHER:
//   cp1252_compile [ccache] clang++ ARGS... -o OBJ -c SRC
//   cp1252_compile --convert IN OUT      (the rewriting alone, for tests)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Handed to posix_spawnp so that each child inherits this process's environment.
extern char** environ;

namespace {

// A distinct type so that convert_file reports conversion errors, formatted as "file:line: error:
// ...", and returns 1.
struct CharsetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Windows-1252 byte of a code point, or -1.
int cp1252_byte(unsigned cp) {
  // Index i holds the code point for byte 0x80 + i; an entry of 0 means that byte has no code
  // point, and the check below keeps it from ever matching.
  static const unsigned high[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // ASCII and 0xA0 through 0xFF map to the byte of the same value.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (high[i] != 0 && high[i] == cp) return 0x80 + i;
  return -1;
}

class Converter {
 public:
  explicit Converter(std::string_view text) : t_(text) {}

  bool changed() const { return changed_; }

  // Copies the text token by token, rewriting only narrow literals; line_start stays true across
  // blanks, so a '#' counts as a directive only as the first non-blank character of a line.
  std::string run() {
    out_.reserve(t_.size() + t_.size() / 64);
    bool line_start = true;
    while (i_ < t_.size()) {
      char c = t_[i_];
      if (c == '\n') {
        put(c);
        line_start = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        put(c);
        continue;
      }
      if (line_start && c == '#') {
        line_start = false;
        directive();
        continue;
      }
      line_start = false;
      // Comments are copied verbatim, so non-ASCII text in them is left as it is; an unterminated
      // block comment runs to the end of the text.
      if (c == '/' && peek(1) == '/') {
        copy_to(line_end(i_));
      } else if (c == '/' && peek(1) == '*') {
        size_t e = t_.find("*/", i_ + 2);
        copy_to(e == std::string_view::npos ? t_.size() : e + 2);
      } else if (is_digit(c) || (c == '.' && is_digit(peek(1)))) {
        // Numbers are consumed whole, so a digit separator such as 1'000 does not open a character
        // literal.
        pp_number();
      } else if (is_ident_start(c)) {
        identifier();
      } else if (c == '"' || c == '\'') {
        literal("");
      } else {
        put(c);
      }
    }
    return std::move(out_);
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static bool is_ident_start(char c) {
    // Bytes of 0x80 and above count as identifier characters, so UTF-8 identifiers are copied
    // unchanged.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           (unsigned char)c >= 0x80;
  }
  static bool is_ident(char c) { return is_ident_start(c) || is_digit(c); }
  char peek(size_t k) const { return i_ + k < t_.size() ? t_[i_ + k] : '\0'; }
  void put(char c) {
    out_ += c;
    ++i_;
  }
  void copy_to(size_t end) {
    out_.append(t_.substr(i_, end - i_));
    i_ = end;
  }
  // End of the logical line starting at or after pos (backslash-newline joins).
  size_t line_end(size_t pos) const {
    for (;;) {
      size_t e = t_.find('\n', pos);
      if (e == std::string_view::npos) return t_.size();
      size_t k = e;
      if (k > 0 && t_[k - 1] == '\r') --k;
      if (k > 0 && t_[k - 1] == '\\') {
        pos = e + 1;
        continue;
      }
      return e;
    }
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw CharsetError(where() + ": error: " + what);
  }
  // Counts newlines from the last line marker up to i_; after the marker # 12 "a.h", line_base_ is
  // 11 and the marker's own newline brings the following line to 12.
  std::string where() const {
    size_t line = line_base_;
    for (size_t k = line_pos_; k < i_ && k < t_.size(); ++k)
      if (t_[k] == '\n') ++line;
    return file_ + ":" + std::to_string(line);
  }

  void directive() {
    size_t k = i_ + 1;
    while (k < t_.size() && (t_[k] == ' ' || t_[k] == '\t')) ++k;
    size_t w = k;
    while (k < t_.size() && is_ident(t_[k])) ++k;
    std::string_view word = t_.substr(w, k - w);
    static const std::string_view skipped[] = {"include", "include_next", "import", "line",
                                               "error",   "warning",      "pragma", "ident"};
    bool skip = word.empty() || is_digit(word[0]);
    for (auto s : skipped) skip = skip || word == s;
    // Only the '#' is copied here; the directive's words, including any literal in a #define, pass
    // through the main loop and are converted like code.
    if (!skip) {  // #define, #if...: code, converted like the rest
      put('#');
      return;
    }
    size_t end = line_end(i_);
    if (word.empty() || is_digit(word[0]) || word == "line") {  // line marker
      size_t n = word == "line" ? k : w;
      while (n < end && (t_[n] == ' ' || t_[n] == '\t')) ++n;
      size_t d = n;
      while (n < end && is_digit(t_[n])) ++n;
      size_t q1 = t_.find('"', n);
      size_t q2 = q1 == std::string_view::npos ? q1 : t_.find('"', q1 + 1);
      if (n > d && q2 != std::string_view::npos && q2 < end) {
        line_base_ = std::stoul(std::string(t_.substr(d, n - d))) - 1;
        file_ = std::string(t_.substr(q1 + 1, q2 - q1 - 1));
        line_pos_ = end;
      }
    }
    copy_to(end);
  }

  void pp_number() {
    size_t j = i_ + 1;
    while (j < t_.size()) {
      char d = t_[j];
      char nx = j + 1 < t_.size() ? t_[j + 1] : '\0';
      // An exponent sign (e+, E-, p+, P-) belongs to the number, so 0x1p-3 is a single token.
      if ((d == 'e' || d == 'E' || d == 'p' || d == 'P') && (nx == '+' || nx == '-'))
        j += 2;
      else if (is_ident(d) || d == '.')
        ++j;
      else if (d == '\'' && is_ident(nx))  // digit separator
        ++j;
      else
        break;
    }
    copy_to(j);
  }

  void identifier() {
    size_t j = i_;
    while (j < t_.size() && is_ident(t_[j])) ++j;
    std::string_view id = t_.substr(i_, j - i_);
    static const std::string_view prefixes[] = {"R", "L", "LR", "u",  "uR",
                                                "U", "UR", "u8", "u8R"};
    bool prefix = false;
    // A prefix counts only when a quote follows it at once; the prefix is copied first, so
    // literal() finds it already in out_.
    if (j < t_.size() && (t_[j] == '"' || t_[j] == '\''))
      for (auto p : prefixes) prefix = prefix || id == p;
    copy_to(j);
    if (prefix) literal(id);
  }

  // Appends the escape of one code point.
  void escape(unsigned cp) {
    int b = cp1252_byte(cp);
    if (b < 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "U+%04X has no Windows-1252 byte", cp);
      fail(buf);
    }
    // ASCII comes back as itself; changed_ is set only when an escape is written.
    if (b < 0x80) {
      out_ += char(b);
      return;
    }
    char buf[8];
    // The escape always has three octal digits (200 to 377 for bytes of 0x80 and above), and an
    // octal escape takes at most three digits, so a digit that follows in the literal is not
    // absorbed as it would be after \x.
    std::snprintf(buf, sizeof buf, "\\%03o", b);
    out_ += buf;
    changed_ = true;
  }

  // Decodes the UTF-8 sequence at p; advances p.
  unsigned utf8(std::string_view s, size_t& p) const {
    unsigned char b = s[p];
    // n is the number of continuation bytes, read from the lead byte; a stray continuation byte
    // (0x80 to 0xBF) gives -1 and fails.
    int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (n < 0 || p + n >= s.size())
      fail("invalid UTF-8 in a literal");
    // For example, C3 A9: n = 1, cp = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9, which escape()
    // writes as \351.
    unsigned cp = b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      unsigned char cb = s[p + k];
      if ((cb & 0xC0) != 0x80) fail("invalid UTF-8 in a literal");
      cp = (cp << 6) | (cb & 0x3F);
    }
    p += n + 1;
    return cp;
  }

  void literal(std::string_view prefix) {
    char q = t_[i_];
    bool raw = !prefix.empty() && prefix.back() == 'R';
    // Only unprefixed and R literals are narrow; u8, u, U and L literals, raw or not, are copied
    // unchanged.
    bool narrow = prefix.empty() || prefix == "R";
    if (raw) {
      size_t open = t_.find('(', i_);
      if (open == std::string_view::npos) fail("bad raw literal");
      std::string close = ")" + std::string(t_.substr(i_ + 1, open - i_ - 1)) + "\"";
      size_t e = t_.find(close, open);
      if (e == std::string_view::npos) fail("unterminated raw literal");
      std::string_view body = t_.substr(open + 1, e - open - 1);
      size_t end = e + close.size();
      if (!narrow || !has_high(body)) {
        copy_to(end);
        return;
      }
      // The raw literal becomes an ordinary one, so a backslash, a quote, a newline and a carriage
      // return in its body must be escaped.
      out_.pop_back();  // the R of the prefix: becomes an ordinary literal
      out_ += '"';
      for (size_t p = 0; p < body.size();) {
        char c = body[p];
        if ((unsigned char)c >= 0x80) {
          escape(utf8(body, p));
          continue;
        }
        if (c == '\\') out_ += "\\\\";
        else if (c == '"') out_ += "\\\"";
        else if (c == '\n') out_ += "\\n";
        else if (c == '\r') out_ += "\\r";
        else out_ += c;
        ++p;
      }
      out_ += '"';
      i_ = end;
      changed_ = true;
      return;
    }
    size_t j = i_ + 1;
    while (j < t_.size() && t_[j] != q && t_[j] != '\n') j += t_[j] == '\\' ? 2 : 1;
    size_t end = std::min(j + 1, t_.size());
    std::string_view body = t_.substr(i_ + 1, (j < t_.size() ? j : t_.size()) - i_ - 1);
    if (!narrow || (!has_high(body) && body.find("\\u") == std::string_view::npos &&
                    body.find("\\U") == std::string_view::npos)) {
      copy_to(end);
      return;
    }
    out_ += q;
    for (size_t p = 0; p < body.size();) {
      char c = body[p];
      if (c == '\\' && p + 1 < body.size()) {
        char e = body[p + 1];
        if (e == 'u' || e == 'U') {
          size_t digits = e == 'u' ? 4 : 8;
          std::string hex(body.substr(p + 2, digits));
          unsigned cp = unsigned(std::stoul(hex, nullptr, 16));
          if (cp < 0x80)
            out_.append(body.substr(p, 2 + digits));
          else
            escape(cp);
          p += 2 + digits;
          continue;
        }
        out_.append(body.substr(p, 2));
        p += 2;
        continue;
      }
      if ((unsigned char)c >= 0x80) {
        escape(utf8(body, p));
        continue;
      }
      out_ += c;
      ++p;
    }
    if (j < t_.size()) out_ += q;
    i_ = end;
  }

  static bool has_high(std::string_view s) {
    for (char c : s)
      if ((unsigned char)c >= 0x80) return true;
    return false;
  }

  std::string_view t_;
  size_t i_ = 0;
  std::string out_;
  bool changed_ = false;
  std::string file_ = "?";
  size_t line_base_ = 1;
  size_t line_pos_ = 0;
};

int run(const std::vector<std::string>& cmd) {
  std::vector<char*> argv;
  for (const auto& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  // posix_spawnp searches PATH for the compiler; a failed spawn returns 127.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cp1252_compile: cannot run %s\n", argv[0]);
    return 127;
  }
  int status = 0;
  // Retries until waitpid succeeds, for instance after an interrupted wait.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child killed by a signal is reported as 128 plus the signal number.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool read_file(const std::string& path, std::string& text) {
  // Binary mode keeps every byte, carriage returns included, exactly as it is in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

std::string base_name(const std::string& p) {
  size_t s = p.rfind('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

// in and out may be the same path, because the whole text is read before anything is written.
int convert_file(const std::string& in, const std::string& out, bool& changed) {
  std::string text;
  if (!read_file(in, text)) {
    std::fprintf(stderr, "cp1252_compile: cannot read %s\n", in.c_str());
    return 1;
  }
  try {
    Converter conv(text);
    std::string res = conv.run();
    changed = conv.changed();
    if (!write_file(out, res)) {
      std::fprintf(stderr, "cp1252_compile: cannot write %s\n", out.c_str());
      return 1;
    }
  } catch (const CharsetError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // --convert does only the rewriting of one file, without running a compiler.
  if (args.size() == 3 && args[0] == "--convert") {
    bool changed = false;
    return convert_file(args[1], args[2], changed);
  }
  size_t k = 0;
  while (k < args.size() && (base_name(args[k]) == "ccache" || base_name(args[k]) == "sccache")) ++k;
  if (k >= args.size()) {
    std::fprintf(stderr, "usage: cp1252_compile [ccache] COMPILER ARGS...\n");
    return 2;
  }
  std::vector<std::string> launchers(args.begin(), args.begin() + k);
  std::string compiler = args[k];
  std::vector<std::string> rest(args.begin() + k + 1, args.end());

  auto find = [&](const char* flag) -> int {
    // A flag counts only if an argument follows it.
    for (size_t n = 0; n + 1 < rest.size(); ++n)
      if (rest[n] == flag) return int(n);
    return -1;
  };
  std::vector<std::string> original = launchers;
  original.push_back(compiler);
  original.insert(original.end(), rest.begin(), rest.end());
  int ci = find("-c"), oi = find("-o");
  // Without both -c and -o, as when linking, the command runs exactly as given.
  if (ci < 0 || oi < 0) return run(original);
  std::string src = rest[ci + 1], obj = rest[oi + 1];
  size_t dot = src.rfind('.');
  // The extension of the source is kept so the compiler picks the same language; for example, obj
  // a.o and source x.cc give a.o.cp1252.cc.
  std::string rewritten = obj + ".cp1252" + (dot == std::string::npos ? ".cpp" : src.substr(dot));

  // The preprocessor, with the same flags, also writes the dependency file.
  std::vector<std::string> pre{compiler};
  for (size_t n = 0; n < rest.size(); ++n) {
    // Leaves out -c and -o together with their arguments, so that -E and the new -o take their
    // place.
    if (int(n) == ci || int(n) == oi) {
      ++n;
      continue;
    }
    pre.push_back(rest[n]);
  }
  pre.insert(pre.end(), {"-E", "-frewrite-includes", src, "-o", rewritten});
  if (int rc = run(pre)) return rc;
  bool changed = false;
  if (int rc = convert_file(rewritten, rewritten, changed)) return rc;
  // A file with nothing rewritten is compiled from its own source, so the compiler and any cache
  // see the usual command.
  if (!changed) {
    unlink(rewritten.c_str());
    return run(original);
  }
  std::vector<std::string> comp = launchers;
  comp.push_back(compiler);
  for (size_t n = 0; n < rest.size(); ++n) {
    const std::string& a = rest[n];
    // The dependency flags are dropped because the preprocessor run has already written the
    // dependency file.
    if (a == "-MD" || a == "-MMD") continue;
    if (a == "-MF" || a == "-MT" || a == "-MQ") {
      ++n;
      continue;
    }
    // Only the argument after -c is replaced, by the rewritten file; -o and the output object stay
    // as given.
    comp.push_back(int(n) == ci + 1 ? rewritten : a);
  }
  int rc = run(comp);
  unlink(rewritten.c_str());  // the line markers name the original files
  return rc;
}
