// CJournal: telex rings per state and the newspaper reader.
#include "model/journal.h"

#include <compat/crt.h>

#include <cstdio>
#include <cstring>

#include "model/horloge.h"
#include "model/host.h"
#include "model/monde.h"
#include "model/textes.h"

CJournal cJournal;

// The valid states are 0 to NB_ETATS - 1; every public entry point below checks this first and
// does nothing, or returns an empty answer, for any other state.
static bool EtatValide(int etat) { return etat >= 0 && etat < NB_ETATS; }

// Bounded copy of an argument: callers pass names (the player's typed name
// among them) and numbers; longer texts are cut to the slot.
static void Copier(char* dst, int taille, const char* src) {
  std::snprintf(dst, static_cast<size_t>(taille), "%s", src ? src : "");
}

// Replaces each "%s" with the next of the four arguments and each "%%" with one '%', and copies
// every other character unchanged. The output is cut to taille - 1 characters and then terminated.
// For example, the format "%s gagne %s%%" with the arguments {"Paris", "12"} gives "Paris gagne
// 12%".
void FormaterTelex(char* out, int taille, const char* format, const char* const txt[4]) {
  int n = 0, arg = 0;
  auto mettre = [&](char c) {
    // Once the buffer is full, further characters are dropped, but the scan goes on so that every
    // later "%s" still uses up its argument.
    if (n < taille - 1) out[n++] = c;
  };
  for (const char* p = format ? format : ""; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      // A fifth or later "%s", or one whose argument is null, expands to nothing but still moves
      // on to the next argument.
      const char* a = arg < 4 && txt[arg] ? txt[arg] : "";
      ++arg;
      for (; *a; ++a) mettre(*a);
      // Steps over the 's' so that the loop's own increment lands past it. A lone '%' at the very
      // end of the format falls through to the plain copy below.
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      mettre('%');
      ++p;
    } else {
      mettre(*p);
    }
  }
  // n never goes past taille - 1, so the terminator stays inside the buffer. A size of 0 writes
  // nothing at all.
  if (taille > 0) out[n] = 0;
}

CJournal::CJournal() = default;

// Each state keeps a ring of NB_TELEX_ETAT slots. tNouveau is the newest slot and tAncien the
// oldest one still readable. A new telex goes in the slot after the newest. In a ring of 8, with
// newest 7 and oldest 0, the telex lands in slot 0 and the oldest moves to 1, so the telex that
// was in slot 0 is lost.
void CJournal::Ajouter(int type, int etat, const char* t0, const char* t1, const char* t2, const char* t3,
                       int flag) {
  // An invalid state or type drops the telex without any notice.
  if (!EtatValide(etat) || type < 0 || type >= NB_TELEX) return;
  int nouveau = tNouveau[etat] + 1;
  if (nouveau >= NB_TELEX_ETAT) nouveau = 0;
  if (nouveau == tAncien[etat]) tAncien[etat] = static_cast<int8_t>(tAncien[etat] + 1 >= NB_TELEX_ETAT ? 0 : tAncien[etat] + 1);
  tNouveau[etat] = static_cast<int8_t>(nouveau);
  STelex& t = tTelex[etat][nouveau];
  // A nonzero date marks the slot as filled; GetInformation treats a date of 0 as an empty slot.
  t.date = cHorloge.GetLongDate();
  t.type = static_cast<uint8_t>(type);
  // Picks one of the four newspaper names at random. GetInformation masks this value with & 3 when
  // it reads it back.
  t.journal = static_cast<uint8_t>(compat::rt_rand() % 4);
  const char* src[4] = {t0, t1, t2, t3};
  for (int i = 0; i < 4; ++i) Copier(t.txt[i], TAILLE_ARG_TELEX, src[i]);
  // Only a flag of -1 tells the host that this state's newspaper has news; any other value just
  // stores the telex.
  if (flag == -1) ModelHost().Journal(etat);
}

void CJournal::AddNewTelex(int type, int etat, const char* txt, int flag) {
  Ajouter(type, etat, txt, nullptr, nullptr, nullptr, flag);
}

void CJournal::AddNewTelex(int type, int etat, const char* txt1, const char* txt2, int nombre,
                           const char* txt3, int flag) {
  char n[16];
  // The width of 2 pads single-digit numbers with a space, so 5 becomes " 5".
  std::snprintf(n, sizeof n, "%2d", nombre);
  Ajouter(type, etat, txt1, txt2, n, txt3, flag);
}

void CJournal::AddNewTelex(int type, int etat, int nombre, const char* txt, int flag) {
  char n[16];
  std::snprintf(n, sizeof n, "%d", nombre);
  Ajouter(type, etat, n, txt, nullptr, nullptr, flag);
}

void CJournal::AddNewTelex(int type, int etat, const char* txt, int nombre, int flag) {
  char n[16];
  std::snprintf(n, sizeof n, "%d", nombre);
  Ajouter(type, etat, txt, n, nullptr, nullptr, flag);
}

void CJournal::AddNewTelex(int type, int etat, const char* txt, int nombre1, int nombre2, int flag) {
  char n1[16], n2[16];
  std::snprintf(n1, sizeof n1, "%d", nombre1);
  // The leading space is part of the argument, so the text gets " 7" for 7.
  std::snprintf(n2, sizeof n2, " %d", nombre2);
  Ajouter(type, etat, txt, n1, n2, nullptr, flag);
}

// Reading runs from the newest telex back to the oldest one. An invalid state sets the cursor to
// -1, so the next GetInformation returns null.
void CJournal::StartJournal(int etat) { Curseur = EtatValide(etat) ? tNouveau[etat] : -1; }

// A word of the date line, cut to its buffer.
static const char* Mot(const char*& p, char* buf, size_t taille, bool reste) {
  while (*p == ' ') ++p;
  // Skips spaces, then copies one word into buf, or the whole rest of the text when reste is set.
  // Characters that do not fit are skipped, but p still moves past them. At the end of the text
  // the word is empty; taille must be at least 1.
  size_t n = 0;
  while (*p && (reste || *p != ' ')) {
    if (n + 1 < taille) buf[n++] = *p;
    ++p;
  }
  buf[n] = 0;
  return buf;
}

// Builds the telex under the cursor into the single Info member and then moves the cursor one slot
// older. Each call overwrites the answer of the previous one. An empty slot returns null and
// leaves the cursor where it is.
SInformation* CJournal::GetInformation(int etat) {
  if (!EtatValide(etat) || Curseur < 0 || Curseur >= NB_TELEX_ETAT) return nullptr;
  const STelex& t = tTelex[etat][Curseur];
  if (t.date == 0) return nullptr;
  Info.NomJournal = tNomJournal[t.journal & 3];
  Info.NumEtat = etat;
  const char* args[4] = {t.txt[0], t.txt[1], t.txt[2], t.txt[3]};
  // While censorship is in force in the state, every telex shows the censored text. The telex's
  // own arguments are still passed in.
  const STexteTelex& texte = ModelMonde().LoiEnVigueur(LOI_CENSURE, etat) ? tInfoJournal[TELEX_CENSURE]
                                                                            : tInfoJournal[t.type % NB_TELEX];
  FormaterTelex(Info.bufTitre, sizeof Info.bufTitre, texte.titre, args);
  FormaterTelex(Info.bufTexte, sizeof Info.bufTexte, texte.corps, args);
  Info.Titre = Info.bufTitre;
  Info.Texte = Info.bufTexte;
  char ligne[128];
  // The date text is copied into a local line, because Mot moves its pointer through the text as
  // it reads.
  std::snprintf(ligne, sizeof ligne, "%s", cHorloge.GetLTxtDate(t.date));
  const char* p = ligne;
  // The date is split into its first four space-separated words; missing words come out empty.
  Info.Date[0] = Mot(p, Info.bufDate0, sizeof Info.bufDate0, false);
  Info.Date[1] = Mot(p, Info.bufDate1, sizeof Info.bufDate1, false);
  Info.Date[2] = Mot(p, Info.bufDate2, sizeof Info.bufDate2, false);
  Info.Date[3] = Mot(p, Info.bufDate3, sizeof Info.bufDate3, false);
  // After the oldest slot has been read, the cursor becomes -1 and reading ends. Otherwise it
  // steps back one slot, going from 0 round to NB_TELEX_ETAT - 1.
  if (Curseur == tAncien[etat]) Curseur = -1;
  else Curseur = Curseur == 0 ? NB_TELEX_ETAT - 1 : Curseur - 1;
  // The pointer stays valid, but its contents change on the next call.
  return &Info;
}

// More than one telex between the oldest and the newest slot, counted
// round the ring (plain indexes would say "none" once the ring wraps).
bool CJournal::JournalEnAttente(int etat) const {
  if (!EtatValide(etat)) return false;
  // In a ring of 8, newest 2 and oldest 7 give (2 - 7 + 8) % 8 = 3, which is more than 1, so news
  // is waiting.
  return (tNouveau[etat] - tAncien[etat] + NB_TELEX_ETAT) % NB_TELEX_ETAT > 1;
}
