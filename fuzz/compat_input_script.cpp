// The input-script reader of compat (COMPAT_INPUT) on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/detail/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  compat::host::check_input_script(std::string(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
