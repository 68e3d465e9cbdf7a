// Files the programs open by their host name: the registry, the drives
// file, Setup.ini, the disc's text files, the input script, fonts,
// libraries, the tools' sources.  One test says whether a file can be read
// as a file of a kind: a regular file (or a link to one) of at most the
// size the kind can have, never a device, a FIFO or a socket; the file
// layer (CreateFileA, compat::OpenFileBounded) and the reader below take
// it.  One writer replaces a file whole, keeping its links and its mode.
// And the one test of a folder that a drives line or the registry is to
// hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace compat {

// The largest file a 32-bit length can tell (GetFileSize without its high
// part): the bound of the kinds of file read in pieces (music, videos,
// pictures, archives, the installer's copies).
inline constexpr uint64_t kLargestFile = 0xFFFFFFFFu;

// Why a file of mode `mode` and `size` bytes (as stat(2) gives them) cannot
// be read as a file of at most `max` bytes: EISDIR (a folder), ENODEV (not
// a regular file: a device, a FIFO, a socket), EFBIG (larger); 0 when it
// can.  A file of exactly `max` bytes can.
int file_kind_error(unsigned mode, uint64_t size, uint64_t max);

// Why the file at `host_path` (UTF-8) cannot be read as a file of at most
// `max` bytes (an errno value, as HostFile's below), or 0 when it can;
// nothing is read, a FIFO is not waited on.
int host_file_error(const std::string& host_path, uint64_t max);

// A file read whole, or why not: `error` is 0, or an errno value: ENOENT
// (missing), EACCES (no right to read it or to pass its folder), EISDIR (a
// folder), ENODEV (not a regular file: a device, a FIFO, a socket), EFBIG
// (larger than the size allowed), or the error of the read that failed.
struct HostFile {
  std::string bytes;
  int error = 0;
};

// The file at `host_path` (UTF-8), when it is a regular file of at most
// `max` bytes.  A FIFO is refused, never waited on; a device is never read.
HostFile read_host_file(const std::string& host_path, size_t max);

// An English sentence for such an error, or for one of a file written
// (replace_host_file's), as the end of "cannot read F (...)" or "cannot
// write F (...)": "it is not a regular file (a device, a FIFO or a
// socket)", "the disk is full".  The act picks the words where reading
// and writing differ (a right refused, a folder missing, a file too large,
// the disk failing).
enum class HostFileAct { Read, Write };
const char* host_file_error_text(int error, HostFileAct act = HostFileAct::Read);

// Replaces the file at `host_path` with `bytes`: written new beside it
// (mode kept: that of the old file, else 0644), put on the disk, renamed
// over it, and the rename put on the disk.  A link stays a link: the file
// it names is the one replaced.  False (errno set: ENOSPC for a full disk,
// EACCES, EROFS...) when a step fails, the file then as it was and nothing
// left beside it.
bool replace_host_file(const std::string& host_path, const std::string& bytes);

// Why a host folder cannot be recorded as a drive's folder or as the
// install folder, or null when it can: a drives line and a registry line
// hold it on one line, read back without blanks at its ends, and the
// program joins its own names to it with backslashes; a reader that takes
// at most `max_bytes` of the program's name of it (compat/cp1252.h;
// 0: no bound) would not read back a longer one.  The reasons are
// English: "it holds a line break or another control character", "it
// begins or ends with a blank", "it holds a backslash", "it is empty",
// "its name is too long to be read back whole".
const char* unfit_folder(const std::string& host_folder, size_t max_bytes = 0);

}  // namespace compat
