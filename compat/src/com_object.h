// Reference counting of the DirectDraw and DirectSound objects: a new
// object holds one reference, and the Release that drops the last one
// deletes it.  `Derived` is the object's own class, `Interfaces` the
// interfaces it answers for (one AddRef and Release serve them all).
#pragma once

#include <atomic>

#include "compat/objbase.h"

namespace compat {

template <class Derived, class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete static_cast<Derived*>(this);
    return n;
  }

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace compat
