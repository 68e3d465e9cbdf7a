// Formatted reading of the engine's text files from memory, as the
// standard "%d", "%hd" and "%x" conversions read them (numbers wrap to 32
// bits instead of being undefined).  In line mode the reads stay inside the
// current line, as a line-by-line reader sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace faces3d {

class TextScan {
 public:
  TextScan(const uint8_t* text, size_t size) : p_(text), end_(text + size), stop_(end_) {}
  TextScan(const char* text, size_t size) : TextScan(reinterpret_cast<const uint8_t*>(text), size) {}

  // Line mode: reads end at the end of the current line.
  void BeginLine() {
    stop_ = p_;
    while (stop_ < end_ && *stop_ != '\n') ++stop_;
  }
  // Skips the rest of the line and its end.
  void NextLine() {
    while (p_ < end_ && *p_ != '\n') ++p_;
    if (p_ < end_) ++p_;
    stop_ = end_;
  }

  bool Int(int32_t* out) {
    SkipSpace();
    const uint8_t* q = p_;
    bool neg = false;
    if (q < stop_ && (*q == '-' || *q == '+')) neg = *q++ == '-';
    uint32_t v = 0;
    const uint8_t* digits = q;
    while (q < stop_ && *q >= '0' && *q <= '9') v = v * 10 + (*q++ - '0');
    if (q == digits) return false;
    p_ = q;
    *out = static_cast<int32_t>(neg ? 0u - v : v);
    return true;
  }
  bool Short(int16_t* out) {
    int32_t v;
    if (!Int(&v)) return false;
    *out = static_cast<int16_t>(v);
    return true;
  }
  bool Hex(uint32_t* out) {
    SkipSpace();
    const uint8_t* q = p_;
    bool neg = false;
    if (q < stop_ && (*q == '-' || *q == '+')) neg = *q++ == '-';
    if (q + 1 < stop_ && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && q + 2 < stop_ && HexDigit(q[2]) >= 0)
      q += 2;
    uint32_t v = 0;
    const uint8_t* digits = q;
    for (int d; q < stop_ && (d = HexDigit(*q)) >= 0; ++q) v = v * 16 + static_cast<uint32_t>(d);
    if (q == digits) return false;
    p_ = q;
    *out = neg ? 0u - v : v;
    return true;
  }
  bool HexShort(int16_t* out) {
    uint32_t v;
    if (!Hex(&v)) return false;
    *out = static_cast<int16_t>(v);
    return true;
  }
  // Moves past the next occurrence of c; false (at the end) when there is none.
  bool Find(char c) {
    while (p_ < end_ && *p_ != static_cast<uint8_t>(c)) ++p_;
    if (p_ >= end_) return false;
    ++p_;
    return true;
  }
  // The rest of the line up to CR or LF (the line end is not consumed).
  std::string UntilLineEnd() {
    const uint8_t* q = p_;
    while (q < end_ && *q != '\r' && *q != '\n') ++q;
    std::string s(reinterpret_cast<const char*>(p_), static_cast<size_t>(q - p_));
    p_ = q;
    return s;
  }

 private:
  static int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  void SkipSpace() {
    while (p_ < stop_ && (*p_ == ' ' || (*p_ >= '\t' && *p_ <= '\r'))) ++p_;
  }

  const uint8_t* p_;
  const uint8_t* end_;
  const uint8_t* stop_;
};

}  // namespace faces3d
