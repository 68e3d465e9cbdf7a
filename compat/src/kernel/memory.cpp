// Global and local memory: plain heap blocks whose handle is their address.
// Live blocks are tracked so that GlobalHandle can refuse an address that is
// not the start of a block, as the original does.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "compat/winbase.h"

namespace {
std::mutex g_mutex;
std::unordered_map<void*, size_t>& blocks() {
  static auto* m = new std::unordered_map<void*, size_t>;  // outlives static destructors
  return *m;
}

void* alloc_block(UINT flags, size_t bytes) {
  void* p = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard lock(g_mutex);
  blocks()[p] = bytes;
  return p;
}

bool known(const void* p, size_t* size = nullptr) {
  std::lock_guard lock(g_mutex);
  auto it = blocks().find(const_cast<void*>(p));
  if (it == blocks().end()) return false;
  if (size) *size = it->second;
  return true;
}

bool free_block(void* p) {
  {
    std::lock_guard lock(g_mutex);
    if (blocks().erase(p) == 0) return false;
  }
  std::free(p);
  return true;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) { return alloc_block(flags, bytes); }

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags) {
  size_t old = 0;
  if (!known(h, &old)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* p = std::realloc(h, bytes ? bytes : 1);
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;  // the old block stays
  }
  if ((flags & GMEM_ZEROINIT) && bytes > old) std::memset(static_cast<char*>(p) + old, 0, bytes - old);
  std::lock_guard lock(g_mutex);
  blocks().erase(h);
  blocks()[p] = bytes;
  return p;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!h) return nullptr;
  if (!free_block(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  return nullptr;
}

LPVOID GlobalLock(HGLOBAL h) {
  if (!known(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return h;
}

BOOL GlobalUnlock(HGLOBAL h) {
  // Returns the lock count left: always 0 here, with no error set.
  if (!known(h)) SetLastError(ERROR_INVALID_HANDLE);
  else SetLastError(ERROR_SUCCESS);
  return FALSE;
}

HGLOBAL GlobalHandle(LPCVOID p) {
  if (!p || !known(p)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(p);
}

size_t GlobalSize(HGLOBAL h) {
  size_t size = 0;
  return known(h, &size) ? size : 0;
}

HLOCAL LocalAlloc(UINT flags, size_t bytes) { return alloc_block(flags, bytes); }
HLOCAL LocalFree(HLOCAL h) { return GlobalFree(h); }
