// The LZ stream as the packing rules give it, written from the rules alone
// (pack_reference.cpp): the tests' measure of the packer's stream.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace packref {

// The packed stream of src, or nothing when it does not fit in src's length
// plus the first flag word.
std::vector<uint8_t> pack_by_the_rules(const std::vector<uint8_t>& src);

}  // namespace packref
