// For hosts: the interactive message box (texts are CP1252).
#pragma once

#include "compat/wintypes.h"

namespace compat::detail {
using InteractiveMessageBox = int (*)(HWND owner, const char* text, const char* caption, UINT type);
void set_interactive_message_box(InteractiveMessageBox fn);
}  // namespace compat::detail
