// Shared by the surface's loaders: whole-file reads through the platform
// layer's files, and global blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace bitmap_detail {

enum class ReadResult { kOk, kMissing, kReadError };

// Reads a whole file (a full path, any case, '\' or '/').
ReadResult ReadWholeFile(const char* path, std::vector<uint8_t>* out);

// Moveable global block, locked; null on failure.
uint8_t* GlobalBlock(size_t bytes);
void FreeGlobalBlock(void* p);

}  // namespace bitmap_detail
