// Saving and loading a whole game: two text lines, then the model's blocks
// in a fixed order (the table in sauvegarde.cpp).  The same format holds
// the start state "Cinit.dat".
//
// A save writes the whole game in memory, then "<path>.<process>.tmp"
// (the file layer's temporary name, compat/host_files.h: another program
// saving under the same name at the same time writes its own file), which
// takes the old file's place only once it is whole on the disk: a failed
// save leaves the earlier file as it was and tells why (no room, no right to write, a figure of the game that
// is not finite) in one message.  What a save writes, a load takes back:
// figures past the magnitudes a load accepts are written at the bound
// (model/champs.h).  The temporary file's name is shortened to fit the
// longest file name.
// A load first keeps a copy of the running game; when a block fails, the
// developer box names the block, one box names the file and why it is
// damaged, and the copy is read back, so the game is as it was before the
// load (ResetGame only when no copy could be kept).
#pragma once

#include <compat/wintypes.h>

#include <cstdint>

constexpr const char* TF_MARQUE = "Fichier de données Kalvenor.";
constexpr const char* TF_VERSION = "Version 1.00 16/11/97";
constexpr const char* TXT_BUG_CAPTION = "BUG dans kvapp";

// Paths after the prefix expansion.  TRUE when the whole file was written
// (read).
BOOL SaveGame(const char* path);
BOOL LoadGame(const char* path);
// The number of games read whole since the start: the clock leaves a run
// of days in which a new game took the old one's place.
uint32_t NombreChargements();

// The saved blocks in file order, for tools and tests: number (3-42, as
// in the format's table), name and size (0 when variable).
struct SBlocSauve {
  int Numero;
  const char* Nom;
  int Taille;
};
extern const SBlocSauve* const tBlocsSauve;
extern const int NbBlocsSauve;
