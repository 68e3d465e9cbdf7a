// Files the programs open by their host name: the registry, the drives
// file, Setup.ini, the disc's text files, the input script, fonts,
// libraries, the tools' sources.  One test says whether a file can be read
// as a file of a kind: a regular file (or a link to one) of at most the
// size the kind can have, never a device, a FIFO or a socket; the file
// layer (CreateFileA, compat::OpenFileBounded) and the reader below take
// it.  One writer replaces a file whole, keeping its links and its mode:
// every file the layer and the tools write by their host name.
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

// How a file replaced whole reaches the disk.  kNow: the file and its
// rename are on the disk when the call returns (the registry, the drives
// file, a desktop entry: the machine's crash never loses them).  kLater:
// the system writes them back in its own time, or at the next
// flush_replaced_files (many files of one job, flushed once at its end; a
// screenshot).  Either way a program killed at any step leaves the old
// file or the new one, whole.
enum class Flush { kNow, kLater };

// Replaces the file at `host_path` with `bytes`: written new beside it
// under its temporary name of this process (temporary_name), made by the
// writer itself (never through a link or into a FIFO or a device that
// stands there), renamed over it (mode kept: that of the old file, else
// 0644).  A link stays a link: the file it names is the one replaced; a
// device, a FIFO or a folder in the file's place is refused (ENODEV,
// EISDIR).  The temporaries of the file that processes which no longer run
// left go first (clear_stale_temporaries).  False (errno set: ENOSPC for a
// full disk, EACCES, EROFS...) when a step fails, the file then as it was
// and nothing left beside it.
bool replace_host_file(const std::string& host_path, const std::string& bytes, Flush flush = Flush::kNow);

// Puts on the disk every file replaced with Flush::kLater since the last
// call, and their renames: one flush of each disk that holds them.  False
// (errno set) when one fails.
bool flush_replaced_files();

// The name under which this process writes the file at `host_path` new
// before it takes the file's place: "<file>.<process>.tmp" beside it, the
// file's name shortened before its extension, a whole letter at a time,
// when the temporary's would pass the longest name a folder holds (255
// bytes).  replace_host_file writes there; so does a program that writes
// a file of its own through its handles (the game's saves), so that the
// clearing below knows its temporaries.
std::string temporary_name(const std::string& host_path);

// Removes the temporaries of the file at `host_path` (temporary_name's)
// that processes killed while they wrote it left.  A temporary is known
// stale by its process's number: no process of that number runs (a number
// taken again by another process keeps it until that one ends, so a live
// writer's temporary never goes); that is looked at again just before it
// goes.  The file's folder is looked at once in a process; the
// temporaries found then go as their files are asked for.
void clear_stale_temporaries(const std::string& host_path);

// The same for a whole folder that the program keeps its files of a kind
// in (the game's saves: `kind` ".sav"), looked at anew at each call (as
// the program starts): the temporaries there of files whose names end
// with `kind` go when their process no longer runs, and so do those of the
// earlier form "<file>.tmp", whose process cannot be known (no writer
// makes them any more).  Names are matched without regard to the case of
// `kind` and ".tmp", as the program names its files.  Nothing else there
// goes: a file of another kind, or one that merely ends in ".tmp".
void clear_stale_temporaries_in(const std::string& host_folder, const std::string& kind);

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
