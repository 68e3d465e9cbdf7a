// Every change the layer makes to the disk asks here first: tests stop
// the changes at a chosen step or watch them go by (compat/testing.h).
#pragma once

namespace compat::kernel {

// False (the stop's error set, ERROR_WRITE_FAULT unless the test chose
// another) once the stop that tests set is reached:
// the change must then not be made.  `what` names it ("create", "write",
// "flush", "rename", ...).
bool change(const char* what);
// The errno that a change refused by change() stands for (ENOSPC for a
// stop set as a full disk).
int refused_errno();

}  // namespace compat::kernel
