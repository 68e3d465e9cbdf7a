// OpenDdraw: the display-mode switch at start.
#include "shell/display.h"

// DirectDraw is not there yet: no usable size, the desktop stays as it is.
int OpenDdraw(HWND, int32_t, int32_t, int32_t) { return 4; }
