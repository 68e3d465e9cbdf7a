// Big-file archives and packed files for the sample disc, written with the
// game library's own writers (GL_CreateBigFile, GL_PackLZW, GL_SavePackLZW).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/mkdata.h"

namespace mkdata {

struct ArchiveMember {
  std::string name;  // CP1252, stored upper-cased by the archive; '\' allowed
  std::vector<uint8_t> data;
  bool compress = false;  // COMPRESS: packed when packing gains something
};

// Writes the archive at host_path (members in the given order); false on
// failure (reported).
bool write_bigfile(const Context& c, const std::string& host_path, const std::vector<ArchiveMember>& members);

// Writes a packed file (36-byte "LZWVORN" header, packed or stored data).
bool write_packed_file(const Context& c, const std::string& host_path, const std::vector<uint8_t>& data);

}  // namespace mkdata
