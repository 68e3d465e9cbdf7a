// Modules: the program, this layer's kernel (for functions bound by name at
// run time), its DirectDraw (loaded only to learn that it is there) and host
// libraries through dlopen.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "compat/cp1252.h"
#include "compat/host_files.h"
#include "compat/paths.h"
#include "compat/tlhelp32.h"
#include "compat/winbase.h"
#include "kernel/errors.h"

namespace {

// Stands for a module that has no dlopen handle: only its address matters, and FreeLibrary,
// GetProcAddress and GetModuleFileNameA compare handles against the three objects below to tell
// them from real library handles.
struct Pseudo {
  int tag;
};
Pseudo g_program{1};
Pseudo g_kernel{2};
Pseudo g_ddraw{3};

HMODULE as_module(Pseudo* p) { return reinterpret_cast<HMODULE>(p); }

// Kernel functions a program may look up by name.
struct Export {
  const char* name;
  FARPROC fn;
};
template <class F>
FARPROC fp(F f) {
  return reinterpret_cast<FARPROC>(f);
}
// Searched in order by exact, case-sensitive strcmp when GetProcAddress is given the kernel's
// handle; a name not listed gives ERROR_PROC_NOT_FOUND.
const Export kKernelExports[] = {
    {"CreateToolhelp32Snapshot", fp(&CreateToolhelp32Snapshot)},
    {"Module32First", fp(&Module32First)},
    {"Module32Next", fp(&Module32Next)},
    {"Process32First", fp(&Process32First)},
    {"Process32Next", fp(&Process32Next)},
    {"Thread32First", fp(&Thread32First)},
    {"Thread32Next", fp(&Thread32Next)},
};

// A trailing ".dll" of any case is dropped, but only from a name longer than four characters,
// before a case-insensitive comparison: "KERNEL32.DLL" and "kernel32" both match "kernel32", while
// ".dll" alone is compared as it stands.
bool is_library_name(const char* name, const char* library) {
  std::string n = name;
  if (n.size() > 4 && compat::cp1252_iequal(std::string_view(n).substr(n.size() - 4), ".dll"))
    n.resize(n.size() - 4);
  return compat::cp1252_iequal(n, library);
}
bool is_kernel_name(const char* name) { return is_library_name(name, "kernel32"); }

}  // namespace

// A null name gives the program's handle; otherwise only the kernel's name is known, so a library
// loaded with LoadLibraryA is not found here.
HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) return as_module(&g_program);
  if (is_kernel_name(name)) return as_module(&g_kernel);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (is_kernel_name(name)) return as_module(&g_kernel);
  if (is_library_name(name, "ddraw")) return as_module(&g_ddraw);
  // A name that resolves to an existing file is loaded by its host path; any other name goes to
  // dlopen as UTF-8 and is searched for by the dynamic loader's own rules.
  auto r = compat::resolve_path(name);
  std::string path = r && r->exists ? r->path : compat::cp1252_to_utf8(name);
  // A FIFO would keep the loader waiting, a device reading.
  if (r && r->exists)
    if (const int e = compat::host_file_error(path, compat::kLargestFile)) {
      SetLastError(compat::kernel::error_of_errno(e, ERROR_MOD_NOT_FOUND));
      return nullptr;
    }
  // RTLD_NOW makes an unresolved symbol fail the load here rather than at a later call; RTLD_LOCAL
  // keeps the library's symbols out of the RTLD_DEFAULT lookups made for the program's handle.
  void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(h);
}

BOOL FreeLibrary(HMODULE module) {
  auto* p = reinterpret_cast<Pseudo*>(module);
  // The pseudo-modules are never closed, so freeing one any number of times succeeds.
  if (p == &g_program || p == &g_kernel || p == &g_ddraw) return TRUE;
  return module && ::dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  auto* p = reinterpret_cast<Pseudo*>(module);
  if (!name) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (p == &g_kernel) {
    for (auto& e : kKernelExports)
      if (std::strcmp(e.name, name) == 0) return e.fn;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (p == &g_ddraw) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // The program's handle searches all global symbols; any other handle is passed to dlsym as one
  // that dlopen returned.
  void* sym = ::dlsym(p == &g_program ? RTLD_DEFAULT : static_cast<void*>(module), name);
  if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(sym);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  auto* p = reinterpret_cast<Pseudo*>(module);
  if (module && p != &g_program) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  char path[4096];
  // readlink writes no terminator and silently cuts a longer target, so the result is built from
  // the count n, with one byte of the buffer kept spare.
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 0;
  std::string s = compat::host_to_cp1252(std::string(path, static_cast<size_t>(n)));
  // snprintf cuts the name to size - 1 bytes and always terminates it, so the length returned is
  // that of what fit.
  std::snprintf(buffer, size, "%s", s.c_str());
  return static_cast<DWORD>(std::strlen(buffer));
}
