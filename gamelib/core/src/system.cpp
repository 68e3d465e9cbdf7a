// System services: single instance, programs and documents, Program
// Manager, registry keys, iconifying, process test, threads, time.
//
// Nothing is left behind and nothing overruns: child process and thread
// handles are closed (the layer reaps the children); command and value
// buffers are bounded;
// the program test compares a copy of the name without regard to case;
// keys are deleted with their subkeys; time is 64-bit milliseconds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "compat/tlhelp32.h"
#include "libsvc_internal.h"

namespace {

HANDLE g_mapping = nullptr;

HWND host() { return vorn::frame::host_window(); }

std::string key_of(LPCSTR path) { return std::string("Software\\") + (path ? path : ""); }

// Program name as compared: upper case, without a final ".EXE".
std::string program_key(const char* name) {
  std::string s = vorn::upper_copy(name);
  auto slash = s.find_last_of("\\/");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  if (s.size() > 4 && s.compare(s.size() - 4, 4, ".EXE") == 0) s.resize(s.size() - 4);
  return s;
}

// One Program Manager command; see GL_CreateGroup.
int32_t progman(const std::string& command, bool with_nul, DWORD timeout, bool report_init,
                bool report_fail) {
  DWORD inst = 0;
  if (DdeInitializeA(&inst, nullptr, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
    if (report_init) MessageBoxA(host(), "DDEML Initialization Failure", "Error", MB_OK);
    return 0;
  }
  HSZ name = DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
  HCONV conv = DdeConnect(inst, name, name, nullptr);
  std::string bytes = command;
  HDDEDATA data =
      DdeCreateDataHandle(inst, reinterpret_cast<LPBYTE>(bytes.data()),
                          static_cast<DWORD>(bytes.size() + (with_nul ? 1 : 0)), 0, nullptr, CF_TEXT, 0);
  HDDEDATA r = DdeClientTransaction(reinterpret_cast<LPBYTE>(data), 0xFFFFFFFFu, conv, nullptr, 0,
                                    XTYP_EXECUTE, timeout, nullptr);
  if (!r && report_fail) MessageBoxA(host(), "DdeClientTransaction Failed", "Error", MB_OK);
  DdeFreeStringHandle(inst, name);
  if (conv) DdeDisconnect(conv);
  DdeUninitialize(inst);
  return 1;
}

// The snapshot calls, bound by name.
using SnapshotFn = HANDLE (*)(DWORD, DWORD);
using ProcessFn = BOOL (*)(HANDLE, LPPROCESSENTRY32);
using ModuleFn = BOOL (*)(HANDLE, LPMODULEENTRY32);
using ThreadFn = BOOL (*)(HANDLE, LPTHREADENTRY32);
struct Toolhelp {
  SnapshotFn snapshot = nullptr;
  ModuleFn module_first = nullptr, module_next = nullptr;
  ProcessFn process_first = nullptr, process_next = nullptr;
  ThreadFn thread_first = nullptr, thread_next = nullptr;
  bool ready() const {
    return snapshot && module_first && module_next && process_first && process_next && thread_first &&
           thread_next;
  }
};
std::mutex g_toolhelp_mu;
Toolhelp g_toolhelp;

int32_t count_threads(const Toolhelp& t, DWORD pid) {
  HANDLE snap = t.snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE || !snap) return 0;
  THREADENTRY32 e{};
  e.dwSize = sizeof e;
  int32_t n = 0;
  for (BOOL ok = t.thread_first(snap, &e); ok; ok = t.thread_next(snap, &e))
    if (e.th32OwnerProcessID == pid) ++n;
  CloseHandle(snap);
  return n;
}

}  // namespace

GL_EXPORT int32_t GL_TestAppAlreadyRunning(LPCSTR name) {
  if (g_mapping) CloseHandle(g_mapping);
  g_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, name);
  if (!g_mapping) {
    // The layer keeps its mappings in a folder of the user's configuration.
    const std::string text = "Error creating mapping: the folder " + compat::host_to_cp1252(compat::locks_dir()) +
                             " cannot be written.\nMake it writable, or point XDG_CONFIG_HOME at a folder you can "
                             "write.";
    MessageBoxA(nullptr, text.c_str(), "ERROR", MB_OK);
    std::exit(1);
  }
  return GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
}

GL_EXPORT BOOL GL_CloseFileMapping() {
  BOOL r = CloseHandle(g_mapping);
  g_mapping = nullptr;
  return r;
}

GL_EXPORT int32_t GL_IsExeRunning(LPCSTR name) {
  HANDLE h = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
  if (!h) return 0;
  CloseHandle(h);
  return 1;
}

GL_EXPORT BOOL GL_ShellExec(LPCSTR verb, LPCSTR file, LPCSTR parameters) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = host();
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  // Failures go through the library's error exit (in mode 3 the call
  // returns FALSE).
  if (!ShellExecuteExA(&info)) {
    GL_QuitWithError("ERROR", "Shell Execute");
    return FALSE;
  }
  if (!info.hProcess) {
    GL_QuitWithError("ERROR", "process 0");
    return FALSE;
  }
  CloseHandle(info.hProcess);  // the child runs on; the layer reaps it
  return TRUE;
}

GL_EXPORT int32_t GL_CallExe(LPCSTR program, LPCSTR arguments) {
  std::string line = std::string(program ? program : "") + " " + (arguments ? arguments : "");
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    GL_QuitWithError("ERROR", "CreateProcess failed");
    return 0;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 1;
}

namespace {
// An argument of a Program Manager command, in double quotes so that a
// comma, a bracket or a parenthesis in it is its own; false for one with a
// double quote, which the syntax cannot carry.
bool quoted(LPCSTR text, std::string* out) {
  const std::string t = text ? text : "";
  if (t.find('"') != std::string::npos) return false;
  *out += '"' + t + '"';
  return true;
}
}  // namespace

GL_EXPORT int32_t GL_CreateGroup(LPCSTR group) {
  std::string command = "[CreateGroup(";
  if (!quoted(group, &command)) return 0;
  return progman(command + ")]", true, 10000, true, true);
}

GL_EXPORT int32_t GL_ShowGroup(LPCSTR group) {
  std::string command = "[ShowGroup(";
  if (!quoted(group, &command)) return 0;
  return progman(command + ",1)]", false, 10000, true, false);
}

GL_EXPORT int32_t GL_AddProgramItems(LPCSTR, LPCSTR command_line, LPCSTR item) {
  // The item goes to the Program Manager's current group (the last one
  // created or shown), as the command names no group.
  std::string command = "[AddItem(";
  if (!quoted(command_line, &command) || !(command += ',', quoted(item, &command))) return 0;
  return progman(command + ")]", true, 1000, false, false);
}

GL_EXPORT int32_t GL_CreateKey(LPCSTR path) {
  HKEY k;
  DWORD disposition;
  char empty_class[1] = "";
  // Why it failed stays the thread's last error, as for GL_GetKeyStrValue.
  const LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, key_of(path).c_str(), 0, empty_class, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &k, &disposition);
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return 0;
  }
  RegCloseKey(k);
  return 1;
}

GL_EXPORT int32_t GL_TestIfExistKey(LPCSTR path) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_of(path).c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
    return 0;
  RegCloseKey(k);
  return 1;
}

GL_EXPORT int32_t GL_SetKeyStrValue(LPCSTR path, LPCSTR text) {
  // What GL_GetKeyStrValue could not read back is not written.
  const char* t = text ? text : "";
  if (std::strlen(t) >= GL_KEY_VALUE_MAX) return 0;
  HKEY k;
  LONG r = RegOpenKeyExA(HKEY_CURRENT_USER, key_of(path).c_str(), 0, KEY_ALL_ACCESS, &k);
  if (r == ERROR_SUCCESS) {
    r = RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(t), static_cast<DWORD>(std::strlen(t)));
    RegCloseKey(k);
  }
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return 0;
  }
  return 1;
}

GL_EXPORT int32_t GL_GetKeyStrValue(LPCSTR path, char* buffer) {
  if (!buffer) return 0;
  buffer[0] = 0;
  HKEY k;
  LONG r = RegOpenKeyExA(HKEY_CURRENT_USER, key_of(path).c_str(), 0, KEY_ALL_ACCESS, &k);
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return 0;
  }
  char value[GL_KEY_VALUE_MAX];
  DWORD size = sizeof value, type = 0;
  r = RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(k);
  // Why there is no text: a value too long for the buffer (ERROR_MORE_DATA)
  // is not one that is missing.
  if (r == ERROR_SUCCESS && (type != REG_SZ || size == 0)) r = ERROR_FILE_NOT_FOUND;
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return 0;
  }
  value[size - 1] = 0;
  std::memcpy(buffer, value, size);
  return 1;
}

GL_EXPORT int32_t GL_DeleteKey(LPCSTR path) {
  return RegDeleteTreeA(HKEY_CURRENT_USER, key_of(path).c_str()) == ERROR_SUCCESS ? 1 : 0;
}

GL_EXPORT int GL_IconifyWindow() {
  HWND w = host();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!w || !GetWindowPlacement(w, &wp)) return 0;
  wp.showCmd = SW_MINIMIZE;
  return SetWindowPlacement(w, &wp);
}

GL_EXPORT int32_t GL_InitTestIfExeRunning() {
  std::lock_guard l(g_toolhelp_mu);
  HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
  if (!kernel) return 0;
  Toolhelp t;
  t.snapshot = reinterpret_cast<SnapshotFn>(GetProcAddress(kernel, "CreateToolhelp32Snapshot"));
  t.module_first = reinterpret_cast<ModuleFn>(GetProcAddress(kernel, "Module32First"));
  t.module_next = reinterpret_cast<ModuleFn>(GetProcAddress(kernel, "Module32Next"));
  t.process_first = reinterpret_cast<ProcessFn>(GetProcAddress(kernel, "Process32First"));
  t.process_next = reinterpret_cast<ProcessFn>(GetProcAddress(kernel, "Process32Next"));
  t.thread_first = reinterpret_cast<ThreadFn>(GetProcAddress(kernel, "Thread32First"));
  t.thread_next = reinterpret_cast<ThreadFn>(GetProcAddress(kernel, "Thread32Next"));
  g_toolhelp = t;
  return t.ready() ? 1 : 0;
}

GL_EXPORT int32_t GL_TestIfExeRunning(LPCSTR program) {
  Toolhelp t;
  {
    std::lock_guard l(g_toolhelp_mu);
    t = g_toolhelp;
  }
  if (!t.ready() || !program) return 0;
  std::string want = program_key(program);
  HANDLE procs = t.snapshot(TH32CS_SNAPPROCESS, 0);
  if (procs == INVALID_HANDLE_VALUE || !procs) return 0;
  int32_t result = 0;
  PROCESSENTRY32 pe{};
  pe.dwSize = sizeof pe;
  for (BOOL ok = t.process_first(procs, &pe); ok && !result; ok = t.process_next(procs, &pe)) {
    HANDLE mods = t.snapshot(TH32CS_SNAPMODULE, pe.th32ProcessID);
    if (mods == INVALID_HANDLE_VALUE || !mods) continue;  // gone, or not ours to look at
    MODULEENTRY32 me{};
    me.dwSize = sizeof me;
    for (BOOL m = t.module_first(mods, &me); m; m = t.module_next(mods, &me)) {
      if (me.th32ModuleID != pe.th32ModuleID) continue;
      if (program_key(me.szModule) == want) result = count_threads(t, pe.th32ProcessID);
      break;
    }
    CloseHandle(mods);
  }
  CloseHandle(procs);
  return result;
}

GL_EXPORT HANDLE GL_ExecRoutine(LPTHREAD_START_ROUTINE routine, LPVOID parameter) {
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, routine, parameter, 0, &id);
  if (h) SetThreadPriority(h, THREAD_PRIORITY_BELOW_NORMAL);
  return h;
}

GL_EXPORT int32_t GL_GetTime() {
  LARGE_INTEGER count, freq;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&freq);
  uint64_t c = static_cast<uint64_t>(count.QuadPart), f = static_cast<uint64_t>(freq.QuadPart);
  if (f == 0) return 0;
  uint64_t ms = c / f * 1000 + c % f * 1000 / f;
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

GL_EXPORT void GL_WaitTime(int32_t ms) {
  int32_t t0 = GL_GetTime();
  while (static_cast<int32_t>(static_cast<uint32_t>(GL_GetTime()) - static_cast<uint32_t>(t0)) < ms) {
  }
}
