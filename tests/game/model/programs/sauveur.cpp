// A program that saves the sample world as the game saves, for the tests
// of saves made by several programs at once:
//
//   sauveur PATH [N]
//
// builds the sample world and saves it as PATH (SaveGame).  With N, it
// stops before its N-th write to the disk (1 the first), writes "attente"
// on its output and goes on once a line comes on its input.  Exit code 0
// when the save was written, 1 when it failed (its message on the error
// output).
#include <compat/testing.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"

namespace {

int g_ecritures = 0, g_arret = 0;

void Surveiller(const char* quoi) {
  if (std::string(quoi) != "write" || ++g_ecritures != g_arret) return;
  std::printf("attente\n");
  std::fflush(stdout);
  char ligne[16];
  if (!std::fgets(ligne, sizeof ligne, stdin)) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_arret = argc > 2 ? std::atoi(argv[2]) : 0;
  IModelHost hote;
  SetModelHost(&hote);
  CreerPartieExemple();
  compat::testing::on_file_change(Surveiller);
  return SaveGame(argv[1]) ? 0 : 1;
}
