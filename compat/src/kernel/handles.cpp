/*
 * Keeps every kernel object in one global table under a mutex, handing out handles as (slot + 1) *
 * 4 and reusing the lowest emptied slot first. CloseHandle asks the object's closing() first, then
 * removes the handle, so a failed finish still closes it but reports the error closing() set.
 */
#include "kernel/handles.h"

#include <mutex>
#include <vector>

#include "compat/winbase.h"

namespace compat::kernel {
namespace {
constexpr size_t kMaxHandles = 0x10000;  // handle values stay below 0x40004
std::mutex g_mutex;
std::vector<std::shared_ptr<Object>> g_table;  // index i <-> handle (i + 1) * 4

size_t index_of(HANDLE h) {
  auto v = reinterpret_cast<uintptr_t>(h);
  // Null or unaligned values yield SIZE_MAX, which every caller's size check rejects; handle 8
  // maps to slot 1.
  if (v == 0 || (v & 3) != 0) return SIZE_MAX;
  return v / 4 - 1;
}
}  // namespace

HANDLE add_handle(std::shared_ptr<Object> obj) {
  std::lock_guard lock(g_mutex);
  for (size_t i = 0; i < g_table.size(); ++i) {
    if (!g_table[i]) {
      g_table[i] = std::move(obj);
      return reinterpret_cast<HANDLE>((i + 1) * 4);
    }
  }
  if (g_table.size() >= kMaxHandles) return nullptr;
  g_table.push_back(std::move(obj));
  return reinterpret_cast<HANDLE>(g_table.size() * 4);
}

std::shared_ptr<Object> get_object(HANDLE h) {
  std::lock_guard lock(g_mutex);
  size_t i = index_of(h);
  if (i >= g_table.size()) return nullptr;
  return g_table[i];
}

bool close_handle(HANDLE h) {
  std::shared_ptr<Object> victim;  // destroyed outside the lock
  {
    std::lock_guard lock(g_mutex);
    size_t i = index_of(h);
    if (i >= g_table.size() || !g_table[i]) return false;
    // The object is released after the lock, so its destructor may use the table without
    // deadlocking.
    victim = std::move(g_table[i]);
  }
  return true;
}

}  // namespace compat::kernel

BOOL CloseHandle(HANDLE h) {
  std::shared_ptr<compat::kernel::Object> o = compat::kernel::get_object(h);
  const bool finished = !o || o->closing();
  // Read straight after closing(), before later steps can overwrite it.
  const DWORD error = finished ? ERROR_SUCCESS : GetLastError();
  o.reset();
  if (!compat::kernel::close_handle(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!finished) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}
