// Weak stand-in for a call of the quit path whose owner has not landed:
// the strong definition replaces it at link time.
#include "frame_internal.h"

extern "C" __attribute__((weak)) int GL_IconifyWindow() { return 0; }
