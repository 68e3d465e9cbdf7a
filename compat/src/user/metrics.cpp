// System metrics and parameters: the screen is the virtual desktop; frame
// sizes are those of the original system's classic look.
#include "compat/detail/desktop.h"
#include "user/trap.h"
#include "user/wm.h"

namespace compat::user {
// The framebuffer is read on every call, so screen sizes follow it. All frame and widget sizes are
// fixed.
int system_metric(int index) {
  desktop::Framebuffer fb = desktop::framebuffer();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return fb.width;
    case SM_CYSCREEN: return fb.height;
    // One caption height is taken off: a 480-line screen gives 461.
    case SM_CYFULLSCREEN: return fb.height - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_MOUSEPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    // Every index not listed traps instead of returning a guess.
    default: unsupported("GetSystemMetrics index");
  }
}
}  // namespace compat::user

int GetSystemMetrics(int index) { return compat::user::system_metric(index); }

BOOL SystemParametersInfoA(UINT action, UINT, PVOID pparam, UINT) {
  switch (action) {
    // The work area is the whole framebuffer, with nothing reserved along the edges.
    case SPI_GETWORKAREA: {
      if (!pparam) return FALSE;
      compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
      *static_cast<RECT*>(pparam) = {0, 0, fb.width, fb.height};
      return TRUE;
    }
    case SPI_GETSCREENSAVEACTIVE:
      // The screen saver is always reported off, and attempts to change it succeed and change
      // nothing.
      if (pparam) *static_cast<BOOL*>(pparam) = FALSE;
      return TRUE;
    case SPI_SETSCREENSAVEACTIVE: return TRUE;
    default: compat::user::unsupported("SystemParametersInfoA action");
  }
}
