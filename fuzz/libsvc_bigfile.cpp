// The big-file archive reader on arbitrary archives: the directory check,
// then every member the directory names opened, read in pieces, sought
// and read again (packed members unpacked), in error mode 3.  Seeded with
// archives the library writes.
#include <compat/bytes.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_commun.h"
#include "vorn/gl.h"

namespace {

void Ecrire(const char* nom, const std::string& octets) { std::ofstream(nom, std::ios::binary) << octets; }

// Archives the library writes: members of text, of binary and empty, each
// stored and packed.
void Graines(const fuzz::Graine& graine) {
  if (::chdir(fuzz::DossierDeTravail().c_str()) != 0) return;
  std::string texte;
  for (int i = 0; i < 60; ++i) texte += "Ligne " + std::to_string(i) + " du fichier de texte.\r\n";
  std::string binaire;
  for (int i = 0; i < 3000; ++i) binaire += static_cast<char>((i * 7) ^ (i >> 3));
  const std::pair<const char*, std::string> membres[] = {{"TEXTE.TXT", texte}, {"DONNEES.BIN", binaire}, {"VIDE", ""}};
  for (const auto& [nom, octets] : membres) Ecrire(nom, octets);
  for (const char* liste : {"TEXTE.TXT\r\nDONNEES.BIN\r\nVIDE\r\n", "TEXTE.TXT COMPRESS\nDONNEES.BIN\tCOMPRESS\nVIDE\n",
                            "DONNEES.BIN COMPRESS\n"}) {
    Ecrire("liste.txt", liste);
    std::remove("seed.big");
    if (GL_CreateBigFile("seed.big", "liste.txt")) graine(fuzz::Lire("seed.big"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GL_SetErrorMode(3);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();  // the archive prints its directory
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = fuzz::Ecrire("archive.big", data, size);
  if (path.empty()) return 0;
  HANDLE a = GL_OpenBigFile(path.c_str());
  if (a != INVALID_HANDLE_VALUE && a != nullptr) {
    // Names as the directory gives them (read loosely; a wrong name only misses).
    std::vector<std::string> names;
    size_t at = 32;
    for (int i = 0; i < 64 && at + 32 <= size; ++i) {
      uint32_t len = compat::load_le32(data + at);
      if (len == 0 || len > size - at - 32) break;
      names.emplace_back(reinterpret_cast<const char*>(data + at + 32),
                         strnlen(reinterpret_cast<const char*>(data + at + 32), len));
      at += 32 + len;
    }
    std::vector<uint8_t> buf(4096);
    for (auto& n : names) {
      HANDLE h = GL_FileOpen(n.c_str(), GL_FILE_READ);
      if (reinterpret_cast<uintptr_t>(h) < GL_MEMBER_HANDLE_BASE) continue;
      DWORD len = GL_FileGetLen(h);
      while (GL_FileRead(h, buf.data(), 1 + (len % 4000)) > 0) {
      }
      GL_SetFilePointer(h, static_cast<LONG>(len / 2), nullptr, FILE_BEGIN);
      GL_FileRead(h, buf.data(), static_cast<DWORD>(buf.size()));
      GL_SetFilePointer(h, -7, nullptr, FILE_CURRENT);
      GL_SetFilePointer(h, 3, nullptr, FILE_END);
      GL_FileRead(h, buf.data(), static_cast<DWORD>(buf.size()));
      GL_FileClose(h);
    }
    GL_CloseBigFile();
  }
  return 0;
}
