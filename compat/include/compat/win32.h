// The Win32-shaped interface of the platform layer: include this one header.
#pragma once

#include "compat/wintypes.h"
#include "compat/winbase.h"
#include "compat/winuser.h"
#include "compat/wingdi.h"
#include "compat/winreg.h"
#include "compat/shellapi.h"
#include "compat/ddeml.h"
#include "compat/commdlg.h"
