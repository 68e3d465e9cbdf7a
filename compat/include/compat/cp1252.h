// Windows-1252 texts.  The program keeps texts as CP1252 bytes; they are
// turned into UTF-8 only where they leave it (glyphs, message boxes, console,
// names of files on disk), and back when names come in from the disk.
//
// Names that come from the host (file and folder names, the paths held by
// the environment, the registry's strings, the command line) come in
// through host_to_cp1252, which loses nothing: a character that CP1252
// lacks is written as an escape, the byte 0x81 (which CP1252 leaves
// unassigned) followed by the four upper-case hex digits of its UTF-16
// unit ("Игры" is "\x81" "0418" "\x81" "0433" ...; a character beyond
// U+FFFF takes two escapes, its surrogate pair), and a byte of the host's
// name that is not UTF-8 the escape of U+DC00 + that byte.  cp1252_to_utf8
// turns every escape back, so a name goes out exactly as it came in.
// Compared without regard to case, an escape equals only itself; a '?'
// of a wildcard stands for a whole escape (compat/paths.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace compat {

// Escapes become the characters (or bytes) they stand for.
std::string cp1252_to_utf8(std::string_view text);
// Texts (typed, scripted, the sources' data): a character with no CP1252
// form becomes '?'; invalid UTF-8 bytes are taken as CP1252 bytes as they
// stand.
std::string utf8_to_cp1252(std::string_view text);
// Names of the host: lossless, see above.
std::string host_to_cp1252(std::string_view name);
// The length of the escape that starts at `at` (5, or 10 for a surrogate
// pair), or 0 when none does.
size_t cp1252_escape_at(std::string_view text, size_t at);

// Case folding of one CP1252 byte as the original system's file names fold
// (ASCII, the accented Latin-1 letters, Š, Œ, Ž and Ÿ).
unsigned char cp1252_fold(unsigned char c);
unsigned char cp1252_upper(unsigned char c);
bool cp1252_iequal(std::string_view a, std::string_view b);

}  // namespace compat
