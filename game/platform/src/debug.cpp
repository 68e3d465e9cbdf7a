// The developer's breakpoint hook (see platform/debug.h).
#include "platform/debug.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_calls{0};
}

void BreakDebug() { g_calls.fetch_add(1, std::memory_order_relaxed); }

uint32_t BreakDebugCount() { return g_calls.load(std::memory_order_relaxed); }
