// Kernel objects that WaitForSingleObject can wait on (threads, processes).
#pragma once

#include "kernel/handles.h"

namespace compat::kernel {

class Waitable : public Object {
 public:
  // True once signalled; waits at most ms (INFINITE: for ever).
  virtual bool wait(DWORD ms) = 0;
};

[[noreturn]] void unsupported(const char* what);

}  // namespace compat::kernel
