// Windows-1252 texts.  The program keeps texts as CP1252 bytes; they are
// turned into UTF-8 only where they leave it (glyphs, message boxes, console,
// names of files on disk), and back when names come in from the disk.
#pragma once

#include <string>
#include <string_view>

namespace compat {

std::string cp1252_to_utf8(std::string_view text);
// Characters with no CP1252 form become '?'; invalid UTF-8 bytes are taken
// as CP1252 bytes as they stand.
std::string utf8_to_cp1252(std::string_view text);

// Case folding of one CP1252 byte as the original system's file names fold
// (ASCII and the accented Latin-1 letters).
unsigned char cp1252_fold(unsigned char c);
unsigned char cp1252_upper(unsigned char c);
bool cp1252_iequal(std::string_view a, std::string_view b);

}  // namespace compat
