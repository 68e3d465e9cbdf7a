// Little-endian byte assembly for every file format and saved record.
//
// Never cast file bytes to a struct: readers take fields one by one from a
// ByteReader, writers put them with a ByteWriter, in the record's field order.
// ByteReader's error is sticky: the first read past the end marks it failed,
// returns zeros from then on and keeps the offset where it failed, so a
// caller checks ok() once after a record.  A float that is not finite (NaN,
// infinity) fails the reader the same way: no stored file brings one in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace compat {

inline uint16_t load_le16(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t load_le32(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline uint64_t load_le64(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return static_cast<uint64_t>(load_le32(b)) | (static_cast<uint64_t>(load_le32(b + 4)) << 32);
}
inline void store_le16(void* p, uint16_t v) {
  auto* b = static_cast<uint8_t*>(p);
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}
inline void store_le32(void* p, uint32_t v) {
  auto* b = static_cast<uint8_t*>(p);
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
  b[2] = static_cast<uint8_t>(v >> 16);
  b[3] = static_cast<uint8_t>(v >> 24);
}
inline void store_le64(void* p, uint64_t v) {
  auto* b = static_cast<uint8_t*>(p);
  store_le32(b, static_cast<uint32_t>(v));
  store_le32(b + 4, static_cast<uint32_t>(v >> 32));
}
inline float load_lef32(const void* p) {
  uint32_t u = load_le32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline double load_lef64(const void* p) {
  uint64_t u = load_le64(p);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
inline void store_lef32(void* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  store_le32(p, u);
}
inline void store_lef64(void* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  store_le64(p, u);
}

class ByteReader {
 public:
  ByteReader(const void* data, size_t size)
      : p_(static_cast<const uint8_t*>(data)), size_(size) {}

  bool ok() const { return ok_; }
  size_t offset() const { return pos_; }
  size_t size() const { return size_; }
  size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
  // Offset of the read that failed (valid once !ok()).
  size_t fail_offset() const { return fail_at_; }

  uint8_t u8() { return take(1) ? p_[pos_ - 1] : 0; }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  uint16_t u16() { return take(2) ? load_le16(p_ + pos_ - 2) : 0; }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() { return take(4) ? load_le32(p_ + pos_ - 4) : 0; }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() { return take(4) ? finite(load_lef32(p_ + pos_ - 4), 4) : 0.0f; }
  double f64() { return take(8) ? finite(load_lef64(p_ + pos_ - 8), 8) : 0.0; }
  // A 4-byte pointer slot of a saved record: read and ignored.
  void ptr() { skip(4); }
  void skip(size_t n) { take(n); }
  void bytes(void* out, size_t n) {
    if (take(n)) std::memcpy(out, p_ + pos_ - n, n);
    else std::memset(out, 0, n);
  }
  // Seeks to an absolute offset; past the end fails.
  void seek(size_t off) {
    if (!ok_) return;
    if (off > size_) fail();
    else pos_ = off;
  }
  const uint8_t* here() const { return p_ + pos_; }
  void fail() {
    if (ok_) fail_at_ = pos_;
    ok_ = false;
  }

 private:
  template <typename T>
  T finite(T v, size_t n) {
    if (std::isfinite(v)) return v;
    pos_ -= n;
    fail();
    return 0;
  }
  bool take(size_t n) {
    if (!ok_) return false;
    if (n > size_ - pos_) {
      fail();
      return false;
    }
    pos_ += n;
    return true;
  }
  const uint8_t* p_;
  size_t size_;
  size_t pos_ = 0;
  size_t fail_at_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(size_t reserve) { buf_.reserve(reserve); }

  void u8(uint8_t v) { *room(1) = v; }
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void u16(uint16_t v) { store_le16(room(2), v); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v) { store_le32(room(4), v); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) { store_lef32(room(4), v); }
  void f64(double v) { store_lef64(room(8), v); }
  // n 32-bit values in a row (an array field, a table's records).
  template <typename T>
  void u32s(const T* v, size_t n) {
    static_assert(sizeof(T) == 4 && std::is_integral_v<T>);
    if (!n) return;
    uint8_t* p = room(4 * n);
    for (size_t i = 0; i < n; ++i) store_le32(p + 4 * i, static_cast<uint32_t>(v[i]));
  }
  // A 4-byte pointer slot of a saved record: written as 0.
  void ptr() { u32(0); }
  void zeros(size_t n) {
    if (n) std::memset(room(n), 0, n);
  }
  void bytes(const void* p, size_t n) {
    if (n) std::memcpy(room(n), p, n);
  }
  // A fixed text field: the string, zero-padded (or cut) to n bytes.
  void text(const char* s, size_t n) {
    size_t len = s ? std::strlen(s) : 0;
    if (len > n) len = n;
    bytes(s, len);
    zeros(n - len);
  }
  // The next n bytes, counted as written, for the caller to fill.
  uint8_t* append(size_t n) { return room(n); }
  size_t size() const { return n_; }
  // The bytes written (the vector holds them alone).
  const std::vector<uint8_t>& data() const {
    buf_.resize(n_);
    return buf_;
  }
  std::vector<uint8_t>& data() {
    buf_.resize(n_);
    return buf_;
  }
  std::vector<uint8_t> take() {
    buf_.resize(n_);
    std::vector<uint8_t> out = std::move(buf_);
    buf_.clear();
    n_ = 0;
    return out;
  }

 private:
  // The next n bytes of the buffer, counted as written.  The vector grows
  // ahead of the writes, so a field costs a store, not a resize.
  uint8_t* room(size_t n) {
    if (buf_.size() - n_ < n) grow(n);
    uint8_t* p = buf_.data() + n_;
    n_ += n;
    return p;
  }
  void grow(size_t n) {
    size_t want = std::max(buf_.capacity(), 2 * buf_.size());
    if (want < n_ + n) want = n_ + n;
    if (want < 64) want = 64;
    buf_.resize(want);
  }
  // [0, n_) written, the rest room for what comes (data() trims it).
  mutable std::vector<uint8_t> buf_;
  size_t n_ = 0;
};

}  // namespace compat
