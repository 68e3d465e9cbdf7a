// The -lh5- (and -lh4-) coder and CRC-16 of LHA archives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vorn::lha {

uint16_t crc16(uint16_t crc, const uint8_t* p, size_t n);

// Compresses with -lh5-.  Returns false (and stops early) once the output
// would reach `limit` bytes.
bool encode(const uint8_t* src, size_t n, std::vector<uint8_t>* out, size_t limit);

// Decodes `original` bytes of -lh4- (dicbit 12) or -lh5- (dicbit 13) from
// in[0..n), handing out pieces of at most 8,192 bytes.  Returns false on a
// broken stream (a bad table or a stream that runs past its end).
bool decode(const uint8_t* in, size_t n, uint32_t original, int dicbit,
            const std::function<bool(const uint8_t*, size_t)>& put);

}  // namespace vorn::lha
