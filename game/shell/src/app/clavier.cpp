// Keyboard snapshot, shortcuts and the modal text entry.
#include "shell/clavier.h"

#include <cstring>

#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/terre.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "shell/actions_jeu.h"
#include "shell/aide.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"

KEYBOARD Option;

namespace {

IClavierJeu* g_jeu = nullptr;

bool PageDepart(int page) { return page >= 2 && page <= 6; }

bool EtatJoueurSelect() { return NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS && tEtatJoueur[NumEtatSelect]; }

// U, E and Insert share this: a parcel chosen in a held state, free.
bool ParcelleAction() {
  IClavierJeu& j = ClavierJeu();
  return j.ParcelleSelectionnee() && EtatJoueurSelect() && ParcelleLibre(j.EtatCourant(), NumParcCour);
}

bool ParcelleExploree(CEtat* etat, int32_t parcelle) {
  if (!etat || !etat->ParcellesT()) return false;
  const int32_t* r = etat->ParcellesT()->GetItem(parcelle, 0);
  return r && (CParcel::FromLongs(r).Flags & 8);
}

bool ConstructionPossible(int type) {
  if (type == -1) return false;
  for (int32_t i = 0; i < NbListeConst && i < NB_TYPES_EXPLO; ++i)
    if (ListeConst[i] == type) return true;
  return false;
}

void Entree() {
  IClavierJeu& j = ClavierJeu();
  if (j.PleinEcran()) {
    if (!PageDepart(NumHWinTrans)) return;
    if (j.NomJoueurVide()) {
      if (!j.SansSauvegarde()) j.Confirmer(2);  // load the game shown? asked on the start page
    } else {
      j.BoutonsDepartJeu(6);
      j.ChooseFli();
    }
  } else if (NumHWinTrans == kPageOptions) {  // where the confirmations show
    j.Valider(0);
    if (!DepartJeuEnCours) j.ExitDialog(0);
  } else if (NumHWinTrans >= 19 && NumHWinTrans <= 22) {
    j.ExitDialog(j.ChoixConstruction() ? 1 : 0);
  } else if (NumHWinTrans == 32) {
    j.LanceConstructionUrbaine();
  } else if (!Election_On) {
    j.ExitDialog(0);
  }
}

// Up (-1) and Down (+1) on the start pages, round from 2 to 6.
void PageDepartSuivante(int sens) {
  IClavierJeu& j = ClavierJeu();
  if (!j.PleinEcran() || !PageDepart(NumHWinTrans)) return;
  NumHWinTrans += sens;
  if (NumHWinTrans < 2) NumHWinTrans = 6;
  if (NumHWinTrans > 6) NumHWinTrans = 2;
  j.ChoisirDepart(NumHWinTrans - 1);
  j.SelectPage800(NumHWinTrans);
}

void Musique(int sens) {
  if (!Musique_On) return;
  IndexMusiques = ((IndexMusiques + sens) % 5 + 5) % 5;
  ClavierJeu().JouerMusique(IndexMusiques);
}

}  // namespace

IClavierJeu& ClavierJeu() { return g_jeu ? *g_jeu : ClavierDuJeu(); }

IClavierJeu* SetClavierJeu(IClavierJeu* jeu) {
  IClavierJeu* ancien = g_jeu;
  g_jeu = jeu;
  return ancien;
}

void ReadClavier(KEYBOARD* k) {
  for (int v = 0; v < 256; ++v) {
    uint8_t& b = k->t[v];
    if (GetAsyncKeyState(v)) {
      if (!(b & TOUCHE_BAS))
        b |= TOUCHE_BAS | TOUCHE_FRAPPEE;
      else
        b &= static_cast<uint8_t>(~TOUCHE_FRAPPEE);
    } else {
      b &= static_cast<uint8_t>(~(TOUCHE_BAS | TOUCHE_FRAPPEE));
    }
  }
}

// Keys down now stay marked down, so that the next snapshot does not take
// them for new presses: only the "newly pressed" bit is cleared.
void ReadClavierDejaBas(KEYBOARD* k) {
  ReadClavier(k);
  for (uint8_t& b : k->t) b &= static_cast<uint8_t>(~TOUCHE_FRAPPEE);
}

void ReadClavierOption() { ReadClavierDejaBas(&Option); }

bool ParcelleLibre(CEtat* etat, int32_t parcelle) {
  if (!etat || !etat->ParcellesT() || !etat->Exploitations() || !etat->ChantiersT()) return false;
  if (etat->Exploitations()->GetItem(parcelle, 0) || etat->ChantiersT()->GetItem(parcelle, 0)) return false;
  const int32_t* r = etat->ParcellesT()->GetItem(parcelle, 0);
  return !r || !(CParcel::FromLongs(r).Flags & CParcel::MASQUE_TRAVAUX);
}

namespace {

// Every shortcut but the music's.
void RaccourcisJeu(const KEYBOARD& k) {
  IClavierJeu& j = ClavierJeu();
  if (Frappee(k, VK_ESCAPE) && !Election_On && !DepartJeuEnCours && !FlagOnRvf && !j.InterlocuteurChoisi())
    j.ExitDialog(0);
  if (Frappee(k, VK_DELETE) && j.DialogueOuvert() && NumHWinTrans == 31) j.FinDialogueGameOver();
  if (Frappee(k, 'J')) {
    if (j.PageStat() == 39)
      j.EffaceJournal();
    else
      j.Journal();
  }
  if (Frappee(k, 'N') && j.PageStat() == 39) j.NextTelex();
  // A routine that prepared no site leaves nothing to start: the site
  // prepared before, perhaps on another parcel, would start again.
  if (Frappee(k, 'U') && ParcelleAction() && j.RoutineParcelle(0)) j.LancerChantier();
  if (Frappee(k, 'E') && ParcelleAction() && !ParcelleExploree(j.EtatCourant(), NumParcCour) && j.RoutineParcelle(1))
    j.LancerChantier();
  if (Frappee(k, VK_INSERT) && ParcelleAction() && ConstructionPossible(LastExploSelect)) {
    j.TypeExploSelect(1);
    if (j.RoutineParcelle(2)) {
      ChantierCour.Code = static_cast<uint16_t>(LastExploSelect + 0x100);
      j.LancerChantier();
    }
    j.TypeExploSelect(0);
  }
  // The state's management pages, where its button would open them: a
  // state the player does not hold is not his to manage.
  if (Frappee(k, 'S') && !j.DialogueOuvert() && info[1] == 0) {
    NumHWinTrans = 5;
    j.Updatetransparance1();
  }
  if (Frappee(k, VK_F1) && !HelpProcessEnCours) j.AfficheHelp();
  for (int i = 0; i < 4; ++i) {
    if (Frappee(k, VK_F5 + i) && !j.DialogueOuvert()) j.gotozoom2(i + 1);
    if (Frappee(k, VK_F9 + i) && !j.DialogueOuvert()) j.gototheme3(i + 1);
  }
  if (Frappee(k, VK_RETURN) && j.DialogueOuvert() && !FlagOnRvf && !j.InterlocuteurChoisi()) Entree();
  if (Frappee(k, VK_TAB) && !(GetAsyncKeyState(VK_MENU) & 0x8000) && j.PleinEcran() && PageDepart(NumHWinTrans)) {
    // The start window's zone at this point of the map's size (our layout
    // puts the name field there).
    j.PresserDepart(500 * (LargMap - 1) / 799, 175 * (HautMap - 1) / 392);
    j.UpdateDialog();
  }
  if (Frappee(k, VK_UP)) PageDepartSuivante(-1);
  if (Frappee(k, VK_DOWN)) PageDepartSuivante(+1);
}

}  // namespace

void Raccourcis() {
  ReadClavier(&Option);
  const KEYBOARD& k = Option;
  // The credits take only their clicks: a key that showed a page or the
  // help under them would set other run flags and leave them deaf to the
  // clicks that end them.  The music plays on over them.
  if (!(RunFlags & RF_CREDITS)) RaccourcisJeu(k);
  if (Frappee(k, VK_PRIOR)) Musique(+1);
  if (Frappee(k, VK_NEXT)) Musique(-1);
}

namespace {

// A held Backspace repeats after this long, as the keyboard's own delay.
constexpr DWORD kDelaiRepetition = 500;

// Whether the program is being asked to stop: a close or quit message
// waits, or the main loop's flag dropped.
bool ArretDemande() {
  if (!bRun) return true;
  MSG m;
  return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ||
         PeekMessageA(&m, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
}

// The clicks and keys that came during the entry are dropped; a request to
// stop is left for the main loop, and so are the paints and timers (a
// window waiting for its paint is never taken off the queue: taking
// everything would turn for ever).
void ViderMessagesCadre() {
  MSG m;
  if (!hWndApp || ArretDemande()) return;
  while (PeekMessageA(&m, hWndApp, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) ||
         PeekMessageA(&m, hWndApp, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

void Curseur(HWND fenetre, HCURSOR c) {
  if (!c) return;
  if (fenetre) SetClassLongPtrA(fenetre, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
  SetCursor(c);
}

}  // namespace

int SaisieTexteZone(char* text, HWND window, RECT rect, IZoneSaisie& zone, int max) {
  // The keys down as the entry begins are not pressed in it: the Enter
  // that ended the entry before (a load name asked again) would end this
  // one at once, empty.
  KEYBOARD k;
  ReadClavierDejaBas(&k);
  int n = 0;
  DWORD appui = 0;       // when Backspace went down in this entry
  bool tenue = false;    // it went down in this entry
  bool reprise = false;  // its press is the repeat of a held key
  std::strcpy(text, "|");
  Curseur(window, hCursNo);
  auto montrer = [&] {
    zone.Montrer(&rect);
    if (window) {
      InvalidateRect(window, &rect, FALSE);
      UpdateWindow(window);
    }
  };
  auto finir = [&](int r) {
    ViderMessagesCadre();
    Curseur(window, hCursFleche);
    ReadClavierOption();
    return r;
  };
  montrer();
  for (;;) {
    if (Musique_On) EntretienMusique();
    zone.Pas();
    ReadClavier(&k);
    if (ArretDemande() || Frappee(k, VK_ESCAPE) || Frappee(k, VK_MENU)) {
      text[0] = 0;
      montrer();
      return finir(0);
    }
    if (Frappee(k, VK_RETURN)) {
      // With nothing typed the text is left empty: the caret alone would
      // be taken for a name.
      text[n] = 0;
      montrer();
      return finir(n > 0 ? 1 : 0);
    }
    if (Frappee(k, VK_BACK) && !reprise) {
      appui = GetTickCount();
      tenue = true;
    }
    if (Frappee(k, VK_BACK) && n > 0) {
      --n;
      text[n] = '|';
      text[n + 1] = 0;
      montrer();
      Sleep(25);
    }
    // Mend: a press of Backspace erases one letter, and a held one erases
    // one more each pass only past the keyboard's delay.  The plain step
    // made the key newly pressed again after every pass of 25 ms, so that
    // a tap of about 100 ms erased four letters.
    reprise = false;
    if (tenue && (k.t[VK_BACK] & TOUCHE_BAS) && GetTickCount() - appui >= kDelaiRepetition) {
      k.t[VK_BACK] &= static_cast<uint8_t>(~TOUCHE_BAS);
      reprise = true;
    }
    int c = 0;
    if (Frappee(k, VK_SPACE)) c = ' ';
    for (int d = 0; d <= 9 && !c; ++d)
      if (Frappee(k, VK_NUMPAD0 + d)) c = '0' + d;
    for (int l = 'A'; l <= 'Z' && !c; ++l)
      if (Frappee(k, l)) c = l;
    if (c && n < max) {
      text[n++] = static_cast<char>(c);
      text[n] = '|';
      text[n + 1] = 0;
      montrer();
    }
    if (!c) Sleep(1);
  }
}

int SaisieTexte(char* text, HWND window, CHyperControl* control, int max) {
  struct Zone final : IZoneSaisie {
    CHyperControl* c = nullptr;
    void Montrer(RECT* r) override {
      if (c) c->Update(r);
    }
  } zone;
  zone.c = control;
  const RECT* r = control ? control->GetRectSelect() : nullptr;
  return SaisieTexteZone(text, window, r ? *r : RECT{0, 0, 0, 0}, zone, max);
}
