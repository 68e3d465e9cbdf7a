// Mapping of the program's Windows-style paths to host paths.
//
//   "D:\Dir\File.dat"  drive D's folder + "Dir/File.dat"
//   "\Dir\File.dat"    drive C's folder + ...
//   "/abs/path"        the host path as it stands
//   "Dir\File.dat"     relative to the working directory
//
// Drive folders come, in this order, from COMPAT_DRIVE_<L> in the
// environment, then from "<letter>: = <folder>" lines of
// $XDG_CONFIG_HOME/kalvenor/drives.ini (set_drive writes that file; a
// drives file that is not a regular file of at most 256 KB is not read).
// Beside them it holds a line "CDROM = <letters>", empty lines and
// comments after ; or #; any other line, or a second line for a drive or
// for the CD-ROMs, ends the program as the file is read, named with its
// line (exit code 2).  An unmapped drive does not exist.  Every component that exists is found
// without regard to case (exact name first, then a directory scan); the
// components that do not exist yet keep the caller's spelling.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace compat {

// The folder of $XDG_CONFIG_HOME/kalvenor (created on demand).
std::string config_dir();
// $XDG_DATA_HOME (or ~/.local/share).
std::string data_home();
// The folder of the named mappings' lock files (config_dir()/locks).
std::string locks_dir();

// A file of the user's configuration that the layer reads (drives.ini, the
// registry): its host path, and why the layer cannot read it (an error of
// compat::read_host_file; 0 when it can, or when the file is missing).
struct ConfigFile {
  std::string path;
  int error = 0;
};
ConfigFile drives_file();
ConfigFile registry_file();

// Folder mapped to a drive letter, if any.
std::optional<std::string> drive_folder(char letter);
// Maps a drive for this process; with persist, also records it in
// drives.ini, whose other lines (comments included) stay as they are: the
// file is rewritten whole beside itself and takes its place only once on
// the disk (compat/host_files.h).  False (errno set, drives.ini as it was)
// when that fails: EINVAL for a folder a line cannot hold (unfit_folder).
bool set_drive(char letter, const std::string& folder, bool persist = false);
void clear_drive_overrides();  // forgets set_drive calls without persist (tests)
// Letters that are mapped, in order.
std::vector<char> mapped_drives();

// True when drive `letter` stands for a CD-ROM: named by COMPAT_CDROM
// (letters), else by a line "CDROM = <letters>" of drives.ini, or mapped to
// a folder the user cannot write.
bool is_cdrom_drive(char letter);
// The drive whose folder holds the host path (the longest mapped folder
// that is a prefix of it), or 0.
char drive_of_host_path(const std::string& host_path);

struct HostPath {
  std::string path;  // UTF-8 host path
  bool exists = false;
};
// Resolves a program path to a host path.  Missing trailing components are
// kept as written; a missing middle component still yields a path (which
// the caller's open then fails on).  Empty when the drive is not mapped.
std::optional<HostPath> resolve_path(const char* win_path);

// Matches a file name against a Windows wildcard pattern without regard to
// case ("*.*" matches every name, with or without a dot; '?' one letter, or
// one escape of a host's name, compat/cp1252.h).
bool wildcard_match(const char* pattern, const char* name);

}  // namespace compat
