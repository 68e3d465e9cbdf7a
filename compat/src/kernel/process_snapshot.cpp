// Process-list snapshots (CreateToolhelp32Snapshot & co.) from /proc.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compat/cp1252.h"
#include "compat/tlhelp32.h"
#include "compat/winbase.h"
#include "kernel/waitable.h"

namespace {

// Holds copies of the process, module and thread entries taken when the snapshot is made. Each
// list has its own cursor, so walking the processes never moves the module or thread walk.
class Snapshot : public compat::kernel::Object {
 public:
  std::vector<PROCESSENTRY32> procs;
  std::vector<MODULEENTRY32> mods;
  std::vector<THREADENTRY32> threads;
  // These are the indexes of the entries the next Next call returns. A First call sets its cursor
  // back to 0.
  size_t next_proc = 0, next_mod = 0, next_thread = 0;
};

// Collects the names in dir that are wholly decimal, as the pids under /proc and the tids under a
// task folder. It gives an empty list when the folder cannot be opened, as for a process that has
// just ended.
std::vector<DWORD> numeric_entries(const std::string& dir) {
  std::vector<DWORD> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    char* end = nullptr;
    unsigned long v = std::strtoul(e->d_name, &end, 10);
    // Names such as "." or "self" fail because strtoul stops before their end. An empty name is
    // refused by its first byte, since strtoul would consume nothing there and leave end on the
    // NUL.
    if (end && *end == 0 && e->d_name[0] != 0) out.push_back(static_cast<DWORD>(v));
  }
  ::closedir(d);
  return out;
}

// The program of a process: its executable, else its command line's first word.
std::string program_path(DWORD pid) {
  std::string base = "/proc/" + std::to_string(pid);
  char buf[4096];
  // readlink writes no NUL, so the string is built from n. The link fails for kernel threads and
  // often for other users' processes, and then the first word of the command line is used.
  ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
  if (n > 0) {
    std::string p(buf, static_cast<size_t>(n));
    // The kernel adds " (deleted)" to the link of an executable removed after it started. For
    // example, "/usr/bin/game (deleted)" becomes "/usr/bin/game".
    const std::string deleted = " (deleted)";
    if (p.size() > deleted.size() && p.compare(p.size() - deleted.size(), deleted.size(), deleted) == 0)
      p.resize(p.size() - deleted.size());
    return p;
  }
  // cmdline separates the arguments with NULs, so the first word is read up to the first NUL. It
  // is empty for kernel threads and for processes that are gone, which the caller skips.
  std::ifstream in(base + "/cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return first;
}

std::string base_name(const std::string& p) {
  auto s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

// The stat line is "pid (comm) state ppid ...", and comm may hold blanks or ")". Parsing therefore
// starts after the last ")". For example, "42 (a b) S 1" gives 1. An unreadable line gives 0.
DWORD parent_of(DWORD pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 1));
  std::string state;
  DWORD ppid = 0;
  rest >> state >> ppid;
  return ppid;
}

// snprintf cuts the CP1252 name to fit and always ends it with a NUL.
void copy_name(char* dst, size_t size, const std::string& utf8) {
  std::snprintf(dst, size, "%s", compat::host_to_cp1252(utf8).c_str());
}

// The caller must set dwSize to exactly the entry's size.
bool bad_size(DWORD got, size_t want) {
  if (got == want) return false;
  SetLastError(ERROR_INVALID_PARAMETER);
  return true;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD process_id) {
  if (flags & ~(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE))
    compat::kernel::unsupported("CreateToolhelp32Snapshot flags");
  auto snap = std::make_shared<Snapshot>();
  if (flags & TH32CS_SNAPPROCESS) {
    for (DWORD pid : numeric_entries("/proc")) {
      std::string prog = program_path(pid);
      if (prog.empty()) continue;  // gone, or a kernel thread
      PROCESSENTRY32 e{};
      e.dwSize = sizeof e;
      e.th32ProcessID = pid;
      e.th32ModuleID = 1;
      e.cntThreads = static_cast<DWORD>(numeric_entries("/proc/" + std::to_string(pid) + "/task").size());
      e.th32ParentProcessID = parent_of(pid);
      e.pcPriClassBase = 8;
      copy_name(e.szExeFile, sizeof e.szExeFile, base_name(prog));
      snap->procs.push_back(e);
    }
  }
  if (flags & TH32CS_SNAPMODULE) {
    // A process_id of 0 means the calling process.
    DWORD pid = process_id ? process_id : GetCurrentProcessId();
    std::string prog = program_path(pid);
    // A module list for a process whose program cannot be found fails the whole snapshot, even
    // when process entries were already collected.
    if (prog.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
    }
    MODULEENTRY32 m{};
    m.dwSize = sizeof m;
    m.th32ModuleID = 1;
    m.th32ProcessID = pid;
    m.GlblcntUsage = m.ProccntUsage = 1;
    copy_name(m.szModule, sizeof m.szModule, base_name(prog));
    copy_name(m.szExePath, sizeof m.szExePath, prog);
    snap->mods.push_back(m);
  }
  // Threads are listed for every process, whatever process_id is.
  if (flags & TH32CS_SNAPTHREAD) {
    for (DWORD pid : numeric_entries("/proc")) {
      for (DWORD tid : numeric_entries("/proc/" + std::to_string(pid) + "/task")) {
        THREADENTRY32 t{};
        t.dwSize = sizeof t;
        t.th32ThreadID = tid;
        t.th32OwnerProcessID = pid;
        t.tpBasePri = 8;
        snap->threads.push_back(t);
      }
    }
  }
  HANDLE h = compat::kernel::add_handle(snap);
  return h ? h : INVALID_HANDLE_VALUE;
}

namespace {
// The member pointers choose which list and cursor to use. For a list of two entries, First
// returns entry 0, Next returns entry 1, and the next Next fails with ERROR_NO_MORE_FILES.
template <class Entry>
BOOL take(HANDLE h, Entry* out, std::vector<Entry> Snapshot::*list, size_t Snapshot::*next, bool first) {
  auto s = compat::kernel::get_handle<Snapshot>(h);
  if (!s || !out) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The size is checked before First resets the cursor, so a wrong size leaves the walk where it
  // was.
  if (bad_size(out->dwSize, sizeof(Entry))) return FALSE;
  if (first) (*s).*next = 0;
  auto& v = (*s).*list;
  if ((*s).*next >= v.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *out = v[((*s).*next)++];
  return TRUE;
}
}  // namespace

BOOL Process32First(HANDLE h, LPPROCESSENTRY32 e) {
  return take(h, e, &Snapshot::procs, &Snapshot::next_proc, true);
}
BOOL Process32Next(HANDLE h, LPPROCESSENTRY32 e) {
  return take(h, e, &Snapshot::procs, &Snapshot::next_proc, false);
}
BOOL Module32First(HANDLE h, LPMODULEENTRY32 e) {
  return take(h, e, &Snapshot::mods, &Snapshot::next_mod, true);
}
BOOL Module32Next(HANDLE h, LPMODULEENTRY32 e) {
  return take(h, e, &Snapshot::mods, &Snapshot::next_mod, false);
}
BOOL Thread32First(HANDLE h, LPTHREADENTRY32 e) {
  return take(h, e, &Snapshot::threads, &Snapshot::next_thread, true);
}
BOOL Thread32Next(HANDLE h, LPTHREADENTRY32 e) {
  return take(h, e, &Snapshot::threads, &Snapshot::next_thread, false);
}
