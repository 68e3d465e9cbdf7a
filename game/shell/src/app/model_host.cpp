// The shell as the model's host: what the clock, the map, the advisers and
// the saved games ask of the shell: run flags and selection, the atlas
// picture, the refreshers, the dialogue and election windows, the journal,
// music and error boxes.
#include "dialogue/dialogue.h"
#include "model/host.h"

#include "model/election.h"
#include "model/map.h"
#include "model/partie.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/music.h"
#include "shell/actions_jeu.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/evenements.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

namespace {

class HoteShell final : public IModelHost {
 public:
  int32_t GetRunFlags() override { return RunFlags; }
  void SetRunFlags(int32_t flags) override { ::SetRunFlags(flags); }
  void ChooseFli() override { ::ChooseFli(); }
  void RunEventAn() override { ::RunEventAn(); }
  int RunEventMois() override { return ::RunEventMois(); }
  bool DialogueOuvert() override { return dial_ouvert != 0; }
  void NourrirMusique() override {
    if (Musique_On) ::NourrirMusique();
  }
  // A dialogue that cannot start leaves no adviser chosen and no window
  // waiting for it.
  int StartDialogue(SRequete* requete) override {
    const int r = pDialogue ? pDialogue->StartDialogue(requete) : 0;
    if (!r && interlocuteur_selectionne) {
      interlocuteur_selectionne = 0;
      if (dial_ouvert && NumHWinTrans == 31) ::ExitDialog(0);
    }
    return r;
  }

  // The advisers' side.
  int DispoJoueur() override { return ::DispoJoueur; }
  void SelectionnerDialogue() override {
    NumHWinTrans = NumHWinDial = 31;
    interlocuteur_selectionne = interlocuteur_selectionne_icone = 1;
    Updatetransparance1();
  }
  void AvisUrgent() override { AffUrgent(); }
  void OuvrirDialogueTraite() override {
    page_avant_traite_ = NumHWinTrans;
    NumHWinTrans = NumHWinDial = 31;
    Updatetransparance1();
    interlocuteur_selectionne = interlocuteur_selectionne_icone = 1;
    DialogueTraites = 1;
  }
  void ReponseTraiteDia(int pays, int genre, int f) override {
    ::ReponseTraiteDia(pays, genre, f);
    DialogueTraites = 0;
    Updateinfo6();
    dial_ouvert = 1;
    NumHWinTrans = NumHWinDial = page_avant_traite_;
    Updatetransparance1();
  }

  bool CurseurCarteNormal() override { return hCursTop == hCursMap[MapCursType]; }
  int Niveau() override { return ::Niveau; }
  SFenetreElection& FenetreElection() override { return ::FenetreElection; }
  bool EtatSelectionne(int etat) override { return etat >= 0 && etat < 33 && tEtatSelect[etat]; }
  void SetNiveau(int niveau) override { ::Niveau = niveau; }

  // The date buttons of the information panel.
  void AfficherJour(const char*) override { ::Updateinfo6(); }
  void AfficherAnnee(const char*) override { ::Updateinfo6(); }

  // The atlas picture (a TGA of the disc): the old one stays when the new
  // one cannot be read.
  bool ChargerAtlas(const char* nom) override {
    const char* chemin = GetExtNameFile(nom);
    auto* atlas = new CBitmap(chemin, DIB_RGB_COLORS);
    if (!atlas || !atlas->HasPixels()) {
      delete atlas;
      return false;
    }
    delete pbmAtlas;
    pbmAtlas = atlas;
    return true;
  }

  void UpdateDialog() override { ::UpdateDialog(); }
  void UpdateMap() override { ::UpdateMap(); }
  void UpdateParcelle() override { carte::UpdateParcCour(NumParcCour); }
  void UpdateStatis() override { ::UpdateStatis(); }
  void Update_Dispo_info() override { ::Update_Dispo_info(); }
  void Updateinfo6() override { ::Updateinfo6(); }
  void Updatethermometre5() override { ::Updatethermometre5(); }

  // The newspaper of a state shown at once.
  void Journal(int etat) override {
    const int avant = NumEtatSelect;
    NumEtatSelect = etat;
    ::Journal();
    NumEtatSelect = avant;
  }
  void EffaceJournal() override { ::EffaceJournal(); }
  // An election called by the model opens on its balance page, in place
  // of whatever page the overlay showed.
  void CreateElecWin() override {
    if (dial_ouvert) ::ExitDialog(0);
    NumHWinTrans = NumHWinDial = 0;
    ::CreateElecWin();
  }
  void ExitDialog(int n) override { ::ExitDialog(n); }
  void OuvrirTransparence(int page) override {
    NumHWinTrans = NumHWinDial = page;
    Updatetransparance1();
  }

  void MessageErreur(const char* titre, const char* texte) override {
    MessageBoxA(hWndApp, texte, titre, MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
  }

 private:
  int page_avant_traite_ = 2;
};

// What a load asks of the shell: its sound, music and parcel window.
class HotePartie final : public IPartieHote {
 public:
  bool SonActif() override { return SoundOn != 0; }
  void JouerMusique() override { DemarrerMusique(); }
  void ArreterMusique() override { C_StopMusic(); }
  void DetruireFenetreParcelle() override { carte::DestroyWinParc(); }
};

HoteShell g_hote;
HotePartie g_hote_partie;

}  // namespace

void InstallerHoteModele() {
  SetModelHost(&g_hote);
  SetPartieHote(&g_hote_partie);
}
