// The shortcuts' view of the game: the shell's state they read and the
// actions they call.  What the other parts of the shell do not offer yet
// keeps the interface's default (nothing to read, nothing done).
#include "platform/files.h"
#include "platform/music.h"
#include "shell/aide.h"
#include "shell/cinema.h"
#include "shell/clavier.h"
#include "shell/hooks.h"
#include "shell/kvapp.h"

namespace {

class JeuClavier final : public IClavierJeu {
 public:
  void AfficheHelp() override { ::AfficheHelp(); }
  void gotozoom2(int niveau) override { kvhooks::gotozoom2(niveau); }
  void ExitDialog(int lancer) override { kvhooks::ExitDialog(lancer); }
  void Updatetransparance1() override { kvhooks::Updatetransparance1(); }
  void ChooseFli() override { ::ChooseFli(); }
  void JouerMusique(int index) override {
    C_StopMusic();
    C_PlayMusic(hWndApp, GetExtNameFile(TableMusiques[index]), 0x2000, 80, 40);
  }
};

}  // namespace

IClavierJeu& ClavierDuJeu() {
  static JeuClavier jeu;
  return jeu;
}
