// The keyboard: a snapshot of the 256 virtual keys taken once per turn of
// the main loop, the shortcuts that act on keys newly pressed since the
// previous snapshot, and the modal line editor that types a name into a
// panel's zone.
//
// The shortcuts read the shell's state and call its actions through
// IClavierJeu, which the game implements (clavier_jeu.cpp) and tests
// replace with a recorder.
#pragma once

#include <compat/win32.h>

#include <cstdint>

#include "shell/aide.h"

class CEtat;
class CHyperControl;

// One byte per virtual key: bit 0 down, bit 1 newly pressed.
struct KEYBOARD {
  uint8_t t[256] = {};
};
constexpr uint8_t TOUCHE_BAS = 1, TOUCHE_FRAPPEE = 2;

extern KEYBOARD Option;  // the shortcuts' snapshot

// Takes the snapshot: a key reported down (or pressed since the last
// query) gets bits 0 and 1 when bit 0 was clear, and loses bit 1 when it
// was set; a key reported up loses both.
void ReadClavier(KEYBOARD* k);
inline bool Frappee(const KEYBOARD& k, int vk) { return (k.t[vk & 0xFF] & TOUCHE_FRAPPEE) != 0; }
// A snapshot cleared of its "newly pressed" bits, so that keys already
// down do not count; into Option at start-up and after a text entry.
void ReadClavierDejaBas(KEYBOARD* k);
void ReadClavierOption();

// What the shortcuts read of the shell and what they do.
struct IClavierJeu {
  virtual ~IClavierJeu() = default;
  // State.
  virtual bool DialogueOuvert() { return false; }       // dial_ouvert
  virtual bool InterlocuteurChoisi() { return false; }  // interlocuteur_selectionne
  virtual int PageStat() { return 0; }                  // NumHWinStat
  virtual bool ParcelleSelectionnee() { return false; } // iso_select
  virtual bool PleinEcran() { return false; }           // FullWin_On
  virtual bool ChoixConstruction() { return false; }    // construct_select
  virtual bool NomJoueurVide() { return true; }         // the start pages' name field
  virtual bool SansSauvegarde() { return true; }        // NoSave
  virtual CEtat* EtatCourant() { return nullptr; }      // pEtatCour
  virtual FenetreAide FenetreSouris() { return FenetreAide::Autre; }  // hWndMouse
  // Actions.
  virtual void ExitDialog(int lancer) { (void)lancer; }
  virtual void FinDialogueGameOver() {}
  virtual void EffaceJournal() {}
  virtual void Journal() {}
  virtual void NextTelex() {}
  // Routine k of StatParc; true when it prepared a site to start.
  virtual bool RoutineParcelle(int routine) {
    (void)routine;
    return false;
  }
  virtual void LancerChantier() {}
  virtual void Updatetransparance1() {}
  virtual void AfficheHelp() {}
  virtual void gotozoom2(int niveau) { (void)niveau; }
  virtual void gototheme3(int theme) { (void)theme; }
  virtual void PresserDepart(int, int) {}  // a press of the start window's control at a point
  virtual void UpdateDialog() {}
  virtual void SelectPage800(int page) { (void)page; }
  virtual void Confirmer(int n) { (void)n; }
  virtual void BoutonsDepartJeu(int a) { (void)a; }
  virtual void ChooseFli() {}
  virtual void Valider(int n) { (void)n; }
  virtual void LanceConstructionUrbaine() {}
  virtual void JouerMusique(int index) { (void)index; }  // stops the music, plays that track
  virtual void ChoisirDepart(int pays) { (void)pays; }    // SelectDepartJeu
  virtual void TypeExploSelect(int type) { (void)type; }  // type_explo_select
};
IClavierJeu& ClavierJeu();
// Installs the shortcuts' game (null: the game's own); returns the previous.
IClavierJeu* SetClavierJeu(IClavierJeu* jeu);
// The game's own (clavier_jeu.cpp).
IClavierJeu& ClavierDuJeu();

// The parcel test of U, E and Insert: the current parcel has no
// exploitation and no site, and no work under way on its record.
bool ParcelleLibre(CEtat* etat, int32_t parcelle);

// One pass of the shortcuts on Option.
void Raccourcis();

// Modal text entry of at most max characters into text (max + 2 bytes):
// keypad digits, letters A-Z, space; Backspace deletes; Enter confirms (1
// with at least one character); Esc or Alt cancels (0, text empty); Enter
// with nothing typed returns 0 with the text empty.  The entry also ends
// (0) when the program is asked to stop (a close or quit message waits, or
// bRun drops).  The text is shown by the zone (its rectangle), then rect is
// invalidated in window and painted at once.  The shortcuts'
// snapshot is taken again at the end, so the key that ended the entry does
// not act as a shortcut too.
struct IZoneSaisie {
  virtual ~IZoneSaisie() = default;
  virtual void Montrer(RECT* rect) = 0;  // draws the text into the zone
  virtual void Pas() {}                  // each pass of the loop, before its snapshot
};
int SaisieTexteZone(char* text, HWND window, RECT rect, IZoneSaisie& zone, int max);
// The same in the selected zone of a panel's control (its Update shows it).
int SaisieTexte(char* text, HWND window, CHyperControl* control, int max);
