// UBB2 frame decoder: strips of 2, 3 or 4 rows made of block copies (from
// the previous picture or the part of the current one decoded so far, with
// one of eight isometries), skips, literal columns and fills.
//
// Addressing is linear (a column past the right edge continues on the next
// row).  Every operation is checked before it runs: reads stay inside the
// payload, block sources inside the source buffer (spare rows included),
// writes inside the picture and its three spare rows below, and every strip
// covers exactly the picture's width.  The first violation stops the
// picture.
#include <array>
#include <cstring>

#include "vorn/gl_codecs.h"

namespace {

enum Addressing : uint8_t { kOffset16, kWindow };

struct StripMode {
  uint8_t rows;  // 0: end of the picture
  Addressing addressing;
  uint8_t window;
  bool current;  // block source: the current picture
};

constexpr std::array<StripMode, 48> make_modes() {
  std::array<StripMode, 48> m{};
  m[2] = {2, kOffset16, 0, false};
  m[3] = {3, kOffset16, 0, false};
  m[4] = {4, kOffset16, 0, false};
  m[5] = {2, kWindow, 0, false};
  m[6] = {3, kWindow, 0, false};
  m[7] = {4, kWindow, 0, false};
  for (int i = 8; i <= 15; ++i) m[i] = {2, kWindow, static_cast<uint8_t>(i - 7), false};
  for (int i = 16; i <= 23; ++i) m[i] = {3, kWindow, static_cast<uint8_t>(i - 15), false};
  for (int i = 24; i <= 31; ++i) m[i] = {4, kWindow, static_cast<uint8_t>(i - 23), false};
  m[32] = {2, kOffset16, 0, true};
  for (int i = 33; i <= 39; ++i) m[i] = {2, kWindow, static_cast<uint8_t>(i - 24), true};
  m[40] = {3, kOffset16, 0, true};
  for (int i = 41; i <= 47; ++i) m[i] = {3, kWindow, static_cast<uint8_t>(i - 32), true};
  return m;
}
constexpr std::array<StripMode, 48> kModes = make_modes();

// Block width by strip rows (2, 3, 4) and size index.
constexpr std::array<std::array<uint8_t, 32>, 3> make_widths() {
  std::array<std::array<uint8_t, 32>, 3> w{};
  for (int i = 0; i < 32; ++i) {
    w[0][i] = static_cast<uint8_t>(i < 16 ? i + 1 : i < 28 ? 18 + 2 * (i - 16) : 44 + 4 * (i - 28));
    w[1][i] = static_cast<uint8_t>(i < 20 ? i + 1 : 22 + 2 * (i - 20));
    w[2][i] = static_cast<uint8_t>(i < 26 ? i + 1 : 28 + 2 * (i - 26));
  }
  return w;
}
constexpr auto kWidths = make_widths();

struct Window {
  int8_t row0, col0, cols;
};
constexpr Window kWindows[16] = {
    {-8, -8, 16},   {-8, -2, 16},  {-8, -14, 16}, {-2, -8, 16},  {-14, -8, 16}, {-2, -2, 16},
    {-2, -14, 16},  {-14, -2, 16}, {-14, -14, 16}, {-8, -16, 32}, {-16, -8, 16}, {-16, -24, 16},
    {-16, 8, 16},   {-32, -4, 8},  {-32, -12, 8}, {-32, 4, 8},
};

// The source step of destination row r and column c for each isometry:
// displacement = r * dr_r + c * dr_c rows and r * dc_r + c * dc_c columns.
struct Iso {
  int8_t row_r, row_c, col_r, col_c;
};
constexpr Iso kIso[8] = {
    {1, 0, 0, 1},  {1, 0, 0, -1},  {-1, 0, 0, 1}, {-1, 0, 0, -1},
    {0, 1, 1, 0},  {0, -1, 1, 0},  {0, 1, -1, 0}, {0, -1, -1, 0},
};

class Decoder {
 public:
  Decoder(const uint8_t* payload, uint32_t size, const uint8_t* ref, uint8_t* dst, int w, int h)
      : p_(payload), size_(size), ref_(ref), dst_(dst), w_(w), limit_(static_cast<long>(w) * (h + UBB2_SPARE_ROWS_BELOW)),
        low_(-static_cast<long>(w)) {}

  int run() {
    if (size_ < 2) return -1;
    pos_ = 2;
    int mode = p_[1];
    long top = 0;  // offset of the strip's first pixel
    for (;;) {
      if (mode <= 1) return 0;
      if (mode >= 48) return -1;
      const StripMode& m = kModes[mode];
      const int h = m.rows;
      if (top + static_cast<long>(h) * w_ > limit_) return -1;
      int col = 0;
      for (;;) {
        int op;
        if (!byte(op)) return -1;
        if ((op & 0x1F) == 0 && (op & 0x20)) {
          // Special operations.
          if (op == 0xE0) {
            int m2;
            if (!byte(m2)) return -1;
            if (m2 != 0) {
              if (col != w_) return -1;
              mode = m2;
              break;
            }
            int c, v;
            if (!byte(c) || !byte(v)) return -1;
            if (!fits(col, c + 1)) return -1;
            for (int r = 0; r < h; ++r) std::memset(dst_ + top + static_cast<long>(r) * w_ + col, v, c + 1);
            col += c + 1;
          } else if (op == 0x20) {
            int n;
            if (!byte(n)) return -1;
            if (!fits(col, n + 1)) return -1;
            for (int r = 0; r < h; ++r) {
              const long o = top + static_cast<long>(r) * w_ + col;
              std::memcpy(dst_ + o, ref_ + o, n + 1);
            }
            col += n + 1;
          } else if (op == 0x60) {
            if (!fits(col, 1) || pos_ + h > size_) return -1;
            for (int r = 0; r < h; ++r) dst_[top + static_cast<long>(r) * w_ + col] = p_[pos_ + r];
            pos_ += h;
            col += 1;
          } else {  // 0xA0: literal run
            int n;
            if (!byte(n)) return -1;
            const int cols = n + 2;
            if (!fits(col, cols) || pos_ + static_cast<uint32_t>(cols * h) > size_) return -1;
            const uint8_t* s = p_ + pos_;
            for (int c = 0; c < cols; ++c)
              for (int r = 0; r < h; ++r) dst_[top + static_cast<long>(r) * w_ + col + c] = *s++;
            pos_ += cols * h;
            col += cols;
          }
          continue;
        }
        // Block operation.
        long disp;
        if (m.addressing == kOffset16) {
          int lo, hi;
          if (!byte(lo) || !byte(hi)) return -1;
          const long off = lo | (hi << 8);
          disp = m.current ? off - 65536 : off - 32768;
        } else {
          int i;
          if (!byte(i)) return -1;
          const Window& win = kWindows[m.window];
          disp = static_cast<long>(win.row0 + i / win.cols) * w_ + win.col0 + i % win.cols;
        }
        const int width = kWidths[h - 2][op & 0x1F];
        if (!fits(col, width)) return -1;
        if (!block(top + col, disp, h, width, op >> 5, m.current)) return -1;
        col += width;
      }
      top += static_cast<long>(h) * w_;
    }
  }

 private:
  bool byte(int& v) {
    if (pos_ >= size_) return false;
    v = p_[pos_++];
    return true;
  }
  bool fits(int col, int cols) const { return col + cols <= w_; }

  // Copies a block of h rows and `width` columns whose top-left pixel is at
  // `at`, in groups of four columns, each group read whole before written.
  bool block(long at, long disp, int h, int width, int iso, bool current) {
    const Iso& is = kIso[iso];
    const long step_r = static_cast<long>(is.row_r) * w_ + is.col_r;  // per destination row
    const long step_c = static_cast<long>(is.row_c) * w_ + is.col_c;  // per destination column
    const long anchor = at + disp;
    // The extreme source offsets lie on the block's corners.
    long lo = anchor, hi = anchor;
    for (long corner : {anchor + (h - 1) * step_r, anchor + (width - 1) * step_c,
                        anchor + (h - 1) * step_r + (width - 1) * step_c}) {
      lo = std::min(lo, corner);
      hi = std::max(hi, corner);
    }
    if (lo < low_ || hi >= limit_) return false;
    const uint8_t* src = current ? dst_ : ref_;
    if (!current && iso == 0) {
      for (int r = 0; r < h; ++r) std::memcpy(dst_ + at + r * w_, ref_ + anchor + r * w_, width);
      return true;
    }
    if (!current) {
      for (int r = 0; r < h; ++r) {
        const uint8_t* s = src + anchor + r * step_r;
        uint8_t* d = dst_ + at + static_cast<long>(r) * w_;
        for (int c = 0; c < width; ++c) d[c] = s[c * step_c];
      }
      return true;
    }
    uint8_t group[4][4];
    for (int c0 = 0; c0 < width; c0 += 4) {
      const int n = std::min(4, width - c0);
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < n; ++c) group[r][c] = src[anchor + r * step_r + (c0 + c) * step_c];
      for (int r = 0; r < h; ++r) std::memcpy(dst_ + at + static_cast<long>(r) * w_ + c0, group[r], n);
    }
    return true;
  }

  const uint8_t* p_;
  uint32_t size_;
  uint32_t pos_ = 0;
  const uint8_t* ref_;
  uint8_t* dst_;
  int w_;
  long limit_;  // first offset past the spare rows below
  long low_;    // the spare row above
};

}  // namespace

GL_EXPORT int dcpt_ubb_frame(const uint8_t* payload, uint32_t payload_size, const uint8_t* reference,
                             uint8_t* destination, int32_t width, int32_t height) {
  if (!payload || !reference || !destination || height < 0) return -1;
  if (width != 320 && width != 500 && width != 640) return -1;
  return Decoder(payload, payload_size, reference, destination, width, height).run();
}
