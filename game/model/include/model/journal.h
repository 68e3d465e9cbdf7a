// CJournal: the telex store.  For each of the 31 states a ring of the six
// latest telexes, and the reader that turns them, newest first, into
// newspaper pages.  Not part of the saved game.
#pragma once

#include <cstdint>

constexpr int NB_ETATS = 31;
constexpr int NB_TELEX_ETAT = 6;
constexpr int TAILLE_ARG_TELEX = 64;
constexpr int LOI_CENSURE = 58;
constexpr int TELEX_CENSURE = 106;

// A telex slot (a 262-byte record).
struct STelex {
  uint32_t date = 0;  // CHorloge::GetLongDate; 0 marks an empty slot
  uint8_t type = 0;   // row of tInfoJournal
  uint8_t journal = 0;  // newspaper variant 0..3
  char txt[4][TAILLE_ARG_TELEX] = {};
};

// The newspaper page GetInformation returns; valid until the next call.
struct SInformation {
  const char* NomJournal = nullptr;
  int32_t NumEtat = 0;
  const char* Titre = nullptr;
  const char* Texte = nullptr;
  const char* Date[4] = {};  // weekday, day, month, year
  char bufTitre[256] = {};
  char bufTexte[1024] = {};
  char bufDate0[31] = {}, bufDate1[3] = {}, bufDate2[31] = {}, bufDate3[32] = {};
};

class CJournal {
 public:
  CJournal();

  // Every overload stores a telex of a kind for a state, stamped with
  // today's date; a show flag of -1 shows the state's newspaper at once.
  void AddNewTelex(int type, int etat, const char* txt, int flag);
  void AddNewTelex(int type, int etat, const char* txt1, const char* txt2, int nombre, const char* txt3,
                   int flag);
  void AddNewTelex(int type, int etat, int nombre, const char* txt, int flag);
  void AddNewTelex(int type, int etat, const char* txt, int nombre, int flag);
  void AddNewTelex(int type, int etat, const char* txt, int nombre1, int nombre2, int flag);

  void StartJournal(int etat);
  SInformation* GetInformation(int etat);
  bool JournalEnAttente(int etat) const;

  // Read access for tests and the shell.
  const STelex& Telex(int etat, int slot) const { return tTelex[etat][slot]; }
  int Nouveau(int etat) const { return tNouveau[etat]; }

 private:
  void Ajouter(int type, int etat, const char* t0, const char* t1, const char* t2, const char* t3, int flag);

  STelex tTelex[NB_ETATS][NB_TELEX_ETAT];
  int8_t tNouveau[NB_ETATS] = {};  // newest slot
  int8_t tAncien[NB_ETATS] = {};   // oldest slot
  int Curseur = -1;                // slot to show next, -1 when none
  SInformation Info;
};

extern CJournal cJournal;

// Fills a telex format: each %s takes the next of the four strings (an
// empty text past the fourth), %% gives %, anything else is copied; the
// result is cut to the buffer.
void FormaterTelex(char* out, int taille, const char* format, const char* const txt[4]);
