// Window calls of the quit path.
#include "frame_internal.h"

namespace vorn::frame {

// The window manager's cursor and window calls still trap: until they are
// built the quit path only shows its box and leaves.
void show_cursor() {}
void close_host_window(HWND) {}
void post_close(HWND) {}

}  // namespace vorn::frame
