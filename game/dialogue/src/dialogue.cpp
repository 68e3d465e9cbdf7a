// CDialogue: the conversation driver (see dialogue/dialogue.h).
#include "dialogue/dialogue.h"

#include <cstring>

#include <compat/crt.h>

#include "dialogue/animation.h"
#include "dialogue/voix.h"
#include "dialogue_interne.h"
#include "model/espionnage.h"
#include "model/perso.h"
#include "model/presidence.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/music.h"

CDialogue* pDialogue = nullptr;
const char kFinDeDialogue[] = "Fin de dialogue";

namespace {
IDialogueShell g_shell_vide;
IDialogueShell* g_shell = &g_shell_vide;

constexpr const char* kPrefixes[6] = {"slave_", "noir_", "asia_", "metiss_", "arab_", "indie_"};
constexpr const char* kCheveux[4] = {"chvbnd.bmp", "chvcha.bmp", "chvnoir.bmp", "chvroux.bmp"};

// Copies at most taille - 1 bytes and always writes the terminating 0, so a long source is cut:
// with taille 8, a 12-character source keeps its first 7 characters.
void Copier(char* dest, size_t taille, const char* source) {
  size_t n = std::strlen(source);
  if (n >= taille) n = taille - 1;
  std::memcpy(dest, source, n);
  dest[n] = 0;
}
}  // namespace

IDialogueShell& DialogueShell() { return *g_shell; }
IDialogueShell* SetDialogueShell(IDialogueShell* shell) {
  // Returns the shell that was installed before, or null when the built-in default was active, so
  // a caller can later put it back. Passing null reinstates the default, so DialogueShell always
  // has an object to dereference.
  IDialogueShell* avant = g_shell == &g_shell_vide ? nullptr : g_shell;
  g_shell = shell ? shell : &g_shell_vide;
  return avant;
}

// Any value outside the table falls back to the last entry (ethnie 9 gives "indie_"), and so does
// the hair choice just below.
const char* PrefixeEthnie(uint8_t ethnie) { return ethnie < 6 ? kPrefixes[ethnie] : "indie_"; }
const char* CarteCheveux(uint8_t choix) { return choix < 4 ? kCheveux[choix] : "chvroux.bmp"; }

// Builds one interpreter per speaker from that speaker's script and phrase files; the nothrow
// allocation leaves a null slot rather than throwing when memory runs out.
CDialogue::CDialogue() {
  for (int i = 0; i < NB_ORATEURS; ++i)
    pInterpretes[i] = std::unique_ptr<CDecoscr>(new (std::nothrow) CDecoscr(tFileScript[i], tFilePhrase[i]));
  // The face surface is a square 8 pixels wider than the shell's view, e.g. a view width of 200
  // gives 208 x 208.
  const int32_t cote = DialogueShell().LargVisio() + 8;
  pVisage = new CBitmap(static_cast<uint32_t>(cote), static_cast<uint32_t>(cote), DIB_RGB_COLORS, 0);
  if (pVisage && pVisage->HasPixels()) {
    pVisage->SetColor(0, 20, 20, 20);
    pVisage->Cls(0);
    // Occupe is cleared only when the surface really has pixels; otherwise the error message is
    // recorded instead.
    Occupe = 0;
  } else {
    _pLastError = "Il n'y a pas assez de mémoire!";
    _pLastFile = nullptr;
  }
}

// Takes ready-made interpreters and an explicit side length instead of asking the shell for the
// view width.
CDialogue::CDialogue(Interpretes interpretes, int32_t cote) : pInterpretes(std::move(interpretes)) {
  pVisage = new CBitmap(static_cast<uint32_t>(cote), static_cast<uint32_t>(cote), DIB_RGB_COLORS, 0);
  if (pVisage && pVisage->HasPixels()) {
    pVisage->SetColor(0, 20, 20, 20);
    pVisage->Cls(0);
  }
}

CDialogue::~CDialogue() { delete pVisage; }

CPerso* CDialogue::Perso() const { return CPerso::DeId(Requete.Perso()); }

// Returns 1 once a conversation has started and 0 when one is already open, the request is null,
// the person or the interpreter is missing, or the script's initialisation fails. Type 6 people
// speak through interpreter 2. Occupe is raised before InitDialogue and lowered again if it fails.
// When the very first turn already ends, FinDialogue runs at once but the result is still 1.
int CDialogue::StartDialogue(SRequete* requete) {
  if (Occupe || !requete) return 0;
  Requete = *requete;
  CPerso* p = Perso();
  if (!p) return 0;
  Orateur = p->Type == 6 ? 2 : p->Type;
  CDecoscr* d = Interprete(Orateur);
  if (!d) return 0;
  Occupe = 1;
  if (d->InitDialogue(static_cast<uint16_t>(SujetNumero(Requete.Sujet)), _vava, TAILLE_VAVA) != DECO_OK) {
    Occupe = 0;
    return 0;
  }
  Terminer = 0;
  SexeVisage = p->Sexe;
  AfficherPerso();
  if (RunDialogue(0)) FinDialogue();
  return 1;
}

void CDialogue::ContDialogue(uint8_t reponse) {
  if (!Occupe) return;
  if (RunDialogue(reponse)) FinDialogue();
}

void CDialogue::AjouterTexte(const char* t) {
  const size_t deja = std::strlen(Texte);
  Copier(Texte + deja, sizeof Texte - deja, t);
}

void CDialogue::ViderTextes() {
  Texte[0] = 0;
  for (char* r : Reponses) r[0] = 0;
}

// Returns nonzero when the conversation must end. Each turn runs the interpreter at most
// NB_RUNS_TOUR times, and only the first run receives the player's answer. Every speaker command
// adds one phrase to Texte and its number to the voice queue. The first command of any other kind
// supplies the answers and ends the turn.
int CDialogue::RunDialogue(uint8_t reponse) {
  ViderTextes();
  NbReponses = 0;
  ReponseDonnee = reponse;
  if (Terminer) {  // the turn after the last text, or after an error
    const int r = Terminer;
    Terminer = 0;
    return r;
  }
  CDecoscr* d = Interprete(Orateur);
  if (!d) return DECO_SANS_SCRIPT;
  int k = 0;
  uint8_t r = 0;
  for (int run = 0;; ++run) {
    // A turn that never reaches an answer block stops with DECO_TROP_LONG.
    if (run == NB_RUNS_TOUR) {
      r = DECO_TROP_LONG;
      break;
    }
    r = d->InterpreteScrypt(run == 0 ? reponse : 0);
    if (r != 0 && r != DECO_FIN) break;  // an error: nothing of this run is shown
    if (d->CommandeType() != CMD_ORATEUR) {
      while (NbReponses < NB_REPONSES) {
        const char* t = d->NextPhrase();
        if (!t) break;
        Copier(Reponses[NbReponses++], TAILLE_REPONSE, t);
      }
      break;
    }
    if (const char* t = d->NextPhrase()) {
      AjouterTexte(t);
      if (k < NB_PHRASES_FILE) TabNumPhrase[k++] = static_cast<int16_t>(d->NumDernierePhrase);
    }
    // DECO_FIN stops the loop only after that run's text has been kept.
    if (r != 0) break;
  }
  if (NbReponses == 0) {
    // Nothing to answer: the last text with "Fin de dialogue", whose choice
    // ends the conversation; without text the conversation ends now.
    if (Texte[0]) {
      Copier(Reponses[0], TAILLE_REPONSE, kFinDeDialogue);
      NbReponses = 1;
      // The end code is deferred. For example, when the script finishes with text, this call
      // returns 0 and shows "Fin de dialogue". The following ContDialogue then returns DECO_FIN,
      // which triggers FinDialogue.
      Terminer = r ? r : DECO_FIN;
      r = 0;
    } else if (r == 0) {
      r = DECO_FIN;
    }
  }
  // Starts the voice of the first phrase queued during this turn.
  PrepareLecturePhrase();
  DialogueShell().RbUpdateDialog();
  return r;
}

void CDialogue::AfficherPerso() {
  CPerso* p = Perso();
  if (!p || !pVisage) return;
  compat::rt_srand(GetTickCount());
  // The hair draw of 0..14 and the hair-map draw happen after seeding from the tick count; the
  // hair map is redrawn only until the face has been made once, then kept on the person.
  const int cheveux = u_random(15);
  const std::string carte = std::string(PrefixeEthnie(p->Ethnie)) + (p->Sexe == 1 ? "f.bmp" : "h.bmp");
  if (!p->VisageFait) p->Cheveux = static_cast<uint8_t>(u_random(4));
  const char* poils = CarteCheveux(p->Cheveux);
  coord.clear();  // the vertices of the previous head
  int32_t r;
  if (p->VisageFait) {
    r = pVisage->Visage3d_GenMob(p->CodeVisage, carte.c_str(), poils);
  } else {
    r = pVisage->Visage3d_GenVisageMob(p->CodeVisage, p->Sexe, (p->Age >> 4) & 1, p->Ethnie, cheveux,
                                       carte.c_str(), poils);
    // VisageFait is set only on success, so a failed generation is retried the next time the
    // person is shown.
    if (r == 0) p->VisageFait = 1;
  }
  if (r != 0) return;
  pVisage->Visage3d_NewFrame(0);
  DialogueShell().DrawClone();
}

void CDialogue::PrepareLecturePhrase() {
  // An exhausted or empty queue is reset instead of played.
  if (TrucDeRb >= NB_PHRASES_FILE || TabNumPhrase[TrucDeRb] == -1) {
    ViderFileVoix();
    return;
  }
  const int n = TabNumPhrase[TrucDeRb++];
  CPerso* p = Perso();
  if (!p) return;
  const int v = NumeroVoix(p->Type, n);
  // A voice number of 0 means the phrase has no recording; the queue has still advanced past it.
  if (v == 0) return;
  SexeVisage = p->Sexe;
  CommenceLecturePhrase(NomVoix(p->Sexe, v).c_str());
}

// Stops voice, music and the face first, then releases the conversation. The presidency receives
// the answer and drops the request before the shell erases the dialogue. Espionage analysis of the
// person comes last.
void CDialogue::FinDialogue() {
  IDialogueShell& shell = DialogueShell();
  ViderFileVoix();
  TermineLecturePhrase(1);
  MusicFade(1);
  shell.SetLetDrawTheClone(0);
  Occupe = 0;
  Terminer = 0;
  shell.SetRunFlags(255);
  if (pPresidence) {
    pPresidence->RecevoirReponse();
    pPresidence->DelRequete(Requete);
  }
  shell.EffaceDialogue();
  if (pEspionnage) pEspionnage->AnalyserPerso(Perso());
}

// Unlike FinDialogue, sends no answer and removes the request only if a conversation was open. The
// voice is stopped only when an interlocutor is selected or synchro is on. Returns whatever the
// shell's erase returns.
int CDialogue::FinDialogueGameOver() {
  IDialogueShell& shell = DialogueShell();
  ViderFileVoix();
  if (shell.InterlocuteurSelectionne() || flag_synchro) TermineLecturePhrase(1);
  MusicFade(1);
  shell.SetLetDrawTheClone(0);
  const bool ouvert = Occupe != 0;
  Occupe = 0;
  Terminer = 0;
  ViderTextes();
  NbReponses = 0;
  if (ouvert && pPresidence) pPresidence->DelRequete(Requete);
  return shell.EffaceDialogue();
}
