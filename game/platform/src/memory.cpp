// The game's memory helpers: moveable global blocks kept locked, found
// again from their address.  Failures call the debug hook and return null;
// nothing is shown (callers that need a message store one themselves).
#include "compat/win32.h"
#include "platform/debug.h"
#include "platform/files.h"

void* GetMemoire(uint32_t bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!h) {
    BreakDebug();
    return nullptr;
  }
  void* p = GlobalLock(h);
  if (!p) {
    BreakDebug();
    GlobalFree(h);
    return nullptr;
  }
  return p;
}

void* ReallocMemoire(void* p, uint32_t bytes) {
  if (!p) return nullptr;
  HGLOBAL h = GlobalHandle(p);
  if (!h) {
    BreakDebug();
    return nullptr;
  }
  GlobalUnlock(h);
  HGLOBAL grown = GlobalReAlloc(h, bytes, GMEM_MOVEABLE);
  if (!grown) {
    GlobalLock(h);  // the old block stays the caller's, locked as before
    return nullptr;
  }
  return GlobalLock(grown);
}

void FreeMemoire(void* p) {
  if (!p) return;
  HGLOBAL h = GlobalHandle(p);
  if (!h) {
    BreakDebug();
    return;
  }
  GlobalUnlock(h);
  if (GlobalFree(h)) BreakDebug();
}
