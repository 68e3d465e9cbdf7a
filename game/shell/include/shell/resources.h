// The program's own resources, registered with the platform layer before
// they are loaded by name: the accelerator table "Clav", the menu "Menu",
// the bitmap "Init" and icon 1.
#pragma once

void EnregistrerRessources();

// Command ids of the "Clav" accelerators: one per keyboard shortcut.  The
// shortcuts themselves act by polling the keyboard; the frame ignores the
// commands.
constexpr unsigned kCmdRaccourci = 40001;
