// Traps for calls and flags that the platform layer does not support.
#pragma once

namespace compat::gdi {

// Prints "compat: <what> is not supported" and aborts.
[[noreturn]] void unsupported(const char* call, const char* what);
[[noreturn]] void not_implemented(const char* call);

}  // namespace compat::gdi
