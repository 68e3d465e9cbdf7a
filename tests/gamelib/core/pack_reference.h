// The earlier LZ packer, kept as the tests' measure of the stream.
#pragma once

#include <cstdint>
#include <vector>

namespace packref {

// The packed stream of src, or nothing when packing gains nothing.
std::vector<uint8_t> four_chain_pack(const std::vector<uint8_t>& src);

}  // namespace packref
