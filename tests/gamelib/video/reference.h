// Slow, literal decoders of the two frame formats, written for the tests
// straight from the format's description, against which the library's
// decoders are checked.  They expect well-formed input.
#pragma once

#include <cstdint>
#include <vector>

namespace reference {

// UBB2: `ref` and `dst` are whole buffers of (height + 4) rows, picture
// row 0 at buffer row 1.
void ubb2(const std::vector<uint8_t>& payload, const std::vector<uint8_t>& ref, std::vector<uint8_t>& dst, int width);

// RVF6: 512 x 408 pictures; rgb555 picks the pixel format.
void rvf6(const std::vector<uint8_t>& payload, const std::vector<uint16_t>& ref, std::vector<uint16_t>& dst,
          bool rgb555);

}  // namespace reference
