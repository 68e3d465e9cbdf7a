// Internal side of the virtual desktop, shared by the window manager and
// the hosts.
#pragma once

#include "compat/wintypes.h"

namespace compat::desktop::detail {
// The screen rectangle changed since the last call (false when nothing did);
// clears it.
bool take_dirty(RECT* out);
// Back to 1024 x 768 x 16, black.
void reset_for_tests();
// Called after a mode switch (outside the desktop lock): the window
// manager repaints and the host adapts.
void desktop_mode_changed();
}  // namespace compat::desktop::detail
