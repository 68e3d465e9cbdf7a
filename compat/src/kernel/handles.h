// Kernel object table shared by every kind of kernel handle (files, find
// handles, threads, events, mappings, processes...).
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "compat/wintypes.h"

namespace compat::kernel {

class Object {
 public:
  virtual ~Object() = default;
  // CloseHandle's last word before the handle goes: false (the error set)
  // when what the object still held could not be finished (a buffered
  // file's pending writes).
  virtual bool closing() { return true; }
};

// Registers an object; returns its handle (a multiple of 4 below 0x40000),
// or null when the table is full.
HANDLE add_handle(std::shared_ptr<Object> obj);
// The object behind a handle, if it is of type T.
template <class T>
std::shared_ptr<T> get_handle(HANDLE h);
std::shared_ptr<Object> get_object(HANDLE h);
// Removes the handle; false when it was not open.
bool close_handle(HANDLE h);

template <class T>
std::shared_ptr<T> get_handle(HANDLE h) {
  std::shared_ptr<Object> o = get_object(h);
  if constexpr (std::is_final_v<T>) {
    // A type with no subclass is told by its type alone, without walking
    // the class tree (files take a handle lookup for every read and write).
    const Object* p = o.get();
    if (!p || typeid(*p) != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(std::move(o));
  } else {
    return std::dynamic_pointer_cast<T>(std::move(o));
  }
}

}  // namespace compat::kernel
