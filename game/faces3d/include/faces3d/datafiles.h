// Where the face engine finds its files.
//
// The engine and the face builders name their files as the game's data
// does: plain relative names ("homme.msh", "slave_h.cfg", "chvnoir.bmp"),
// '\' separators, any case.  Relative names are taken in the faces' data
// folder: the one given to SetDataFolder, else the data disc root
// `_txtExtCD` the shell sets at start-up, else the working directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace faces3d {

// A Windows-style or host folder; null or "" goes back to the disc root.
void SetDataFolder(const char* folder);
std::string DataFolder();
// The host path a data name resolves to ("" when its drive is not mapped).
std::string HostPathOf(const char* name);
// Reads a whole data file.  False when it cannot be opened or read.
bool ReadDataFile(const char* name, std::vector<uint8_t>* out);

}  // namespace faces3d
