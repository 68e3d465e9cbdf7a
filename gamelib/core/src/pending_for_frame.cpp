// Weak stand-ins for calls of the quit path whose owners have not landed:
// the strong definitions replace them at link time.
#include "frame_internal.h"

extern "C" __attribute__((weak)) int GL_IconifyWindow() { return 0; }
