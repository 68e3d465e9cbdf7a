// Calls not built yet: each aborts naming itself.
#include "compat/wingdi.h"
#include "compat/ddraw.h"
#include "gdi/trap.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW*, IUnknown*) { compat::gdi::not_implemented("DirectDrawCreate"); }
