// CDialogue: the driver of the adviser conversations.  One conversation at
// a time: the model hands it a request (after filling _vava), the driver
// runs the speaker's script (CDecoscr) turn by turn, publishes the
// speaker's text and up to four answers for the dialogue panel, queues the
// voices of the turn's phrases for the face animation (animation.h), and
// at the end hands the outcome back to the presidency and closes the panel.
//
// A conversation always ends and always leaves the player a button:
// - A turn ends on any interpreter result other than 0: an error (1-127)
//   shows the text said so far with the single answer "Fin de dialogue"
//   and the next turn ends the conversation without running the script
//   again (errors repeat); a turn runs the script at most NB_RUNS_TOUR
//   times, so a script that talks for ever ends the same way.
// - The text keeps at most TAILLE_TEXTE - 1 characters, each answer
//   TAILLE_REPONSE - 1; phrases past the 20th of a turn are not voiced; a
//   phrase whose number plus voice base is beyond ConvertNumPhrase has no
//   voice.
// - A turn that offers no answer but has text shows it with "Fin de
//   dialogue", so the player is never left without a button.
// - A request whose person no longer exists is refused.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <compat/wintypes.h>

#include "dialogue/decoscr.h"
#include "model/acteur.h"

class CBitmap;
class CPerso;

// What the dialogue system asks of the shell.  The shell installs its own
// with SetDialogueShell; without one every call does nothing.
struct IDialogueShell {
  virtual ~IDialogueShell() = default;
  virtual int32_t SoundOn() { return 0; }     // DirectSound is open
  virtual int32_t PersoOn() { return 0; }     // the game's windows exist
  virtual HWND FenetreVisage() { return nullptr; }  // hWndVisio
  virtual int32_t LargVisio() { return 0; }   // its width (the window is square)
  virtual HWND FenetreJeu() { return nullptr; }     // the main window, for the sound library
  virtual void RbUpdateDialog() {}            // the dialogue panel laid out and repainted
  virtual int EffaceDialogue() { return 0; }  // the dialogue overlay closed
  virtual void SetRunFlags(int32_t flags) { (void)flags; }
  virtual void DrawClone() {}                 // the face surface into the face window
  virtual void SetLetDrawTheClone(int32_t v) { (void)v; }
  virtual int32_t InterlocuteurSelectionne() { return 0; }
};
IDialogueShell& DialogueShell();
// Installs a shell (null: the one that does nothing); the previous one.
IDialogueShell* SetDialogueShell(IDialogueShell* shell);

constexpr int NB_ORATEURS = 6;        // interpreters, speaker types 0..5 (6 shares 2's)
constexpr int TAILLE_TEXTE = 1024;
constexpr int NB_REPONSES = 4;
constexpr int TAILLE_REPONSE = 256;
constexpr int NB_RUNS_TOUR = 256;     // script runs of one turn at most
extern const char kFinDeDialogue[];   // "Fin de dialogue"

// Ethnic prefix of the face map ("asia_") and hair map ("chvnoir.bmp").
const char* PrefixeEthnie(uint8_t ethnie);
const char* CarteCheveux(uint8_t choix);

class CDialogue {
 public:
  using Interpretes = std::array<std::unique_ptr<CDecoscr>, NB_ORATEURS>;

  // The interpreters on the disc's files and a face surface of the face
  // window's width + 8; a surface without pixels stores the last error
  // "Il n'y a pas assez de mémoire!".
  CDialogue();
  // The given interpreters (a null entry: a speaker that cannot talk) and a
  // face surface of cote x cote pixels.
  CDialogue(Interpretes interpretes, int32_t cote);
  ~CDialogue();
  CDialogue(const CDialogue&) = delete;
  CDialogue& operator=(const CDialogue&) = delete;

  // 1 when the conversation started (it may have ended again inside the
  // call), 0 when refused (one runs already, the script cannot start, the
  // person is gone).
  int StartDialogue(SRequete* requete);
  // The player's answer (1..4).
  void ContDialogue(uint8_t reponse);
  // One turn: 0 while it waits for the player, non-zero when it is over.
  int RunDialogue(uint8_t reponse);
  // Makes (or rebuilds) the speaker's face and shows it.
  void AfficherPerso();
  // Starts the voice of the next queued phrase, if any.
  void PrepareLecturePhrase();
  // The normal end: voice, music, run flags, presidency, overlay, spy chief.
  void FinDialogue();
  // Ends the open conversation without a reply; EffaceDialogue's result.
  int FinDialogueGameOver();

  // The speaker of the conversation in hand (null when gone).
  CPerso* Perso() const;
  CBitmap* Visage() const { return pVisage; }
  CDecoscr* Interprete(int i) const { return i >= 0 && i < NB_ORATEURS ? pInterpretes[i].get() : nullptr; }

  SRequete Requete;          // the conversation's request (copied)
  int32_t Occupe = 0;        // 1 while a conversation runs
  uint8_t Orateur = 0;       // interpreter in use
  int32_t NbReponses = 0;    // answers offered now (0..4)
  int32_t ReponseDonnee = 0; // the answer given to the last turn
  char Texte[TAILLE_TEXTE] = {};
  char Reponses[NB_REPONSES][TAILLE_REPONSE] = {};

 private:
  void AjouterTexte(const char* t);
  void ViderTextes();

  Interpretes pInterpretes;
  CBitmap* pVisage = nullptr;
  uint8_t Terminer = 0;  // the next turn ends the conversation with this result
};

extern CDialogue* pDialogue;
