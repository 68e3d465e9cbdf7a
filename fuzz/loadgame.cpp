// LoadGame on arbitrary files.  The sample world is built once and saved as
// a reference image; an input whose first byte is odd patches that image
// (4-byte offset, 1-byte value pairs, after a 4-byte cut length) so that
// the deep blocks are reached; an even first byte gives a file of the
// input's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <compat/bytes.h>
#include <compat/winbase.h>

#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

namespace {

IModelHost g_hote;  // the developer boxes go nowhere
std::string g_fichier;
std::vector<uint8_t> g_image;

void Ecrire(const uint8_t* p, size_t n) {
  std::ofstream out(g_fichier, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("COMPAT_HOST", "headless", 0);
  setenv("COMPAT_MSGBOX", "log", 0);
  SetModelHost(&g_hote);
  CreerPartieExemple();
  g_fichier = (std::filesystem::temp_directory_path() / ("kv-fuzz-loadgame-" + std::to_string(GetCurrentProcessId()))).string();
  if (!SaveGame(g_fichier.c_str())) std::abort();
  std::ifstream in(g_fichier, std::ios::binary);
  g_image.assign(std::istreambuf_iterator<char>(in), {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    Ecrire(data + 1, size - 1);
  } else {
    std::vector<uint8_t> b = g_image;
    compat::ByteReader r(data + 1, size - 1);
    uint32_t coupe = r.u32();
    if (r.ok() && coupe < b.size()) b.resize(coupe);
    while (r.remaining() >= 5) {
      uint32_t o = r.u32();
      uint8_t v = r.u8();
      if (!b.empty()) b[o % b.size()] = v;
    }
    Ecrire(b.data(), b.size());
  }
  LoadGame(g_fichier.c_str());
  return 0;
}
