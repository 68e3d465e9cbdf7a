// The shortcuts' view of the game: the shell's state they read and the
// actions they call.  Handlers of the action table are called through
// Exec (an entry that does not exist yet does nothing).
#include "dialogue/dialogue.h"
#include "model/map.h"
#include "model/parcelle.h"
#include "model/partie.h"
#include "model/etat.h"
#include "platform/files.h"
#include "platform/music.h"
#include "shell/actions.h"
#include "shell/actions_jeu.h"
#include "shell/aide.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/clavier.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

namespace {

// The queries read the shell's globals as they stand. Several commands go through the Exec entries
// named by the A_ constants, so a shortcut takes the same checks and refreshes as the button does;
// the rest call the shell's functions directly.
class JeuClavier final : public IClavierJeu {
 public:
  bool DialogueOuvert() override { return dial_ouvert != 0; }
  bool InterlocuteurChoisi() override { return interlocuteur_selectionne != 0; }
  int PageStat() override { return NumHWinStat; }
  bool ParcelleSelectionnee() override { return iso_select != 0; }
  bool PleinEcran() override { return FullWin_On != 0; }
  bool ChoixConstruction() override { return construct_select != 0; }
  bool NomJoueurVide() override { return !txtNomJoueur[0]; }
  bool SansSauvegarde() override { return TableSave.Vide; }
  CEtat* EtatCourant() override { return pEtatCour; }
  // Maps the window under the mouse to a help area; no window, or any window not listed, gives
  // Autre.
  FenetreAide FenetreSouris() override {
    if (!hWndMouse) return FenetreAide::Autre;
    if (hWndMouse == hWndStatis) return FenetreAide::Statistiques;
    if (hWndMouse == hWndthermometre5) return FenetreAide::Jauges;
    if (hWndMouse == hWndMap) return FenetreAide::Carte;
    if (hWndMouse == hWndzoom2) return FenetreAide::Zoom;
    return FenetreAide::Autre;
  }

  // The argument is passed to FermerDialogue unchanged.
  void ExitDialog(int lancer) override { FermerDialogue(lancer); }
  // Does nothing when no dialogue object exists.
  void FinDialogueGameOver() override {
    if (pDialogue) pDialogue->FinDialogueGameOver();
  }
  void EffaceJournal() override { ::EffaceJournal(); }
  // Goes through the same entry as the journal button, so the journal opens only for a state the
  // player holds.
  void Journal() override { Exec[A_GoJournal](0); }
  void NextTelex() override { Exec[A_NextTelex](0); }
  bool RoutineParcelle(int routine) override { return ::RoutineParcelle(routine) != 0; }
  void LancerChantier() override { LancerChantierParcelle(); }
  void Updatetransparance1() override { ::Updatetransparance1(); }
  void AfficheHelp() override { ::AfficheHelp(); }
  // Through the handler, a level outside 1 to 4, the start pages, a dialogue or a video leave the
  // level unchanged.
  void gotozoom2(int niveau) override { Exec[A_gotozoom2](niveau); }
  void gototheme3(int theme) override { Exec[A_gototheme3](theme); }
  // A press on the start pages is handed to the election hypercontrol as a left click at (x, y);
  // nothing happens without pHCElec.
  void PresserDepart(int x, int y) override {
    if (pHCElec) pHCElec->LeftButtonDown(x, y);
  }
  void UpdateDialog() override { ::UpdateDialog(); }
  void SelectPage800(int page) override { Exec[A_SelectPage800](page); }
  void Confirmer(int n) override { Exec[A_Confirmer](n); }
  void BoutonsDepartJeu(int a) override { Exec[A_BoutonsDepartJeu](a); }
  void ChooseFli() override { ::ChooseFli(); }
  void Valider(int n) override { Exec[A_Valider](n); }
  void LanceConstructionUrbaine() override { Exec[A_LanceConstructionUrbaine](0); }
  // The music playing is stopped first; the track's file name is resolved by GetExtNameFile.
  void JouerMusique(int index) override {
    C_StopMusic();
    C_PlayMusic(hWndApp, GetExtNameFile(TableMusiques[index]), 0x2000, 80, 40);
  }
  // Only records the choice; unlike BoutonsDepartJeu, it does not switch the start page.
  void ChoisirDepart(int pays) override { SelectDepartJeu = pays; }
  void TypeExploSelect(int type) override { type_explo_select = type; }
};

}  // namespace

// One static instance, built on the first call and returned by reference every time.
IClavierJeu& ClavierDuJeu() {
  static JeuClavier jeu;
  return jeu;
}
