// The LHA reader on arbitrary archives: listing, then extracting the first
// member to a file and into memory (error mode 3: errors stop the archiver).
// Seeded with archives the archiver writes (-lh5- members, and -lh0- for
// what does not pack).
#include <compat/paths.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_commun.h"
#include "vorn/gl.h"

namespace {

// The archive the library extracts from is "F:\test\toto.arj": drive F: is
// this run's scratch folder.
std::string g_archive;

void Graines(const fuzz::Graine& graine) {
  if (::chdir(fuzz::DossierDeTravail().c_str()) != 0) return;
  std::string texte;
  for (int i = 0; i < 400; ++i) texte += "Une carrière en Ardanie, an " + std::to_string(2000 + i % 37) + ".\r\n";
  std::string bruit;
  for (int i = 0; i < 2000; ++i) bruit += static_cast<char>((i * 2654435761u) >> 11);
  for (const std::string& d : {texte, std::string(20000, 'a'), bruit, std::string("x")}) {
    std::ofstream("membre.txt", std::ios::binary) << d;
    std::remove("FILE.TMP");
    GL_ZipFile("A", "membre.txt", "");
    const std::vector<uint8_t> archive = fuzz::Lire("FILE.TMP");
    if (!archive.empty()) graine(archive);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GL_SetErrorMode(3);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  fuzz::Graines(Graines);
  std::filesystem::create_directories(fuzz::FichierDeTravail("test"));
  compat::set_drive('F', fuzz::DossierDeTravail());
  g_archive = fuzz::FichierDeTravail("test/toto.arj");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FILE* f = std::fopen(g_archive.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  vorn::lha::list(g_archive.c_str());
  const std::string out = fuzz::FichierDeTravail("out.bin");
  GL_ZipFile("X", out.c_str(), g_archive.c_str());
  std::vector<uint8_t> mem(4096);
  GL_ArjFile("membre", 1, mem.data(), static_cast<DWORD>(mem.size()));
  return 0;
}
