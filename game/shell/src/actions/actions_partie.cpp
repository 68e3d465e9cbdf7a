// The actions of the game itself: the saved-game list with its save and
// load fields, the confirmations, starting and restarting a game, the
// options and the credits.
#include <compat/cp1252.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/election.h"
#include "model/etat.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "platform/music.h"
#include "shell/actions_jeu.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/clavier.h"
#include "shell/credits.h"
#include "shell/etat_panneaux.h"
#include "shell/evenements.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

int32_t NewSave = 0;
int32_t SelectDepartJeu = 1;

namespace {

constexpr char kTitreBug[] = "BUG dans kvapp";

void Boite(const char* titre, const char* texte) {
  MessageBoxA(hWndApp, texte, titre, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
}

int NbNoms() { return static_cast<int>(TableSave.Noms.size()); }

const char* Nom(int i) {
  return i >= 0 && i < NbNoms() ? TableSave.Noms[static_cast<size_t>(i)].c_str() : " ";
}

// A bounded copy, always ended.
void Copier(char* dst, size_t taille, const char* src) {
  if (!taille) return;
  size_t n = src ? std::strlen(src) : 0;
  if (n >= taille) n = taille - 1;
  if (n) std::memcpy(dst, src, n);
  dst[n] = 0;
}

// The save field, the load field: the entry and its name shown.
void MontrerEcriture(int i) {
  index_ecriture = i;
  Copier(txtNomSave, sizeof txtNomSave, Nom(i));
}
void MontrerLecture(int i) {
  index_lecture = i;
  Copier(txtNomLoad, sizeof txtNomLoad, Nom(i));
}

// The name of the saved game `nom` as its file spells it.
std::string NomDuFichier(const char* nom) {
  WIN32_FIND_DATAA d;
  HANDLE f = FindFirstFileA(CheminSave(nom).c_str(), &d);
  if (f == INVALID_HANDLE_VALUE) return nom;
  FindClose(f);
  d.cFileName[sizeof d.cFileName - 1] = 0;
  std::string n = d.cFileName;
  const size_t point = n.rfind('.');
  return point == std::string::npos ? n : n.substr(0, point);
}

// The entry of the list spelt exactly `nom`, or -1.
int EntreeExacte(const char* nom) {
  if (TableSave.Vide) return -1;
  const auto& noms = TableSave.Noms;
  const auto i = std::find(noms.begin(), noms.end(), nom);
  return i == noms.end() ? -1 : static_cast<int>(i - noms.begin());
}

// A typed name that the list does not show as it is spelt, while a saved
// game answers to it on the disk (its file in another case, or written by
// another program since the list was read): saving replaces a game the
// player has not picked.
bool RemplaceUnePartieNonVue(const char* nom) {
  if (EntreeExacte(nom) >= 0) return false;
  const std::string chemin = CheminSave(nom);
  return ChercherSauvegarde(nom) >= 0 ||
         (!chemin.empty() && GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES);
}

void RedessinerDialogue() {
  if (dial_ouvert) UpdateDialog();
}

}  // namespace

// --- the saved-game list ---

namespace {
int Tourner(int i, int d) {
  const int n = std::max(1, NbNoms());
  return ((i + d) % n + n) % n;
}
}  // namespace

int S_moins(int) {
  MontrerEcriture(Tourner(index_ecriture, -1));
  NewSave = 0;
  RedessinerDialogue();
  return 1;
}

int S_plus(int) {
  MontrerEcriture(Tourner(index_ecriture, 1));
  NewSave = 0;
  RedessinerDialogue();
  return 1;
}

int C_moins(int) {
  if (TableSave.Vide) return 0;
  MontrerLecture(Tourner(index_lecture, -1));
  RedessinerDialogue();
  return 1;
}

int C_plus(int) {
  if (TableSave.Vide) return 0;
  MontrerLecture(Tourner(index_lecture, 1));
  RedessinerDialogue();
  return 1;
}

// While the start pages are shown there is no game to save: the world
// behind them is the blank start state, which would replace the player's
// save under the name the field shows (the newest).
int S_insert(int) {
  if (DepartJeuEnCours) return 0;
  if (SaisieTexte(txtNomSave, hWndDialog, pHCDialog, kMaxNomSauvegarde)) {
    NewSave = 1;
    Confirmer(1);
  } else {
    MontrerEcriture(index_ecriture);
    NewSave = 0;
    RedessinerDialogue();
  }
  return 1;
}

int C_insert(int) {
  if (TableSave.Vide) return 0;
  for (;;) {
    if (!SaisieTexte(txtNomLoad, hWndDialog, pHCDialog, kMaxNomSauvegarde)) {
      MontrerLecture(index_lecture);
      Erreur_Chargement = 0;
      break;
    }
    const int i = EntreeExacte(txtNomLoad);
    if (i >= 0) {
      MontrerLecture(i);
      Erreur_Chargement = 0;
      Confirmer(2);
      break;
    }
    Erreur_Chargement = 1;
    RedessinerDialogue();
    if (!bRun) break;
  }
  RedessinerDialogue();
  return 1;
}

int Confirmer(int n) {
  static const char* const kTextes[5] = {"", "Voulez-vous SAUVER ?", "Voulez-vous CHARGER ?", "Voulez-vous QUITTER ?",
                                         "Voulez-vous REJOUER ?"};
  if (n < 1 || n > 4 || (n == 1 && DepartJeuEnCours)) return 0;
  const char* t = kTextes[n];
  if (n == 1 && NewSave && RemplaceUnePartieNonVue(txtNomSave)) t = "Remplacer cette partie ?";
  Copier(txtConfirmation, sizeof txtConfirmation, t);
  FlgConfirmation = n;
  RedessinerDialogue();
  return 1;
}

int Sauver(const char* nom) {
  const char* refus = RefusNomSauvegarde(nom);
  if (*refus) {
    Boite("Kalvenor", refus);
    return 0;
  }
  CreerDossierSaves();
  // A failed save has told why (SaveGame); the earlier file is as it was.
  if (!SaveGame(CheminSave(nom).c_str())) return 0;
  // Only a written game goes into the list, under its file's name (a file
  // of that name in another case was replaced, and kept its name).
  int i = ChercherSauvegarde(nom);
  if (i < 0) {
    const std::string fichier = NomDuFichier(nom);
    if (TableSave.Vide) TableSave.Noms.clear();
    auto& noms = TableSave.Noms;
    auto pos = std::lower_bound(noms.begin(), noms.end(), fichier, [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    });
    i = static_cast<int>(pos - noms.begin());
    noms.insert(pos, fichier);
    if (TableSave.Vide) index_lecture = i;
    else if (index_lecture >= i) ++index_lecture;  // the load field keeps its name
    TableSave.Vide = false;
    MontrerLecture(index_lecture);
  }
  TableSave.Courant = i;
  MontrerEcriture(i);
  return 1;
}

int Charger(const char* nom) {
  if (TableSave.Vide || ChercherSauvegarde(nom) < 0) return 0;
  const std::string chemin = CheminSave(nom);
  if (!LoadGame(chemin.c_str())) {
    Boite(kTitreBug, "Voir fonction Valider\nLa fonction LoadGame Renvoie FALSE");
    return 0;
  }
  // Nothing chosen in the game before stays chosen in the loaded one.
  carte::DestroyWinParc();
  InventionSelect = AUCUNE_INVENTION;
  construct_select = type_explo_select = 0;
  ExploSelect = NB_TYPES_EXPLO;
  pEtatCour = nullptr;
  ParcVilleCour = AUCUNE_VILLE;
  RetenirEtatJoueur();
  return 1;
}

int Valider(int n) {
  if (n == 0) n = FlgConfirmation;
  switch (n) {
    case 1: {
      char nom[sizeof txtNomSave];
      Copier(nom, sizeof nom, txtNomSave);
      if (!Sauver(nom)) MontrerEcriture(index_ecriture);
      NewSave = 0;
      break;
    }
    case 2:
      if (!TableSave.Vide && Charger(Nom(index_lecture))) {
        DepartJeuEnCours = 0;
        ExitDialog(0);
        gototheme3(1);
        Niveau = 2;
        gotozoom2(1);
        Updatethermometre5();
      }
      break;
    case 3:
      if (hWndApp) PostMessageA(hWndApp, WM_CLOSE, 0, 0);
      break;
    case 4:
      Rejouer();
      break;
    default:
      break;
  }
  FlgConfirmation = 0;
  RedessinerDialogue();
  return 0;
}

int Annuler(int) {
  if (FlgConfirmation == 1) {
    MontrerEcriture(index_ecriture);
    NewSave = 0;
  }
  FlgConfirmation = 0;
  RedessinerDialogue();
  return 1;
}

// --- starting a game ---

int BoutonsDepartJeu(int a) {
  if (a == 101) {
    SaisieTexte(txtNomJoueur, hWndDialog, pHCDialog, kMaxNomJoueur);
    Option.t[13] |= 1;
    return 1;
  }
  if (a >= 0 && a <= 5) {
    SelectDepartJeu = a;
    SelectPage800(a + 1);
    return 0;
  }
  if (!txtNomJoueur[0]) return 0;
  Erreur_Chargement = 0;
  ShowCursor(TRUE);
  ReleaseCapture();
  NommerJoueur(txtNomJoueur);
  txtNomJoueur[0] = 0;
  ExitDialog(0);
  DepartJeuEnCours = 0;
  const SDepartJeu d = DepartJeu(SelectDepartJeu);
  CommencerCarriere(d);
  NumEtatSelect = d.etat;
  pEtatCour = ptEtat[d.etat];
  NumPaysSelect = d.pays;
  RetenirEtatJoueur();  // Lastetate, last_etat and the other levels' memory
  gotozoom2(3);
  gototheme3(1);
  Update_Dispo_info();
  UpdateMap();
  UpdateStatis();
  Updatezoom2();
  Updatetheme3();
  Updateinfo6();
  ChooseFli();
  return 0;
}

void RetourDepart() {
  if (!DepartJeuEnCours || dial_ouvert) return;
  SetRunFlags(0xFF);
  NumHWinDial = NumHWinTrans = std::clamp<int>(SelectDepartJeu, 1, 5) + 1;
  CreateElecWin();
}

void Rejouer() {
  ExitDialog(0);
  OublierJoueur();
  Niveau = 2;
  gotozoom2(1);
  DepartJeuEnCours = 1;
  Copier(txtNomJoueur, sizeof txtNomJoueur, PlayerName);
  const std::string init = GetExtNameFile("CINIT.dat");
  const int32_t musique = Musique_On;
  LoadGame(init.c_str());
  if (Musique_On != musique) Options(0);  // the player's choice, not the start state's
  carte::DestroyWinParc();
  OublierJoueur();  // whatever the start state holds, the player holds nothing yet
  Theme = -1;
  InitTheme(0);
  RunFlags &= ~RF_GAME_OVER;  // a new game: also after game over
  SetRunFlags(0xFF);
  pbmDialog = pbmElec;
  SelectDepartJeu = 1;
  NumHWinDial = NumHWinTrans = 2;
  if (pHCElec) {
    pHCElec->NewHWin(2);
    pHCElec->DeselectAll();
  }
  CreateElecWin();
  // The new game's date, figures and buttons, not those of the game that
  // ended.
  Update_Dispo_info();
  Updateinfo6();
  UpdateStatis();
}

int SelectPage800(int p) {
  EffaceJournal();
  NumHWinDial = NumHWinTrans = p;
  // Reached from the balance page too, the programme has its law table,
  // so that its law page edits the programme and leads back to it.
  PreparerPageElection(p);
  pbmDialog = pbmElec;
  if (pHCElec) {
    pHCElec->NewHWin(p);
    pHCElec->DeselectAll();
    pHCElec->Update(nullptr);
  }
  if (hWndDialog) InvalidateRect(hWndDialog, nullptr, TRUE);
  return 0;
}

// --- options and credits ---

int Options(int a) {
  switch (a) {
    case 0:
      Musique_On = !Musique_On;
      if (Musique_On) DemarrerMusique();
      else C_StopMusic();
      break;
    case 1:
      Popup_On = !Popup_On;
      break;
    case 2:
      ChoisirSousTraitance(!SousTraitanceOn);
      break;
    default:
      return 0;
  }
  return 1;
}

int Credits(int) {
  ExitDialog(0);
  GoCredits();
  return 0;
}
