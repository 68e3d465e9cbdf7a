// The developer's breakpoint hook.
//
// `BreakDebug` does nothing: code calls it where a value is out of its
// expected range or a call is refused, so that a breakpoint set on it stops
// there.  Each call is counted, which lets tests see that the hook ran.
#pragma once

#include <cstdint>

void BreakDebug();

// Number of BreakDebug calls since the process started.
uint32_t BreakDebugCount();
