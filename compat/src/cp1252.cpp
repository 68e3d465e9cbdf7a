/*
 * Converts between Windows-1252 text and UTF-8, with an escape for host names that CP1252 cannot
 * hold. The escape is byte 0x81 followed by four hex digits giving one UTF-16 unit. Units
 * 0xDC80..0xDCFF carry a raw byte that was not UTF-8, and a surrogate pair of escapes carries a
 * code point above U+FFFF. host_to_cp1252 writes escapes with put_escape; cp1252_to_utf8 finds
 * them with cp1252_escape_at and unit_at and turns them back. The folding helpers compare CP1252
 * bytes without regard to case.
 */
#include "compat/cp1252.h"

#include <cstdint>

namespace compat {
namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes, which
// map to the C1 control of the same value.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The unassigned byte that starts an escape of a host's name.
constexpr unsigned char kEscape = 0x81;

uint32_t code_point(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] ? kHigh[c - 0x80] : c;
  return c;
}

void put_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The CP1252 byte of a code point, or -1.  U+0081 has none: its byte
// starts an escape.
int to_cp1252(uint32_t cp) {
  if (cp == kEscape) return -1;
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp || (kHigh[i] == 0 && cp == 0x80u + i)) return 0x80 + i;
  return -1;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The UTF-16 unit of the escape at `at`, or -1.
long unit_at(std::string_view s, size_t at) {
  // Upper- and lowercase hex digits are both accepted, though put_escape writes only uppercase.
  if (at + 5 > s.size() || static_cast<unsigned char>(s[at]) != kEscape) return -1;
  long v = 0;
  for (size_t k = 1; k < 5; ++k) {
    const int d = hex_digit(s[at + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

void put_escape(std::string& out, uint32_t unit) {
  static const char* hex = "0123456789ABCDEF";
  out += static_cast<char>(kEscape);
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 15];
}

// One UTF-8 character at `i`: its code point and length, or length 0 when
// the bytes there are not UTF-8 (overlong forms, surrogates and code
// points past U+10FFFF are not).
size_t utf8_char(std::string_view text, size_t i, uint32_t* cp) {
  const auto c = static_cast<unsigned char>(text[i]);
  // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4. A stray
  // continuation byte or 0xF8 and above gives 0.
  const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  uint32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    v = (v << 6) | (cc & 0x3F);
  }
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  // For example, C0 80 decodes to 0, which is below kLeast[2] = 0x80, so this overlong form is
  // refused.
  if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return 0;
  *cp = v;
  return len;
}
}  // namespace

size_t cp1252_escape_at(std::string_view text, size_t at) {
  const long u = unit_at(text, at);
  if (u < 0) return 0;
  // A high surrogate counts as a pair only when an escaped low surrogate follows at once.
  // Otherwise the result is a single 5-byte escape, which cp1252_to_utf8 then emits as raw bytes.
  if (u >= 0xD800 && u < 0xDC00) {
    const long low = unit_at(text, at + 5);
    if (low >= 0xDC00 && low < 0xE000) return 10;
  }
  return 5;
}

std::string cp1252_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size();) {
    const size_t n = cp1252_escape_at(text, i);
    const long u = n ? unit_at(text, i) : -1;
    if (n == 10) {
      // For example, units D83D and DE00 give (0x3D << 10) + 0x200 + 0x10000 = U+1F600.
      put_utf8(out, 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) +
                        (static_cast<uint32_t>(unit_at(text, i + 5)) - 0xDC00));
    } else if (u >= 0xDC80 && u < 0xDD00) {
      out += static_cast<char>(u - 0xDC00);  // a byte of a name that is not UTF-8
    } else if (u >= 0 && (u < 0xD800 || u >= 0xE000)) {
      put_utf8(out, static_cast<uint32_t>(u));
    } else {  // no escape (or a broken one): the byte as it stands
      put_utf8(out, code_point(static_cast<unsigned char>(text[i])));
      ++i;
      continue;
    }
    i += n;
  }
  return out;
}

std::string utf8_to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t len = utf8_char(text, i, &cp);
    if (len == 0) {  // not UTF-8: keep the byte
      out += text[i++];
      continue;
    }
    const int b = to_cp1252(cp);
    // A code point CP1252 lacks becomes '?' here, whereas host_to_cp1252 escapes it so the round
    // trip is lossless.
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

std::string host_to_cp1252(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    uint32_t cp = 0;
    const size_t len = utf8_char(name, i, &cp);
    if (len == 0) {
      // For example, a lone byte 0xFF is written as 0x81 "DCFF", and cp1252_to_utf8 restores 0xFF.
      put_escape(out, 0xDC00 + static_cast<unsigned char>(name[i++]));
      continue;
    }
    i += len;
    if (const int b = to_cp1252(cp); b >= 0) {
      out += static_cast<char>(b);
    } else if (cp < 0x10000) {
      put_escape(out, cp);
    } else {
      // For example, U+1F600: 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives
      // DE00.
      put_escape(out, 0xD800 + ((cp - 0x10000) >> 10));
      put_escape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

unsigned char cp1252_fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Latin-1 capitals 0xC0..0xDE move up by 32, skipping the multiplication sign 0xD7. Š, Œ and Ž
  // (0x8A, 0x8C, 0x8E) sit 16 below their small forms, and Ÿ 0x9F pairs with ÿ 0xFF.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  if (c == 0x9F) return 0xFF;
  return c;
}

unsigned char cp1252_upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // This mirrors cp1252_fold: the division sign 0xF7 is skipped, and ÿ 0xFF maps back to 0x9F.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
  if (c == 0xFF) return 0x9F;
  return c;
}

bool cp1252_iequal(std::string_view a, std::string_view b) {
  // Folding maps each byte to exactly one byte, so strings of different length can never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1252_fold(static_cast<unsigned char>(a[i])) != cp1252_fold(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace compat
