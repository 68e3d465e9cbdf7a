// Starting host programs from Windows-style command lines; shared by
// CreateProcessA, WinExec and the shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compat/wintypes.h"

namespace compat::kernel {

// Splits a command line at blanks and tabs; double quotes group words.
std::vector<std::string> split_command_line(const std::string& line);
// The host path of a program named as the program would name it: a path
// (drive letters, backslashes, any case; ".exe" dropped when only the bare
// name exists) or a bare name looked for in the working folder and PATH.
std::optional<std::string> find_program(const std::string& name);
// True when the host file is something exec can start (ELF or "#!").
bool is_program(const std::string& host_path);
// True when a name is a program's by its ending (".exe", any case).
bool ends_with_exe(const std::string& name);
// Starts host_path with args (CP1252, the arguments after the program's
// name) in directory (host path or empty); the program's name is its host
// path, as the process list and its own messages give it.  Returns a process handle, or null with
// the last error set.  On the virtual clock a program of this layer joins
// the run (kernel/vclock.h), unless joins_run is false (the desktop's
// opener of documents).
HANDLE spawn_process(const std::string& host_path, const std::vector<std::string>& args,
                     const std::string& directory, DWORD* pid, bool joins_run = true);

}  // namespace compat::kernel
