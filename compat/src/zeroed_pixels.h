// A block of pixels that starts at zero.  It is calloc'd: a large block
// comes as fresh zero pages, with no clearing pass and no page touched
// before it is drawn on.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace compat {

class ZeroedPixels {
 public:
  ZeroedPixels() = default;
  explicit ZeroedPixels(size_t bytes)
      : data_(static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1))), size_(bytes) {
    if (!data_) throw std::bad_alloc();
  }

  uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void swap(ZeroedPixels& other) noexcept {
    data_.swap(other.data_);
    std::swap(size_, other.size_);
  }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> data_;
  size_t size_ = 0;
};

}  // namespace compat
