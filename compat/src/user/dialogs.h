// Modal dialogs for the layer's own dialogs (the common file dialogs).
#pragma once

#include "compat/resources.h"

namespace compat::user {

// A modal dialog from a template that no program registered: as
// DialogBoxParamA.
INT_PTR dialog_box(const resources::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);
// The modal loop of a dialog just made: runs until EndDialog, then destroys
// it and gives its result (-1 without a dialog).
INT_PTR run_modal(HWND dlg, HWND owner);

}  // namespace compat::user
