// ShellExecute: programs start directly, documents and addresses open with
// the desktop's opener (COMPAT_OPENER, default xdg-open).
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "compat/shellapi.h"
#include "compat/winbase.h"
#include "compat/winuser.h"
#include "kernel/process.h"
#include "kernel/waitable.h"

namespace {

// A null or empty verb counts as "open"; any other verb is compared with "open" ignoring case.
bool is_open_verb(LPCSTR verb) { return !verb || !*verb || compat::cp1252_iequal(verb, "open"); }

// ShellExecuteExA; `by_opener`, when given, says whether the desktop's
// opener was started (the file is no program).
BOOL shell_execute(LPSHELLEXECUTEINFOA info, bool* by_opener) {
  // Cleared first, so every failure path below leaves it false; only a started opener sets it
  // true.
  if (by_opener) *by_opener = false;
  if (!info || !info->lpFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Any verb but open, or any mask bit besides SEE_MASK_NOCLOSEPROCESS, ends in unsupported, which
  // does not return.
  if (!is_open_verb(info->lpVerb)) compat::kernel::unsupported("ShellExecuteExA verb");
  if (info->fMask & ~SEE_MASK_NOCLOSEPROCESS) compat::kernel::unsupported("ShellExecuteExA mask");
  std::string file = info->lpFile;
  std::string dir;
  // A working folder that does not resolve to an existing one is dropped, which leaves dir empty
  // for the spawn.
  if (info->lpDirectory && *info->lpDirectory) {
    auto r = compat::resolve_path(info->lpDirectory);
    if (r && r->exists) dir = r->path;
  }
  HANDLE process = nullptr;
  // Anything holding "://" is an address: it skips the program search and the existence check, and
  // goes to the opener as written.
  bool address = file.find("://") != std::string::npos;
  auto program = address ? std::nullopt : compat::kernel::find_program(file);
  // A program by its name (".exe") is started, or the call fails as its
  // start does: never opened as a document, nor said to be missing when
  // it is there but cannot run.
  if (program && (compat::kernel::is_program(*program) || compat::kernel::ends_with_exe(file))) {
    process = compat::kernel::spawn_process(
        *program, compat::kernel::split_command_line(info->lpParameters ? info->lpParameters : ""), dir, nullptr);
  } else {
    std::string target = file;
    if (!address) {
      auto r = compat::resolve_path(file.c_str());
      // A document must exist before the opener is started; otherwise the call fails with
      // SE_ERR_FNF in hInstApp.
      if (!r || !r->exists) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(SE_ERR_FNF));
        return FALSE;
      }
      std::string host = r->path;
      char cwd[4096];
      // A relative host path is made absolute from the current folder, because the opener may be
      // started in dir and would read the path from there.
      if (host[0] != '/' && ::getcwd(cwd, sizeof cwd)) host = std::string(cwd) + "/" + host;
      target = compat::host_to_cp1252(host);
    }
    const char* opener_env = std::getenv("COMPAT_OPENER");
    std::string opener = opener_env && *opener_env ? opener_env : "xdg-open";
    auto opener_path = compat::kernel::find_program(opener);
    // No opener on the search path is reported as SE_ERR_NOASSOC, which open_document turns into
    // NoProgram.
    if (!opener_path) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(SE_ERR_NOASSOC));
      return FALSE;
    }
    process = compat::kernel::spawn_process(*opener_path, {target}, dir, nullptr, false);
    if (by_opener) *by_opener = process != nullptr;
  }
  if (!process) {
    // The failed spawn's last error picks the code: access denied gives SE_ERR_ACCESSDENIED, a bad
    // executable ERROR_BAD_FORMAT, and anything else SE_ERR_FNF.
    const DWORD error = GetLastError();
    const uintptr_t code = error == ERROR_ACCESS_DENIED    ? SE_ERR_ACCESSDENIED
                           : error == ERROR_BAD_EXE_FORMAT ? ERROR_BAD_FORMAT
                                                           : SE_ERR_FNF;
    info->hInstApp = reinterpret_cast<HINSTANCE>(code);
    return FALSE;
  }
  // Any value above 32 means success to ShellExecuteA's callers.
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42));
  // The process handle is handed out only with SEE_MASK_NOCLOSEPROCESS; otherwise it is closed
  // here and hProcess is null.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) {
    info->hProcess = process;
  } else {
    CloseHandle(process);
    info->hProcess = nullptr;
  }
  return TRUE;
}

}  // namespace

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) { return shell_execute(info, nullptr); }

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = owner;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = show;
  ShellExecuteExA(&info);
  return info.hInstApp;
}

namespace compat {

OpenFailure open_document(HWND owner, const char* file, HANDLE* process) {
  *process = nullptr;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // NOCLOSEPROCESS keeps the handle, so that an opener's exit can be checked later with
  // opener_result.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = owner;
  info.lpVerb = "open";
  info.lpFile = file;
  info.nShow = SW_SHOW;
  bool by_opener = false;
  if (shell_execute(&info, &by_opener)) {
    // A program started in the document's place is not watched: its own
    // failure is no want of an opener.
    if (by_opener) *process = info.hProcess;
    else if (info.hProcess) CloseHandle(info.hProcess);
    return OpenFailure::None;
  }
  // A missing opener is NoProgram; any other failure is NoFile, unless the file itself exists (an
  // existing document whose spawn failed is NoProgram).
  if (reinterpret_cast<uintptr_t>(info.hInstApp) == SE_ERR_NOASSOC) return OpenFailure::NoProgram;
  const auto r = file ? compat::resolve_path(file) : std::nullopt;
  return r && r->exists ? OpenFailure::NoProgram : OpenFailure::NoFile;
}

OpenFailure opener_result(HANDLE process) {
  DWORD code = 0;
  // Checks without waiting: no handle, an opener still running or an exit code that cannot be read
  // all count as no failure; only a finished opener with a non-zero exit code gives NoProgram.
  if (!process || WaitForSingleObject(process, 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) {
    return OpenFailure::None;
  }
  return code == 0 ? OpenFailure::None : OpenFailure::NoProgram;
}

}  // namespace compat
