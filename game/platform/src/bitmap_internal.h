// Shared by the surface's loaders: whole-file reads through the platform
// layer's files, and global blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <compat/wintypes.h>

namespace bitmap_detail {

enum class ReadResult { kOk, kMissing, kReadError };

// The bytes of a file, in a buffer not cleared before the read fills it.
class FileBytes {
 public:
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  uint8_t* resize_for_overwrite(size_t size) {
    bytes_ = std::make_unique_for_overwrite<uint8_t[]>(size);
    size_ = size;
    return bytes_.get();
  }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
};

// The largest picture or sprite bank read (far past any screen's worth).
constexpr uint64_t kLargestPicture = 0x40000000u;

// A file open for reading (a full path, any case, '\\' or '/'), for the
// loaders that read parts of it straight into place.
class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();
  // kMissing when it cannot be opened, as a file of at most `max` bytes
  // (LastOpenError says why: missing, not a regular file, too large...);
  // kReadError when its size cannot be read.
  ReadResult Open(const char* path, uint64_t max);
  size_t size() const { return size_; }
  // Exactly `bytes` more bytes, or false.
  bool Read(void* to, size_t bytes);

 private:
  void* handle_ = nullptr;
  size_t size_ = 0;
};

// Reads a whole file (a full path, any case, '\\' or '/') of at most `max`
// bytes.
ReadResult ReadWholeFile(const char* path, FileBytes* out, uint64_t max = kLargestPicture);
// The system's error of the last FileReader::Open that failed (kMissing).
DWORD LastOpenError();

// Moveable global block, locked; null on failure.
uint8_t* GlobalBlock(size_t bytes);
void FreeGlobalBlock(void* p);

}  // namespace bitmap_detail
