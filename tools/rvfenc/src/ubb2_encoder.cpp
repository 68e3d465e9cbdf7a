// UBB2 encoder: strips of 4 rows (2 or 3 for the last) coded greedily from
// left to right: skips where the previous picture already holds the
// columns, fills of one colour, block copies from the previous picture
// (vector window 0, plain or mirrored), copies of the strip above (in the
// 2- and 3-row strips, whose block source is the current picture), and
// literal columns for the rest.  Every operation is exact: the decoded
// picture equals the source.  A block read from the current picture lies
// wholly in rows already decoded: the decoder reads a group of columns
// before writing it, so rows inside the block would give it the contents
// of the picture before last.
#include <algorithm>

#include "rvfenc/rvfenc.h"

namespace rvfenc {
namespace {

int max_width(int h) { return h == 2 ? 56 : h == 3 ? 44 : 38; }

// The widest block of strip height h no wider than n, with its size index
// (-1 when none).
int block_size_index(int h, int n, int* width) {
  int best = -1;
  for (int i = 0; i < 32; ++i) {
    int w;
    if (h == 2) w = i < 16 ? i + 1 : i < 28 ? 18 + 2 * (i - 16) : 44 + 4 * (i - 28);
    else if (h == 3) w = i < 20 ? i + 1 : 22 + 2 * (i - 20);
    else w = i < 26 ? i + 1 : 28 + 2 * (i - 26);
    if (w <= n) best = i, *width = w;
  }
  return best;
}

struct Strip {
  const uint8_t* prev;
  const uint8_t* cur;
  int w, h, y, rows;  // picture width and height, strip top row and rows
  bool current;       // block source of the strip: the current picture

  uint8_t at(const uint8_t* p, int row, int col) const { return p[row * w + col]; }
  bool column_equals_prev(int x) const {
    for (int r = 0; r < rows; ++r)
      if (at(cur, y + r, x) != at(prev, y + r, x)) return false;
    return true;
  }
  bool column_fill(int x, uint8_t v) const {
    for (int r = 0; r < rows; ++r)
      if (at(cur, y + r, x) != v) return false;
    return true;
  }
  // Columns from x that match the previous picture displaced by (dr, dc),
  // mirrored when `mirror` (source read leftwards from the anchor).
  int match_prev(int x, int dr, int dc, bool mirror, int limit) const {
    if (y + dr < 0 || y + dr + rows > h) return 0;
    int n = 0;
    for (; n < limit && x + n < w; ++n) {
      const int sc = mirror ? x + dc - n : x + dc + n;
      if (sc < 0 || sc >= w) break;
      bool ok = true;
      for (int r = 0; r < rows && ok; ++r) ok = at(cur, y + r, x + n) == at(prev, y + dr + r, sc);
      if (!ok) break;
    }
    return n;
  }
  // Columns from x equal to those `up` rows above in the current picture
  // (at least the strip's height: rows already decoded).
  int match_above(int x, int up, int limit) const {
    if (up < rows || y - up < 0) return 0;
    int n = 0;
    for (; n < limit && x + n < w; ++n) {
      bool ok = true;
      for (int r = 0; r < rows && ok; ++r) ok = at(cur, y + r, x + n) == at(cur, y - up + r, x + n);
      if (!ok) break;
    }
    return n;
  }
};

void flush_literals(std::vector<uint8_t>& out, const Strip& s, int from, int to) {
  while (from < to) {
    const int n = std::min(to - from, 257);
    if (n == 1) {
      out.push_back(0x60);
    } else {
      out.push_back(0xA0);
      out.push_back(static_cast<uint8_t>(n - 2));
    }
    for (int c = from; c < from + n; ++c)
      for (int r = 0; r < s.rows; ++r) out.push_back(s.at(s.cur, s.y + r, c));
    from += n;
  }
}

void encode_strip(std::vector<uint8_t>& out, const Strip& s) {
  int x = 0, literal_from = 0;
  int last_dr = 0, last_dc = 0;
  while (x < s.w) {
    // Skip.
    int n = 0;
    while (x + n < s.w && n < 256 && s.column_equals_prev(x + n)) ++n;
    if (n >= 2) {
      flush_literals(out, s, literal_from, x);
      out.push_back(0x20);
      out.push_back(static_cast<uint8_t>(n - 1));
      x += n, literal_from = x;
      continue;
    }
    // Fill.
    const uint8_t v = s.at(s.cur, s.y, x);
    n = 0;
    while (x + n < s.w && n < 256 && s.column_fill(x + n, v)) ++n;
    if (n >= 3) {
      flush_literals(out, s, literal_from, x);
      out.push_back(0xE0);
      out.push_back(0x00);
      out.push_back(static_cast<uint8_t>(n - 1));
      out.push_back(v);
      x += n, literal_from = x;
      continue;
    }
    // Block copy.
    const int limit = std::min(max_width(s.rows), s.w - x);
    int best = 0, best_op = 0, best_arg = 0;
    if (s.current) {
      for (int up : {s.rows, s.rows + 1, s.rows + 2}) {
        const int m = s.match_above(x, up, limit);
        const long disp = -static_cast<long>(up) * s.w;
        if (m > best && disp >= -65536) best = m, best_op = 0, best_arg = static_cast<int>(disp + 65536);
      }
    } else {
      auto consider = [&](int dr, int dc, bool mirror) {
        if (dr < -8 || dr > 7 || dc < -8 || dc > 7) return;
        const int m = s.match_prev(x, dr, dc, mirror, limit);
        if (m > best) {
          best = m, best_op = mirror ? 1 : 0, best_arg = (dr + 8) * 16 + (dc + 8);
          if (!mirror) last_dr = dr, last_dc = dc;
        }
      };
      consider(last_dr, last_dc, false);
      if (best < limit)
        for (int dr = -8; dr <= 7; ++dr)
          for (int dc = -8; dc <= 7; ++dc) {
            consider(dr, dc, false);
            consider(dr, dc, true);
          }
    }
    int width = 0;
    const int size = best >= 2 ? block_size_index(s.rows, best, &width) : -1;
    if (size >= 0 && width >= 2) {
      flush_literals(out, s, literal_from, x);
      out.push_back(static_cast<uint8_t>((best_op << 5) | size));
      if (s.current) {
        out.push_back(static_cast<uint8_t>(best_arg));
        out.push_back(static_cast<uint8_t>(best_arg >> 8));
      } else {
        out.push_back(static_cast<uint8_t>(best_arg));
      }
      x += width, literal_from = x;
      continue;
    }
    ++x;  // a literal column
  }
  flush_literals(out, s, literal_from, s.w);
}

}  // namespace

std::vector<uint8_t> encode_ubb2(const uint8_t* previous, const uint8_t* current, int width, int height) {
  // Strip heights follow the cycle 4 4 4 3 3 2: the 4-row strips copy from
  // the previous picture, the 3- and 2-row ones from the rows above.
  static constexpr int kCycle[6] = {4, 4, 4, 3, 3, 2};
  std::vector<int> heights;
  int y = 0;
  for (int i = 0; y < height; ++i) {
    int h = kCycle[i % 6];
    const int left = height - y;
    if (h > left) h = left < 2 ? 2 : left;      // 1 row left: runs into a spare row
    if (left - h == 1) h = h == 2 ? 3 : h - 1;  // never leave a single row
    heights.push_back(h);
    y += h;
  }
  auto mode_of = [&](int h, int row) { return h == 4 ? 7 : row + h > height ? 5 : h == 3 ? 40 : 32; };
  std::vector<uint8_t> out{0};
  if (heights.empty()) {
    out.push_back(1);
    return out;
  }
  // Rows past the picture (a one-row remainder) are coded from copies of
  // zero rows; the decoder writes them into its spare rows.
  std::vector<uint8_t> cur(static_cast<size_t>(width) * (y + 1), 0), prev(cur.size(), 0);
  std::copy(current, current + static_cast<size_t>(width) * height, cur.begin());
  std::copy(previous, previous + static_cast<size_t>(width) * height, prev.begin());
  out.push_back(static_cast<uint8_t>(mode_of(heights[0], 0)));
  y = 0;
  for (size_t i = 0; i < heights.size(); ++i) {
    const int h = heights[i];
    Strip s{prev.data(), cur.data(), width, std::max(height, y + h), y, h, mode_of(h, y) >= 32};
    encode_strip(out, s);
    y += h;
    out.push_back(0xE0);
    out.push_back(static_cast<uint8_t>(i + 1 < heights.size() ? mode_of(heights[i + 1], y) : 1));
  }
  return out;
}

}  // namespace rvfenc
